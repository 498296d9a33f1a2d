#!/usr/bin/env bash
# Set-up, then builds everything in the release configuration and runs the
# program's main job on the sample data.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KORVEL_RUN_BUILD:-$ROOT/build/release}"
JOBS="${JOBS:-$(nproc)}"

bash "$ROOT/tools/setup.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DKORVEL_TESTS=OFF -DKORVEL_BENCH=ON >/dev/null
cmake --build "$BUILD" -j "$JOBS"

"$BUILD/SampleDataWriter" "$ROOT/Data" "$BUILD"

echo
echo "Built the engine libraries and benchmarks in $BUILD, and the sample"
echo "resource root in $BUILD/Korvel1Resources."
echo "The game itself is not runnable yet: the application shell (process entry"
echo "point, start-up hooks and main loop) has not been built, so there is no"
echo "program to start. Benchmarks can be run from $BUILD (for example KernelBench)."
