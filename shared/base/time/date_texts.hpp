#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "compat/program/time_stamp.hpp"

// Moments as texts. Nothing here shifts between zones.

namespace sombrelk {

/// Reads "2024-01-31 12:34", optionally followed by ":56" and ".789", by position: any separators will do. White space
/// at the ends is passed over. None when the text is shorter or there is no such moment.
std::optional<FILETIME> text_to_time_stamp(std::string_view text);

/// "2026-12-14T03:05:09.007Z". The Z is written whatever the stamp holds, so convert a local one first.
std::string time_stamp_to_iso_text(const FILETIME& stamp);

enum class month_form { number, short_name, long_name };

/// Month 1..12 in the language of the settings, or else in English. Empty for any other number.
std::string month_name(int month, month_form form);

struct moment_texts {
  std::string date;  ///< "14-12-2026", "14 Dec 2026" or "14 December 2026"
  std::string time;  ///< " 03:05:09", with a blank in front
};

moment_texts date_and_time_texts(const TimeStamp& calendar, month_form form);
moment_texts time_stamp_to_text(const FILETIME& stamp, month_form form);

enum class moment_parts { date_and_time, date_only, time_only };

/// The texts above with a short month name, each followed by a blank.
std::string calendar_time_text(const TimeStamp& calendar, moment_parts parts);
std::string now_date_time_text();
std::string now_date_text();

}  // namespace sombrelk
