#pragma once

#include <ctime>
#include <optional>

namespace sombrelk::platform {

/// The date and time that the clocks of the local time zone show at `moment`.
std::optional<std::tm> local_time(std::time_t moment);

}  // namespace sombrelk::platform
