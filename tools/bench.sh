#!/usr/bin/env bash
# Builds the release configuration and runs every benchmark executable.
# With --compare first, runs every project/peer pair instead (each benchmark
# in its own process, the sides alternating, the list repeated) and prints
# one table of ratios beside the aims written in the benchmark sources; the
# arguments after --compare go to tools/bench-compare.py (--reps, --cpus,
# --min-time, --filter, --list).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KORVEL_RUN_BUILD:-$ROOT/build/release}"
bash "$ROOT/tools/setup.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVEL_TESTS=OFF -DKORVEL_BENCH=ON >/dev/null
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}"
if [[ "${1:-}" == "--compare" ]]; then
  shift
  exec python3 "$ROOT/tools/bench-compare.py" --build "$BUILD" "$@"
fi
for b in "$BUILD"/*Bench; do [[ -x "$b" ]] && "$b" "$@"; done
