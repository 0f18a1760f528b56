#pragma once

#include <cstdint>
#include <optional>

#include "compat/program/file_time.hpp"
#include "compat/program/time_stamp.hpp"

// Nothing in a FILETIME says whether it holds local time or UTC: its keeper decides. Most keep local time.

namespace sombrelk {

FILETIME now_utc_time_stamp();
FILETIME now_local_time_stamp();

constexpr void time_stamp_clear(FILETIME& stamp) { stamp = {}; }
/// Only the high word counts.
constexpr bool time_stamp_is_unset(const FILETIME& stamp) { return stamp.dwHighDateTime == 0; }

/// By the offset that the machine's zone has at that moment. A stamp that is unset or beyond the calendar comes back
/// as it is.
FILETIME utc_to_local_time_stamp(const FILETIME& utc);
FILETIME local_to_utc_time_stamp(const FILETIME& local);

/// -1 when `a` is earlier than `b`, 0 when they are equal, 1 when it is later.
constexpr int compare_time_stamps(const FILETIME& a, const FILETIME& b) {
  return (a.ticks() > b.ticks()) - (a.ticks() < b.ticks());
}

constexpr FILETIME later_time_stamp(const FILETIME& a, const FILETIME& b) { return a.ticks() > b.ticks() ? a : b; }

/// The stamp's own date and time, with no shift of zone (unlike `fileTimeToTimeStamp`). Unset beyond the calendar.
TimeStamp file_time_to_calendar(const FILETIME& stamp);

/// The reverse; the valid flags and the day of the week are not looked at. None when there is no such moment.
std::optional<FILETIME> calendar_to_file_time(const TimeStamp& calendar);
std::optional<FILETIME> date_to_time_stamp(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                           int milliseconds = 0);

/// The time of older files: seconds since 1980 in months of 31 days, with month and day counted from 1.
int32_t calendar_to_packed_seconds(const TimeStamp& calendar);
/// None for a value that stands for no date from 1980 on.
std::optional<FILETIME> packed_seconds_to_time_stamp(int32_t packed);

/// `b` minus `a`, both local times; 0 when either is unset.
inline double seconds_between(const TimeStamp& a, const TimeStamp& b) { return elapsedSeconds(a, b); }

}  // namespace sombrelk
