#pragma once

#include <cstdint>

namespace sombrelk {

struct calendar_date {
  int32_t year;
  int32_t month;
  int32_t day;
};

struct time_of_day {
  int32_t hour;
  int32_t minute;
  int32_t second;
  int32_t hundredths;
};

/// The local date and time now.
calendar_date get_date();
time_of_day get_time();

/// Hundredths of a second on the local clock since the midnight before the program started.
int64_t centiseconds_since_start_day();

void sleep_centiseconds(int32_t count);

}  // namespace sombrelk
