#!/usr/bin/env python3
"""Makes the game's sounds as small mono WAV files.

Run from the repository root: python3 tests/tools/make_sounds.py
Writes content/sounds/<name>.wav (16-bit, 22050 Hz, mono):
  grab, release   a soft rising / falling "bloop" as a limb is picked up / let go
  thump           a muffled knock (the game scales its volume by impact speed)
  win, fail       a rising bell arpeggio / a falling, gently detuned one
  button          a short wooden tick
  coin            two bright bell notes
  music           a calm 8-second loop (C, Am, F, G pads under a plucked line)
  ring            an alarm clock's or phone's soft two-tone trill (loops)
  hum             a vacuum cleaner's low hum (loops)
Everything is sines and filtered noise with smooth envelopes, so nothing
clicks or is harsh; a fixed seed makes every run write the same bytes. Only
the standard library is used.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join("content", "sounds")


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix(into, sound, at=0.0, gain=1.0, wrap=False):
    """Adds `sound` into `into` from `at` seconds; with `wrap` a tail past the
    end comes back in at the start (a seamless loop)."""
    start = int(round(at * RATE))
    n = len(into)
    for i, s in enumerate(sound):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        into[j] += s * gain
    return into


def envelope(n, attack, decay):
    """Rises over `attack` seconds then falls exponentially with time constant `decay`."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        rise = 0.5 - 0.5 * math.cos(math.pi * min(1.0, i / a))
        fall = math.exp(-max(0, i - a) / (decay * RATE))
        out.append(rise * fall)
    # The very end goes to zero so nothing clicks when it stops.
    tail = min(n, int(0.01 * RATE))
    for k in range(tail):
        out[n - 1 - k] *= k / tail
    return out


def bell(freq, seconds, decay, attack=0.004, partials=((1, 1.0), (2, 0.25), (3, 0.08))):
    n = int(seconds * RATE)
    env = envelope(n, attack, decay)
    return [
        env[i] * sum(g * math.sin(2 * math.pi * freq * p * i / RATE) for p, g in partials)
        / sum(g for _, g in partials)
        for i in range(n)
    ]


def sweep(f0, f1, seconds, decay, attack=0.01):
    n = int(seconds * RATE)
    env = envelope(n, attack, decay)
    phase = 0.0
    out = []
    for i in range(n):
        t = i / n
        f = f0 * (f1 / f0) ** t
        phase += 2 * math.pi * f / RATE
        out.append(env[i] * (math.sin(phase) + 0.15 * math.sin(2 * phase)))
    return out


def lowpassed_noise(n, smoothing, rng):
    out, y = [], 0.0
    for _ in range(n):
        y += smoothing * (rng.uniform(-1, 1) - y)
        out.append(y)
    peak = max(abs(v) for v in out) or 1.0
    return [v / peak for v in out]


def note(name):
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]] + 12 * (int(name[-1]) - 4)
    return 440.0 * 2 ** (semis / 12)


def grab():
    return sweep(420, 720, 0.14, 0.05)


def release():
    return sweep(640, 360, 0.16, 0.06)


def thump(rng):
    n = int(0.22 * RATE)
    body = sweep(120, 55, 0.22, 0.06, attack=0.002)
    noise = lowpassed_noise(n, 0.08, rng)
    env = envelope(n, 0.001, 0.02)
    return [body[i] + 0.35 * noise[i] * env[i] for i in range(n)]


def win():
    out = silence(1.1)
    for k, name in enumerate(["C5", "E5", "G5", "C6"]):
        mix(out, bell(note(name), 0.7, 0.25), at=0.11 * k, gain=0.55)
    return out


def fail():
    out = silence(1.1)
    for k, name in enumerate(["G4", "E4", "C4"]):
        f = note(name)
        tone = bell(f, 0.7, 0.3, attack=0.02)
        detuned = bell(f * 1.006, 0.7, 0.3, attack=0.02)
        mix(out, [(a + b) * 0.5 for a, b in zip(tone, detuned)], at=0.18 * k, gain=0.6)
    return out


def button():
    return bell(1250, 0.07, 0.012, attack=0.001, partials=((1, 1.0), (2.7, 0.2)))


def coin():
    out = silence(0.45)
    mix(out, bell(note("B5"), 0.12, 0.05), gain=0.5)
    mix(out, bell(note("E6"), 0.33, 0.12), at=0.08, gain=0.55)
    return out


def music():
    """Four chords of two seconds: soft pads (slow attack, each overlapping
    into the next, the last into the first) and a plucked line on top."""
    length = 8.0
    out = silence(length)
    chords = [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]]
    for k, chord in enumerate(chords):
        for name in chord:
            f = note(name)
            n = int(2.6 * RATE)
            pad = [
                (0.5 - 0.5 * math.cos(2 * math.pi * i / n)) * (math.sin(2 * math.pi * f * i / RATE)
                                                              + 0.2 * math.sin(4 * math.pi * f * i / RATE))
                for i in range(n)
            ]
            mix(out, pad, at=(2.0 * k - 0.3) % length, gain=0.09, wrap=True)
    melody = ["E5", "G5", "C6", "G5", "C5", "E5", "A5", "E5", "A4", "C5", "F5", "C5", "B4", "D5", "G5", "D5"]
    for k, name in enumerate(melody):
        mix(out, bell(note(name), 0.45, 0.14, attack=0.006), at=0.5 * k, gain=0.16, wrap=True)
    return out


def ring():
    """A trill of two soft bells for 0.6 s, then a rest: one second, looped."""
    out = silence(1.0)
    for k in range(12):
        f = 1320 if k % 2 else 990
        mix(out, bell(f, 0.12, 0.03, attack=0.003), at=0.05 * k, gain=0.45)
    return out


def hum(rng):
    """110 Hz and its harmonics (whole cycles in the second, so it loops
    without a seam) over airy noise cross-faded at the loop's ends."""
    n = RATE
    noise = lowpassed_noise(n + RATE // 10, 0.05, rng)
    fade = RATE // 10
    airy = []
    for i in range(n):
        v = noise[i]
        if i < fade:
            w = i / fade
            v = v * w + noise[n + i] * (1 - w)
        airy.append(v)
    wobble = [1.0 + 0.08 * math.sin(2 * math.pi * 4 * i / n) for i in range(n)]
    out = []
    for i in range(n):
        t = i / RATE
        tone = (math.sin(2 * math.pi * 110 * t) + 0.5 * math.sin(2 * math.pi * 220 * t)
                + 0.25 * math.sin(2 * math.pi * 330 * t))
        out.append((0.22 * tone + 0.18 * airy[i]) * wobble[i])
    return out


def write(name, samples, peak=0.7):
    """Normalised to `peak` of full scale: soft next to anything a phone plays."""
    top = max(abs(s) for s in samples) or 1.0
    scale = peak / top
    data = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s * scale)) * 32767))) for s in samples)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    rng = random.Random(7)
    os.makedirs(OUT, exist_ok=True)
    write("grab", grab(), 0.5)
    write("release", release(), 0.45)
    write("thump", thump(rng), 0.8)
    write("win", win(), 0.6)
    write("fail", fail(), 0.55)
    write("button", button(), 0.4)
    write("coin", coin(), 0.5)
    write("music", music(), 0.5)
    write("ring", ring(), 0.5)
    write("hum", hum(rng), 0.45)


if __name__ == "__main__":
    main()
