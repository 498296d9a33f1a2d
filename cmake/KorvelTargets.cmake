# Helpers that turn a source folder into a library, its test executable and
# its benchmark executable.
#
# Libraries are static archives linked whole into every executable, so that
# classes and hooks registered from static initialisers are never dropped.
#
# Keeping the cost per line of code low (CI builds cold, with the sanitizers,
# on two cores; tools/ci-cost.sh measures it):
#
# - Unity builds. Every library and test target compiles its .cpp files in
#   batches of KORVEL_UNITY_BATCH files (sorted by path), so headers are parsed
#   and inline code is generated once per batch instead of once per file. A new
#   .cpp file joins a batch by itself: put it in the target's folder, nothing
#   to list. Batch boundaries move when files are added, so any two files of a
#   target may end up in one translation unit: file-scope names (anonymous-
#   namespace helpers, static functions and variables, macros) must be unique
#   in the whole target. Give them a file-specific prefix or a named
#   namespace, #undef file-local macros, no file-scope `using namespace`.
#   Macros that generate names use __COUNTER__, never __LINE__ alone.
#   Check a change with -DKORVEL_UNITY_BATCH=0 -DKORVEL_TEST_UNITY_BATCH=0
#   (each target is one translation unit, so every clash shows). A file that
#   cannot share a translation unit is listed after SEPARATE in its
#   korvel_library/korvel_tests call (it gets SKIP_UNITY_BUILD_INCLUSION);
#   keep that list short, each entry costs a full parse of its headers.
#   -DKORVEL_UNITY=OFF builds file by file.
#
# - Precompiled headers. The lists live in cmake/KorvelPch.cmake:
#   KORVEL_PCH_TESTS (GoogleTest and the standard headers, compiled once and
#   shared by every test executable) and KORVEL_PCH_<Library> (the standard
#   and engine headers most of that library's sources include). When a header
#   shows up in most files of a target, add it to that target's list. A list
#   holds only headers of the library itself or of the libraries it depends
#   on. -DKORVEL_PCH=OFF turns them off.
#
# - Test code is compiled at -O0 in Debug builds (korvel_test_code_options).
#   In the sanitised test build (KORVEL_SANITIZE, Debug) the libraries and
#   programs are compiled at -O0 too, but those of KORVEL_SANITIZED_O1, which
#   keep the configuration's optimisation (korvel_sanitized_optimisation).
#
# - Tests. A sanitized test process costs far more to start and to end (leak
#   check) than most tests cost to run, so tests run in shards of
#   KORVEL_TEST_SHARD tests per process, while every test stays its own CTest
#   test that passes, fails and prints its output on its own. A shard whose
#   process fails runs each of its tests again alone, which pins a crash, a
#   sanitizer report or a leak on its test. Tests must therefore not depend
#   on running first in a fresh process; one that does starts its own (a
#   death test, or a child process).

option(KORVEL_UNITY "Compile each target in unity batches" ON)
set(KORVEL_UNITY_BATCH 32 CACHE STRING "Source files per unity batch (0: the whole target in one)")
# Test code is compiled at -O0, where parsing the shared headers is a larger
# share of each batch than in the libraries: the test targets take larger
# batches (0: the whole target in one, as KORVEL_UNITY_BATCH=0 does).
set(KORVEL_TEST_UNITY_BATCH 64 CACHE STRING
    "Source files per unity batch of a test target (0: the whole target in one)")
option(KORVEL_PCH "Use precompiled headers" ON)

include(${CMAKE_CURRENT_LIST_DIR}/KorvelPch.cmake)

# Sets the unity build and the precompiled headers of TARGET; SEPARATE lists
# sources (relative to FOLDER) that are compiled on their own.
function(korvel_speed_up TARGET FOLDER PCH_LIST)
  if(KORVEL_UNITY)
    set_target_properties(${TARGET} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KORVEL_UNITY_BATCH})
    # In a unity file every source is an included file, so g++ takes its
    # anonymous-namespace types for a header's and warns on each use.
    target_compile_options(${TARGET} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    foreach(FILE IN LISTS ARGN)
      set_source_files_properties(${CMAKE_SOURCE_DIR}/${FOLDER}/${FILE} TARGET_DIRECTORY ${TARGET}
                                  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
  endif()
  if(KORVEL_PCH AND PCH_LIST)
    target_precompile_headers(${TARGET} PRIVATE ${PCH_LIST})
  endif()
endfunction()

# Drops from the list named LIST_VAR the files under FOLDER/<sub> for every
# <sub> given: subfolders that are targets of their own.
function(korvel_exclude_subfolders LIST_VAR FOLDER)
  foreach(SUB IN LISTS ARGN)
    list(FILTER ${LIST_VAR} EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${FOLDER}/${SUB}/")
  endforeach()
  set(${LIST_VAR} ${${LIST_VAR}} PARENT_SCOPE)
endfunction()

# korvel_library(Name Folder [FOLDERS folder ...] [DEPENDS Lib ...]
#                [PACKAGES imported-target ...] [SEPARATE file ...]
#                [EXCLUDE subfolder ...])
# EXCLUDE leaves out subfolders that are libraries of their own. FOLDERS adds
# further folders whose classes need the first folder's and each other's (one
# library; a folder that does not exist yet adds nothing).
function(korvel_library NAME FOLDER)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPENDS;PACKAGES;SEPARATE;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE SOURCES CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${FOLDER}/*.cpp ${CMAKE_SOURCE_DIR}/${FOLDER}/*.h)
  korvel_exclude_subfolders(SOURCES ${FOLDER} ${ARG_EXCLUDE})
  foreach(MORE IN LISTS ARG_FOLDERS)
    file(GLOB_RECURSE MORE_SOURCES CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${MORE}/*.cpp ${CMAKE_SOURCE_DIR}/${MORE}/*.h)
    list(APPEND SOURCES ${MORE_SOURCES})
  endforeach()
  add_library(${NAME} STATIC ${SOURCES})
  set_target_properties(${NAME} PROPERTIES LINKER_LANGUAGE CXX)
  target_include_directories(${NAME} PUBLIC ${CMAKE_SOURCE_DIR}/Src)
  foreach(DEP IN LISTS ARG_DEPENDS)
    target_link_libraries(${NAME} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${DEP}>")
  endforeach()
  set_property(GLOBAL PROPERTY KORVEL_DEPENDS_${NAME} ${ARG_DEPENDS})
  target_link_libraries(${NAME} PUBLIC ${ARG_PACKAGES})
  korvel_speed_up(${NAME} ${FOLDER} "${KORVEL_PCH_${NAME}}" ${ARG_SEPARATE})
  korvel_sanitized_optimisation(${NAME})
endfunction()

# Sets OUT_VAR to TRUE when library TO is among the dependencies of library
# FROM (declared directly or through them).
function(korvel_library_reaches FROM TO OUT_VAR)
  set(SEEN "")
  set(QUEUE ${FROM})
  while(QUEUE)
    list(POP_FRONT QUEUE CURRENT)
    get_property(DEPS GLOBAL PROPERTY KORVEL_DEPENDS_${CURRENT})
    foreach(DEP IN LISTS DEPS)
      if(DEP STREQUAL TO)
        set(${OUT_VAR} TRUE PARENT_SCOPE)
        return()
      endif()
      if(NOT DEP IN_LIST SEEN)
        list(APPEND SEEN ${DEP})
        list(APPEND QUEUE ${DEP})
      endif()
    endforeach()
  endwhile()
  set(${OUT_VAR} FALSE PARENT_SCOPE)
endfunction()

# Links TARGET with the extra items EXTRA (first) and the whole library NAME.
# When one of the extra libraries already depends on NAME, NAME is not named
# again: it then comes once, after the libraries that build on it, instead of
# a second whole archive that would define everything twice. A NAME that is
# no library (tests of the program as a whole) links the extra items alone.
function(korvel_link_tested TARGET NAME)
  set(ITEMS ${ARGN})
  if(NOT TARGET ${NAME})
    target_link_libraries(${TARGET} PRIVATE ${ITEMS})
    return()
  endif()
  foreach(ITEM IN LISTS ARGN)
    # An extra library is named plainly or as a whole archive.
    set(EXTRA "")
    if(ITEM MATCHES "^\\$<LINK_LIBRARY:WHOLE_ARCHIVE,([A-Za-z0-9_]+)>$")
      set(EXTRA ${CMAKE_MATCH_1})
    elseif(ITEM MATCHES "^[A-Za-z0-9_]+$")
      set(EXTRA ${ITEM})
    endif()
    if(EXTRA)
      korvel_library_reaches(${EXTRA} ${NAME} REACHES)
      if(REACHES)
        target_link_libraries(${TARGET} PRIVATE ${ITEMS})
        return()
      endif()
    endif()
  endforeach()
  target_link_libraries(${TARGET} PRIVATE ${ITEMS} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${NAME}>")
endfunction()

# Test code (not the libraries it tests) is compiled without optimisation in
# Debug builds: the sanitizers check it as fully, it compiles in about half the
# time, and the tests run in a small part of the suite's time. The shared
# precompiled test header must be built with the same options.
function(korvel_test_code_options TARGET)
  target_compile_options(${TARGET} PRIVATE $<$<CONFIG:Debug>:-O0>)
endfunction()

# With the sanitizers on, clang spends about four times as long on a library
# source at -O1 as at -O0 (the optimiser and the code generator on the
# instrumented code), while the test suite and the program runs spend most of
# their time in Mesa's rasteriser, in the sanitizer runtime and in a few
# libraries: the terrain's start-up meshes (simplified height maps, grass
# tiles, built by every run of level 1), the reflection registry, the kernel,
# the animation, the object files, the effects' simulation (the trail and
# beam readers' replays), the render resources (mesh welding, the light-map
# octree) and the sample video (the sample writer, which many tests run,
# makes the intro's pictures pixel by pixel). Those and the sample writer keep
# the configuration's optimisation (tools/test.sh: -O1) in the sanitised
# Debug build; every other library and program is compiled at -O0 there, as
# the test code is. Plain Debug, release, fuzz and ThreadSanitizer builds keep
# their flags.
set(KORVEL_SANITIZED_O1 Kernel Reflection Files Animation Terrain Vfx RenderResources SampleVideo
    SampleDataWriter)
function(korvel_sanitized_optimisation NAME)
  if(KORVEL_SANITIZE AND NOT NAME IN_LIST KORVEL_SANITIZED_O1)
    target_compile_options(${NAME} PRIVATE $<$<CONFIG:Debug>:-O0>)
  endif()
endfunction()

# The precompiled test header, built once and reused by every test executable.
function(korvel_test_pch)
  if(TARGET KorvelTestPch OR NOT KORVEL_PCH)
    return()
  endif()
  set(STUB ${CMAKE_BINARY_DIR}/KorvelTestPch.cpp)
  if(NOT EXISTS ${STUB})
    file(WRITE ${STUB} "// Compiles the shared precompiled test header.\n")
  endif()
  add_library(KorvelTestPch OBJECT ${STUB})
  korvel_test_code_options(KorvelTestPch)
  target_link_libraries(KorvelTestPch PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(KorvelTestPch PRIVATE ${KORVEL_PCH_TESTS})
endfunction()

# korvel_register_tests(Target WorkingDir Prefix Labels [Alone]): after each
# link, lists the GoogleTest executable's tests and registers each with CTest
# as "<Prefix><Suite>.<Test>", carrying Labels. The tests run in shards of
# about KORVEL_TEST_SHARD tests per process (cmake/KorvelTestRunner.sh); a
# shard whose process fails runs each of its tests again in a process of its
# own. The tests of the suites in the list Alone run one to a shard, side by
# side (suites of long tests: no shard may take more than a minute).
set(KORVEL_TEST_SHARD 150 CACHE STRING "Tests run in one process before CTest starts another")
function(korvel_register_tests TARGET WORKDIR PREFIX LABELS)
  list(JOIN ARGN "," ALONE)
  set(LIST_FILE ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_tests.cmake)
  add_custom_command(TARGET ${TARGET} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${TARGET}> -D OUT=${LIST_FILE} -D WORKDIR=${WORKDIR}
            -D RESULTS=${CMAKE_CURRENT_BINARY_DIR}/TestResults/${TARGET}
            -D RUNNER=${CMAKE_SOURCE_DIR}/cmake/KorvelTestRunner.sh -D TARGET=${TARGET} -D PREFIX=${PREFIX}
            -D "LABELS=${LABELS}" -D SHARD_SIZE=${KORVEL_TEST_SHARD} -D "ALONE=${ALONE}"
            -P ${CMAKE_SOURCE_DIR}/cmake/KorvelTestList.cmake
    BYPRODUCTS ${LIST_FILE}
    VERBATIM)
  set(INCLUDE_FILE ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_include.cmake)
  file(WRITE ${INCLUDE_FILE}
       "if(EXISTS \"${LIST_FILE}\")\n"
       "  include(\"${LIST_FILE}\")\n"
       "else()\n"
       "  add_test(${TARGET}_NOT_BUILT ${TARGET}_NOT_BUILT)\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${INCLUDE_FILE})
endfunction()

# korvel_tests(Lib Folder [DEPENDS extra ...] [LABELS label ...]
#              [SEPARATE file ...] [EXCLUDE subfolder ...] [ALONE suite ...]):
# one GoogleTest executable "<Lib>Tests" from every .cpp under Folder (less
# the EXCLUDE subfolders, the tests of libraries of their own). Its tests
# carry the CTest label "<Lib>" and every label given; "Threaded" marks tests
# that start threads, which tools/tsan.sh runs under ThreadSanitizer. The
# tests of the ALONE suites run each in a process of its own, in parallel.
function(korvel_tests NAME FOLDER)
  if(NOT KORVEL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPENDS;LABELS;SEPARATE;EXCLUDE;ALONE" ${ARGN})
  file(GLOB_RECURSE SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${FOLDER}/*.cpp)
  korvel_exclude_subfolders(SOURCES ${FOLDER} ${ARG_EXCLUDE})
  if(NOT SOURCES)
    return()
  endif()
  add_executable(${NAME}Tests ${SOURCES})
  target_include_directories(${NAME}Tests PRIVATE ${CMAKE_SOURCE_DIR}/${FOLDER} ${CMAKE_SOURCE_DIR}/Tests)
  # The extra libraries come first: one that builds on the tested library
  # (a library above it, for tests that drive it from there) then puts the
  # tested library after itself once, instead of linking its whole archive
  # a second time.
  korvel_link_tested(${NAME}Tests ${NAME} ${ARG_DEPENDS})
  target_link_libraries(${NAME}Tests PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  korvel_speed_up(${NAME}Tests ${FOLDER} "" ${ARG_SEPARATE})
  if(KORVEL_UNITY)
    set_target_properties(${NAME}Tests PROPERTIES UNITY_BUILD_BATCH_SIZE ${KORVEL_TEST_UNITY_BATCH})
  endif()
  korvel_test_code_options(${NAME}Tests)
  if(KORVEL_PCH)
    korvel_test_pch()
    target_precompile_headers(${NAME}Tests REUSE_FROM KorvelTestPch)
  endif()
  korvel_register_tests(${NAME}Tests ${CMAKE_SOURCE_DIR}/${FOLDER} "" "${NAME};${ARG_LABELS}" ${ARG_ALONE})
  # "KorvelThreadedTests" builds every executable of threaded tests, and
  # only those: what tools/tsan.sh runs.
  if("Threaded" IN_LIST ARG_LABELS)
    if(NOT TARGET KorvelThreadedTests)
      add_custom_target(KorvelThreadedTests)
    endif()
    add_dependencies(KorvelThreadedTests ${NAME}Tests)
  endif()
endfunction()

# korvel_bench(Lib Folder): one Google Benchmark executable "<Lib>Bench".
function(korvel_bench NAME FOLDER)
  if(NOT KORVEL_BENCH)
    return()
  endif()
  # SUFFIX names a second benchmark executable of the same library
  # (<Name><Suffix>Bench).
  # EXCLUDE leaves out subfolders measured by a benchmark of their own.
  cmake_parse_arguments(ARG "" "SUFFIX" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${FOLDER}/*.cpp)
  korvel_exclude_subfolders(SOURCES ${FOLDER} ${ARG_EXCLUDE})
  if(NOT SOURCES)
    return()
  endif()
  set(NAME_BENCH ${NAME}${ARG_SUFFIX}Bench)
  add_executable(${NAME_BENCH} ${SOURCES})
  # The extra libraries come first, as for tests: a library above the
  # measured one then links it once.
  korvel_link_tested(${NAME_BENCH} ${NAME} ${ARG_DEPENDS})
  target_link_libraries(${NAME_BENCH} PRIVATE benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Fuzz targets compiled together in one translation unit of a replay program
# (see korvel_fuzz; 0: every target of the program in one, 1: each alone).
# All in one costs about half the CPU of each alone (the engine headers are
# parsed once per program) and a little less than batches of eight.
set(KORVEL_FUZZ_REPLAY_BATCH 0 CACHE STRING "Fuzz targets per compiled batch of a replay program (0: all in one)")

# korvel_fuzz_replay(Program Lib Folder SOURCES file ... [DEPENDS extra ...]):
# the replay program of the fuzz targets SOURCES of Folder (see korvel_fuzz).
function(korvel_fuzz_replay REPLAY NAME FOLDER)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  set(TABLE_DECLS "")
  set(TABLE_ROWS "")
  set(BATCH_SIZE ${KORVEL_FUZZ_REPLAY_BATCH})
  if(NOT KORVEL_UNITY)
    set(BATCH_SIZE 1)
  endif()
  list(LENGTH ARG_SOURCES SOURCE_COUNT)
  if(BATCH_SIZE LESS_EQUAL 0)
    set(BATCH_SIZE ${SOURCE_COUNT})
  endif()
  set(BATCHES "")
  set(BATCH_TEXT "")
  set(IN_BATCH 0)
  foreach(SOURCE IN LISTS ARG_SOURCES)
    get_filename_component(FUZZ ${SOURCE} NAME_WE)
    if(BATCH_SIZE EQUAL 1)
      set_source_files_properties(${SOURCE} PROPERTIES COMPILE_DEFINITIONS
                                  "LLVMFuzzerTestOneInput=oFuzzEntry_${FUZZ};LLVMFuzzerInitialize=oFuzzInit_${FUZZ}")
      list(APPEND BATCHES ${SOURCE})
    else()
      # A batch includes its targets' sources one after the other, each with
      # its entry points renamed around it: their file-scope names (anonymous
      # namespaces, statics, macros) must differ within the folder, as in a
      # library's unity batches.
      string(APPEND BATCH_TEXT
             "#define LLVMFuzzerTestOneInput oFuzzEntry_${FUZZ}\n#define LLVMFuzzerInitialize oFuzzInit_${FUZZ}\n"
             "#include \"${SOURCE}\"\n#undef LLVMFuzzerTestOneInput\n#undef LLVMFuzzerInitialize\n")
      math(EXPR IN_BATCH "${IN_BATCH} + 1")
      if(IN_BATCH EQUAL BATCH_SIZE)
        list(LENGTH BATCHES BATCH_INDEX)
        set(BATCH ${CMAKE_BINARY_DIR}/FuzzReplay/${REPLAY}Batch${BATCH_INDEX}.cpp)
        file(GENERATE OUTPUT ${BATCH}
             CONTENT "// Written by korvel_fuzz: fuzz targets of ${FOLDER}, compiled together.\n${BATCH_TEXT}")
        list(APPEND BATCHES ${BATCH})
        set(BATCH_TEXT "")
        set(IN_BATCH 0)
      endif()
    endif()
    # The initialisation is weak: a target without one leaves it null.
    string(APPEND TABLE_DECLS
           "extern \"C\" int oFuzzEntry_${FUZZ}(const std::uint8_t*, std::size_t);\n"
           "extern \"C\" __attribute__((weak)) int oFuzzInit_${FUZZ}(int*, char***);\n")
    string(APPEND TABLE_ROWS "    {\"${FUZZ}\", &oFuzzEntry_${FUZZ}, &oFuzzInit_${FUZZ}},\n")
    add_test(NAME FuzzReplay.${FUZZ} COMMAND ${REPLAY} ${FUZZ} ${CMAKE_SOURCE_DIR}/Fuzz)
    set_tests_properties(FuzzReplay.${FUZZ} PROPERTIES LABELS "FuzzReplay;${NAME}" TIMEOUT 600)
  endforeach()
  if(IN_BATCH GREATER 0)
    list(LENGTH BATCHES BATCH_INDEX)
    set(BATCH ${CMAKE_BINARY_DIR}/FuzzReplay/${REPLAY}Batch${BATCH_INDEX}.cpp)
    file(GENERATE OUTPUT ${BATCH}
         CONTENT "// Written by korvel_fuzz: fuzz targets of ${FOLDER}, compiled together.\n${BATCH_TEXT}")
    list(APPEND BATCHES ${BATCH})
  endif()
  set(TABLE ${CMAKE_BINARY_DIR}/FuzzReplay/${REPLAY}Table.cpp)
  string(CONCAT TABLE_TEXT
         "// Written by korvel_fuzz: fuzz targets of ${FOLDER}.\n#include \"oFuzzReplayTable.h\"\n\n"
         "${TABLE_DECLS}\nconst oSFuzzReplayTarget g_aFuzzReplayTargets[] = {\n${TABLE_ROWS}};\n"
         "const std::size_t g_uFuzzReplayTargetCount = sizeof(g_aFuzzReplayTargets) / sizeof(g_aFuzzReplayTargets[0]);\n")
  file(GENERATE OUTPUT ${TABLE} CONTENT "${TABLE_TEXT}")
  # The replay's main is compiled once for every replay program.
  if(NOT TARGET KorvelFuzzReplayMain)
    add_library(KorvelFuzzReplayMain OBJECT ${CMAKE_SOURCE_DIR}/Tests/FuzzReplay/oFuzzReplayMain.cpp)
    target_include_directories(KorvelFuzzReplayMain PUBLIC ${CMAKE_SOURCE_DIR}/Tests/FuzzReplay)
    korvel_test_code_options(KorvelFuzzReplayMain)
  endif()
  add_executable(${REPLAY} ${BATCHES} ${TABLE} $<TARGET_OBJECTS:KorvelFuzzReplayMain>)
  target_include_directories(${REPLAY} PRIVATE ${CMAKE_SOURCE_DIR}/Tests/FuzzReplay)
  korvel_link_tested(${REPLAY} ${NAME} ${ARG_DEPENDS})
  korvel_test_code_options(${REPLAY})
  # The batches of fuzz sources (a batch renames the entry points of each)
  # share one precompiled header of the standard headers, built once, as the
  # test header is.
  if(KORVEL_PCH)
    if(NOT TARGET KorvelFuzzReplayPch)
      set(STUB ${CMAKE_BINARY_DIR}/KorvelFuzzReplayPch.cpp)
      if(NOT EXISTS ${STUB})
        file(WRITE ${STUB} "// Compiles the shared precompiled header of the fuzz replay programs.\n")
      endif()
      add_library(KorvelFuzzReplayPch OBJECT ${STUB})
      korvel_test_code_options(KorvelFuzzReplayPch)
      target_precompile_headers(KorvelFuzzReplayPch PRIVATE ${KORVEL_PCH_STD})
    endif()
    target_precompile_headers(${REPLAY} REUSE_FROM KorvelFuzzReplayPch)
  endif()
endfunction()

# korvel_fuzz(Lib Folder [DEPENDS extra ...] [SEPARATE file ...]): the
# libFuzzer targets of Folder, one per .cpp in it, linked with Lib (and the
# extra items first).
#
# In a KORVEL_FUZZ build (clang) each is a libFuzzer executable "<File>".
#
# In a test build each folder becomes one replay program,
# "<Folder without Fuzz/ and slashes>FuzzReplay": every target's source is
# compiled with its entry points renamed (oFuzzEntry_<File>,
# oFuzzInit_<File>), beside Tests/FuzzReplay/oFuzzReplayMain.cpp and a table
# of them, and linked once. The targets' sources are compiled together, in
# batches of KORVEL_FUZZ_REPLAY_BATCH (by default the whole folder in one
# translation unit): as in a library's unity batches, their file-scope names
# (anonymous-namespace helpers, statics, macros, which each #undefs at its
# end) must differ across the folder, and no file-scope `using namespace` of
# a target's own namespace. CTest runs "FuzzReplay.<File>" for each target:
# its seeds (every corpus/<File> folder under Fuzz/) are fed to it one by
# one, so a target that no longer compiles fails the build and a seed that
# crashes fails its test. One program per folder keeps the links few (a
# link of the large libraries costs more than a fuzz source's compile). A
# target listed after SEPARATE (by file name without .cpp) gets a replay
# program of its own, "<Folder...>FuzzReplay<File>": one whose source defines
# what another's defines too (classes of a shared fuzz header).
# Sets <Lib>_FUZZ_TARGETS in the caller to the executables made (the fuzz
# executables, or the replay programs) for extra link settings.
function(korvel_fuzz NAME FOLDER)
  cmake_parse_arguments(ARG "" "" "DEPENDS;SEPARATE" ${ARGN})
  file(GLOB SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${FOLDER}/*.cpp)
  set(MADE "")
  if(KORVEL_FUZZ)
    foreach(SOURCE IN LISTS SOURCES)
      get_filename_component(TARGET ${SOURCE} NAME_WE)
      add_executable(${TARGET} ${SOURCE})
      korvel_link_tested(${TARGET} ${NAME} ${ARG_DEPENDS})
      target_link_options(${TARGET} PRIVATE -fsanitize=fuzzer)
      list(APPEND MADE ${TARGET})
    endforeach()
  elseif(KORVEL_TESTS AND SOURCES)
    string(REGEX REPLACE "^Fuzz/" "" REPLAY ${FOLDER})
    string(REPLACE "/" "" REPLAY ${REPLAY})
    set(REPLAY ${REPLAY}FuzzReplay)
    set(SHARED "")
    foreach(SOURCE IN LISTS SOURCES)
      get_filename_component(FUZZ ${SOURCE} NAME_WE)
      if(FUZZ IN_LIST ARG_SEPARATE)
        korvel_fuzz_replay(${REPLAY}${FUZZ} ${NAME} ${FOLDER} SOURCES ${SOURCE} DEPENDS ${ARG_DEPENDS})
        list(APPEND MADE ${REPLAY}${FUZZ})
      else()
        list(APPEND SHARED ${SOURCE})
      endif()
    endforeach()
    if(SHARED)
      korvel_fuzz_replay(${REPLAY} ${NAME} ${FOLDER} SOURCES ${SHARED} DEPENDS ${ARG_DEPENDS})
      list(APPEND MADE ${REPLAY})
    endif()
  endif()
  set(${NAME}_FUZZ_TARGETS ${MADE} PARENT_SCOPE)
endfunction()
