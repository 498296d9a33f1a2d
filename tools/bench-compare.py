#!/usr/bin/env python3
"""Runs every project/peer benchmark pair and prints one table of ratios.

The pairs live in the benchmark sources under Bench/, one comment line each:

    // pair: <ours> | <peer> | <aim> [| <option>...] [-- <note>]

<ours> and <peer> are benchmark names as Google Benchmark lists them, without
the "/real_time" and "/iterations:N" endings it adds. The ratio is ours over
peer: a time (the real time of a benchmark that measures real time, the CPU
time otherwise), or the counter named by metric=<counter>. <aim> is "<= X"
(ours at most X times the peer), ">= X" (at least X times), or "report" (no
aim: the ratio is only shown). Options:
    metric=<counter>  compare that counter instead of the time
    per=<counter>     divide each side's value by that counter of its own run
                      (per line, per item...) before taking the ratio
    apart             the peer does different work by nature: the pair is
                      listed in its own table, with its note

Every benchmark of a pair runs in its own process (GL benchmarks never share
a context), the two sides alternate, and the whole list is repeated: each
repetition gives one ratio per pair, from two runs made next to each other.
The table shows the median ratio and the spread (lowest and highest) across
the repetitions.
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAIR_LINE = re.compile(r"^\s*//\s*pair:\s*(.*)$")
NAME_ENDINGS = re.compile(r"(/iterations:\d+|/real_time|/min_time:[0-9.]+)+$")
# Each run keeps the memory it frees (no trim of the heap's top, no mmap for
# blocks below 32 MB), as a long-running program's heap does: a benchmark
# alone in its process would otherwise measure the system's page faults on
# memory glibc gave back between iterations, and a side that frees more
# (a parser's document, a loader's objects) would pay for it unequally.
RUN_ENV = dict(os.environ)
RUN_ENV["GLIBC_TUNABLES"] = ":".join(
    x for x in (os.environ.get("GLIBC_TUNABLES", ""),
                "glibc.malloc.trim_threshold=2147483647:glibc.malloc.mmap_threshold=33554432") if x)


class Pair:
    def __init__(self, source, line, ours, peer, op, aim, options, note):
        self.source, self.line = source, line
        self.ours, self.peer = ours, peer
        self.op, self.aim = op, aim
        self.metric = options.get("metric")
        self.per = options.get("per")
        self.apart = "apart" in options
        self.note = note
        self.ratios = []
        self.errors = []

    def title(self):
        return f"{self.ours} / {self.peer}"

    def aim_text(self):
        return "report" if self.op is None else f"{self.op} {self.aim:g}"

    def met(self, ratio):
        if self.op is None:
            return "-"
        ok = ratio <= self.aim if self.op == "<=" else ratio >= self.aim
        return "yes" if ok else "NO"


def parse_pairs(bench_root):
    pairs, problems = [], []
    for folder, _, files in os.walk(bench_root):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                for number, text in enumerate(f, 1):
                    m = PAIR_LINE.match(text)
                    if not m:
                        continue
                    body, _, note = m.group(1).partition(" -- ")
                    fields = [x.strip() for x in body.split("|")]
                    where = f"{os.path.relpath(path, ROOT)}:{number}"
                    if len(fields) < 3 or not fields[0] or not fields[1]:
                        problems.append(f"{where}: a pair needs <ours> | <peer> | <aim>")
                        continue
                    aim_text = fields[2].replace(" ", "")
                    op, aim = None, None
                    if aim_text != "report":
                        am = re.fullmatch(r"(<=|>=)([0-9.]+)x?", aim_text)
                        if not am:
                            problems.append(f"{where}: aim '{fields[2]}' is not '<= X', '>= X' or 'report'")
                            continue
                        op, aim = am.group(1), float(am.group(2))
                    options = {}
                    for option in fields[3:]:
                        key, _, value = option.partition("=")
                        options[key.strip()] = value.strip()
                    pairs.append(Pair(os.path.relpath(path, ROOT), number, fields[0], fields[1], op, aim, options,
                                      note.strip()))
    return pairs, problems


def list_benchmarks(build):
    """Maps each benchmark name (without its endings) to (executable, full name)."""
    found = {}
    for exe in sorted(os.listdir(build)):
        path = os.path.join(build, exe)
        if not exe.endswith("Bench") or not os.access(path, os.X_OK) or os.path.isdir(path):
            continue
        out = subprocess.run([path, "--benchmark_list_tests=true"], capture_output=True, text=True, timeout=120)
        for full in out.stdout.splitlines():
            full = full.strip()
            if full:
                found[NAME_ENDINGS.sub("", full)] = (path, full)
    return found


def ere_escape(text):
    return re.sub(r"([.\[\]{}()\\*+?^$|])", r"\\\1", text)


def run_one(exe, full, args, pair):
    """One benchmark in its own process; returns its value (time, counter, or per-unit)."""
    cmd = []
    if args.cpus:
        cmd += ["taskset", "-c", args.cpus]
    cmd += [exe, f"--benchmark_filter=^{ere_escape(full)}$", "--benchmark_format=json",
            f"--benchmark_min_time={args.min_time}"]
    out = subprocess.run(cmd, capture_output=True, text=True, timeout=args.timeout, env=RUN_ENV)
    try:
        data = json.loads(out.stdout)
    except json.JSONDecodeError:
        raise RuntimeError(f"{os.path.basename(exe)} {full}: no result (exit {out.returncode}) "
                           f"{out.stderr.strip()[-300:]}")
    runs = [b for b in data.get("benchmarks", []) if b.get("name") == full and b.get("run_type", "iteration") ==
            "iteration"]
    if not runs:
        raise RuntimeError(f"{os.path.basename(exe)} {full}: not run")
    run = runs[0]
    if run.get("error_occurred"):
        raise RuntimeError(f"{os.path.basename(exe)} {full}: {run.get('error_message', 'error')}")
    if pair.metric:
        if pair.metric not in run:
            raise RuntimeError(f"{full}: no counter '{pair.metric}'")
        value = float(run[pair.metric])
    else:
        value = float(run["real_time"] if full.endswith("/real_time") else run["cpu_time"])
        value *= {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run.get("time_unit", "ns")]
    if pair.per:
        if not run.get(pair.per):
            raise RuntimeError(f"{full}: no counter '{pair.per}'")
        value /= float(run[pair.per])
    return value


def load_text():
    try:
        with open("/proc/loadavg") as f:
            return " ".join(f.read().split()[:3])
    except OSError:
        return "unknown"


def print_table(rows, header):
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
    line = "  ".join(h.ljust(w) for h, w in zip(header, widths))
    print(line)
    print("-" * len(line))
    for r in rows:
        print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.environ.get("KORVEL_RUN_BUILD", os.path.join(ROOT, "build/release")))
    parser.add_argument("--reps", type=int, default=5, help="repetitions of the whole list (default 5)")
    parser.add_argument("--min-time", type=float, default=0.5, help="seconds each run measures at least")
    parser.add_argument("--cpus", default="", help="taskset list every run is pinned to, e.g. 2,3")
    parser.add_argument("--filter", default="", help="only pairs whose ours or peer name matches this regex")
    parser.add_argument("--timeout", type=float, default=600, help="seconds one run may take")
    parser.add_argument("--list", action="store_true", help="print the pairs and their aims, run nothing")
    args = parser.parse_args()

    pairs, problems = parse_pairs(os.path.join(ROOT, "Bench"))
    if args.filter:
        pattern = re.compile(args.filter)
        pairs = [p for p in pairs if pattern.search(p.ours) or pattern.search(p.peer)]
    for problem in problems:
        print(f"bench-compare: {problem}", file=sys.stderr)
    if args.list:
        for p in pairs:
            print(f"{p.title()}  aim {p.aim_text()}{'  (apart)' if p.apart else ''}  [{p.source}:{p.line}]")
        return 1 if problems else 0

    found = list_benchmarks(args.build)
    runnable = []
    for p in pairs:
        missing = [n for n in (p.ours, p.peer) if n not in found]
        if missing:
            problems.append(f"{p.source}:{p.line}: no benchmark named {', '.join(missing)} in {args.build}")
            print(f"bench-compare: {problems[-1]}", file=sys.stderr)
        else:
            runnable.append(p)

    print(f"bench-compare: {len(runnable)} pairs, {args.reps} repetitions, min time {args.min_time} s"
          f"{', pinned to CPUs ' + args.cpus if args.cpus else ''}; load average at start {load_text()}",
          flush=True)
    start = time.time()
    for rep in range(args.reps):
        for p in runnable:
            sides = [p.ours, p.peer] if (rep % 2 == 0) else [p.peer, p.ours]
            values = {}
            try:
                for name in sides:
                    exe, full = found[name]
                    values[name] = run_one(exe, full, args, p)
                if values[p.peer] <= 0:
                    raise RuntimeError(f"{p.peer}: value 0")
                p.ratios.append(values[p.ours] / values[p.peer])
            except (RuntimeError, subprocess.TimeoutExpired, KeyError, ValueError) as error:
                p.errors.append(str(error))
        print(f"bench-compare: repetition {rep + 1}/{args.reps} done after {time.time() - start:.0f} s, "
              f"load average {load_text()}", file=sys.stderr, flush=True)

    header = ["pair (ours / peer)", "median", "spread (min..max)", "aim", "met", "source"]
    for apart in (False, True):
        rows = []
        for p in runnable:
            if p.apart != apart:
                continue
            if p.ratios:
                median = statistics.median(p.ratios)
                rows.append([p.title(), f"{median:.3f}", f"{min(p.ratios):.3f}..{max(p.ratios):.3f}",
                             p.aim_text(), p.met(median), f"{p.source}:{p.line}"])
            else:
                rows.append([p.title(), "failed", "-", p.aim_text(), "-", f"{p.source}:{p.line}"])
        if not rows:
            continue
        print()
        print("Pairs whose peer does different work by nature (ratio for information):" if apart else
              "Pairs doing the same work:")
        print_table(rows, header)
        if apart:
            for p in runnable:
                if p.apart and p.note:
                    print(f"  {p.title()}: {p.note}")
    paired = {n for p in pairs for n in (p.ours, p.peer)}
    unpaired = sorted(n for n in found if n not in paired)
    if unpaired and not args.filter:
        print()
        print(f"Benchmarks in no pair ({len(unpaired)}; a '// pair:' line in their source adds them):")
        for name in unpaired:
            print(f"  {os.path.basename(found[name][0])} {name}")
    misses = [p for p in runnable if p.ratios and p.met(statistics.median(p.ratios)) == "NO"]
    failed = [p for p in runnable if p.errors]
    print()
    print(f"{len(runnable)} pairs, {len(misses)} missing their aim, {len(failed)} with failed runs; "
          f"load average at the end {load_text()}, {time.time() - start:.0f} s")
    for p in failed:
        print(f"  {p.title()}: {p.errors[0]}")
    return 1 if failed or problems else 0


if __name__ == "__main__":
    sys.exit(main())
