# Run after a test executable is linked (cmake -P): lists its tests and writes
# the CTest file that korvel_tests includes. Every test becomes its own CTest
# test, named as GoogleTest names it; the tests are grouped by suite into
# shards of about SHARD_SIZE tests, and each shard is a CTest fixture that runs
# its tests in one process (see KorvelTestRunner.sh).
#
# The tests of the suites in ALONE (suite names, a parameterised suite with its
# prefix: "Rows/oSuite") each run in a shard of their own, so that CTest runs
# them side by side: tests that take many seconds each (programs they run),
# which would make one long shard of a group.
#
# Variables: EXE, OUT, WORKDIR, RESULTS, RUNNER, TARGET, PREFIX, LABELS,
# SHARD_SIZE, ALONE.

cmake_policy(SET CMP0057 NEW) # if(IN_LIST)
execute_process(COMMAND "${EXE}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKDIR}" TIMEOUT 60
                RESULT_VARIABLE STATUS OUTPUT_VARIABLE LISTING ERROR_VARIABLE ERRORS)
if(NOT STATUS EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${STATUS}):\n${LISTING}${ERRORS}")
endif()

# Each test's CTest test prints the result file its shard wrote.
find_program(CAT cat REQUIRED)

# Brackets would break the list handling below; GoogleTest names never hold them.
string(REPLACE ";" "\\;" LISTING "${LISTING}")
string(REPLACE "\n" ";" LINES "${LISTING}")

set(SCRIPT "")
set(ALL_TESTS "")
set(ALL_SHARDS "")
set(SHARD 0)
set(SHARD_COUNT 0)
set(SHARD_SUITES "")
set(SHARD_TESTS "")
set(SHARD_EXTRA "")
string(REPLACE "," ";" ALONE "${ALONE}")

macro(korvel_flush_shard)
  if(SHARD_TESTS)
    set(FIXTURE "${TARGET}.shard${SHARD}")
    list(APPEND ALL_SHARDS "${FIXTURE}")
    list(JOIN SHARD_SUITES ":" FILTER)
    string(APPEND SCRIPT
      "add_test([==[${FIXTURE}]==] [==[${RUNNER}]==] [==[${EXE}]==] [==[${RESULTS}/shard${SHARD}]==] [==[${FILTER}]==])\n"
      "set_tests_properties([==[${FIXTURE}]==] PROPERTIES FIXTURES_SETUP [==[${FIXTURE}]==]"
      " WORKING_DIRECTORY [==[${WORKDIR}]==] LABELS [==[${LABELS}]==]${SHARD_EXTRA})\n")
    foreach(NAME IN LISTS SHARD_TESTS)
      string(REPLACE "/" "%" FILE_NAME "${NAME}")
      string(APPEND SCRIPT
        "add_test([==[${PREFIX}${NAME}]==] [==[${CAT}]==] [==[${RESULTS}/shard${SHARD}/${FILE_NAME}]==])\n"
        "set_tests_properties([==[${PREFIX}${NAME}]==] PROPERTIES FIXTURES_REQUIRED [==[${FIXTURE}]==]"
        " LABELS [==[${LABELS}]==] PASS_REGULAR_EXPRESSION [==[\\[korvel\\] (passed|skipped)]==]"
        " FAIL_REGULAR_EXPRESSION [==[\\[korvel\\] failed]==] SKIP_REGULAR_EXPRESSION [==[\\[korvel\\] skipped]==])\n")
    endforeach()
    math(EXPR SHARD "${SHARD} + 1")
    set(SHARD_SUITES "")
    set(SHARD_TESTS "")
    set(SHARD_COUNT 0)
  endif()
endmacro()

set(SUITE "")
foreach(LINE IN LISTS LINES)
  string(REGEX REPLACE " *#.*" "" LINE "${LINE}")
  if(LINE STREQUAL "")
    continue()
  endif()
  if(LINE MATCHES "^ ")
    string(STRIP "${LINE}" NAME)
    list(APPEND ALL_TESTS "${PREFIX}${SUITE}${NAME}")
    if(SUITE_ALONE)
      # A shard of this test alone (the suite's shard before it is done).
      korvel_flush_shard()
      set(SHARD_SUITES "${SUITE}${NAME}")
      set(SHARD_TESTS "${SUITE}${NAME}")
      # A cold CTest run knows no test's time: these start first.
      set(SHARD_EXTRA " COST 1000")
      korvel_flush_shard()
      set(SHARD_EXTRA "")
      continue()
    endif()
    list(APPEND SHARD_TESTS "${SUITE}${NAME}")
    math(EXPR SHARD_COUNT "${SHARD_COUNT} + 1")
  elseif(LINE MATCHES "\\.$")
    # A new suite: start a new shard when the current one is full.
    if(SHARD_COUNT GREATER_EQUAL SHARD_SIZE)
      korvel_flush_shard()
    endif()
    string(STRIP "${LINE}" SUITE)
    string(REGEX REPLACE "\\.$" "" SUITE_NAME "${SUITE}")
    if(SUITE_NAME IN_LIST ALONE)
      set(SUITE_ALONE TRUE)
    else()
      set(SUITE_ALONE FALSE)
      list(APPEND SHARD_SUITES "${SUITE}*")
    endif()
  endif()
endforeach()
korvel_flush_shard()

string(APPEND SCRIPT "set([==[${TARGET}_TESTS]==] [==[${ALL_TESTS}]==])\n")
# The shards' own tests, for properties a target's shards all take.
string(APPEND SCRIPT "set([==[${TARGET}_SHARDS]==] [==[${ALL_SHARDS}]==])\n")
file(WRITE "${OUT}" "${SCRIPT}")
