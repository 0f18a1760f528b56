#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/descriptor.hpp"

namespace sombrelk {

/// A second process that a test talks to through its standard input and output. Destroying this kills it.
/// (To run a program to its end, `platform::run_process` is enough.)
class child_process {
 public:
  /// Starts a program, with `environment` ("NAME=value") added to ours.
  explicit child_process(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});

  /// Runs `body` in a copy of this process, which must have no other thread yet. Its result is the exit status.
  explicit child_process(const std::function<int()>& body);

  child_process(const child_process&) = delete;
  ~child_process();

  int id() const { return id_; }

  void write(std::string_view text);

  /// The next line of its standard output and error output, without the LF; nothing at their end or after `patience`.
  std::optional<std::string> read_line(std::chrono::milliseconds patience = std::chrono::seconds(60));

  void send_signal(int number);

  /// Closes its input and waits for its end. Returns the exit status, or 128 plus the signal that ended it.
  int wait();

 private:
  int id_ = 0;
  platform::descriptor input_;
  platform::descriptor output_;
};

}  // namespace sombrelk
