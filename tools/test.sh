#!/usr/bin/env bash
# Set-up and the layering check, then builds the test configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs the whole test suite with CTest.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KORVEL_TEST_BUILD:-$ROOT/build/test}"
JOBS="${JOBS:-$(nproc)}"

bash "$ROOT/tools/setup.sh"
# The libraries include only what they declare (seconds; fails before the build).
python3 "$ROOT/tools/check-layers.py" --root "$ROOT"
# Every walk listed in the walk audit still uses the way it names (a second),
# and the check itself still catches a row that no longer holds.
python3 "$ROOT/tools/check-walk-audit.py" --self-test
python3 "$ROOT/tools/check-walk-audit.py" --root "$ROOT"
# Every code name the design documents write is in the sources, explained, or
# listed as not built yet (a second).
python3 "$ROOT/tools/check-documented-names.py" --names "$ROOT/tools/documented-names.txt" --root "$ROOT" \
        --explained "$ROOT/tools/documented-names-explained.txt" --pending "$ROOT/tools/documented-names-pending.txt"
# The run command's configuration (release, with the benchmarks) is only
# configured here, in a scratch folder: a target the test configuration does
# not make (two benchmark lines of one library) fails the test command too.
CONFIGURE_CHECK="$BUILD-run-configure"
rm -rf "$CONFIGURE_CHECK"
cmake -S "$ROOT" -B "$CONFIGURE_CHECK" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DKORVEL_TESTS=OFF -DKORVEL_BENCH=ON >/dev/null
rm -rf "$CONFIGURE_CHECK"
# -g1: line tables and function names, all a sanitizer report needs; full
# debug information would double the objects and the link time. The Debug
# configuration's own flags ("-g") come after CMAKE_CXX_FLAGS and would turn
# full debug information back on: they are set to -g1 too.
source "$ROOT/tools/test-compiler.sh"
source "$ROOT/tools/ccache-policy.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${KORVEL_TEST_COMPILER_ARGS[@]}" \
      -DKORVEL_TESTS=ON -DKORVEL_SANITIZE=ON -DCMAKE_CXX_FLAGS="-O1 -g1" \
      -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_C_FLAGS_DEBUG="-g1" >/dev/null
cmake --build "$BUILD" -j "$JOBS"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$ROOT/tools/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# Mesa's software GL driver (llvmpipe), which the GL tests and the program
# runs draw with here, rasterises in as many helper threads as there are
# cores unless told otherwise. The tests and runs already go side by side on
# every core, so the helpers only add their start-up and hand-over costs:
# drawn in the calling thread (LP_NUM_THREADS=0) a sanitised run of level 1
# to frame 60 costs about a fifth less CPU and saves the same pixels.
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure --no-tests=error "$@"
