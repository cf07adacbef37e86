#!/usr/bin/env python3
"""Counts the full-screen adverts of a headless run from its trace: the
interstitials shown, the rewarded adverts, the game time played, and every
interstitial that opened within `--after-rewarded` seconds of a rewarded
advert closing. Exits 1 when there are more interstitials than
`--max-interstitials`, or any comes that soon after a rewarded advert, or two
interstitials are closer than `--min-gap` seconds.

    tests/tools/count_adverts.py trace.jsonl --max-interstitials 8

Standard-library Python only.
"""
import argparse
import json
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("trace")
    parser.add_argument("--frame-time", type=float, default=1.0 / 60.0)
    parser.add_argument("--max-interstitials", type=int, default=8)
    parser.add_argument("--after-rewarded", type=float, default=5.0)
    parser.add_argument("--min-gap", type=float, default=120.0)
    parser.add_argument("--min-minutes", type=float, default=0.0, help="fail when the run played less")
    args = parser.parse_args()

    interstitials = []  # frames an interstitial opened
    rewarded_closed = []  # frames a rewarded advert closed
    levels = outcomes = 0
    last_frame = 0
    first_interstitial_level = None
    number = 0
    with open(args.trace, encoding="utf-8") as f:
        for line in f:
            if not line.strip():
                continue
            e = json.loads(line)
            last_frame = max(last_frame, e.get("frame", 0))
            kind = e.get("kind")
            if kind == "level":
                levels += 1
                number = e.get("number", number)
            elif kind == "outcome":
                outcomes += 1
            elif kind == "advert":
                if e.get("format") == "interstitial" and e.get("action") == "shown":
                    interstitials.append(e["frame"])
                    if first_interstitial_level is None:
                        first_interstitial_level = number
                elif e.get("format") == "rewarded" and e.get("action") == "closed":
                    rewarded_closed.append(e["frame"])

    ft = args.frame_time
    minutes = last_frame * ft / 60.0
    print("played %.1f min of game time (%d frames), %d levels prepared, %d outcomes" %
          (minutes, last_frame, levels, outcomes))
    print("interstitials shown: %d (at %s s)" % (len(interstitials), ", ".join("%.0f" % (f * ft) for f in interstitials)))
    print("rewarded adverts closed: %d (at %s s)" % (len(rewarded_closed),
                                                       ", ".join("%.0f" % (f * ft) for f in rewarded_closed)))
    if first_interstitial_level is not None:
        print("first interstitial after the level with number %d was prepared" % first_interstitial_level)
    bad = []
    for r in rewarded_closed:
        for i in interstitials:
            if 0 <= (i - r) * ft <= args.after_rewarded:
                bad.append("interstitial at %.1f s, %.1f s after a rewarded advert" % (i * ft, (i - r) * ft))
    gaps = [(b - a) * ft for a, b in zip(interstitials, interstitials[1:])]
    if gaps:
        print("shortest gap between two interstitials: %.1f s" % min(gaps))
    for g, (a, b) in zip(gaps, zip(interstitials, interstitials[1:])):
        if g < args.min_gap:
            bad.append("interstitials at %.1f s and %.1f s, %.1f s apart" % (a * ft, b * ft, g))
    if len(interstitials) > args.max_interstitials:
        bad.append("%d interstitials, more than %d" % (len(interstitials), args.max_interstitials))
    if minutes < args.min_minutes:
        bad.append("the run played %.1f min, less than %.1f" % (minutes, args.min_minutes))
    for b in bad:
        print("FAIL: " + b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
