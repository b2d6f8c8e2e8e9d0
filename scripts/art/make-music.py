#!/usr/bin/env python3
"""Synthesises the app's music: a music-box lullaby loop and a short intro chime.

Pure Python writes 44.1 kHz WAV files; lame turns them into mp3.
Usage: scripts/art/make-music.py [OUTDIR]     (needs: lame)
"""

import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "Lumotales", "Resources", "Music")
RATE = 44100

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(name):
    """'C5', 'F#4' -> Hz."""
    pitch = NOTE_INDEX[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        pitch += 1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + pitch
    return 440.0 * 2 ** ((midi - 69) / 12)


# Timbres: (partial ratio, amplitude, decay time in seconds).
MUSIC_BOX = [(1.0, 1.0, 1.1), (2.0, 0.32, 0.45), (3.0, 0.10, 0.25), (4.17, 0.05, 0.12)]
SOFT_PAD = [(1.0, 1.0, 1.6), (2.0, 0.18, 0.7)]
BASS = [(1.0, 1.0, 2.0), (2.0, 0.25, 0.9)]


def add_note(buf, start, f0, amp, timbre, attack=0.004, length=4.0, wrap=True):
    n = len(buf)
    i0 = int(start * RATE)
    count = int(length * RATE)
    att = max(int(attack * RATE), 1)
    parts = [(2 * math.pi * f0 * ratio / RATE, a * amp, math.exp(-1.0 / (tau * RATE))) for ratio, a, tau in timbre
             if f0 * ratio < RATE / 2.5]
    for w, a, k in parts:
        env = a
        # Sine by rotation: cheaper than calling sin() per sample.
        c, s = math.cos(w), math.sin(w)
        x, y = 1.0, 0.0
        for j in range(count):
            idx = i0 + j
            if idx >= n:
                if not wrap:
                    break
                idx -= n
            g = env * (j / att if j < att else 1.0)
            buf[idx] += g * y
            x, y = x * c - y * s, x * s + y * c
            env *= k
            if env < 1e-5:
                break


def echo(buf, delays, wrap=True):
    """Light feedback echoes for a little room; circular when the piece loops."""
    n = len(buf)
    out = list(buf)
    for d_sec, gain in delays:
        d = int(d_sec * RATE)
        laps = 2 if wrap else 1
        for _ in range(laps):
            for i in range(n):
                j = i - d
                if j < 0:
                    if not wrap:
                        continue
                    j += n
                out[i] = buf[i] + gain * out[j]
        buf = out
        out = list(buf)
    return buf


def normalise(buf, peak):
    m = max(abs(v) for v in buf) or 1.0
    return [v * peak / m for v in buf]


def fade(buf, seconds_in, seconds_out):
    n = len(buf)
    a, b = int(seconds_in * RATE), int(seconds_out * RATE)
    for i in range(a):
        buf[i] *= i / a
    for i in range(b):
        buf[n - 1 - i] *= i / b
    return buf


def write_wav(path, buf):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in buf))


def to_mp3(wav, mp3, title, bitrate):
    subprocess.run(["lame", "--quiet", "-m", "m", "-b", str(bitrate), "--resample", "44.1",
                    "--tt", title, "--ta", "Lumotales", "--add-id3v2", wav, mp3], check=True)


# Lullaby in C major, 3/4 at 72 beats per minute: 20 bars, 50 seconds.
BEAT = 60 / 72
MELODY = [
    # phrase A
    [("E5", 2), ("G5", 1)], [("C6", 2), ("B5", 1)], [("A5", 1), ("G5", 1), ("E5", 1)], [("G5", 3)],
    # phrase A'
    [("E5", 2), ("G5", 1)], [("A5", 2), ("G5", 1)], [("F5", 1), ("E5", 1), ("D5", 1)], [("E5", 3)],
    # phrase B
    [("F5", 2), ("A5", 1)], [("G5", 2), ("E5", 1)], [("D5", 1), ("E5", 1), ("F5", 1)], [("E5", 2), ("C5", 1)],
    # phrase A
    [("E5", 2), ("G5", 1)], [("C6", 2), ("B5", 1)], [("A5", 1), ("G5", 1), ("E5", 1)], [("G5", 3)],
    # closing
    [("D5", 2), ("E5", 1)], [("F5", 1), ("E5", 1), ("D5", 1)], [("D5", 2), ("B4", 1)], [("C5", 3)],
]
CHORDS = [
    ("C3", ["G3", "C4", "E4"]), ("E3", ["G3", "B3", "E4"]), ("F3", ["A3", "C4", "F4"]), ("C3", ["G3", "C4", "E4"]),
    ("C3", ["G3", "C4", "E4"]), ("F3", ["A3", "C4", "F4"]), ("G2", ["G3", "B3", "D4"]), ("C3", ["G3", "C4", "E4"]),
    ("F3", ["A3", "C4", "F4"]), ("C3", ["G3", "C4", "E4"]), ("G2", ["G3", "B3", "F4"]), ("A2", ["A3", "C4", "E4"]),
    ("C3", ["G3", "C4", "E4"]), ("E3", ["G3", "B3", "E4"]), ("F3", ["A3", "C4", "F4"]), ("C3", ["G3", "C4", "E4"]),
    ("G2", ["G3", "B3", "D4"]), ("D3", ["A3", "D4", "F4"]), ("G2", ["G3", "B3", "F4"]), ("C3", ["G3", "C4", "E4"]),
]


def lullaby():
    bars = len(MELODY)
    buf = [0.0] * int(round(bars * 3 * BEAT * RATE))
    for b, (notes, (bass, chord)) in enumerate(zip(MELODY, CHORDS)):
        t0 = b * 3 * BEAT
        t = t0
        for name, beats in notes:
            add_note(buf, t, freq(name), 0.55, MUSIC_BOX, length=3.5)
            t += beats * BEAT
        add_note(buf, t0, freq(bass), 0.42, BASS, attack=0.03, length=4.0)
        if b < bars - 1:
            # soft broken chord on beats two and three
            add_note(buf, t0 + BEAT, freq(chord[0]), 0.16, SOFT_PAD, attack=0.03, length=3.0)
            add_note(buf, t0 + BEAT * 1.5, freq(chord[1]), 0.14, SOFT_PAD, attack=0.03, length=3.0)
            add_note(buf, t0 + BEAT * 2, freq(chord[2]), 0.14, SOFT_PAD, attack=0.03, length=3.0)
        else:
            for i, name in enumerate(chord):
                add_note(buf, t0 + BEAT * (0.5 + i * 0.5), freq(name), 0.12, SOFT_PAD, attack=0.03, length=3.0)
    buf = echo(buf, [(0.31, 0.22), (0.47, 0.15)])
    buf = normalise(buf, 0.40)
    # A few milliseconds of fade at the seam keep a non-gapless player from clicking.
    return fade(buf, 0.01, 0.01)


def intro():
    length = 4.5
    buf = [0.0] * int(length * RATE)
    for i, name in enumerate(["C5", "E5", "G5", "C6", "E6"]):
        add_note(buf, 0.05 + i * 0.13, freq(name), 0.5, MUSIC_BOX, length=3.0, wrap=False)
    for name in ["C4", "G4", "C5", "E5", "G5"]:
        add_note(buf, 0.85, freq(name), 0.22, SOFT_PAD, attack=0.05, length=3.6, wrap=False)
    add_note(buf, 0.85, freq("C3"), 0.35, BASS, attack=0.05, length=3.6, wrap=False)
    for t, name in ((1.25, "G6"), (1.55, "C7"), (1.9, "E6")):
        add_note(buf, t, freq(name), 0.18, MUSIC_BOX, length=2.5, wrap=False)
    buf = echo(buf, [(0.23, 0.25)], wrap=False)
    buf = normalise(buf, 0.5)
    return fade(buf, 0.005, 1.2)


def main():
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "loop.wav")
        write_wav(wav, lullaby())
        to_mp3(wav, os.path.join(OUT, "lumo_background_music.mp3"), "Lumotales Lullaby", 96)
        wav = os.path.join(tmp, "intro.wav")
        write_wav(wav, intro())
        to_mp3(wav, os.path.join(OUT, "lumo_intro_music.mp3"), "Lumotales Intro", 128)


if __name__ == "__main__":
    main()
