# Helpers that turn a source folder into a library, its test executable and
# its benchmark executable.
#
# Libraries are static archives linked whole into every executable, so that
# classes and hooks registered from static initialisers are never dropped.

# korvel_library(Name Folder [DEPENDS Lib ...] [PACKAGES imported-target ...])
function(korvel_library NAME FOLDER)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PACKAGES" ${ARGN})
  file(GLOB_RECURSE SOURCES CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${FOLDER}/*.cpp ${CMAKE_SOURCE_DIR}/${FOLDER}/*.h)
  add_library(${NAME} STATIC ${SOURCES})
  set_target_properties(${NAME} PROPERTIES LINKER_LANGUAGE CXX)
  target_include_directories(${NAME} PUBLIC ${CMAKE_SOURCE_DIR}/Src)
  foreach(DEP IN LISTS ARG_DEPENDS)
    target_link_libraries(${NAME} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${DEP}>")
  endforeach()
  target_link_libraries(${NAME} PUBLIC ${ARG_PACKAGES})
endfunction()

# korvel_tests(Lib Folder [DEPENDS extra ...] [LABELS label ...]): one
# GoogleTest executable "<Lib>Tests" from every .cpp under Folder. Its tests
# carry the CTest label "<Lib>" and every label given; "Threaded" marks tests
# that start threads, which tools/tsan.sh runs under ThreadSanitizer.
function(korvel_tests NAME FOLDER)
  if(NOT KORVEL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPENDS;LABELS" ${ARGN})
  file(GLOB_RECURSE SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${FOLDER}/*.cpp)
  if(NOT SOURCES)
    return()
  endif()
  add_executable(${NAME}Tests ${SOURCES})
  target_include_directories(${NAME}Tests PRIVATE ${CMAKE_SOURCE_DIR}/${FOLDER} ${CMAKE_SOURCE_DIR}/Tests)
  target_link_libraries(${NAME}Tests PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${NAME}>"
                        ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${NAME}Tests
                       WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/${FOLDER}
                       PROPERTIES LABELS ${NAME}
                       DISCOVERY_TIMEOUT 60)
  if(ARG_LABELS)
    # The discovered tests are known only when CTest reads the file written
    # after the link; a second file, read after it, adds the extra labels.
    set(LABEL_FILE ${CMAKE_CURRENT_BINARY_DIR}/${NAME}Tests_labels.cmake)
    file(WRITE ${LABEL_FILE}
         "if(${NAME}Tests_TESTS)\n"
         "  set_tests_properties(\${${NAME}Tests_TESTS} PROPERTIES LABELS \"${NAME};${ARG_LABELS}\")\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${LABEL_FILE})
  endif()
endfunction()

# korvel_bench(Lib Folder): one Google Benchmark executable "<Lib>Bench".
function(korvel_bench NAME FOLDER)
  if(NOT KORVEL_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${FOLDER}/*.cpp)
  if(NOT SOURCES)
    return()
  endif()
  add_executable(${NAME}Bench ${SOURCES})
  target_link_libraries(${NAME}Bench PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${NAME}>"
                        ${ARG_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# korvel_fuzz(Lib Folder): one libFuzzer executable "<File>" per .cpp under
# Folder, linked with Lib. Only in a KORVEL_FUZZ build (clang).
function(korvel_fuzz NAME FOLDER)
  if(NOT KORVEL_FUZZ)
    return()
  endif()
  file(GLOB SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${FOLDER}/*.cpp)
  foreach(SOURCE IN LISTS SOURCES)
    get_filename_component(TARGET ${SOURCE} NAME_WE)
    add_executable(${TARGET} ${SOURCE})
    target_link_libraries(${TARGET} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${NAME}>")
    target_link_options(${TARGET} PRIVATE -fsanitize=fuzzer)
  endforeach()
endfunction()
