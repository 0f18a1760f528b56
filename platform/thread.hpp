#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace sombrelk::platform {

/// A thread whose stack has at least a given size. Destroying it waits for its end.
class thread {
 public:
  /// Throws `std::system_error` when the system has no thread to give. What `body` throws ends the program.
  explicit thread(std::function<void()> body, std::size_t least_stack_bytes = 0);
  thread(thread&&) noexcept;
  ~thread();

  /// Counts the threads of this process from 1.
  std::uint32_t number() const;

  bool has_ended() const;

 private:
  struct state;
  std::unique_ptr<state> state_;
};

}  // namespace sombrelk::platform
