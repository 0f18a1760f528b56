#include "platform/local_time.hpp"

#include <time.h>

namespace sombrelk::platform {

std::optional<std::tm> local_time(std::time_t moment) {
  tzset();  // localtime_r need not notice a change of zone
  std::tm calendar{};
  if (!localtime_r(&moment, &calendar)) return std::nullopt;
  return calendar;
}

}  // namespace sombrelk::platform
