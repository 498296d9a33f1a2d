#!/usr/bin/env python3
"""Reads a Korvel run's output on standard input and checks that the legacy
heroes' leader moved: the play state names the leader where it is first seen
and again wherever it comes to rest after a move ("Legacy game: leader at
(x, y, z)"). Passes when a later line names a place at least --distance
(legacy units, on the ground plane x-z) from the first; fails without a
leader line or when every later place is closer."""

import argparse
import math
import re
import sys

LINE = re.compile(r"^Legacy game: leader at \((-?\d+\.\d+), (-?\d+\.\d+), (-?\d+\.\d+)\)$")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--distance", type=float, default=1.0,
                        help="the least distance the leader must have moved (default 1)")
    args = parser.parse_args()
    places = []
    for line in sys.stdin:
        match = LINE.match(line.rstrip("\n"))
        if match:
            places.append(tuple(float(v) for v in match.groups()))
    if not places:
        print("check-leader-moved: the output names no leader")
        return 1
    first = places[0]
    moved = [p for p in places[1:] if math.hypot(p[0] - first[0], p[2] - first[2]) >= args.distance]
    if not moved:
        print("check-leader-moved: the leader stayed at (%.2f, %.2f, %.2f) (%d leader lines)"
              % (first + (len(places),)))
        return 1
    print("check-leader-moved: the leader went from (%.2f, %.2f, %.2f) to (%.2f, %.2f, %.2f)"
          % (first + moved[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
