/*
 * Closes descriptors and waits for poll events up to a moment on the steady clock.
 */
#include "platform/descriptor.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/detail/system_call.hpp"

namespace sombrelk::platform {
namespace {

int milliseconds_until(const deadline& limit) {
  if (!limit) return -1;
  // Rounded up, so 0.3 ms left waits 1 ms and not 0, which would end the wait early.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*limit - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, std::numeric_limits<int>::max()));
}

}  // namespace

descriptor::~descriptor() {
  if (number_ >= 0) close(number_);
}

bool wait_until_ready(const descriptor& file, short event, const deadline& limit) {
  pollfd request{.fd = file.number(), .events = event};
  // A repeat after a signal works out the time left anew.
  return file && uninterrupted([&] { return poll(&request, 1, milliseconds_until(limit)); }) > 0;
}

}  // namespace sombrelk::platform
