/*
 * Checks time stamps, which count 100 ns ticks from 1601: calendar fields, shifts between UTC and
 * local time, packed seconds, order, text and the clock. Most cases are written as text, parsed by
 * one helper and shown as ISO text by another, so a parsing error can surface in many tests.
 */
#include "base/time/time_stamps.hpp"

#include <gmock/gmock.h>

#include "base/time/clock.hpp"
#include "base/time/date_texts.hpp"
#include "tests/shared/base/project/ship_settings.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

constexpr uint64_t ticks_per_day = 864'000'000'000;

// A refused text makes value() throw, so a mistyped case fails instead of going on with a wrong
// stamp.
FILETIME at(std::string_view text) { return text_to_time_stamp(text).value(); }

std::string iso(const std::optional<FILETIME>& stamp) { return stamp ? time_stamp_to_iso_text(*stamp) : "refused"; }

class InAmsterdam : public testing::Test {
  scoped_variable zone_{"TZ", "Europe/Amsterdam"};
};

TEST_F(InAmsterdam, TheCalendarOfAStampIsItsOwn) {
  const auto unix_epoch = FILETIME::from_ticks(116'444'736'000'000'000);
  EXPECT_EQ(date_to_time_stamp(1970, 1, 1), unix_epoch);
  EXPECT_EQ(file_time_to_calendar(unix_epoch), (TimeStamp{true, true, 1970, 1, 1, 0, 0, 0, 0, 4}));
  EXPECT_EQ(iso(FILETIME{}), "1601-01-01T00:00:00.000Z");
  EXPECT_FALSE(file_time_to_calendar(FILETIME::from_ticks(UINT64_MAX)).valid);
}

TEST_F(InAmsterdam, LocalTimeFollowsTheSeasonAndLosesNoTick) {
  // Amsterdam switches at 01:00 UTC: in March 00:59 becomes 01:59, but 01:00 becomes 03:00. Local
  // times from 02:00 up to 03:00 on 27 October occur twice and have no single UTC time to return
  // to, so the cases keep clear of them.
  const std::pair<const char*, const char*> cases[] = {
      {"2024-01-15 23:30", "2024-01-16 00:30"}, {"2024-07-15 12:00", "2024-07-15 14:00"},
      {"2024-03-31 00:59", "2024-03-31 01:59"}, {"2024-03-31 01:00", "2024-03-31 03:00"},
      {"2024-10-26 23:59", "2024-10-27 01:59"}, {"2024-10-27 02:00", "2024-10-27 03:00"}};
  for (const auto& [utc_text, local_text] : cases) {
    // 12345 ticks are 1.2345 ms, so going through whole milliseconds would lose 2345 of them.
    const auto utc = FILETIME::from_ticks(at(utc_text).ticks() + 12345);
    const auto local = FILETIME::from_ticks(at(local_text).ticks() + 12345);
    EXPECT_EQ(utc_to_local_time_stamp(utc), local) << utc_text;
    EXPECT_EQ(local_to_utc_time_stamp(local), utc) << utc_text;
  }
  // Close to either end of the range a stamp comes back unchanged, neither wrapped round nor
  // refused.
  for (const auto& untouched : {FILETIME{12345, 0}, FILETIME::from_ticks(UINT64_MAX)}) {
    EXPECT_EQ(utc_to_local_time_stamp(untouched), untouched);
    EXPECT_EQ(local_to_utc_time_stamp(untouched), untouched);
  }
}

TEST_F(InAmsterdam, EveryDayOfALeapYearPacksAndUnpacks) {
  // A packed month has 31 days, so 31 December, month 12 and day 31, gives the same number as
  // month 13 and day 0. Unpacking must choose the former, which this walk tries for each month of
  // 31 days.
  const auto first = at("2024-01-01 23:59:58");
  for (uint64_t day = 0; day < 366; ++day) {
    const auto stamp = FILETIME::from_ticks(first.ticks() + day * ticks_per_day);
    ASSERT_EQ(iso(packed_seconds_to_time_stamp(calendar_to_packed_seconds(file_time_to_calendar(stamp)))), iso(stamp));
  }
}

TEST(PackedSeconds, CountMonthsOfThirtyOneDaysFromOne) {
  // Month and day both count from one: 2678400 + 86400 = 2764800.
  EXPECT_EQ(calendar_to_packed_seconds(file_time_to_calendar(at("1980-01-01 00:00"))), 2764800);
  EXPECT_EQ(iso(packed_seconds_to_time_stamp(25 * 32140800 + 11 * 2678400 + 30 * 86400 + 3723)),
            "2005-11-30T01:02:03.000Z");
  // Zero has neither month nor day, and the last number would be 30 February 1980.
  for (const int32_t no_date : {0, -1, INT32_MIN, 2 * 2678400 + 30 * 86400})
    EXPECT_EQ(packed_seconds_to_time_stamp(no_date), std::nullopt) << no_date;
}

TEST(TimeStamps, CompareByTheirHighWordFirst) {
  // The low word stands first in the braces, so comparing it first would reverse the order.
  constexpr FILETIME earlier{UINT32_MAX, 1}, later{0, UINT32_MAX};
  EXPECT_EQ(compare_time_stamps(earlier, later), -1);
  EXPECT_EQ(compare_time_stamps(later, earlier), 1);
  EXPECT_EQ(compare_time_stamps(later, later), 0);
  EXPECT_EQ(later_time_stamp(later, earlier), later);
}

TEST(DateText, IsReadByPosition) {
  // Separators may vary, and unreadable seconds become 0, but a one-digit minute is refused.
  // Fractions are read as decimals, so .05 is 50 ms.
  const std::pair<const char*, const char*> cases[] = {{"  2024/01/31T12.34  ", "2024-01-31T12:34:00.000Z"},
                                                       {"2024-01-31 12:34:56.7", "2024-01-31T12:34:56.700Z"},
                                                       {"2024-01-31T12:34:56.05Z", "2024-01-31T12:34:56.050Z"},
                                                       {"2024-01-31 12:34:5", "2024-01-31T12:34:05.000Z"},
                                                       {"2024-01-31 12:34:xy", "2024-01-31T12:34:00.000Z"},
                                                       {"2024-02-30 10:00", "refused"},
                                                       {"2024-01-31 24:00", "refused"},
                                                       {"2024-01-31 -1:00", "refused"},
                                                       {"0024-01-31 10:00", "refused"},
                                                       {"2024-01-31 10:0", "refused"}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(iso(text_to_time_stamp(text)), expected) << text;
}

TEST(DateText, IsWrittenDayFirstInTheLanguageOfTheSettings) {
  ship_settings settings;
  const auto moment = at("2026-03-05 09:07:03");
  EXPECT_THAT(time_stamp_to_text(moment, month_form::number), testing::FieldsAre("05-03-2026", " 09:07:03"));
  EXPECT_EQ(calendar_time_text(file_time_to_calendar(moment), moment_parts::date_and_time), "05 Mar 2026  09:07:03 ");
  EXPECT_EQ(calendar_time_text(file_time_to_calendar(moment), moment_parts::date_only), "05 Mar 2026 ");
  EXPECT_EQ(month_name(13, month_form::long_name), "");

  // The calls take no language, so they must pick up the changed setting; zh falls back to
  // English.
  for (const auto& [language, date] :
       {std::pair{"nl", "05 maart 2026"}, {"ru", "05 март 2026"}, {"zh", "05 March 2026"}}) {
    settings.language = language;
    EXPECT_EQ(time_stamp_to_text(moment, month_form::long_name).date, date);
  }
}

TEST(Clock, CountsHundredthsFromTheMidnightBeforeTheStart) {
  constexpr uint64_t ticks_per_hundredth = 100'000;
  constexpr int64_t hundredths_per_day = ticks_per_day / ticks_per_hundredth;
  const scoped_variable zone("TZ", "Asia/Kolkata");
  const int64_t before = now_local_time_stamp().ticks() / ticks_per_hundredth;
  const int64_t counted = centiseconds_since_start_day();
  const int64_t after = now_local_time_stamp().ticks() / ticks_per_hundredth;
  // Rounding down to a whole day removes the delay between the two readings. A count from midnight
  // UTC, 5.5 hours off in Kolkata, would make the sum below fall behind the first reading.
  const int64_t start_midnight = (after - counted) / hundredths_per_day * hundredths_per_day;
  EXPECT_GE(start_midnight + counted, before);
  EXPECT_LT(counted, 2 * hundredths_per_day);
}

}  // namespace
}  // namespace sombrelk
