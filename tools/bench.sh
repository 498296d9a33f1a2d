#!/usr/bin/env bash
# Builds the release configuration and runs every benchmark executable.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KORVEL_RUN_BUILD:-$ROOT/build/release}"
bash "$ROOT/tools/setup.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVEL_TESTS=OFF -DKORVEL_BENCH=ON >/dev/null
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}"
for b in "$BUILD"/*Bench; do [[ -x "$b" ]] && "$b" "$@"; done
