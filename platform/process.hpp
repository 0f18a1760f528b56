#pragma once

#include <cstddef>
#include <cstdint>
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

std::uint32_t process_id();

/// False once the process has ended, even if its parent has yet to learn that.
bool process_is_running(std::uint32_t id);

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

/// A program that runs beside this one, with the same standard streams. Destroying this kills it if it still runs.
class started_program {
 public:
  /// Starts `arguments[0]` as `run_process` does, with `variables` ("NAME=value") set in its environment.
  started_program(const std::vector<std::string>& arguments, const std::vector<std::string>& variables);
  started_program(const started_program&) = delete;
  ~started_program();

  bool has_ended() const;
  void wait();

 private:
  int id_;  ///< 0 after the wait
};

}  // namespace sombrelk::platform
