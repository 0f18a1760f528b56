#pragma once

#include <cstdint>

#include "compat/program/file_time.hpp"

namespace sombrelk {

/// A date and time in the local time zone. All zero when unset.
struct TimeStamp {
  bool valid = false;
  bool valid2 = false;  ///< always equal to `valid`
  std::int32_t year = 0;
  std::uint8_t month = 0;  ///< 1 to 12
  std::uint8_t day = 0;    ///< 1 to 31
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;
  std::int32_t milliseconds = 0;
  std::uint8_t day_of_week = 0;  ///< 0 is Sunday

  bool operator==(const TimeStamp&) const = default;
};

TimeStamp currentTimeStamp();

/// Unset for a moment beyond the calendar.
TimeStamp fileTimeToTimeStamp(const FILETIME& moment);

/// The midnights from `first` to `second`; 0 when either is unset.
std::int32_t elapsedDays(const TimeStamp& first, const TimeStamp& second);

/// The seconds that really pass from `first` to `second`, also across a change of the clocks; 0 when either is unset.
double elapsedSeconds(const TimeStamp& first, const TimeStamp& second);

}  // namespace sombrelk
