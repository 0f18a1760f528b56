/*
 * Turns moments into texts and reads them back. Reading takes each field from a fixed position and
 * leaves the check of ranges to `date_to_time_stamp`. Writing works on a broken-down calendar: a
 * FILETIME is first unpacked by `file_time_to_calendar`, then `date_and_time_texts` makes a date
 * and a time, and `calendar_time_text` joins the parts asked for. Month names come from a constant
 * table, and the language of the settings is looked up anew for each name.
 */
#include "base/time/date_texts.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "base/settings_view.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/text_editing.hpp"
#include "base/time/time_stamps.hpp"

namespace sombrelk {
namespace {

using month_list = std::array<std::string_view, 12>;

struct month_names {
  std::string_view language;
  month_list short_names;
  month_list long_names;
};

constexpr month_list russian_months = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                       "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};

/// The first serves every language that is not listed.
constexpr month_names months_by_language[] = {
    {"en",
     {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
     {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
      "December"}},
    {"nl",
     {"jan", "feb", "mar", "apr", "mei", "jun", "jul", "aug", "sep", "okt", "nov", "dec"},
     {"januari", "februari", "maart", "april", "mei", "juni", "juli", "augustus", "september", "oktober", "november",
      "december"}},
    {"de",
     {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"},
     {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November",
      "Dezember"}},
    {"ru", russian_months, russian_months},
    {"fr",
     {"Jan", "Fév", "Mar", "Avr", "Mai", "Jui", "Jul", "Aoû", "Sep", "Oct", "Nov", "Déc"},
     {"Janvier", "Février", "Mars", "Avril", "Mai", "Juin", "Juillet", "Août", "Septembre", "Octobre", "Novembre",
      "Décembre"}},
};

// The reference points into the constant table, so it stays valid when the settings change later.
const month_names& months_of_current_language() {
  const auto found =
      std::ranges::find(months_by_language, current_settings_view().language_code(), &month_names::language);
  return found == std::end(months_by_language) ? months_by_language[0] : *found;
}

/// The digits among `count` characters from `offset` on, as far as the text has them.
std::string digits_at(std::string_view text, size_t offset, size_t count) {
  // `substr` throws when its offset lies beyond the end, so the offset is held to the text's size.
  // A text that stops after the minutes then gives no digits instead of an exception.
  std::string digits(text.substr(std::min(offset, text.size()), count));
  std::erase_if(digits, [](char character) { return character < '0' || character > '9'; });
  return digits;
}

}  // namespace

std::optional<FILETIME> text_to_time_stamp(std::string_view text) {
  text = strip_text(text);
  // These 16 characters guarantee that the five reads through `field` start and end inside the
  // text. Seconds and milliseconds go through `digits_at`, which needs no such guarantee.
  if (text.size() < std::string_view("YYYY-MM-DD hh:mm").size()) return std::nullopt;
  const auto field = [&](size_t offset, size_t count) { return text_to_integer(text.substr(offset, count)); };
  auto milliseconds = digits_at(text, 20, 3);
  // The digits are a decimal fraction, so zeros go on the right: ".7" becomes "700" and not 7
  // milliseconds, and a text without a fraction gives "000".
  milliseconds.resize(3, '0');
  return date_to_time_stamp(field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2),
                            text_to_integer(digits_at(text, 17, 2)), text_to_integer(milliseconds));
}

std::string time_stamp_to_iso_text(const FILETIME& stamp) {
  const auto calendar = file_time_to_calendar(stamp);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", calendar.year, calendar.month, calendar.day,
                     calendar.hour, calendar.minute, calendar.second, calendar.milliseconds);
}

std::string month_name(int month, month_form form) {
  // Keeps the index `month - 1` below within the twelve names.
  if (month < 1 || month > 12) return {};
  if (form == month_form::number) return fmt::format("{:02}", month);
  const auto& names = months_of_current_language();
  return std::string((form == month_form::short_name ? names.short_names : names.long_names)[month - 1]);
}

moment_texts date_and_time_texts(const TimeStamp& calendar, month_form form) {
  return {form == month_form::number
              ? fmt::format("{:02}-{:02}-{:02}", calendar.day, calendar.month, calendar.year)
              : fmt::format("{:02} {} {:02}", calendar.day, month_name(calendar.month, form), calendar.year),
          fmt::format(" {:02}:{:02}:{:02}", calendar.hour, calendar.minute, calendar.second)};
}

moment_texts time_stamp_to_text(const FILETIME& stamp, month_form form) {
  return date_and_time_texts(file_time_to_calendar(stamp), form);
}

std::string calendar_time_text(const TimeStamp& calendar, moment_parts parts) {
  const auto [date, time] = date_and_time_texts(calendar, month_form::short_name);
  // The time already starts with a blank, so both parts together have two between them: "14 Dec
  // 2026  03:05:09 ". The date alone gives "14 Dec 2026 ", the time alone " 03:05:09 ".
  return (parts == moment_parts::time_only ? "" : date + ' ') + (parts == moment_parts::date_only ? "" : time + ' ');
}

std::string now_date_time_text() { return calendar_time_text(currentTimeStamp(), moment_parts::date_and_time); }

std::string now_date_text() { return calendar_time_text(currentTimeStamp(), moment_parts::date_only); }

}  // namespace sombrelk
