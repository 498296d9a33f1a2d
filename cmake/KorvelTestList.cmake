# Run after a test executable is linked (cmake -P): lists its tests and writes
# the CTest file that korvel_tests includes. Every test becomes its own CTest
# test, named as GoogleTest names it; the tests are grouped by suite into
# shards of about SHARD_SIZE tests, and each shard is a CTest fixture that runs
# its tests in one process (see KorvelTestRunner.sh).
#
# Variables: EXE, OUT, WORKDIR, RESULTS, RUNNER, TARGET, PREFIX, LABELS,
# SHARD_SIZE.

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
set(SHARD 0)
set(SHARD_COUNT 0)
set(SHARD_SUITES "")
set(SHARD_TESTS "")

macro(korvel_flush_shard)
  if(SHARD_TESTS)
    set(FIXTURE "${TARGET}.shard${SHARD}")
    list(JOIN SHARD_SUITES ":" FILTER)
    string(APPEND SCRIPT
      "add_test([==[${FIXTURE}]==] [==[${RUNNER}]==] [==[${EXE}]==] [==[${RESULTS}/shard${SHARD}]==] [==[${FILTER}]==])\n"
      "set_tests_properties([==[${FIXTURE}]==] PROPERTIES FIXTURES_SETUP [==[${FIXTURE}]==]"
      " WORKING_DIRECTORY [==[${WORKDIR}]==] LABELS [==[${LABELS}]==])\n")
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
    list(APPEND SHARD_TESTS "${SUITE}${NAME}")
    list(APPEND ALL_TESTS "${PREFIX}${SUITE}${NAME}")
    math(EXPR SHARD_COUNT "${SHARD_COUNT} + 1")
  elseif(LINE MATCHES "\\.$")
    # A new suite: start a new shard when the current one is full.
    if(SHARD_COUNT GREATER_EQUAL SHARD_SIZE)
      korvel_flush_shard()
    endif()
    string(STRIP "${LINE}" SUITE)
    list(APPEND SHARD_SUITES "${SUITE}*")
  endif()
endforeach()
korvel_flush_shard()

string(APPEND SCRIPT "set([==[${TARGET}_TESTS]==] [==[${ALL_TESTS}]==])\n")
file(WRITE "${OUT}" "${SCRIPT}")
