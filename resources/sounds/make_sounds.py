#!/usr/bin/env python3
"""Writes the client's short alert sounds as 16-bit mono wave files.

chat_sound.wav: a message in another dialog (two rising notes).
chat_sound2.wav: a message in the dialog on screen (one soft note).
Run again after changing a sound and commit the files.
"""
import math
import os
import struct
import wave

RATE = 22050


def note(freq, seconds, volume=0.35):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        # a short attack and an exponential decay, so the note does not click
        env = min(1.0, t / 0.005) * math.exp(-6.0 * t / seconds)
        out.append(volume * env * math.sin(2 * math.pi * freq * t))
    return out


def write(name, samples):
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))


write("chat_sound.wav", note(880, 0.09) + note(1320, 0.16))
write("chat_sound2.wav", note(660, 0.14, volume=0.25))


def ring():
    # call.wav: the ring of an incoming call, two short double bursts and a pause; the call
    # screen plays it again and again while the call rings.
    burst = []
    for i in range(int(RATE * 0.4)):
        t = i / RATE
        env = min(1.0, t / 0.01) * min(1.0, (0.4 - t) / 0.01)
        burst.append(0.3 * env * (math.sin(2 * math.pi * 440 * t) + math.sin(2 * math.pi * 480 * t)) / 2)
    gap = [0.0] * int(RATE * 0.2)
    return burst + gap + burst + [0.0] * int(RATE * 1.0)


write("call.wav", ring())
