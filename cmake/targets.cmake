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

# sombrelk_tests(<library>...)
# The program <folder>_tests, of every *_test.cpp in and below this folder; its tests carry the label <folder>.
# Tests that use threads live in *_threads_test.cpp, and only those are built for the thread sanitizer.
function(sombrelk_tests)
  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
  if(SOMBRELK_SANITIZER STREQUAL "thread")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *_threads_test.cpp)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *_test.cpp)
  endif()
  add_executable(${folder}_tests ${PROJECT_SOURCE_DIR}/tests/support/main.cpp ${sources})
  target_link_libraries(${folder}_tests PRIVATE ${ARGN} test_support)
  gtest_discover_tests(${folder}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS ${folder} TIMEOUT 300)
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
