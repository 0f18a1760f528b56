#include <gmock/gmock.h>

#include <cstdlib>

#include "compat/program/lifetime.hpp"
#include "tests/support/files.hpp"
#include "tests/support/meshes.hpp"

// The tests, and the programs that they start, get a home of their own.
int main(int argc, char** argv) {
  const sombrelk::temporary_folder home;
  for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) setenv(variable, home.path().c_str(), 1);

  GTEST_FLAG_SET(catch_exceptions, false);  // our own report says what a program error was, and where
  ::testing::InitGoogleMock(&argc, argv);
  sombrelk::mesh_keeper::install_if_asked();
  return sombrelk::run_program(RUN_ALL_TESTS);
}
