#!/usr/bin/env python3
"""Checks the sound a program wrote through SDL's "disk" audio driver.

    check-audio.py <file.raw> --tone HZ [--least N] [--rate HZ] [--channels N] [--level A]

The driver writes the samples it was handed in the format the program opened
the device with: the audio layer opens it with 32-bit floats, interleaved,
at 48,000 Hz in stereo (--rate, --channels). The check looks for one pitch
(--tone) in the first channel: the file is cut into quarter seconds and in
each the amplitude of that frequency is measured (a Goertzel filter); the
pitch is heard in a quarter second when that amplitude reaches --level
(default 0.01). It must be heard in at least a fifth of the quarter seconds
(the program plays for a while before the sound starts), or, for a sound
played once (a blow, a pickup), in at least --least N of them. Prints the file's
length and how many quarter seconds hold the pitch; ends with 1 when the
file is missing, holds less than a second or the pitch is not heard.
"""
import array
import math
import sys


def fail(text):
    print(f"check-audio: {text}")
    sys.exit(1)


def main(argv):
    if len(argv) < 2:
        fail("usage: check-audio.py <file.raw> --tone HZ [--least N] [--rate HZ] [--channels N] [--level A]")
    options = {"--tone": None, "--least": None, "--rate": 48000.0, "--channels": 2.0, "--level": 0.01}
    args = argv[2:]
    while args:
        if len(args) < 2 or args[0] not in options:
            fail(f"unknown argument {args[0]}")
        try:
            options[args[0]] = float(args[1])
        except ValueError:
            fail(f"{args[0]} needs a number")
        args = args[2:]
    if options["--tone"] is None or options["--tone"] <= 0:
        fail("--tone needs a frequency")
    channels = int(options["--channels"])
    rate = options["--rate"]
    if channels < 1 or rate <= 0:
        fail("bad --rate or --channels")
    least = options["--least"]
    if least is not None and (least < 1 or least != int(least)):
        fail("--least needs a whole count of at least 1")
    try:
        with open(argv[1], "rb") as f:
            data = f.read()
    except OSError as e:
        fail(f"cannot read {argv[1]}: {e}")
    samples = array.array("f")
    samples.frombytes(data[: len(data) // 4 * 4])
    if sys.byteorder != "little":
        samples.byteswap()
    first = samples[0::channels]
    window = int(rate / 4)
    count = len(first) // window
    if count < 4:
        fail(f"{argv[1]} holds {len(data)} bytes: less than a second")
    coefficient = 2.0 * math.cos(2.0 * math.pi * options["--tone"] / rate)
    heard = 0
    for w in range(count):
        s1 = s2 = 0.0
        for x in first[w * window:(w + 1) * window]:
            if x != x:
                x = 0.0
            s1, s2 = x + coefficient * s1 - s2, s1
        power = s1 * s1 + s2 * s2 - coefficient * s1 * s2
        amplitude = 2.0 * math.sqrt(max(power, 0.0)) / window
        if amplitude >= options["--level"]:
            heard += 1
    print(f"check-audio: {argv[1]}: {len(data)} bytes, {options['--tone']:g} Hz heard in {heard} of "
          f"{count} quarter seconds")
    if least is not None:
        if heard < least:
            fail(f"{options['--tone']:g} Hz is not heard in {int(least)} quarter seconds")
    elif heard * 5 < count:
        fail(f"{options['--tone']:g} Hz is not heard")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
