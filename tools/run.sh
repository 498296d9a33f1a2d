#!/usr/bin/env bash
# Set-up, then builds everything in the release configuration and starts the
# program.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KORVEL_RUN_BUILD:-$ROOT/build/release}"
JOBS="${JOBS:-$(nproc)}"

bash "$ROOT/tools/setup.sh"
source "$ROOT/tools/ccache-policy.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DKORVEL_TESTS=OFF -DKORVEL_BENCH=ON >/dev/null
cmake --build "$BUILD" -j "$JOBS"

"$BUILD/SampleDataWriter" "$ROOT/Data" "$BUILD"
echo "Built the engine libraries and benchmarks in $BUILD, and the sample"
echo "resource root in $BUILD/Korvel1Resources."

# The program opens the game window and runs until it is closed (SIGTERM,
# SIGINT and SIGQUIT close it too). It ends with 0, with 1 after a fault it
# said on standard error (a missing resource root, a shader source it could
# not read or build, a frame it could not save), with 2 for a command line it
# refuses. Without a display it runs under Xvfb, saves one frame as
# Korvel-frame.png in the build folder and ends; without Xvfb SDL's offscreen
# driver does the same. Without a "-Level=" that frame shows the engagement
# screen over the root level, once the splash videos and the root level's
# load are over (without a "-saveframeat=" of their own the arguments gain
# "-saveframeat=oCEngagementGs+300", its 300th frame, once the loading
# screen before it has faded out); with "-Level=<n>" it shows that legacy level once the
# legacy camera has settled ("-saveframeat=100"). Arguments given to this
# script are passed on.
cd "$BUILD"
status=0
frame_args=()
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  at=oCEngagementGs+300
  [[ " $* " == *" -Level="* ]] && at=100
  [[ " $* " == *" -saveframeat="* ]] || frame_args+=(-saveframeat=$at)
fi
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  echo "Starting $BUILD/Korvel $*"
  "$BUILD/Korvel" "$@" || status=$?
elif command -v xvfb-run >/dev/null; then
  echo "No display: starting $BUILD/Korvel ${frame_args[*]} $* under Xvfb to save one frame"
  xvfb-run -a -s "-screen 0 1920x1080x24" "$BUILD/Korvel" -saveframe="$BUILD/Korvel-frame.png" "${frame_args[@]}" "$@" || status=$?
else
  echo "No display and no Xvfb: starting $BUILD/Korvel ${frame_args[*]} $* offscreen to save one frame"
  "$BUILD/Korvel" "${frame_args[@]}" "$@" || status=$?
fi
echo "Korvel ended with exit code $status."
exit "$status"
