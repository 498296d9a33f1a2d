#!/usr/bin/env bash
# Runs a shard of a GoogleTest executable for CTest: a sanitized test process
# costs far more to start and to end (leak check) than most tests cost to run,
# so the shard's tests share one process, while CTest still lists, passes and
# fails every test on its own.
#
#   KorvelTestRunner.sh <executable> <results folder> <gtest filter>
#
# The CTest fixture set-up of the shard. It writes one file per test into the
# results folder: the test's output, ending in "[korvel] passed", "skipped" or
# "failed". Each test's own CTest test prints that file (cat) and is judged by
# that last line; a missing file fails it. If the shared process fails in any
# way (a failed test, a crash, a sanitizer report, a leak found at exit),
# every test of the shard runs again in a process of its own, so that each
# failure is pinned on the test that caused it.
set -uo pipefail
exe="$1" dir="$2" filter="$3"

# Result files are named after the test; '/' (parameterised names) cannot be.
result_file() { printf '%s/%s' "$dir" "${1//\//%}"; }

rm -rf "$dir" && mkdir -p "$dir" || exit 1
"$exe" --gtest_filter="$filter" --gtest_color=no >"$dir/shard.out" 2>&1
status=$?

# Splits the shared log per test; prints how many tests did not pass, counting
# one the process never finished.
bad=$(awk -v dir="$dir" '
  function finish(kind) {
    f = name; gsub("/", "%", f); f = dir "/" f
    printf "%s[korvel] %s\n", text, kind > f; close(f)
    if (kind == "failed") bad++
    name = ""; text = ""
  }
  /^\[ RUN      \] / { name = substr($0, 14); text = "" }
  name != "" { text = text $0 "\n" }
  name != "" && index($0, "[       OK ] " name) == 1 { finish("passed") }
  name != "" && index($0, "[  SKIPPED ] " name) == 1 { finish("skipped") }
  name != "" && index($0, "[  FAILED  ] " name) == 1 { finish("failed") }
  END { if (name != "") finish("failed"); print bad + 0 }
' "$dir/shard.out")

if ((status == 0 && bad == 0)); then
  exit 0
fi
echo "The shared run failed (exit status $status): each test runs again in its own process."
tail -40 "$dir/shard.out"
tests=$("$exe" --gtest_filter="$filter" --gtest_list_tests) || exit 1
suite=""
while IFS= read -r line; do
  line="${line%%#*}"
  line="${line%"${line##*[! ]}"}"
  if [[ "$line" != " "* ]]; then
    [[ "$line" == *. ]] && suite="$line"
    continue
  fi
  name="$suite${line#  }"
  file=$(result_file "$name")
  "$exe" --gtest_filter="$name" --gtest_color=no >"$file" 2>&1
  status=$?
  if ((status != 0)); then
    echo "[korvel] failed (exit status $status)" >>"$file"
  elif grep -q '^\[  SKIPPED \] ' "$file"; then
    echo "[korvel] skipped" >>"$file"
  else
    echo "[korvel] passed" >>"$file"
  fi
done <<<"$tests"
exit 0
