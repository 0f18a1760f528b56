#pragma once

#include <chrono>
#include <optional>
#include <utility>

namespace sombrelk::platform {

/// Owns a file descriptor, or none.
class descriptor {
 public:
  descriptor() = default;
  explicit descriptor(int number) : number_(number) {}
  descriptor(descriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}
  descriptor& operator=(descriptor other) noexcept {
    std::swap(number_, other.number_);
    return *this;
  }
  ~descriptor();

  int number() const { return number_; }
  explicit operator bool() const { return number_ >= 0; }

 private:
  int number_ = -1;
};

/// The moment at which waiting ends in failure; none waits as long as it takes.
using deadline = std::optional<std::chrono::steady_clock::time_point>;

/// Whether the `poll` event, an error or a hang-up comes in time. It looks once even when `limit` has passed.
/// False at once without a descriptor.
bool wait_until_ready(const descriptor& file, short event, const deadline& limit);

}  // namespace sombrelk::platform
