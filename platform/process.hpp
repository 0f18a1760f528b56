#pragma once

#include <cstddef>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

namespace sombrelk::platform {

/// The command line of this process; the first entry is the program as it was started.
const std::vector<std::string>& process_arguments();

/// Its environment, as texts "NAME=value".
std::vector<std::string> process_environment();

/// The file that this process runs.
std::filesystem::path program_file();

/// The bytes that the heap has given out and not got back.
std::size_t heap_in_use();

struct process_result {
  int status;          ///< the exit status, or 128 plus the signal that ended it
  std::string output;  ///< its standard output and error output, as they came
};

/// Runs the program `arguments[0]`, looked up on the PATH, to its end. No shell sees the arguments.
/// Throws `std::system_error` when it cannot be started.
process_result run_process(const std::vector<std::string>& arguments);

/// Starts such a program with our own input and output, and leaves it running. The future gives its status.
std::shared_future<int> start_process(const std::vector<std::string>& arguments);

}  // namespace sombrelk::platform
