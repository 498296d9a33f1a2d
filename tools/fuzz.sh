#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs each for a bounded time.
# Not part of the test command.
#
#   bash tools/fuzz.sh [target ...]        # default: every target
#   FUZZ_SECONDS=600 bash tools/fuzz.sh    # time per target (default 60)
#   FUZZ_FORK=2 bash tools/fuzz.sh         # fork mode with 2 workers; a crash
#                                          # does not stop the run, so one
#                                          # finding cannot hide the next
#
# Each target keeps a growing corpus in build/fuzz/corpus/<target>, seeded from
# Fuzz/**/corpus/<target>; crashes, leaks and timeouts are written to
# build/fuzz/artifacts/<target>/ and make the script fail.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KORVEL_FUZZ_BUILD:-$ROOT/build/fuzz}"
SECONDS_PER_TARGET="${FUZZ_SECONDS:-60}"
JOBS="${JOBS:-3}"
FORK=()
if [[ -n "${FUZZ_FORK:-}" ]]; then
  FORK=(-fork="$FUZZ_FORK" -ignore_crashes=1)
fi

CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORVEL_FUZZ=ON -DKORVEL_TESTS=OFF -DKORVEL_BENCH=OFF >/dev/null

TARGETS=("$@")
if ((${#TARGETS[@]} == 0)); then
  while IFS= read -r src; do TARGETS+=("$(basename "${src%.cpp}")"); done \
    < <(find "$ROOT/Fuzz" -name '*Fuzz.cpp' | sort)
fi
cmake --build "$BUILD" -j "$JOBS" --target "${TARGETS[@]}"

status=0
for target in "${TARGETS[@]}"; do
  corpus="$BUILD/corpus/$target"
  artifacts="$BUILD/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  while IFS= read -r seeds; do cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true; done \
    < <(find "$ROOT/Fuzz" -type d -path "*/corpus/$target")
  echo "fuzz: $target for ${SECONDS_PER_TARGET}s"
  if ! "$BUILD/$target" "$corpus" "${FORK[@]}" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 -rss_limit_mb=2048 \
       -max_len=4096 -print_final_stats=1 -artifact_prefix="$artifacts/" 2>"$BUILD/$target.log" ||
     [[ -n "$(ls -A "$artifacts")" ]]; then
    echo "fuzz: $target FAILED, see $BUILD/$target.log and $artifacts/"
    status=1
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$BUILD/$target.log" || true
  # Fork mode reports its totals in its last status line instead.
  grep -E '^#[0-9]+: cov' "$BUILD/$target.log" | tail -n 1 || true
done
exit $status
