#!/usr/bin/env bash
# Set-up, then builds everything in the release configuration and starts the
# program.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KORVEL_RUN_BUILD:-$ROOT/build/release}"
JOBS="${JOBS:-$(nproc)}"

bash "$ROOT/tools/setup.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DKORVEL_TESTS=OFF -DKORVEL_BENCH=ON >/dev/null
cmake --build "$BUILD" -j "$JOBS"

"$BUILD/SampleDataWriter" "$ROOT/Data" "$BUILD"
echo "Built the engine libraries and benchmarks in $BUILD, and the sample"
echo "resource root in $BUILD/Korvel1Resources."

# The program runs headless with "-cmdline" until it has windows: it starts
# and stops every start-up service and ends with exit code 0. Arguments given
# to this script are passed on.
echo "Starting $BUILD/Korvel -cmdline $*"
cd "$BUILD"
status=0
"$BUILD/Korvel" -cmdline "$@" || status=$?
echo "Korvel ended with exit code $status."
exit "$status"
