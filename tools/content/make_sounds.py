#!/usr/bin/env python3
"""Writes the app's sounds into content/Sound/.

  bgm_loop.ogg  a soft chord loop (four chords, 12 s) that repeats seamlessly:
                every note fades in and out inside its chord, so the last
                sample meets the first at silence
  select.wav    a short click for buttons
  get_item.wav  a rising three-note chime for putting on an item

Everything is synthesised from sine partials with fixed envelopes, so a run
writes the same files every time. The loop is encoded with oggenc
(Debian's vorbis-tools) with a fixed stream serial; without oggenc the script
stops rather than ship a different format under the same name.

    python3 tools/content/make_sounds.py
"""

import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "Sound")

# Equal temperament, A4 = 440 Hz.
def note(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def write_wav(path, channels, frames):
    """frames: list of per-channel float tuples in [-1, 1]."""
    data = bytearray()
    for frame in frames:
        for sample in frame:
            data += struct.pack("<h", max(-32767, min(32767, int(round(sample * 32767)))))
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(data))


def smooth_window(t, length, attack, release):
    """0 at both ends, raised-cosine attack and release, 1 between."""
    if t < 0 or t >= length:
        return 0.0
    if t < attack:
        return 0.5 - 0.5 * math.cos(math.pi * t / attack)
    if t > length - release:
        return 0.5 - 0.5 * math.cos(math.pi * (length - t) / release)
    return 1.0


# --- background music --------------------------------------------------------

CHORD_SECONDS = 3.0
# Fmaj7, G6, Em7, Am9: a gentle pop progression, voiced in the middle register.
CHORDS = [
    [53, 57, 60, 64],
    [55, 59, 62, 64],
    [52, 55, 59, 62],
    [57, 60, 64, 71],
]
# An arpeggio above each chord, one note every half second.
ARPEGGIO_STEPS = [0, 2, 1, 3, 2, 1]


def pad_sample(freq, t):
    # A warm pad: fundamental, a soft octave and a slow vibrato.
    vibrato = 1.0 + 0.002 * math.sin(2 * math.pi * 4.5 * t)
    phase = 2 * math.pi * freq * vibrato * t
    return math.sin(phase) + 0.25 * math.sin(2 * phase) + 0.08 * math.sin(3 * phase)


def pluck_sample(freq, t):
    # A soft bell-like pluck: exponential decay with a short attack.
    if t < 0:
        return 0.0
    envelope = (1.0 - math.exp(-t / 0.01)) * math.exp(-t / 0.35)
    phase = 2 * math.pi * freq * t
    return envelope * (math.sin(phase) + 0.3 * math.sin(2 * phase) * math.exp(-t / 0.1))


def bgm_frames():
    chord_frames = int(CHORD_SECONDS * RATE)
    step = CHORD_SECONDS / len(ARPEGGIO_STEPS)
    frames = []
    for index, chord in enumerate(CHORDS):
        pad_freqs = [note(m) for m in chord]
        arp_freqs = [note(chord[s] + 12) for s in ARPEGGIO_STEPS]
        for i in range(chord_frames):
            t = i / RATE
            pad_env = smooth_window(t, CHORD_SECONDS, 0.6, 0.9)
            pad = sum(pad_sample(f, t) for f in pad_freqs) * pad_env
            # Each pluck may ring until the chord's fade-out takes it to zero.
            k = min(int(t / step), len(arp_freqs) - 1)
            pluck = pluck_sample(arp_freqs[k], t - k * step)
            if k > 0:
                pluck += pluck_sample(arp_freqs[k - 1], t - (k - 1) * step)
            pluck *= smooth_window(t, CHORD_SECONDS, 0.005, 0.4)
            # Pad slightly left, plucks slightly right, alternating by chord.
            side = 0.15 if index % 2 == 0 else -0.15
            left = 0.07 * pad * (1 + side) + 0.16 * pluck * (1 - side)
            right = 0.07 * pad * (1 - side) + 0.16 * pluck * (1 + side)
            frames.append((left, right))
    return frames


def encode_ogg(wav_path, ogg_path):
    if shutil.which("oggenc") is None:
        sys.exit("oggenc not found: apt-get install vorbis-tools")
    # A fixed serial keeps the stream bytes the same on every run.
    subprocess.run(["oggenc", "--quiet", "--serial", "20240601", "-q", "4", "--discard-comments",
                    "-o", ogg_path, wav_path], check=True)


# --- effects -----------------------------------------------------------------

def select_frames():
    # 45 ms: a bright tick over a short tone, both decaying fast.
    length = int(0.045 * RATE)
    frames = []
    for i in range(length):
        t = i / RATE
        attack = 1.0 - math.exp(-t / 0.0008)
        body = math.exp(-t / 0.009) * math.sin(2 * math.pi * 1320 * t)
        tick = math.exp(-t / 0.0025) * math.sin(2 * math.pi * 3960 * t)
        fade = smooth_window(t, length / RATE, 0.0001, 0.01)
        frames.append((0.55 * attack * fade * (body + 0.4 * tick),))
    return frames


def get_item_frames():
    # E6, G#6, B6 rising, 70 ms apart, each ringing like a small bell.
    starts = [0.0, 0.07, 0.14]
    freqs = [note(88), note(92), note(95)]
    length_s = 0.9
    frames = []
    for i in range(int(length_s * RATE)):
        t = i / RATE
        value = 0.0
        for start, freq in zip(starts, freqs):
            u = t - start
            if u < 0:
                continue
            envelope = (1.0 - math.exp(-u / 0.003)) * math.exp(-u / 0.22)
            phase = 2 * math.pi * freq * u
            value += envelope * (math.sin(phase) + 0.35 * math.sin(2.76 * phase) * math.exp(-u / 0.06))
        frames.append((0.3 * value * smooth_window(t, length_s, 0.0001, 0.15),))
    return frames


def main():
    os.makedirs(OUT, exist_ok=True)
    write_wav(os.path.join(OUT, "select.wav"), 1, select_frames())
    write_wav(os.path.join(OUT, "get_item.wav"), 1, get_item_frames())
    with tempfile.TemporaryDirectory() as scratch:
        wav_path = os.path.join(scratch, "bgm_loop.wav")
        write_wav(wav_path, 2, bgm_frames())
        encode_ogg(wav_path, os.path.join(OUT, "bgm_loop.ogg"))
    print("wrote", os.path.normpath(OUT))


if __name__ == "__main__":
    main()
