#include "compat/program/time_stamp.hpp"

#include <ctime>

#include "platform/local_time.hpp"

namespace sombrelk {
namespace {

namespace chrono = std::chrono;

constexpr int first_tm_year = 1900;

chrono::sys_days date_of(const TimeStamp& stamp) { return chrono::year(stamp.year) / stamp.month / stamp.day; }

std::int64_t milliseconds_since_1970(const TimeStamp& stamp) {
  std::tm calendar{.tm_sec = stamp.second,
                   .tm_min = stamp.minute,
                   .tm_hour = stamp.hour,
                   .tm_mday = stamp.day,
                   .tm_mon = stamp.month - 1,
                   .tm_year = stamp.year - first_tm_year,
                   .tm_isdst = -1};
  return std::mktime(&calendar) * 1000 + stamp.milliseconds;
}

}  // namespace

TimeStamp currentTimeStamp() { return fileTimeToTimeStamp(FILETIME::from_system_time(chrono::system_clock::now())); }

TimeStamp fileTimeToTimeStamp(const FILETIME& moment) {
  if (moment.ticks() > INT64_MAX) return {};
  const FILETIME::tick_count since_1970(static_cast<std::int64_t>(moment.ticks() - FILETIME::ticks_before_1970));
  const auto seconds = chrono::floor<chrono::seconds>(since_1970);
  const auto calendar = platform::local_time(seconds.count());
  if (!calendar) return {};
  return {.valid = true,
          .valid2 = true,
          .year = calendar->tm_year + first_tm_year,
          .month = static_cast<std::uint8_t>(calendar->tm_mon + 1),
          .day = static_cast<std::uint8_t>(calendar->tm_mday),
          .hour = static_cast<std::uint8_t>(calendar->tm_hour),
          .minute = static_cast<std::uint8_t>(calendar->tm_min),
          .second = static_cast<std::uint8_t>(calendar->tm_sec),
          .milliseconds = static_cast<std::int32_t>(chrono::floor<chrono::milliseconds>(since_1970 - seconds).count()),
          .day_of_week = static_cast<std::uint8_t>(calendar->tm_wday)};
}

std::int32_t elapsedDays(const TimeStamp& first, const TimeStamp& second) {
  if (!first.valid || !second.valid) return 0;
  return static_cast<std::int32_t>((date_of(second) - date_of(first)).count());
}

double elapsedSeconds(const TimeStamp& first, const TimeStamp& second) {
  if (!first.valid || !second.valid) return 0;
  return static_cast<double>(milliseconds_since_1970(second) - milliseconds_since_1970(first)) / 1000;
}

}  // namespace sombrelk
