// Starts the library twice, and prints its modes and the value of every external variable "?NAME" on the command line.

#include <fmt/format.h>

#include "base/program/external_variables.hpp"
#include "base/program/internal_error.hpp"
#include "base/program/library_startup.hpp"
#include "base/threads/processors.hpp"

int main(int argc, char** argv) {
  using namespace sombrelk;
  const bool started_before = library_started();
  library_startup();
  library_startup();
  if (started_before || !library_started()) return 1;

  fmt::print("{} {}{}\n", edit_mode ? "edit" : "command", page_height, claim_parallelism() ? "" : " serial");
  for (int index = 1; index < argc; ++index)
    if (argv[index][0] == '?') fmt::print("{}\n", read_external_variable(argv[index] + 1).value_or("(not set)"));
  halt();
}
