/*
 * Splits the current local time stamp into date and time, and counts hundredths of a second from a
 * start moment that is captured once, when the program's static objects are initialised.
 */
#include "base/time/clock.hpp"

#include <chrono>
#include <thread>

#include "compat/program/time_stamp.hpp"

namespace sombrelk {
namespace {

using centiseconds = std::chrono::duration<int64_t, std::centi>;

const auto program_start = std::chrono::system_clock::now();

time_of_day time_of(const TimeStamp& stamp) {
  return {stamp.hour, stamp.minute, stamp.second, stamp.milliseconds / 10};
}

}  // namespace

calendar_date get_date() {
  const auto now = currentTimeStamp();
  return {now.year, now.month, now.day};
}

time_of_day get_time() { return time_of(currentTimeStamp()); }

int64_t centiseconds_since_start_day() {
  const auto now = currentTimeStamp();
  const int64_t days = elapsedDays(fileTimeToTimeStamp(FILETIME::from_system_time(program_start)), now);
  const auto [hour, minute, second, hundredths] = time_of(now);
  // The 64-bit day count makes the whole sum 64-bit. With days = 1 and a time of 00:00:01.50 it
  // gives 86401 * 100 + 50 = 8640150.
  return (((days * 24 + hour) * 60 + minute) * 60 + second) * 100 + hundredths;
}

void sleep_centiseconds(int32_t count) { std::this_thread::sleep_for(centiseconds(count)); }

}  // namespace sombrelk
