# The kinds of target. Each folder's CMakeLists.txt is a call or two of these, and sources are found by themselves.

# Adds every folder that matches one of the patterns and has a CMakeLists.txt.
function(add_folders)
  foreach(pattern IN LISTS ARGN)
    file(GLOB lists CONFIGURE_DEPENDS ${pattern}/CMakeLists.txt)
    foreach(list IN LISTS lists)
      cmake_path(GET list PARENT_PATH folder)
      add_subdirectory(${folder})
    endforeach()
  endforeach()
endfunction()

# sombrelk_library(<name> [PUBLIC <library>...] [PRIVATE <library>...])
# A static library of every source in and below this folder, but for a main.cpp.
function(sombrelk_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  # A subfolder with a CMakeLists.txt of its own is a library of its own.
  file(GLOB_RECURSE nested_lists CONFIGURE_DEPENDS */CMakeLists.txt)
  foreach(list IN LISTS nested_lists)
    cmake_path(GET list PARENT_PATH nested)
    list(FILTER sources EXCLUDE REGEX "^${nested}/")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/shared)
  if(ARGN)
    target_link_libraries(${name} ${ARGN})
  endif()
endfunction()

# sombrelk_tests([ON_VIRTUAL_DISPLAY] <library>...)
# The program <folder>_tests, of every *_test.cpp in and below this folder; its tests carry the label <folder>.
# Tests that use threads live in *_threads_test.cpp, and only those are built for the thread sanitizer.
# ON_VIRTUAL_DISPLAY: the tests of windows. Each runs on an X server of its own (tests/support/on_virtual_display),
# but under the thread sanitizer, which cannot see into the X libraries; and the whole program runs once more in a
# shuffled order, so that a test that leans on what another left behind is found.
function(sombrelk_tests)
  cmake_parse_arguments(PARSE_ARGV 0 arg "ON_VIRTUAL_DISPLAY" "" "")
  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
  if(SOMBRELK_SANITIZER STREQUAL "thread")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *_threads_test.cpp)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *_test.cpp)
  endif()
  add_executable(${folder}_tests ${PROJECT_SOURCE_DIR}/tests/support/main.cpp ${sources})
  target_link_libraries(${folder}_tests PRIVATE ${arg_UNPARSED_ARGUMENTS} test_support)
  if(arg_ON_VIRTUAL_DISPLAY AND NOT SOMBRELK_SANITIZER STREQUAL "thread")
    set_property(TARGET ${folder}_tests PROPERTY CROSSCOMPILING_EMULATOR
                                                 ${PROJECT_SOURCE_DIR}/tests/support/on_virtual_display)
  endif()
  # Under a sanitizer a test takes several times as long: the longest layout tests some 200 s on a busy machine.
  set(timeout 300)
  if(SOMBRELK_SANITIZER)
    set(timeout 900)
  endif()
  gtest_discover_tests(${folder}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS ${folder} TIMEOUT ${timeout})
  if(arg_ON_VIRTUAL_DISPLAY)
    add_test(NAME ${folder}_tests_in_one_run COMMAND ${folder}_tests --gtest_shuffle)
    # Its pictures go elsewhere than those of the tests that run beside it.
    set_tests_properties(${folder}_tests_in_one_run PROPERTIES LABELS ${folder} TIMEOUT 600 ENVIRONMENT
                         SOMBRELK_SCREENSHOTS=${CMAKE_CURRENT_BINARY_DIR}/screenshots_in_one_run)
  endif()
endfunction()

# sombrelk_test_program(<name> <library>...), after sombrelk_tests
# A program that this folder's tests start, from programs/<name>.cpp or .c. They find it at the macro <NAME>_PATH.
function(sombrelk_test_program name)
  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
  file(GLOB source programs/${name}.c*)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  string(TOUPPER ${name}_PATH macro)
  target_compile_definitions(${folder}_tests PRIVATE ${macro}="$<TARGET_FILE:${name}>")
  add_dependencies(${folder}_tests ${name})
endfunction()

# sombrelk_fuzzer(<name> <library>...)
# The fuzz target <name>_fuzzer, from fuzz/<name>.cpp; scripts/fuzz runs it. Other builds only compile it.
function(sombrelk_fuzzer name)
  if(SOMBRELK_FUZZ)
    add_executable(${name}_fuzzer fuzz/${name}.cpp)
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
  else()
    add_library(${name}_fuzzer OBJECT fuzz/${name}.cpp)
  endif()
  target_link_libraries(${name}_fuzzer PRIVATE ${ARGN} test_support)
endfunction()

# sombrelk_benchmark(<name> <library>...)
# The Google Benchmark program <name>_bench, from <name>.cpp.
function(sombrelk_benchmark name)
  add_executable(${name}_bench ${name}.cpp)
  target_link_libraries(${name}_bench PRIVATE ${ARGN} benchmark::benchmark_main)
endfunction()
