#!/usr/bin/env python3
"""Checks the sound a program wrote through SDL's "disk" audio driver.

    check-audio.py <file.raw> [--skip SECONDS] [--rate HZ] [--channels N]

The driver writes the raw samples it was handed in the format the program
opened the device with (32-bit floats or 16-bit integers, interleaved); the
check reads the file as 16-bit words, which works for both: silence is zero
bytes in either. The first seconds (--skip, default 0.5, at --rate 48000 Hz
and --channels 2 of 4-byte samples, the audio layer's float output) are left
out: the device runs before the first sound starts. What follows must not be
silent: at least a tenth of its words differ from 0. Prints the file's length
and the share of non-zero words; ends with 1 when the file is missing, too
short or silent.
"""
import struct
import sys


def fail(text):
    print(f"check-audio: {text}")
    sys.exit(1)


def main(argv):
    if len(argv) < 2:
        fail("usage: check-audio.py <file.raw> [--skip SECONDS] [--rate HZ] [--channels N]")
    options = {"--skip": 0.5, "--rate": 48000.0, "--channels": 2.0}
    args = argv[2:]
    while args:
        if len(args) < 2 or args[0] not in options:
            fail(f"unknown argument {args[0]}")
        try:
            options[args[0]] = float(args[1])
        except ValueError:
            fail(f"{args[0]} needs a number")
        args = args[2:]
    try:
        with open(argv[1], "rb") as f:
            data = f.read()
    except OSError as e:
        fail(f"cannot read {argv[1]}: {e}")
    skip = int(options["--skip"] * options["--rate"] * options["--channels"] * 4)
    skip -= skip % 4
    rest = data[skip:]
    words = len(rest) // 2
    if words < 4800:
        fail(f"{argv[1]} holds {len(data)} bytes: too short past the first {options['--skip']} s")
    values = struct.unpack(f"<{words}h", rest[: words * 2])
    loud = sum(1 for v in values if v != 0)
    share = loud / words
    print(f"check-audio: {argv[1]}: {len(data)} bytes, {share:.1%} of the words past the first "
          f"{options['--skip']} s are not zero")
    if share < 0.1:
        fail("the sound is silent")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
