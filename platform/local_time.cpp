#include "platform/local_time.hpp"

#include <time.h>

#include <mutex>

namespace sombrelk::platform {

std::optional<std::tm> local_time(std::time_t moment) {
  // The C library guards the zone with a lock of its own, but one that the thread sanitizer cannot see.
  static constinit std::mutex zone_mutex;
  const std::scoped_lock lock(zone_mutex);
  tzset();  // localtime_r need not notice a change of zone
  std::tm calendar{};
  if (!localtime_r(&moment, &calendar)) return std::nullopt;
  return calendar;
}

}  // namespace sombrelk::platform
