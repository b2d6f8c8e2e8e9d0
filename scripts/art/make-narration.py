#!/usr/bin/env python3
"""Reads aloud the sample stories that name an "audio" file in library.json.

espeak-ng speaks the text slowly and softly; lame makes a small mono mp3.
Usage: scripts/art/make-narration.py     (needs: espeak-ng, lame)
"""

import json
import os
import subprocess
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
LIB = os.path.join(ROOT, "Lumotales", "Resources", "SampleLibrary")


def main():
    with open(os.path.join(LIB, "library.json")) as fh:
        lib = json.load(fh)
    with tempfile.TemporaryDirectory() as tmp:
        for category in lib["categories"]:
            for story in category["stories"]:
                if "audio" not in story:
                    continue
                wav = os.path.join(tmp, story["id"] + ".wav")
                text = story["name"] + ".\n\n" + story["storyText"]
                subprocess.run(["espeak-ng", "-v", "en-gb", "-s", "135", "-p", "42",
                                "-w", wav, text], check=True)
                subprocess.run(["lame", "--quiet", "-m", "m", "-b", "24", "--resample", "16",
                                "--tt", story["name"], "--ta", "Lumotales", "--add-id3v2",
                                wav, os.path.join(LIB, story["audio"])], check=True)


if __name__ == "__main__":
    main()
