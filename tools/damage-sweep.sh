#!/usr/bin/env bash
# The damage sweep: every file of the sample resource root, damaged one way
# per run of the program (emptied, halved, 16 bytes from its middle on
# inverted, replaced by a folder, deleted, replaced by a named pipe no one
# writes to), each run on a copy of the root of its own, side by side.
# Run it before resolving an issue that adds files to the sample root; the
# test command keeps its bundled rows (Tests/Engine/Application/
# oProgramRunTest.cpp), which damage several files of a kind per start.
#
# Which run a row makes comes from what the program opens: runs on the
# whole root, with the file layer's log of opened paths (the developer
# switch KORVEL_OPENED_FILES), tell which files level 1 opens in the
# remaster look ("-Level=1 -saveframeat=10") and in the original look, which
# the game's start opens ("-saveframeat=oCEngagementGs+10": the splash
# videos, the root level, the engagement screen) and, when the build holds
# it (the test build does), the sample scene's program. A file is damaged in
# the first of those runs that opens it, any other in a level run (a file no
# run opens still counts: deleting a source changes what the archives
# list). The runs have SDL's "disk" audio driver, so that the sound banks
# are read.
#
# Each row ends in one class:
#   said, 1     the run ended with 1 and its output names the file
#   said, 0     the run ended with 0 and its output names the file (the
#               player's files are repaired so; a root file should not be)
#   reason, 0   the run ended with 0, the file unnamed, and
#               tools/damage-sweep-reasons.txt gives the reason (a file no
#               run needs, or a damage it cannot tell)
#   unnamed, 1  the run ended with 1 without naming the file
#   silent, 0   the run ended with 0, the file unnamed, no reason given
#   other       any other exit code (2: a step of the run was never
#               reached; 124: the run was stopped after two minutes;
#               above 128: a signal)
# The summary table counts the classes by damage and lists every row that
# is not "said, 1" or "reason, 0" with its first line that names the file.
#
# Environment: KORVEL_SWEEP_BUILD (default build/release, which
# tools/run.sh builds; any build with Korvel and SampleDataWriter serves),
# KORVEL_SWEEP_OUT (default <build>/damage-sweep; emptied first), JOBS (runs
# at once, default 4), DAMAGES (a subset of the six), FILTER (an extended
# regular expression on the file's path under the root), SWEEP_ORDER
# ("shuffled": the rows in a fixed random order, so that a sweep stopped
# half-way has met every kind; "bash tools/damage-sweep.sh --summary" sums
# up what a sweep, whole or stopped, has done; SWEEP_RESUME=1 goes on with a
# stopped one, running the rows that have no result).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KORVEL_SWEEP_BUILD:-$ROOT/build/release}"
OUT="${KORVEL_SWEEP_OUT:-$BUILD/damage-sweep}"
JOBS="${JOBS:-4}"
DAMAGES="${DAMAGES:-emptied halved flipped folder deleted pipe}"
FILTER="${FILTER:-}"
REASONS="$ROOT/tools/damage-sweep-reasons.txt"
ROOT_NAME=KorvelSweepRoot
ORDER="${SWEEP_ORDER:-sorted}"
# The runs: level 1 in each look, the game's start, the sample scene's
# program (when the build has it: the test build does).
RUNS=(level original start)
[[ -x "$BUILD/KorvelSampleScene" ]] && RUNS+=(scene)
run_args() {
  case "$1" in
    level) echo "-Level=1 -saveframeat=10" ;;
    original) echo "-Level=1 -Look=original -saveframeat=10" ;;
    start) echo "-saveframeat=oCEngagementGs+10" ;;
    scene) echo "-cmdline -saveframeat=2" ;;
  esac
}

# run_program <folder> <log of opened paths or ""> <run> <args...>: the program of the run on
# the root copy in <folder>, its user folder there too; output in
# <folder>/output.txt; prints the exit code.
run_program() {
  local folder="$1" opened="$2" program=Korvel
  [[ "$3" == scene ]] && program=KorvelSampleScene
  shift 3
  mkdir -p "$folder/user"
  local status=0
  (cd "$folder" && env KORVEL_OPENED_FILES="$opened" XDG_DATA_HOME="$folder/user" SDL_VIDEODRIVER=offscreen \
     SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIODELAY=0 LP_NUM_THREADS=0 \
     timeout 120 "$BUILD/$program" "-ord=$ROOT_NAME" "-saveframe=$folder/frame.png" "$@" \
     >"$folder/output.txt" 2>&1) || status=$?
  echo "$status"
}

damage() {
  local path="$1" kind="$2"
  case "$kind" in
    emptied) : >"$path" ;;
    halved) truncate -s $(( $(stat -c %s "$path") / 2 )) "$path" ;;
    flipped)
      python3 - "$path" <<'EOF'
import sys
p = sys.argv[1]
b = bytearray(open(p, 'rb').read())
m = len(b) // 2
for i in range(m, min(m + 16, len(b))):
    b[i] ^= 0xFF
open(p, 'wb').write(b)
EOF
      ;;
    folder) rm -f "$path"; mkdir "$path" ;;
    deleted) rm -f "$path" ;;
    pipe) rm -f "$path"; mkfifo "$path" ;;
    *) echo "unknown damage $kind" >&2; return 1 ;;
  esac
}

# One row: "<index> <run> <damage> <file>" -> a line of the results.
sweep_row() {
  local index="$1" run="$2" kind="$3" file="$4"
  local folder="$OUT/rows/$index"
  rm -rf "$folder"
  mkdir -p "$folder"
  cp -a "$OUT/pristine/$ROOT_NAME" "$folder/$ROOT_NAME"
  damage "$folder/$ROOT_NAME/$file" "$kind"
  local status
  # shellcheck disable=SC2046
  status="$(run_program "$folder" "" "$run" $(run_args "$run"))"
  cp "$folder/output.txt" "$OUT/logs/$index.txt"
  local name said class
  name="$(basename "$file")"
  said="$(grep -F -i -m1 -- "$name" "$folder/output.txt" || true)"
  if [[ "$status" == 1 && -n "$said" ]]; then class="said, 1"
  elif [[ "$status" == 0 && -n "$said" ]]; then class="said, 0"
  elif [[ "$status" == 1 ]]; then class="unnamed, 1"; said="$(grep -m1 -v '^INFO\|^CRITICAL:\|^Audio device\|^Legacy game: \(level\|sector\|leader\)' "$folder/output.txt" || true)"
  elif [[ "$status" == 0 ]]; then class="silent, 0"
  else class="other"; said="exit $status: $(grep -m1 -i 'error\|fault\|never\|refused' "$folder/output.txt" || true)"
  fi
  rm -rf "$folder"
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$index" "$file" "$kind" "$run" "$class" "${said//$'\t'/ }" >"$OUT/results/$index.tsv"
}

# The summary table of a sweep's results (silent rows take the reason the
# reasons file gives them, so "--summary" after editing it counts again).
summary() {
  cat "$OUT"/results/*.tsv | sort -n >"$OUT/results.tsv"
  python3 - "$OUT/results.tsv" "$DAMAGES" "$REASONS" <<'EOF'
import collections, fnmatch, sys
rows = [line.rstrip('\n').split('\t') for line in open(sys.argv[1]) if line.strip()]
damages = sys.argv[2].split()
reasons = []
for line in open(sys.argv[3]):
    line = line.rstrip('\n')
    if line and not line.startswith('#'):
        glob, kinds, why = line.split('|', 2)
        reasons.append((glob, kinds.split(), why))
for r in rows:
    if r[4] == "silent, 0":
        for glob, kinds, why in reasons:
            if fnmatch.fnmatchcase(r[1], glob) and (kinds == ["*"] or r[2] in kinds):
                r[4], r[5] = "reason, 0", why
                break
classes = ["said, 1", "said, 0", "reason, 0", "unnamed, 1", "silent, 0", "other"]
count = collections.Counter((r[4], r[2]) for r in rows)
width = max(len(d) for d in damages + ["all"]) + 2
print("\n%-12s" % "class" + "".join(("%" + str(width) + "s") % d for d in damages + ["all"]))
for c in classes:
    total = sum(count[(c, d)] for d in damages)
    print("%-12s" % c + "".join(("%" + str(width) + "d") % count[(c, d)] for d in damages) +
          ("%" + str(width) + "d") % total)
print("%-12s" % "rows" + "".join(("%" + str(width) + "d") % sum(count[(c, d)] for c in classes) for d in damages) +
      ("%" + str(width) + "d") % len(rows))
rest = [r for r in rows if r[4] not in ("said, 1", "reason, 0")]
if rest:
    print("\nRows to look at (file, damage, run, class, the first line that names the file):")
    for r in rest:
        print("  %s | %s | %s | %s | %s" % (r[1], r[2], r[3], r[4], r[5][:200]))
EOF
}

if [[ "${1:-}" == "--row" ]]; then
  shift
  sweep_row "$@"
  exit 0
fi
if [[ "${1:-}" == "--summary" ]]; then
  summary
  exit 0
fi

for program in Korvel SampleDataWriter; do
  if [[ ! -x "$BUILD/$program" ]]; then
    echo "No $BUILD/$program: build it first (bash tools/run.sh builds $ROOT/build/release), or name another build" \
         "with KORVEL_SWEEP_BUILD." >&2
    exit 1
  fi
done
if [[ "${SWEEP_RESUME:-}" == 1 && -f "$OUT/rows.txt" && -d "$OUT/pristine/$ROOT_NAME" ]]; then
  # Goes on with a sweep that was stopped: the rows without a result.
  mkdir -p "$OUT/rows" "$OUT/logs" "$OUT/results"
  while IFS=$'\t' read -r index rest; do
    [[ -f "$OUT/results/$index.tsv" ]] || printf '%s\t%s\n' "$index" "$rest"
  done <"$OUT/rows.txt" >"$OUT/rows-left.txt"
  index="$(wc -l <"$OUT/rows-left.txt")"
else
  rm -rf "$OUT"
  mkdir -p "$OUT/pristine" "$OUT/rows" "$OUT/logs" "$OUT/results" "$OUT/watch"
  "$BUILD/SampleDataWriter" "$ROOT/Data" "$OUT/pristine" >"$OUT/writer-output.txt" 2>&1
  mv "$OUT/pristine/Korvel1Resources" "$OUT/pristine/$ROOT_NAME"

  # What the runs open on the whole root; each must end with 0.
  for run in "${RUNS[@]}"; do
    folder="$OUT/watch/$run"
    mkdir -p "$folder"
    cp -a "$OUT/pristine/$ROOT_NAME" "$folder/$ROOT_NAME"
    # shellcheck disable=SC2046
    status="$(run_program "$folder" "$folder/opened.txt" "$run" $(run_args "$run"))"
    if [[ "$status" != 0 ]]; then
      echo "The $run run on the whole root ended with $status:" >&2
      cat "$folder/output.txt" >&2
      exit 1
    fi
    prefix="$folder/$ROOT_NAME/"
    grep -F -- "$prefix" "$folder/opened.txt" | sed "s|^$prefix||" | sort -u >"$OUT/opened-$run.txt" || true
    rm -rf "${folder:?}/$ROOT_NAME"
  done

  (cd "$OUT/pristine/$ROOT_NAME" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$OUT/files.txt"
  index=0
  : >"$OUT/rows.txt"
  while read -r file; do
    [[ -n "$FILTER" ]] && ! grep -Eq -- "$FILTER" <<<"$file" && continue
    # The first run that opens the file, else the level run.
    run=level
    for candidate in "${RUNS[@]}"; do
      if grep -Fxq -- "$file" "$OUT/opened-$candidate.txt"; then
        run="$candidate"
        break
      fi
    done
    for kind in $DAMAGES; do
      index=$((index + 1))
      printf '%s\t%s\t%s\t%s\n' "$index" "$run" "$kind" "$file" >>"$OUT/rows.txt"
    done
  done <"$OUT/files.txt"
  # A sweep stopped half-way covers every kind when its rows were shuffled.
  if [[ "$ORDER" == shuffled ]]; then
    shuf --random-source=<(yes) "$OUT/rows.txt" -o "$OUT/rows.txt"
  fi
  cp "$OUT/rows.txt" "$OUT/rows-left.txt"
fi
echo "Damage sweep: $index runs of $BUILD/Korvel over $(wc -l <"$OUT/files.txt") files, $JOBS at once; results in $OUT"
tr '\t\n' '\0\0' <"$OUT/rows-left.txt" | xargs -0 -n 4 -P "$JOBS" bash "${BASH_SOURCE[0]}" --row
cat "$OUT"/results/*.tsv | sort -n >"$OUT/results.tsv"

summary
