#pragma once

// Other processes. A program is `arguments[0]`, looked up on the PATH, and no shell sees the arguments. One that cannot
// be started is a `std::system_error`. Its status is its exit code, or 128 plus the signal that ended it.

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/descriptor.hpp"

namespace sombrelk::platform {

/// A program that runs beside this one. Destroying this kills it if it still runs.
class started_program {
 public:
  /// It gets our environment with `variables` ("NAME=value") set, and without an `output` it writes where we do.
  explicit started_program(const std::vector<std::string>& arguments, const std::vector<std::string>& variables = {},
                           const descriptor& output = {}, const descriptor& input = {});
  started_program(const started_program&) = delete;
  ~started_program();

  bool has_ended() const;

  /// Gives its status; -1 when the system has not kept that.
  int wait();

 private:
  int id_;
  std::optional<int> status_;
};

/// A program whose standard input this one writes. Writing never raises SIGPIPE, and never waits past its limit.
class program_with_input {
 public:
  /// Throws `std::system_error` when the program cannot be started.
  explicit program_with_input(const std::vector<std::string>& arguments);

  /// Writes all of `bytes` before `limit`; false when the program has ended or does not take them in time.
  bool write(std::string_view bytes, deadline limit);
  bool has_ended() const { return program_->has_ended(); }

 private:
  descriptor to_program_;
  std::unique_ptr<started_program> program_;
};

struct process_result {
  int status;
  std::string output;  ///< its standard output and error output, as they came
};

/// Runs a program to its end.
process_result run_process(const std::vector<std::string>& arguments);

/// Starts a program and leaves it running. The future gives its status.
std::shared_future<int> start_process(const std::vector<std::string>& arguments);

/// False once the process has ended, even if its parent has yet to learn that.
bool process_is_running(std::uint32_t id);

}  // namespace sombrelk::platform
