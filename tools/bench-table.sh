#!/usr/bin/env bash
# The table of every benchmark pair from one command: builds the release
# benchmark programs alone (no tests, no game) in build/bench, then runs
# tools/bench-compare.py over the whole list, the two sides of each pair in
# turn and the list repeated, pinned to two CPUs, and prints the table with
# the commit, the load average at start and end and the wall time. The table
# is also kept in build/bench/bench-table.txt.
#
#   bash tools/bench-table.sh [bench-compare options]
#
# Defaults: --reps 3 --cpus 12,13; options given here come after them and
# win (e.g. --reps 5, --cpus 2,3, --filter Camera). BENCH_BUILD names another
# build folder, JOBS the build's parallel jobs.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BENCH_BUILD:-$ROOT/build/bench}"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVEL_TESTS=OFF -DKORVEL_BENCH=ON >/dev/null
mapfile -t TARGETS < <(ninja -C "$BUILD" -t targets all | sed -n 's/^\([A-Za-z0-9]*Bench\): .*/\1/p' | sort -u)
if ((${#TARGETS[@]} == 0)); then
  echo "bench-table: no benchmark programs in $BUILD" >&2
  exit 1
fi
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target "${TARGETS[@]}"
START=$(date +%s)
{
  echo "bench-table: $(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo unknown)" \
       "$(git -C "$ROOT" status --porcelain 2>/dev/null | grep -q . && echo '(with local changes)' || true)" \
       "on $(nproc) CPUs, $(date -u '+%Y-%m-%d %H:%M UTC')"
  set +e
  python3 "$ROOT/tools/bench-compare.py" --build "$BUILD" --reps 3 --cpus 12,13 "$@" 2>&1
  STATUS=$?
  set -e
  echo "bench-table: wall time $(( $(date +%s) - START )) s"
  exit $STATUS
} | tee "$BUILD/bench-table.txt"
exit "${PIPESTATUS[0]}"
