#!/usr/bin/env python3
"""Reads the figures a soak run wrote ("-figures=", a line a game minute),
prints them as a table, draws memory and frame time over the minutes into a
PNG, and checks that nothing grew once the first minutes are over.

The checks (each bound is printed with its figure):
- resident memory: the last minute's within --rss-growth percent of the
  first minute checked;
- the script machine's live bytes (what its last collection kept): the same,
  with --script-growth percent and a slack of --slack-bytes;
- every live count (entities, game objects, particles, effect copies, GL
  textures, buffers and programs), open files and threads: the smallest
  value of the last third of the minutes checked is at most the largest of
  the first third (times 1 + --count-growth percent, plus --count-slack): a
  count that returns to its level after each loop passes, one that climbs
  fails;
- the frame time: the median of the last third's medians at most
  --frame-growth times the first third's plus --frame-slack milliseconds;
- the loop still plays (the figures of a looping run are sampled where a
  pass begins): no two minutes in a row began no pass, no pass was more
  than --pass-drop percent shorter in frames than the first minute
  checked's, and no live count fell more than --count-drop percent (less
  --count-slack) under the first minute checked's (a loop stuck out of the
  level: entities 0);
- every pass of the loop reaches the hill's crest: each stretch of the log
  from one load of level 1 to the next, after the first (the run's own way
  to the loop), holds the line the crest's detector writes; the pass under
  way when the run ends is counted when it got there, and at least one
  pass must have ended;
- the log holds no error line, and the program ended with 0.
A figure that grew is named with its first and last value. Exit 0 when every
check holds, 1 otherwise, 2 for figures that cannot be read.
"""
import argparse
import struct
import sys
import zlib

# Where each pass of the loop begins in the log (the restart in level 1),
# and the lines every pass writes.
PASS_START = "Legacy game: level 1 loaded (LVL001)"
EACH_PASS = ["INFO    Log: Leader reached the hill's crest"]
LIVE = ["entities", "game_objects", "particles", "effect_copies", "gl_textures", "gl_buffers", "gl_programs"]
COUNTS = LIVE + ["open_files", "threads"]
FIELDS = ["rss_kb", "script_bytes", "script_live_bytes"] + COUNTS + ["passes", "pass_frames", "frame_ms_median", "frame_ms_p99"]


def read_figures(path):
    rows = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            words = line.split()
            if not words or words[0] != "figures":
                continue
            row = {}
            for word in words[1:]:
                name, _, value = word.partition("=")
                try:
                    row[name] = float(value)
                except ValueError:
                    raise SystemExit(f"{path}:{number}: {word!r} is not a figure")
            missing = [name for name in ["minute"] + FIELDS if name not in row]
            if missing:
                raise SystemExit(f"{path}:{number}: the line lacks {', '.join(missing)}")
            rows.append(row)
    return rows


def table(rows):
    heads = ["min", "rss MB", "script KB", "live KB", "ent", "go", "part", "fx", "tex", "buf", "prog", "files", "thr",
             "passes", "pass fr", "ms p50", "ms p99"]
    lines = [" ".join(f"{h:>9}" for h in heads)]
    for r in rows:
        cells = [f"{int(r['minute'])}", f"{r['rss_kb'] / 1024:.1f}", f"{r['script_bytes'] / 1024:.0f}",
                 f"{r['script_live_bytes'] / 1024:.0f}"] + [f"{int(r[c])}" for c in COUNTS + ["passes", "pass_frames"]] + \
                [f"{r['frame_ms_median']:.2f}", f"{r['frame_ms_p99']:.2f}"]
        lines.append(" ".join(f"{c:>9}" for c in cells))
    return "\n".join(lines)


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def plot(path, rows):
    """Two panels over the minutes: resident memory (blue) and the script
    machine's live bytes (green) above, each scaled to its own range from
    0; the frame time's median (orange) and 99th percentile (red) below."""
    width, height, margin = 800, 420, 20
    pixels = bytearray([255] * width * height * 3)

    def put(x, y, colour):
        if 0 <= x < width and 0 <= y < height:
            i = (y * width + x) * 3
            pixels[i:i + 3] = bytes(colour)

    def line(x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for s in range(steps + 1):
            x = round(x0 + (x1 - x0) * s / steps)
            y = round(y0 + (y1 - y0) * s / steps)
            for dy in (0, 1):
                put(x, y + dy, colour)

    panels = [(margin, height // 2 - margin // 2, [("rss_kb", (40, 90, 200)), ("script_live_bytes", (40, 160, 60))]),
              (height // 2 + margin // 2, height - margin,
               [("frame_ms_median", (230, 140, 20)), ("frame_ms_p99", (200, 30, 30))])]
    minutes = [r["minute"] for r in rows]
    low, high = min(minutes), max(minutes)
    span = high - low if high > low else 1.0
    for top, bottom, series in panels:
        line(margin, bottom, width - margin, bottom, (0, 0, 0))
        line(margin, top, margin, bottom, (0, 0, 0))
        shared = max(max(r[name] for r in rows) for name, _ in series) if series[0][0].startswith("frame") else None
        for name, colour in series:
            most = shared if shared is not None else max(r[name] for r in rows)
            most = most if most > 0 else 1.0
            points = [(margin + round((r["minute"] - low) / span * (width - 2 * margin)),
                       bottom - round(r[name] / most * (bottom - top - 4))) for r in rows]
            for (x0, y0), (x1, y1) in zip(points, points[1:]):
                line(x0, y0, x1, y1, colour)
            for x, y in points:
                for d in range(-2, 3):
                    put(x + d, y, colour)
                    put(x, y + d, colour)
    write_png(path, width, height, pixels)


def loop_faults(minutes, checked, args):
    """What says the loop stopped playing: two minutes in a row without a
    pass (over every minute after the warm-up), a shorter pass, or a live
    count that fell, each against the first minute checked."""
    faults = []
    first = checked[0]
    m0 = int(first["minute"])
    idle = [int(b["minute"]) for a, b in zip(minutes, minutes[1:]) if a["passes"] < 1 and b["passes"] < 1]
    state = "holds" if not idle else "BROKEN"
    print(f"soak: passes: {int(sum(r['passes'] for r in minutes))} begun in minutes {int(minutes[0]['minute'])} to "
          f"{int(minutes[-1]['minute'])}, never two minutes in a row without one wanted: {state}")
    if idle:
        faults.append(f"the loop began no pass in minutes {idle[0] - 1} and {idle[0]}: the key script's loop stopped")
    if first["pass_frames"] > 0:
        bound = first["pass_frames"] * (1 - args.pass_drop / 100)
        least = min(checked, key=lambda r: r["pass_frames"])
        state = "holds" if least["pass_frames"] >= bound else "BROKEN"
        print(f"soak: pass_frames: minute {m0} {first['pass_frames']:.0f}, least {least['pass_frames']:.0f} "
              f"(minute {int(least['minute'])}), bound at least {bound:.0f} (-{args.pass_drop:g}%): {state}")
        if least["pass_frames"] < bound:
            faults.append(f"a pass fell from {first['pass_frames']:.0f} frames (minute {m0}) to "
                          f"{least['pass_frames']:.0f} (minute {int(least['minute'])}), under {bound:.0f}")
    for name in LIVE:
        bound = first[name] * (1 - args.count_drop / 100) - args.count_slack
        least = min(checked, key=lambda r: r[name])
        state = "holds" if least[name] >= bound else "FELL"
        print(f"soak: {name}: minute {m0} {first[name]:.0f}, least {least[name]:.0f} (minute {int(least['minute'])}), "
              f"bound at least {bound:.0f}: {state}")
        if least[name] < bound:
            faults.append(f"{name} fell from {first[name]:.0f} (minute {m0}) to {least[name]:.0f} "
                          f"(minute {int(least['minute'])}), under {bound:.0f}: the loop left what a pass plays")
    return faults


def pass_faults(lines):
    """Each pass's stretch of the log (between two loads of level 1, the
    first stretch left out) holds every line of EACH_PASS; the last stretch,
    cut short by the run's end, is only counted."""
    stretches = []
    for line in lines:
        if line == PASS_START:
            stretches.append(set())
        elif stretches:
            stretches[-1].add(line)
    passes = stretches[1:]
    ended, last = passes[:-1], passes[-1:]
    faults = []
    for wanted in EACH_PASS:
        missed = [i for i, lines_of in enumerate(ended, 1) if wanted not in lines_of]
        reached = sum(1 for lines_of in passes if wanted in lines_of)
        state = "holds" if ended and not missed else "BROKEN"
        under_way = f", the pass under way {'too' if last and wanted in last[0] else 'not yet'}" if last else ""
        print(f"soak: \"{wanted.split(': ', 1)[-1]}\": in {reached} of {len(passes)} passes "
              f"({len(ended)} ended{under_way}), wanted in every pass: {state}")
        if not ended:
            faults.append(f"no pass of the loop ended, so none was seen to write \"{wanted}\"")
        elif missed:
            faults.append(f"pass {missed[0]} of {len(ended)} ended without the line \"{wanted}\""
                          f"{f' (and {len(missed) - 1} more)' if len(missed) > 1 else ''}")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--figures", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--exit-code", type=int, required=True)
    parser.add_argument("--png")
    parser.add_argument("--table")
    parser.add_argument("--warm-up", type=int, default=2, help="minutes left out of the checks (default 2)")
    parser.add_argument("--min-minutes", type=int, default=2, help="minutes checked at least (default 2)")
    parser.add_argument("--rss-growth", type=float, default=5.0)
    parser.add_argument("--script-growth", type=float, default=10.0)
    parser.add_argument("--slack-bytes", type=float, default=256 * 1024)
    parser.add_argument("--count-growth", type=float, default=10.0)
    parser.add_argument("--count-slack", type=float, default=4.0)
    parser.add_argument("--frame-growth", type=float, default=2.0)
    parser.add_argument("--frame-slack", type=float, default=5.0)
    parser.add_argument("--pass-drop", type=float, default=50.0)
    parser.add_argument("--count-drop", type=float, default=50.0)
    args = parser.parse_args()

    try:
        rows = read_figures(args.figures)
    except OSError as error:
        print(f"soak: the figures cannot be read: {error}")
        return 2
    text = table(rows) if rows else "(no figures)"
    print(text)
    if args.table:
        with open(args.table, "w", encoding="utf-8") as f:
            f.write(text + "\n")
    if args.png and len(rows) >= 2:
        plot(args.png, rows)
        print(f"soak: plot of memory and frame time: {args.png}")

    faults = []
    checked = [r for r in rows if r["minute"] >= args.warm_up]
    # A minute that began no pass repeats the sample of the last pass start:
    # the first minutes checked may still hold one taken in the warm-up (a
    # pass longer than a minute), which they are left out with.
    fresh = next((checked[i:] for i, r in enumerate(checked) if r["passes"] >= 1), [])
    if len(checked) > len(fresh):
        print(f"soak: minute(s) {', '.join(str(int(r['minute'])) for r in checked[:len(checked) - len(fresh)])} "
              f"repeat a sample of the first {args.warm_up}: left out")
    if len(fresh) < args.min_minutes:
        faults.append(f"only {len(fresh)} minute(s) sampled after the first {args.warm_up} "
                      f"(at least {args.min_minutes} wanted)")
    else:
        checked_all, checked = checked, fresh
        first, last = checked[0], checked[-1]
        m0, m1 = int(first["minute"]), int(last["minute"])

        def growth(name, percent, slack, unit):
            bound = first[name] * (1 + percent / 100) + slack
            state = "holds" if last[name] <= bound else "GREW"
            print(f"soak: {name}: minute {m0} {first[name]:.0f}{unit}, minute {m1} {last[name]:.0f}{unit}, "
                  f"bound {bound:.0f}{unit} (+{percent:g}% + {slack:g}): {state}")
            if last[name] > bound:
                faults.append(f"{name} grew from {first[name]:.0f}{unit} (minute {m0}) to {last[name]:.0f}{unit} "
                              f"(minute {m1}), over {bound:.0f}{unit}")

        growth("rss_kb", args.rss_growth, 0, " KB")
        growth("script_live_bytes", args.script_growth, args.slack_bytes, " B")
        third = max(1, len(checked) // 3)
        early, late = checked[:third], checked[-third:]
        for name in COUNTS:
            most_early = max(r[name] for r in early)
            least_late = min(r[name] for r in late)
            bound = most_early * (1 + args.count_growth / 100) + args.count_slack
            state = "holds" if least_late <= bound else "GREW"
            print(f"soak: {name}: first third up to {most_early:.0f}, last third from {least_late:.0f}, "
                  f"bound {bound:.0f}: {state}")
            if least_late > bound:
                faults.append(f"{name} grew from {first[name]:.0f} (minute {m0}) to {last[name]:.0f} (minute {m1}): "
                              f"the last third never came back to {bound:.0f}")

        def median(values):
            values = sorted(values)
            return values[len(values) // 2]

        early_ms = median([r["frame_ms_median"] for r in early])
        late_ms = median([r["frame_ms_median"] for r in late])
        bound = early_ms * args.frame_growth + args.frame_slack
        state = "holds" if late_ms <= bound else "GREW"
        print(f"soak: frame time (median of the medians): first third {early_ms:.2f} ms, last third {late_ms:.2f} ms, "
              f"bound {bound:.2f} ms: {state}")
        if late_ms > bound:
            faults.append(f"the frame time grew from {early_ms:.2f} ms to {late_ms:.2f} ms, over {bound:.2f} ms")

        faults.extend(loop_faults(checked_all, checked, args))

    errors = []
    try:
        with open(args.log, encoding="utf-8", errors="replace") as f:
            lines = [line.rstrip("\n") for line in f]
        errors = [line for line in lines if line.startswith(("ERROR", "FATAL"))]
        faults.extend(pass_faults(lines))
    except OSError as error:
        faults.append(f"the log cannot be read: {error}")
    for line in errors[:10]:
        print(f"soak: error line: {line}")
    if errors:
        faults.append(f"{len(errors)} error line(s) in the log")
    if args.exit_code != 0:
        faults.append(f"the program ended with {args.exit_code}")

    for fault in faults:
        print(f"soak: FAILED: {fault}")
    if not faults:
        print(f"soak: passed: {len(rows)} minute(s) of figures, nothing grew after minute {args.warm_up}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
