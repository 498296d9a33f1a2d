# Sourced by tools/test.sh and tools/ci-cost.sh: the compiler of the sanitised
# test build, as CMake arguments in KORVEL_TEST_COMPILER_ARGS.
#
# clang when it is installed (tools/packages.txt lists it): with the
# sanitizers on, clang 14 compiles the test code (at -O0) in about a third of
# GCC 12's CPU time (the largest test unity batches, one against the other:
# 25-34 CPU-s against 71-92) and the libraries at -O1 (as the few of
# KORVEL_SANITIZED_O1 in cmake/KorvelTargets.cmake still are; the others are at
# -O0) in about the same or a little more, and the build is the larger part of
# the test command's cost.
# Both build with the same switches (-fsanitize=address,undefined,
# float-cast-overflow, every check fatal). KORVEL_TEST_COMPILER=gcc builds
# with GCC instead; a build folder configured with the other compiler is
# configured again from scratch (CMake does so by itself when the compiler
# changes) and built again whole.
KORVEL_TEST_COMPILER="${KORVEL_TEST_COMPILER:-}"
if [[ -z "$KORVEL_TEST_COMPILER" ]]; then
  if command -v clang++ >/dev/null && command -v clang >/dev/null; then
    KORVEL_TEST_COMPILER=clang
  else
    KORVEL_TEST_COMPILER=gcc
  fi
fi
case "$KORVEL_TEST_COMPILER" in
  clang) KORVEL_TEST_COMPILER_ARGS=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  gcc) KORVEL_TEST_COMPILER_ARGS=(-DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++) ;;
  *) echo "KORVEL_TEST_COMPILER is \"$KORVEL_TEST_COMPILER\": gcc or clang" >&2; exit 1 ;;
esac
