#!/usr/bin/env bash
# bash tools/soak.sh [minutes]: plays level 1 for that many game minutes
# (30 by default, 3 at least) on the stepped clock, a tenth of a second a
# frame (the frames wait out their time, so it lasts at least as long in
# wall time), driven by the looping key script tools/soak-keys.txt, with
# the program's figures written each game minute ("-figures=", sampled where
# the loop's last pass before the minute began, so that every line stands at
# the same point of the pass). It ends with
# the figures as a table, a plot of memory and frame time
# (soak-plot.png beside the table) and the checks of tools/soak-report.py:
# exit 0 only when nothing grew after the first two minutes, the loop kept
# playing its passes (never two minutes without one, its frames and the
# live counts not fallen), no error line was written and the program ended
# with 0.
#
# It builds the release program first (as tools/run.sh does) unless
# KORVEL_SOAK_BUILD names a build folder that holds Korvel and
# SampleDataWriter already (CI runs its short soak on the test build's
# sanitised programs and sample root so); the results go to <build>/soak/.
# KORVEL_SOAK_REPORT_ARGS adds switches to the report (its bounds).
# KORVEL_SOAK_SCREEN sets the virtual display's size (1280x720x24 by
# default; the window is fitted to it): CI's short soak plays on a small
# one, since drawing the pixels is most of a frame's work on the software
# renderer and no figure's check depends on the window's size.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes="${1:-30}"
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || ((minutes < 3 || minutes > 600)); then
  echo "usage: bash tools/soak.sh [minutes]: game minutes from 3 to 600 (30 by default)" >&2
  exit 2
fi

if [[ -n "${KORVEL_SOAK_BUILD:-}" ]]; then
  BUILD="$(cd "$KORVEL_SOAK_BUILD" && pwd)"
  for program in Korvel SampleDataWriter; do
    [[ -x "$BUILD/$program" ]] || { echo "soak: $BUILD/$program is not built" >&2; exit 2; }
  done
else
  BUILD="${KORVEL_RUN_BUILD:-$ROOT/build/release}"
  bash "$ROOT/tools/setup.sh"
  source "$ROOT/tools/ccache-policy.sh"
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVEL_TESTS=OFF -DKORVEL_BENCH=ON >/dev/null
  cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target Korvel SampleDataWriter
fi

out="$BUILD/soak"
root=KorvelSoakRoot
rm -rf "${out:?}" "${BUILD:?}/$root"
mkdir -p "$out/user"
# A given build's sample root is the one its other runs read: written once.
if [[ -z "${KORVEL_SOAK_BUILD:-}" || ! -d "$BUILD/Korvel1Resources" ]]; then
  "$BUILD/SampleDataWriter" "$ROOT/Data" "$BUILD" >"$out/sample-writer.log"
fi
cp -r "$BUILD/Korvel1Resources" "$BUILD/$root"
sed -i -e 's/^SimulateLowFps=0$/SimulateLowFps=1/' -e 's/^LowFPS=[0-9]*$/LowFPS=10/' "$BUILD/$root/EngineSettings.ini"
grep -qx "SimulateLowFps=1" "$BUILD/$root/EngineSettings.ini"
grep -qx "LowFPS=10" "$BUILD/$root/EngineSettings.ini"

keys="$(sed -e 's/^[[:space:]]*#.*//' -e 's/[[:space:]]//g' "$ROOT/tools/soak-keys.txt" | grep -v '^$' | paste -sd, -)"
figures="$out/figures.txt"
log="$out/soak.log"
: >"$figures"
echo "soak: $minutes game minutes of level 1 (at least $((minutes + 1)) minutes of wall time); figures in $figures"
# A headless run saves its first frame and ends: the soak plays on a
# virtual display (Xvfb), which the program draws to as to any window.
command -v xvfb-run >/dev/null || { echo "soak: xvfb-run is missing (bash tools/setup.sh installs it)" >&2; exit 2; }
screen="${KORVEL_SOAK_SCREEN:-1280x720x24}"
[[ "$screen" =~ ^[0-9]+x[0-9]+x(16|24)$ ]] || { echo "soak: KORVEL_SOAK_SCREEN is <width>x<height>x<depth> (16 or 24)" >&2; exit 2; }
pidfile="$out/korvel.pid"
(
  cd "$BUILD"
  exec env XDG_DATA_HOME="$out/user" xvfb-run -a -s "-screen 0 $screen" \
    sh -c 'echo $$ >"$0"; exec "$@"' "$pidfile" ./Korvel "-ord=$root" -Look=original \
    "-keys=$keys" "-figures=$figures" >"$log" 2>&1
) &
runner=$!
for _ in $(seq 100); do [[ -s "$pidfile" ]] && break; sleep 0.1; done
pid="$(cat "$pidfile" 2>/dev/null || echo "$runner")"
# A frame is at least a tenth of a second: a run slower than three times
# that (a sanitised build on a loaded machine) still ends.
deadline=$((SECONDS + minutes * 60 * 3 + 300))
status=0
while kill -0 "$pid" 2>/dev/null; do
  if (($(grep -c '^figures ' "$figures" || true) >= minutes)); then
    kill -TERM "$pid" 2>/dev/null || true
    break
  fi
  if ((SECONDS > deadline)); then
    echo "soak: the run did not reach minute $minutes in time: stopped"
    kill -TERM "$pid" 2>/dev/null || true
    break
  fi
  sleep 2
done
wait "$runner" || status=$?

python3 "$ROOT/tools/soak-report.py" --figures "$figures" --log "$log" --exit-code "$status" \
  --table "$out/soak-table.txt" --png "$out/soak-plot.png" --min-minutes $((minutes - 2)) ${KORVEL_SOAK_REPORT_ARGS:-}
