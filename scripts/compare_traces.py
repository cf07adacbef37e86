#!/usr/bin/env python3
"""Plays level scripts on two builds (x86-64 natively, arm64 under qemu) and
says how their traces differ: the first line that differs, whether the
outcomes, panels, levels and final state agree, and how far the dumped poses
drift apart. Exits 1 when a script's outcomes or exit code differ (a level
that wins on one CPU and not on the other); rounding differences alone are
reported, not failed.

Usage: scripts/compare_traces.py --x86 BIN --arm64 BIN [--emulator "qemu-aarch64 -L /"] [--jobs N] SCRIPT...
(--jobs: scripts played at once, one per core by default; the report keeps the scripts' order)
"""
import argparse
import concurrent.futures
import json
import math
import os
import shlex
import subprocess
import sys
import tempfile


def run(command, script, trace):
    done = subprocess.run(command + ["--headless", "--script", script, "--trace", trace],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=900)
    lines = []
    if os.path.exists(trace):
        with open(trace) as f:
            lines = [json.loads(line) for line in f if line.strip()]
    return done.returncode, lines, done.stdout


def of_kind(lines, kinds):
    return [{k: v for k, v in line.items() if k != "frame"} for line in lines if line["kind"] in kinds]


def dump_drift(a, b):
    worst = 0.0
    for da, db in zip([l for l in a if l["kind"] == "dump"], [l for l in b if l["kind"] == "dump"]):
        pb = {o["path"]: o["position"] for o in db.get("objects", [])}
        for o in da.get("objects", []):
            if o["path"] in pb:
                worst = max(worst, math.dist(o["position"], pb[o["path"]]))
    return worst


def compare(args, tmp, script):
    """Plays one script on both builds; returns (report lines, whether it is bad)."""
    name = os.path.basename(script)
    code_a, a, out_a = run([args.x86], script, os.path.join(tmp, name + ".x86.jsonl"))
    code_b, b, out_b = run(shlex.split(args.emulator) + [args.arm64], script, os.path.join(tmp, name + ".arm64.jsonl"))
    if a == b and code_a == code_b:
        return [f"traces: {name}: identical ({len(a)} lines, exit {code_a})"], False
    first = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    where = (f"line {first + 1} (x86-64 frame {a[first]['frame']} {a[first]['kind']}, "
             f"arm64 frame {b[first]['frame']} {b[first]['kind']})" if first < min(len(a), len(b))
             else f"line {first + 1} (one trace ends)")
    same_outcomes = of_kind(a, {"outcome", "panel", "level"}) == of_kind(b, {"outcome", "panel", "level"})
    same_final = of_kind(a, {"final"}) == of_kind(b, {"final"})
    report = [f"traces: {name}: differ from {where}; lines {len(a)} vs {len(b)}; exit {code_a} vs {code_b}; "
              f"outcomes/panels/levels {'same' if same_outcomes else 'DIFFER'}; final state "
              f"{'same' if same_final else 'differs'}; dumped poses drift up to {dump_drift(a, b):.4f} units"]
    bad = not same_outcomes or code_a != code_b
    if bad:
        for label, out in (("x86-64", out_a), ("arm64", out_b)):
            tail = out.strip().splitlines()[-3:]
            report.append(f"  {label}: " + " | ".join(tail))
    return report, bad


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--x86", required=True)
    parser.add_argument("--arm64", required=True)
    parser.add_argument("--emulator", default="qemu-aarch64 -L /")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("scripts", nargs="+")
    args = parser.parse_args()
    bad = 0
    with tempfile.TemporaryDirectory() as tmp, concurrent.futures.ThreadPoolExecutor(max(1, args.jobs)) as pool:
        for report, failed in pool.map(lambda script: compare(args, tmp, script), args.scripts):
            print("\n".join(report), flush=True)
            bad += failed
    print(f"traces: {len(args.scripts)} scripts compared, {bad} with different outcomes or exit codes")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
