/*
 * Converts between FILETIME ticks counted from 1601, broken-down calendars and packed seconds.
 * `date_to_time_stamp` is the one gate from fields to ticks: the calendar and packed conversions
 * both pass through it, so impossible dates are refused in one place. The zone conversions have no
 * table of their own; they compare what `fileTimeToTimeStamp` makes of a stamp with the stamp
 * itself, and add or subtract the difference in unsigned arithmetic.
 */
#include "base/time/time_stamps.hpp"

#include <chrono>

namespace sombrelk {
namespace {

namespace chrono = std::chrono;
using ticks = FILETIME::tick_count;

constexpr int first_year = 1601;
constexpr int last_year = 30827;  ///< the last whole one that 63 bits can count
constexpr chrono::sys_days first_day = chrono::year(first_year) / 1 / 1;

constexpr int first_packed_year = 1980;
constexpr int32_t day_seconds = 86400;
constexpr int32_t packed_month_days = 31;
constexpr int32_t packed_year_days = 12 * packed_month_days;

constexpr bool within(int value, int lowest, int highest) { return lowest <= value && value <= highest; }

/// What the local clocks are ahead of UTC at that moment, in ticks that wrap; 0 beyond the calendar.
uint64_t zone_offset(const FILETIME& utc) {
  // The calendar keeps whole milliseconds only, so the finer ticks of `utc` are cut off before the
  // subtraction. Otherwise they would end up in the offset.
  constexpr uint64_t millisecond = ticks(chrono::milliseconds(1)).count();
  const auto local = calendar_to_file_time(fileTimeToTimeStamp(utc));
  return local ? local->ticks() - utc.ticks() / millisecond * millisecond : 0;
}

}  // namespace

FILETIME now_utc_time_stamp() { return FILETIME::from_system_time(chrono::system_clock::now()); }

FILETIME now_local_time_stamp() { return utc_to_local_time_stamp(now_utc_time_stamp()); }

FILETIME utc_to_local_time_stamp(const FILETIME& utc) {
  return time_stamp_is_unset(utc) ? utc : FILETIME::from_ticks(utc.ticks() + zone_offset(utc));
}

FILETIME local_to_utc_time_stamp(const FILETIME& local) {
  if (time_stamp_is_unset(local)) return local;
  // The offset belongs to the moment that we seek, and the clocks may change between a first guess and that moment.
  const auto guess = FILETIME::from_ticks(local.ticks() - zone_offset(local));
  // Example for a zone that goes from UTC+1 to UTC+2 at 01:00 UTC: local 01:30 that day, looked up
  // as if it were UTC, gives 2 hours and a guess of 23:30 the day before. The offset at that guess
  // is 1 hour, which leads to the right 00:30 UTC.
  return FILETIME::from_ticks(local.ticks() - zone_offset(guess));
}

TimeStamp file_time_to_calendar(const FILETIME& stamp) {
  // A larger count would turn negative in the signed ticks below.
  if (stamp.ticks() > INT64_MAX) return {};
  const ticks elapsed(static_cast<int64_t>(stamp.ticks()));
  const auto days = chrono::floor<chrono::days>(elapsed);
  const chrono::year_month_day date(first_day + days);
  // Rounding down keeps the last fraction of a millisecond before midnight on the same day, in
  // step with `days`.
  const chrono::hh_mm_ss time(chrono::floor<chrono::milliseconds>(elapsed - days));
  return {.valid = true,
          .valid2 = true,
          .year = static_cast<int>(date.year()),
          .month = static_cast<uint8_t>(static_cast<unsigned>(date.month())),
          .day = static_cast<uint8_t>(static_cast<unsigned>(date.day())),
          .hour = static_cast<uint8_t>(time.hours().count()),
          .minute = static_cast<uint8_t>(time.minutes().count()),
          .second = static_cast<uint8_t>(time.seconds().count()),
          .milliseconds = static_cast<int32_t>(time.subseconds().count()),
          .day_of_week = static_cast<uint8_t>(chrono::weekday(first_day + days).c_encoding())};
}

std::optional<FILETIME> date_to_time_stamp(int year, int month, int day, int hour, int minute, int second,
                                           int milliseconds) {
  // The ranges are checked before chrono sees the numbers, because its month and day do not keep
  // values beyond 255 reliably.
  if (!within(year, first_year, last_year) || !within(month, 1, 12) || !within(day, 1, 31) || !within(hour, 0, 23) ||
      !within(minute, 0, 59) || !within(second, 0, 59) || !within(milliseconds, 0, 999))
    return std::nullopt;
  const auto date = chrono::year(year) / month / day;
  // Refuses days that their month lacks, such as 31 April or 29 February 2023.
  if (!date.ok()) return std::nullopt;
  const ticks elapsed = chrono::sys_days(date) - first_day + chrono::hours(hour) + chrono::minutes(minute) +
                        chrono::seconds(second) + chrono::milliseconds(milliseconds);
  return FILETIME::from_ticks(elapsed.count());
}

std::optional<FILETIME> calendar_to_file_time(const TimeStamp& calendar) {
  return date_to_time_stamp(calendar.year, calendar.month, calendar.day, calendar.hour, calendar.minute,
                            calendar.second, calendar.milliseconds);
}

int32_t calendar_to_packed_seconds(const TimeStamp& calendar) {
  // 1 January 1980 counts as 0 * 372 + 1 * 31 + 1 = 32 days, or 2764800 seconds. The sum is made
  // in 64 bits; dates from 1980 through 2045 fit the 32-bit result.
  const int64_t days = (int64_t{calendar.year} - first_packed_year) * packed_year_days +
                       calendar.month * packed_month_days + calendar.day;
  return static_cast<int32_t>(days * day_seconds + calendar.hour * 3600 + calendar.minute * 60 + calendar.second);
}

std::optional<FILETIME> packed_seconds_to_time_stamp(int32_t packed) {
  // Month and day are packed counting from 1. Counted from 0, December and the 31st do not spill into the next unit.
  const int32_t days = packed / day_seconds - packed_month_days - 1;
  // A packed 0 comes to -32 days and ends here, as do negative values.
  if (days < 0) return std::nullopt;
  const int32_t seconds = packed % day_seconds;
  // 31 December 1980 is packed as 403 days and arrives here as 371: year 371 / 372 = 0, month 371
  // / 31 + 1 = 12, day 371 % 31 + 1 = 31. Packed days that no month has, such as 30 February, are
  // refused by the call.
  return date_to_time_stamp(first_packed_year + days / packed_year_days,
                            days % packed_year_days / packed_month_days + 1, days % packed_month_days + 1,
                            seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace sombrelk
