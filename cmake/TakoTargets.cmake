# Helpers that give every target of the project the same flags and layout.

add_library(tako_options INTERFACE)
target_include_directories(tako_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(tako_options INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wnon-virtual-dtor>
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  $<$<CXX_COMPILER_ID:Clang>:-Wshadow-uncaptured-local>
  $<$<BOOL:${TAKO_WERROR}>:-Werror>)
if(TAKO_BUILD_FUZZ)
  # Coverage for every library the fuzz targets link; the targets themselves add -fsanitize=fuzzer.
  target_compile_options(tako_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(tako_options INTERFACE -fsanitize=address,undefined)
endif()
if(TAKO_SANITIZE)
  target_compile_options(tako_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tako_options INTERFACE -fsanitize=address,undefined)
endif()

# The start of a test command that runs the rest with the data directory given next emptied first, so that a
# run never finds the saved records of the run before.
set(TAKO_WITH_FRESH_DATA_DIR sh -c "rm -rf \"$0\" && TAKO_DATA_DIR=\"$0\" exec \"$@\"")

# tako_library(NAME SOURCES ... [DEPS ...]): a static library of one module.
function(tako_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC tako_options ${ARG_DEPS})
endfunction()

# The content folder the tests read, wherever the build directory is: TAKO_CONTENT_DIR as a compile definition
# for tests that name it, and in the environment of every CTest run for code that resolves the content root.
set(TAKO_TEST_CONTENT_DIR ${PROJECT_SOURCE_DIR}/content)

# tako_test(NAME SOURCES ... [DEPS ...]): a GoogleTest executable registered with CTest.
function(tako_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tako_options ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE TAKO_CONTENT_DIR="${TAKO_TEST_CONTENT_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 ENVIRONMENT "TAKO_CONTENT_DIR=${TAKO_TEST_CONTENT_DIR}")
endfunction()

# tako_play_scripts(PREFIX): every scripts/<Level><What>.<Platform>.script of the current folder played by the real
# program headless (docs/runner.md), starting in scene <Level> on that platform, as the test PREFIX.<stem>.
function(tako_play_scripts prefix)
  if(NOT TARGET tako)
    return()
  endif()
  file(GLOB scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scripts/*.script)
  foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    get_filename_component(stem ${script} NAME_WLE)
    string(REGEX MATCH "^Level[0-9]+" scene ${name})
    string(REGEX REPLACE "^.*\\." "" platform ${stem})
    add_test(NAME ${prefix}.${stem}
      COMMAND ${TAKO_WITH_FRESH_DATA_DIR} ${CMAKE_CURRENT_BINARY_DIR}/data-${stem}
        $<TARGET_FILE:tako> --headless --content ${PROJECT_SOURCE_DIR}/content --platform ${platform}
        --scene ${scene} --script ${script} --trace ${CMAKE_CURRENT_BINARY_DIR}/${stem}.trace.jsonl)
    set_tests_properties(${prefix}.${stem} PROPERTIES TIMEOUT 60)
  endforeach()
endfunction()

# tako_bench(NAME SOURCES ... [DEPS ...]): a Google Benchmark executable.
function(tako_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tako_options ${ARG_DEPS} benchmark::benchmark_main)
endfunction()

# tako_fuzz(NAME SOURCES ... [DEPS ...]): a libFuzzer target named fuzz_<NAME>, seeds in fuzz/corpus/<NAME>.
function(tako_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE tako_options ${ARG_DEPS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# tako_add_module_folders([RECURSE]): adds every folder below the current one (at any depth with RECURSE) that
# has a CMakeLists.txt, so that tests, benchmarks, fuzz targets and tools join the build by existing.
function(tako_add_module_folders)
  cmake_parse_arguments(ARG "RECURSE" "" "" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  else()
    file(GLOB dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  endif()
  foreach(dir IN LISTS dirs)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
