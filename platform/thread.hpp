#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace sombrelk::platform {

/// The system's number for the calling thread.
std::uint32_t thread_id();

/// True on the thread with which the process began.
bool on_first_thread();

/// A thread whose stack has at least a given size. Destroying it waits for its end.
class thread {
 public:
  /// Throws `std::system_error` when the system has no thread to give. What `body` throws ends the program.
  explicit thread(std::function<void()> body, std::size_t least_stack_bytes = 0);
  thread(thread&&) noexcept;
  ~thread();

  /// What `thread_id` answers on it. Waits until it has begun to run.
  std::uint32_t id() const;

  bool has_ended() const;

 private:
  struct state;
  std::unique_ptr<state> state_;
};

}  // namespace sombrelk::platform
