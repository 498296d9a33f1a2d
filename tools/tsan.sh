#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer in build/tsan and runs every test that
# starts threads: the tests carrying the CTest label "Threaded" (given with
# korvel_tests(... LABELS Threaded)). Not part of the test command.
#
#   bash tools/tsan.sh                 # every threaded test
#   bash tools/tsan.sh -R oCEvent      # further CTest arguments pass through
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KORVEL_TSAN_BUILD:-$ROOT/build/tsan}"
JOBS="${JOBS:-$(nproc)}"

bash "$ROOT/tools/setup.sh"
# -g1: line tables and function names, all a sanitizer report needs; full
# debug information would double the objects and the link time. The Debug
# configuration's own flags ("-g") come after CMAKE_CXX_FLAGS and would turn
# full debug information back on: they are set to -g1 too.
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DKORVEL_TESTS=ON -DKORVEL_TSAN=ON -DCMAKE_CXX_FLAGS="-O1 -g1" \
      -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_C_FLAGS_DEBUG="-g1" >/dev/null
# Only the executables of the threaded tests (korvel_tests ... LABELS
# Threaded): the rest of a whole build would never run here.
cmake --build "$BUILD" -j "$JOBS" --target KorvelThreadedTests

# The suppressions name the GL driver's library alone (tools/tsan.supp): the
# races ThreadSanitizer sees inside Mesa's llvmpipe driver (swrast_dri.so, not
# built with it) between its own threads. No function of this project is
# suppressed; a race with one of ours in it still fails its test.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/tools/tsan.supp${TSAN_OPTIONS:+:$TSAN_OPTIONS}"
ctest --test-dir "$BUILD" -L Threaded -j "$JOBS" --output-on-failure --no-tests=error "$@"
