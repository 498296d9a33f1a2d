#!/usr/bin/env bash
# Measures what the test command costs on a cold machine: configures and builds
# the test configuration (AddressSanitizer and UndefinedBehaviorSanitizer) from
# scratch in a temporary folder with ccache disabled, runs the whole suite and
# CI's smoke runs (.ci/run's program runs, on that build), and prints the
# CPU-seconds (user + system, children included) of each phase, the
# line counts, the cost per 10,000 lines and the wall time projected for a
# 2-core CI machine. Not part of the test command.
#
#   bash tools/ci-cost.sh                  # measure this checkout
#   bash tools/ci-cost.sh /path/to/clone   # measure another checkout (same commands)
#   JOBS=2 CORES=0,1 bash tools/ci-cost.sh # pin to two cores (taskset) to see a real 2-core wall time
#   KEEP=1 bash tools/ci-cost.sh           # keep the temporary build folder
#
# The projection assumes configuring runs on one core and building, testing and
# the smoke runs keep both cores busy: configure + (build + tests + runs) / 2. CPU-seconds hardly move
# with the machine's load; wall times do, so compare wall times only between
# runs made under the same load.
set -euo pipefail
SRC="$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)"
JOBS="${JOBS:-$(nproc)}"
CI_LIMIT_MINUTES="${CI_LIMIT_MINUTES:-45}"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/korvel-ci-cost.XXXXXX")"
BUILD="$WORK/build"
if [[ -z "${KEEP:-}" ]]; then trap 'rm -rf "$WORK"' EXIT; fi

PIN=()
if [[ -n "${CORES:-}" ]]; then PIN=(taskset -c "$CORES"); fi
export CCACHE_DISABLE=1
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0"
# As tools/test.sh: the GL tests and the program runs draw with llvmpipe in
# the calling thread (its helper threads only cost when runs go side by side).
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The leak check takes the test command's suppressions (the GL driver's own
# allocations that the programs' runs report).
export LSAN_OPTIONS="suppressions=$SRC/tools/lsan.supp"

# phase NAME command...: runs the command, appends "NAME wall user sys" to the
# figures file. /usr/bin/time counts every waited-for child (compilers, tests).
phase() {
  local name="$1"; shift
  if ! /usr/bin/time -f "$name %e %U %S" -a -o "$WORK/figures" "${PIN[@]}" "$@" >"$WORK/$name.log" 2>&1; then
    echo "ci-cost: $name failed, last lines of $WORK/$name.log:"; tail -30 "$WORK/$name.log"
    trap - EXIT; exit 1
  fi
}

echo "ci-cost: $SRC ($(git -C "$SRC" rev-parse --short HEAD 2>/dev/null || echo '?')), -j$JOBS${CORES:+, cores $CORES}, build in $BUILD"
echo "ci-cost: load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
# -g1 as tools/test.sh: line tables are enough for sanitizer reports (the
# Debug configuration's "-g" is replaced, or it would come last and win).
# The compiler as tools/test.sh picks it (clang when installed).
source "$SRC/tools/test-compiler.sh"
echo "ci-cost: compiler $KORVEL_TEST_COMPILER"
phase configure cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${KORVEL_TEST_COMPILER_ARGS[@]}" \
      -DKORVEL_TESTS=ON -DKORVEL_SANITIZE=ON -DCMAKE_CXX_FLAGS="-O1 -g1" \
      -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_C_FLAGS_DEBUG="-g1"
phase build cmake --build "$BUILD" -j "$JOBS"
phase tests ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure --no-tests=error
KORVEL_CI_RUNS_ONLY=1 KORVEL_TEST_BUILD="$BUILD" RUN_JOBS="$JOBS" phase runs bash "$SRC/.ci/run"
echo "ci-cost: load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

count_lines() { find "$@" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null | xargs -0 cat | wc -l; }
SRC_LINES=$(count_lines "$SRC/Src")
TEST_LINES=$(count_lines "$SRC/Tests")
# CTest entries, less the shard set-ups (KorvelTestRunner.sh) that are not tests.
ENTRIES=$(grep -oE 'tests passed, [0-9]+ tests failed out of [0-9]+' "$WORK/tests.log" | grep -oE '[0-9]+$' || echo 0)
SHARDS=$(grep -cE 'Test +#[0-9]+: [^ ]+\.shard[0-9]+ ' "$WORK/tests.log" || true)
TESTS_RUN=$((ENTRIES - SHARDS))

awk -v src="$SRC_LINES" -v tst="$TEST_LINES" -v limit="$CI_LIMIT_MINUTES" -v ran="$TESTS_RUN" '
  { wall[$1] = $2; cpu[$1] = $3 + $4; order[NR] = $1 }
  END {
    printf "%-10s %10s %10s\n", "phase", "CPU-s", "wall-s"
    total = 0; totalwall = 0
    for (i = 1; i <= NR; i++) {
      p = order[i]; total += cpu[p]; totalwall += wall[p]
      printf "%-10s %10.1f %10.1f\n", p, cpu[p], wall[p]
    }
    printf "%-10s %10.1f %10.1f\n", "total", total, totalwall
    lines = src + tst
    perline = total / (lines / 10000)
    projected = cpu["configure"] + (cpu["build"] + cpu["tests"] + cpu["runs"]) / 2
    printf "tests run: %s\n", ran
    printf "lines: %d source + %d test = %d\n", src, tst, lines
    printf "CPU per 10,000 lines: %.1f s (%.2f CPU-minutes)\n", perline, perline / 60
    printf "projected wall time on 2 cores: %.1f minutes\n", projected / 60
    # Lines at which the 2-core projection reaches the limit, cost per line kept.
    printf "lines before 2-core CI passes %d minutes at this cost per line: %d\n", limit, lines * (limit * 60) / projected
  }' "$WORK/figures"
