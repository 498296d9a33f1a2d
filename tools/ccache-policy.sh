# Sourced by tools/test.sh and tools/run.sh before they build. ccache (the
# compiler launcher when it is installed, see CMakeLists.txt) pays only when
# its cache holds objects already: on a cold cache each compile costs a
# preprocessing pass and a store more (a fresh sanitised build about 6 %
# more CPU time). So on a machine whose cache is empty, such as a fresh CI
# machine, the builds go without it (CCACHE_DISABLE=1: the launcher only
# hands the command to the compiler), unless KORVEL_CCACHE=1 asks for it,
# which fills the cache for later builds. A CCACHE_DISABLE set by the caller
# is kept.
if [[ -z "${KORVEL_CCACHE:-}" && -z "${CCACHE_DISABLE:-}" ]] && command -v ccache >/dev/null; then
  if ! ccache --print-stats 2>/dev/null | grep -qE '^files_in_cache[[:space:]]+[1-9]'; then
    export CCACHE_DISABLE=1
  fi
fi
