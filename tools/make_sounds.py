#!/usr/bin/env python3
"""Synthesises the game's sound effects and music loops into assets/audio/ and writes the
bank (assets/audio/bank.json) that maps every event path to its sound and settings.

Everything is mono, 22,050 Hz, 16-bit PCM. The music loops are rendered with wrap-around, so
a note that rings past the end of the loop continues at its start: the loops are seamless.
Only the standard library is used; the output is the same on every run.
"""
import json
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "audio")
TAU = 2 * math.pi


def note(n):
    """Frequency of MIDI note n (69 = A4 = 440 Hz)."""
    return 440.0 * 2 ** ((n - 69) / 12)


def buffer(seconds):
    return [0.0] * int(round(seconds * RATE))


def add_tone(buf, start, length, freq, amp, attack=0.005, decay=8.0, partials=(1.0,),
             sweep=0.0, wrap=False):
    """Adds a tone from `start` seconds for `length` seconds: sine partials (amplitudes of
    harmonics 1, 2, ...), a short linear attack, exponential decay (per second), a frequency
    sweep (octaves over the length) and a short release so the end never clicks."""
    n0 = int(start * RATE)
    count = int(length * RATE)
    release = min(int(0.01 * RATE), count // 2)
    phase = 0.0
    for i in range(count):
        t = i / RATE
        f = freq * 2 ** (sweep * t / length) if sweep else freq
        phase += TAU * f / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= math.exp(-decay * t)
        if i >= count - release:
            env *= (count - i) / release
        s = sum(a * math.sin(phase * (k + 1)) for k, a in enumerate(partials))
        j = n0 + i
        if wrap:
            buf[j % len(buf)] += amp * env * s
        elif j < len(buf):
            buf[j] += amp * env * s


def add_noise(buf, start, length, amp, decay, seed, smooth=0.7):
    """Adds low-passed noise with exponential decay (a soft 'shh')."""
    rng = random.Random(seed)
    n0 = int(start * RATE)
    y = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        y = smooth * y + (1 - smooth) * rng.uniform(-1, 1)
        env = min(1.0, t / 0.004) * math.exp(-decay * t)
        if n0 + i < len(buf):
            buf[n0 + i] += amp * env * y


def normalise(buf, peak):
    top = max(abs(s) for s in buf) or 1.0
    return [s * peak / top for s in buf]


def write_wav(name, buf):
    path = os.path.join(OUT, name)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767)))))
                      for s in buf)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return name


BELL = (1.0, 0.35, 0.12, 0.05)
SOFT = (1.0, 0.2, 0.05)


# --- sound effects -------------------------------------------------------------------------

def click():
    buf = buffer(0.05)
    add_tone(buf, 0, 0.05, 1900, 1.0, attack=0.001, decay=90, partials=(1.0, 0.3))
    return normalise(buf, 0.6)


def da():
    # sideways move: a soft, short wooden blip
    buf = buffer(0.08)
    add_tone(buf, 0, 0.08, note(76), 1.0, attack=0.002, decay=45, partials=SOFT)
    return normalise(buf, 0.5)


def ok():
    # turn: a quick two-step upward chirp
    buf = buffer(0.12)
    add_tone(buf, 0, 0.06, note(79), 1.0, attack=0.002, decay=30, partials=SOFT)
    add_tone(buf, 0.04, 0.08, note(84), 0.9, attack=0.002, decay=35, partials=SOFT)
    return normalise(buf, 0.5)


def done():
    # landing: a low, soft thud with a little sand
    buf = buffer(0.22)
    add_tone(buf, 0, 0.22, 150, 1.0, attack=0.002, decay=22, partials=(1.0, 0.25), sweep=-1.0)
    add_noise(buf, 0, 0.2, 0.35, 25, seed=3)
    return normalise(buf, 0.75)


def fall():
    # quick drop: a falling whoosh
    buf = buffer(0.28)
    add_tone(buf, 0, 0.28, 900, 0.6, attack=0.01, decay=9, partials=SOFT, sweep=-2.2)
    add_noise(buf, 0, 0.28, 0.5, 10, seed=5, smooth=0.85)
    return normalise(buf, 0.6)


MATCH_ROOTS = [72, 74, 76, 79, 81]  # C5 D5 E5 G5 A5: each combo step a little higher


def match(step):
    # a clear: a bright arpeggiated major chord, higher for every step of the combo
    root = MATCH_ROOTS[step]
    buf = buffer(0.75)
    for k, interval in enumerate((0, 4, 7, 12)):
        add_tone(buf, 0.045 * k, 0.75 - 0.045 * k, note(root + interval), 1.0 - 0.12 * k,
                 attack=0.003, decay=6, partials=BELL)
    add_noise(buf, 0, 0.15, 0.15, 30, seed=11 + step, smooth=0.3)
    return normalise(buf, 0.7)


def pickskill():
    buf = buffer(0.18)
    add_tone(buf, 0, 0.18, note(81), 1.0, attack=0.003, decay=14, partials=SOFT, sweep=0.6)
    return normalise(buf, 0.55)


def skill_apply():
    # an item takes effect: a soft boom under a rising shimmer
    buf = buffer(0.6)
    add_tone(buf, 0, 0.5, 110, 1.0, attack=0.003, decay=8, partials=(1.0, 0.3), sweep=-0.8)
    add_noise(buf, 0, 0.35, 0.5, 12, seed=17)
    for k, n in enumerate((84, 88, 91, 96)):
        add_tone(buf, 0.05 + 0.06 * k, 0.35, note(n), 0.35, attack=0.002, decay=12,
                 partials=BELL)
    return normalise(buf, 0.7)


def game_start():
    buf = buffer(0.9)
    for k, n in enumerate((60, 64, 67, 72)):
        add_tone(buf, 0.1 * k, 0.9 - 0.1 * k, note(n), 1.0, attack=0.004, decay=5,
                 partials=BELL)
    return normalise(buf, 0.65)


def common_get():
    # the reward screen: a short cheerful jingle with sparkle
    buf = buffer(1.2)
    for k, n in enumerate((67, 72, 76, 79, 84)):
        add_tone(buf, 0.08 * k, 1.2 - 0.08 * k, note(n), 1.0, attack=0.003, decay=4,
                 partials=BELL)
    for k in range(6):
        add_tone(buf, 0.45 + 0.07 * k, 0.25, note(96 + (k % 3) * 3), 0.25, attack=0.002,
                 decay=14, partials=(1.0,))
    return normalise(buf, 0.65)


# --- music loops ---------------------------------------------------------------------------

def loop(bpm, chords, melody, pad_amp, seed):
    """Renders bars of 4 beats: one chord per bar (pad + soft bass), a plucked melody of
    (beat, note, beats) entries, all wrapped round the end of the loop."""
    beat = 60.0 / bpm
    bar = 4 * beat
    buf = buffer(bar * len(chords))
    for b, chord in enumerate(chords):
        t0 = b * bar
        for n in chord:
            add_tone(buf, t0, bar * 1.1, note(n), pad_amp, attack=0.6, decay=0.6,
                     partials=(1.0, 0.15), wrap=True)
        add_tone(buf, t0, bar * 0.9, note(chord[0] - 12), 0.5, attack=0.02, decay=1.5,
                 partials=(1.0, 0.3), wrap=True)
        add_tone(buf, t0 + 2 * beat, bar * 0.45, note(chord[0] - 12), 0.35, attack=0.02,
                 decay=2.5, partials=(1.0, 0.3), wrap=True)
    rng = random.Random(seed)
    for start, n, beats in melody:
        amp = 0.35 + 0.05 * rng.random()
        add_tone(buf, start * beat, beats * beat * 1.5, note(n), amp, attack=0.01, decay=2.2,
                 partials=BELL, wrap=True)
    return normalise(buf, 0.45)


def main_menu_bgm():
    # 72 bpm, Cmaj7 Am7 Fmaj7 G: unhurried
    chords = [(60, 64, 67, 71), (57, 60, 64, 67), (53, 57, 60, 64), (55, 59, 62, 67)]
    melody = [(0, 76, 2), (2, 74, 1), (3, 72, 1), (4, 76, 3), (7, 79, 1),
              (8, 77, 2), (10, 76, 1), (11, 74, 1), (12, 74, 3), (15, 71, 1)]
    return loop(72, chords, melody, 0.18, seed=1)


def game_bgm():
    # 96 bpm, Am F C G twice, a gentle pentatonic line over it
    chords = [(57, 60, 64), (53, 57, 60), (48, 55, 64), (55, 59, 62)] * 2
    line = [69, 72, 74, 76, 74, 72, 69, 67]
    melody = []
    for b in range(8):
        melody.append((4 * b, line[b] + 12 if b % 4 == 3 else line[b], 1.5))
        melody.append((4 * b + 1.5, line[(b + 3) % 8], 1))
        melody.append((4 * b + 2.5, line[(b + 5) % 8], 1.5))
    return loop(96, chords, melody, 0.15, seed=2)


# --- the bank ------------------------------------------------------------------------------

PITCH = {"pitch": {"min": 0.5, "max": 2.0, "default": 1.0, "affects": "pitch"}}
LEVEL = {"level": {"min": 0.0, "max": 1.0, "default": 1.0, "affects": "volume"}}

EFFECTS = [
    ("event:/buttonClick", "click.wav", click, 0.9),
    ("event:/da", "da.wav", da, 0.8),
    ("event:/ok", "ok.wav", ok, 0.8),
    ("event:/done", "done.wav", done, 0.9),
    ("event:/fall", "fall.wav", fall, 0.8),
    ("event:/match", "match1.wav", lambda: match(0), 0.9),
    ("event:/match2", "match2.wav", lambda: match(1), 0.9),
    ("event:/match3", "match3.wav", lambda: match(2), 0.9),
    ("event:/match4", "match4.wav", lambda: match(3), 0.9),
    ("event:/match5", "match5.wav", lambda: match(4), 0.9),
    ("event:/pickskill", "pickskill.wav", pickskill, 0.8),
    ("event:/skillApply", "skillApply.wav", skill_apply, 0.9),
    ("event:/gameStart", "gameStart.wav", game_start, 0.9),
    ("event:/commonGet", "commonGet.wav", common_get, 0.9),
]

MUSIC = [
    ("event:/mainMenuBGM", "mainMenuBGM.wav", main_menu_bgm),
    ("event:/gameBGM", "gameBGM.wav", game_bgm),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    events = {}
    for path, name, make, volume in EFFECTS:
        events[path] = {"file": write_wav(name, make()), "loop": False, "volume": volume,
                        "fadeOut": 0.05, "parameters": PITCH}
    for path, name, make in MUSIC:
        events[path] = {"file": write_wav(name, make()), "loop": True, "volume": 0.7,
                        "fadeOut": 1.0, "parameters": LEVEL}
    with open(os.path.join(OUT, "bank.json"), "w", encoding="utf-8") as f:
        json.dump({"events": events}, f, indent=2, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
