/*
 * Builds records of the .sca, .sci and .pd2 files byte by byte, writes them beside a temporary
 * ship, runs the upgrade and compares both the bytes in the file and the fields that are read. An
 * image already in the newest layout is its own expectation. For an older .sca or .sci layout a
 * second, zeroed image is filled by the carry functions, so a field that is not carried over has
 * to come out as zero. Since expect_at moves on by the size of each field, the order of its
 * arguments is part of what is tested.
 */
#include <gmock/gmock.h>

#include "stability/damage/older/detail/probabilistic_files.hpp"
#include "stability/damage/older/detail/sca_file.hpp"
#include "stability/damage/older/detail/sci_file.hpp"
#include "tests/shared/stability/damage/damage_files.hpp"
#include "tests/support/errors.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct OlderDamageFiles : damage_project {};

// Most upgrades are tested on two equal records, so that a wrong record size or a loop that stops
// early shows in the second.
std::string repeated(const byte_image& record, int times) {
  std::string bytes;
  while (times-- > 0) bytes += record.bytes();
  return bytes;
}

// These three take fields from offset `from` of an older record to offset `at` of the newest layout.

void carry(const byte_image& old, std::size_t from, std::size_t to, byte_image& newest, std::size_t at) {
  // The end is exclusive and the width stays the same: from 73 to 81 are 8 bytes, two reals, that
  // land at `at` to `at` + 7.
  newest.put_bytes(at, old.bytes().substr(from, to - from));
}

// Noise puts values up to 126 in a flag byte, but an upgraded flag is written as 0 or 1, so a raw
// copy would not match.
void carry_flags(const byte_image& old, std::size_t from, std::size_t count, byte_image& newest, std::size_t at) {
  for (std::size_t i = 0; i < count; ++i) newest.put(at + i, old.bytes()[from + i] != 0);
}

// Older layouts hold compartment numbers in two unsigned bytes, the newest in four signed ones.
// Entry i moves from `from` + 2i to `at` + 4i, and 65535 has to stay 65535 instead of becoming -1.
void carry_widened(const byte_image& old, std::size_t from, std::size_t count, byte_image& newest, std::size_t at) {
  for (std::size_t i = 0; i < count; ++i)
    newest.put<std::int32_t>(at + 4 * i, number_at<std::uint16_t>(old.bytes(), from + 2 * i));
}

TEST_F(OlderDamageFiles, TheNewestScaLayoutIsReadAndLeftAsItIs) {
  for (int round = 0; round < noise_rounds; ++round) {
    // 200 is the most that fits: the numbers start at 122, and 122 + 200 * 4 = 922, the size of
    // the record.
    const auto image = noise(922, round).put(0, 102).put_long_string(4, "One").put_long_string(33, "Two").put(106, 200);
    make_file(ship + ".sca", image.bytes());
    upgrade_sca_file();
    // Noise also fills flags with values above 1, so a rewrite of a file that is already up to
    // date would show here.
    EXPECT_EQ(contents_of(ship + ".sca"), image.bytes());

    const auto r = read_sca_file().at(0);
    EXPECT_EQ(r.name + r.second_text, "OneTwo");
    // One use flag, three flags, three integers and five reals take 1 + 3 + 12 + 20 = 36 bytes,
    // from 62 up to 98, where the next check goes on.
    expect_at(image, 62, r.Loading_use, r.sca_flag_1, r.sca_flag_2, r.sca_flag_3, r.sca_integer_1, r.sca_integer_2,
              r.sca_integer_3, r.sca_real_1, r.sca_real_2, r.sca_real_3, r.sca_real_4, r.sca_real_5);
    expect_at(image, 98, r.more_compartment_damage, r.sca_flag_b, r.sca_flag_c, r.sca_flag_d, r.sca_flag_e,
              r.sca_flag_f, r.sca_flag_g, r.sca_flag_h, r.number_of_compartments, r.sca_integer_4, r.sca_integer_5,
              r.sca_integer_6, r.compartment_numbers);
  }
}

TEST_F(OlderDamageFiles, EachOlderScaLayoutBecomesTheNewestWithOnlyTheFieldsThatAreKept) {
  // `newest` is taken by value because the parts common to the three layouts are filled in here:
  // the number 102, the name, and three flags at 63 that are on after an upgrade whatever the old
  // record held. The second text stays empty, although two of the old layouts have one.
  const auto expect_upgrade = [&](const byte_image& old, byte_image newest) {
    newest.put(0, 102).put_long_string(4, "Case").put_bytes(63, "\1\1\1");
    make_file(ship + ".sca", repeated(old, 2));
    upgrade_sca_file();
    EXPECT_EQ(contents_of(ship + ".sca"), repeated(newest, 2)) << old.bytes().size();
  };
  for (int round = 0; round < noise_rounds; ++round) {
    // This layout has no number in front: the name is at 0, a two-byte count at 30, and 50
    // two-byte numbers run from 32 to 132. The first of them is set to 65535 to catch a signed
    // reading.
    auto old = noise(132, round).put_long_string(0, "Case").put<std::uint16_t>(30, 50).put<std::uint16_t>(32, 65535);
    auto newest = byte_image(922).put(106, 50);
    carry_flags(old, 29, 1, newest, 62);
    carry_widened(old, 32, 50, newest, 122);
    expect_upgrade(old, newest);

    // A count of 49 leaves the last of the 50 slots, at 205, filled with noise. It is not carried,
    // so an upgrade that copies the whole array instead of the counted entries fails.
    old = noise(207, round).put(0, 100).put_long_string(4, "Case").put_long_string(33, "Two").put(95, 49);
    newest = byte_image(922).put(106, 49);
    carry_flags(old, 62, 1, newest, 62);
    carry(old, 73, 81, newest, 78);
    // Five flags go to 98 up to 102. The three behind them in the newest layout stay zero.
    carry_flags(old, 89, 5, newest, 98);
    carry_widened(old, 107, 49, newest, 122);
    expect_upgrade(old, newest);

    // The front of this layout has the offsets of the newest, but its array ends after 100
    // numbers: 122 + 100 * 4 = 522. The numbers are already four bytes wide, so they are copied as
    // they are.
    old = noise(522, round).put(0, 101).put_long_string(4, "Case").put_long_string(33, "Two").put(106, 100);
    newest = byte_image(922).put(106, 100);
    carry_flags(old, 62, 1, newest, 62);
    // Just the first two of the five reals survive. The other three hold noise in the old record
    // and have to be zero in the new one.
    carry(old, 78, 86, newest, 78);
    carry_flags(old, 98, 5, newest, 98);
    carry(old, 122, 522, newest, 122);
    expect_upgrade(old, newest);
  }
}

TEST_F(OlderDamageFiles, TheNewestSciLayoutIsReadAndLeftAsItIs) {
  for (int round = 0; round < noise_rounds; ++round) {
    // Three arrays of 200 four-byte entries follow the count at 92: numbers from 96, reals from
    // 896 and from 1696, up to 2496.
    const auto image = noise(2496, round).put(0, 2).put_long_string(4, "One").put_long_string(33, "Two").put(92, 200);
    make_file(ship + ".sci", image.bytes());
    upgrade_sci_file();
    EXPECT_EQ(contents_of(ship + ".sci"), image.bytes());

    const auto r = read_sci_file().at(0);
    EXPECT_EQ(r.name + r.second_text, "OneTwo");
    // The fields from 62 on take 1 + 2 + 16 + 8 + 3 = 30 bytes and so end at 92, where the count
    // is.
    expect_at(image, 62, r.Quornavelle_use, r.sci_flag_1, r.sci_flag_2, r.sci_real_1, r.sci_real_2, r.sci_real_3,
              r.sci_real_4, r.sci_integer_1, r.sci_integer_2, r.more_compartment_damage, r.sci_flag_3, r.sci_flag_4);
    expect_at(image, 92, r.number_of_compartments, r.compartment_numbers, r.compartment_reals_a, r.compartment_reals_b);
  }
}

TEST_F(OlderDamageFiles, EachOlderSciLayoutBecomesTheNewestWithOnlyTheFieldsThatAreKept) {
  // As with the .sca file, the upgrade gives a number, here 2, and switches on the flags behind
  // the first one, here two.
  const auto expect_upgrade = [&](const byte_image& old, byte_image newest) {
    newest.put(0, 2).put_long_string(4, "Case").put_bytes(63, "\1\1");
    make_file(ship + ".sci", repeated(old, 2));
    upgrade_sci_file();
    EXPECT_EQ(contents_of(ship + ".sci"), repeated(newest, 2)) << old.bytes().size();
  };
  for (int round = 0; round < noise_rounds; ++round) {
    // The arrays have 50 slots, but 49 entries count, so 49 * 4 = 196 bytes are carried from 132
    // and from 332. The noise in the last slot of each array has to vanish.
    auto old = noise(532, round).put_long_string(0, "Case").put<std::uint16_t>(30, 49);
    auto newest = byte_image(2496).put(92, 49);
    carry_flags(old, 29, 1, newest, 62);
    carry_widened(old, 32, 49, newest, 96);
    carry(old, 132, 328, newest, 896);
    carry(old, 332, 528, newest, 1696);
    expect_upgrade(old, newest);

    // Without a number in front, but with two reals at 30 and a flag at 54 that the first layout
    // does not hand on. The count is at 57, so the arrays start at the odd offsets 59, 159 and
    // 359.
    old = noise(559, round).put_long_string(0, "Case").put<std::uint16_t>(57, 50);
    newest = byte_image(2496).put(92, 50);
    carry_flags(old, 29, 1, newest, 62);
    carry(old, 30, 38, newest, 65);
    carry_flags(old, 54, 1, newest, 89);
    carry_widened(old, 59, 50, newest, 96);
    carry(old, 159, 359, newest, 896);
    carry(old, 359, 559, newest, 1696);
    expect_upgrade(old, newest);

    // Up to 96 the offsets are those of the newest layout. Behind it the arrays have 100 slots
    // instead of 200, so the two arrays of reals move up, from 496 to 896 and from 896 to 1696.
    old = noise(1296, round).put(0, 1).put_long_string(4, "Case").put_long_string(33, "Two").put(92, 100);
    newest = byte_image(2496).put(92, 100);
    carry_flags(old, 62, 1, newest, 62);
    carry(old, 65, 73, newest, 65);
    carry_flags(old, 89, 1, newest, 89);
    carry(old, 96, 496, newest, 96);
    carry(old, 496, 896, newest, 896);
    carry(old, 896, 1296, newest, 1696);
    expect_upgrade(old, newest);
  }
}

TEST_F(OlderDamageFiles, ASciFileWhoseSizeFitsTwoLayoutsIsKnownByItsNumber) {
  // Size alone does not settle the layout: 52 * 1296 and 27 * 2496 are both 67392 bytes. The start
  // of the record has to decide. The last entry repeats a record zero times and gives an empty
  // file, which has to stay empty.
  const std::pair<byte_image, int> files[] = {
      {byte_image(1296).put(0, 1).put_long_string(4, "Case"), 52},  // or 27 of 2014
      {byte_image(2496).put(0, 2).put_long_string(4, "Case"), 27},  // or 52 of 1994
      {byte_image(2496).put(0, 2).put_long_string(4, "Case"), 43},  // or 192 of 1993
      {byte_image(559).put_long_string(0, "Case"), 192},            // or 43 of 2014
      {byte_image(532).put_long_string(0, "Case"), 324},            // or 133 of 1994
      {byte_image(532), 0},
  };
  for (const auto& [record, count] : files) {
    make_file(ship + ".sci", repeated(record, count));
    upgrade_sci_file();
    const auto records = read_sci_file();
    // With the wrong layout the name would be sought at the wrong offsets, so the number of names
    // found tells whether the right one was taken.
    EXPECT_EQ(std::ranges::count(records, "Case", &sci_record_2014::name), count);
    EXPECT_EQ(contents_of(ship + ".sci").size(), 2496 * count);
  }
}

TEST_F(OlderDamageFiles, TheUserDecidesAboutASciFileOfNoLayout) {
  // Two refusals to remove the file, then one consent. 1000 is a multiple of none of the record
  // sizes.
  user.answers = {false, false, true};
  for (const char filler : {'a', 'b', 'c'}) {
    make_file(ship + ".sci", std::string(1000, filler));
    upgrade_sci_file();
  }
  EXPECT_EQ(user.questions.at(0).text,
            "The damage cases file could not be converted. Would you like to remove the file? Otherwise it will be "
            "saved under the name \"" +
                ship + ".sci.OLD\".");
  // The second file kept gets a number behind its name instead of replacing the first, and the
  // third is gone without a copy.
  EXPECT_THAT(folder.names(), ElementsAre("ship.sci.OLD", "ship.sci.OLD.2"));
  EXPECT_EQ(contents_of(ship + ".sci.OLD")[0], 'a');
  EXPECT_TRUE(read_sci_file().empty());
}

TEST_F(OlderDamageFiles, EveryPd2LayoutIsReadAndTheOlderOnesLoseKeysOrdinalsAndTail) {
  struct layout {
    int version, size, capacity, settings, values;
  };
  // Entries start at 39 and take 9 bytes, two integers and a flag, so the settings follow at 39 +
  // 9 * capacity: 39 + 50 * 9 = 489 for the first version.
  for (const auto [version, size, capacity, settings, values] : {layout{1, 1264, 50, 489, 1072},
                                                                 {2, 1714, 100, 939, 1522},
                                                                 {3, 2614, 200, 1839, 2422},
                                                                 {4, 2746, 200, 1839, 2554}})
    for (int round = 0; round < noise_rounds; ++round) {
      SCOPED_TRACE(version);
      const auto image = noise(size, round).put(0, version).put_short_string(4, 28, "Case").put(35, capacity);
      make_file(ship + ".pd2", repeated(image, 2));
      upgrade_pd2_file();
      EXPECT_EQ(contents_of(ship + ".pd2").size(), 2 * 2746);

      // Takes the second record, which is found only if the first was widened to its full 2746
      // bytes.
      const auto r = read_pd2_file().at(1);
      EXPECT_EQ(r.version, 4);
      EXPECT_EQ(r.name, "Case");
      auto offset = expect_at(image, 34, r.Zarpint_use, r.number_of_compartments);
      // All slots are compared because the count was set to the capacity. `offset` runs on from
      // entry to entry.
      for (const auto& entry : r.compartments.first(capacity))
        offset =
            expect_at(image, offset, entry.compartment_number, entry.subcompartment_number, entry.compartment_flag);
      const auto& s = r.settings;
      expect_at(image, settings, s.pd_integer_a, s.pd_flag_a, s.more_compartment_damage, s.pd_flag_b, s.pd_ordinal_a,
                s.dated_values, s.dated_reals, s.pd_integer_b, s.pd_integer_c);
      const auto& v = r.values;
      expect_at(image, values, v.pd_time, v.pd_integer_d, v.pd_real_1, v.pd_real_2, v.pd_real_3, v.pd_real_4,
                v.pd_real_5, v.pd_real_6, v.pd_reals, v.pd_flag_1, v.pd_flag_2, v.pd_flag_3, v.pd_flag_4,
                v.pd_integer_1, v.pd_integer_2, v.pd_integer_3, v.pd_integer_4, v.pd_flag_5);
      // The 12 bytes before this, from `values` + 137, are the three ordinals. Older versions lose
      // them, so they are checked apart below.
      expect_at(image, values + 149, v.pd_integer_5, v.pd_integer_6, v.pd_integer_7);

      // In an older record these parts hold noise that must not come through. They are compared
      // with zeros at the offsets of version 4, since that is the layout after the upgrade.
      const auto rest = version == 4 ? image : byte_image(2746);
      expect_at(rest, 2278, r.stage_keys);
      expect_at(rest, 2691, v.pd_ordinal_1, v.pd_ordinal_2, v.pd_ordinal_3);
      expect_at(rest, 2715, r.tail.pd_flag_6, r.tail.pd_bytes);
    }
}

TEST_F(OlderDamageFiles, ADamagedFileIsRefusedAndLeftAsItIs) {
  struct bad_file {
    const char* extension;
    void (*upgrade)();
    byte_image contents;
    std::string complaint;
  };
  // The second entry has its bad count in the second of two records, at 132 + 30, so a file that
  // is rewritten while it is being checked would show up as changed. 51 and 101 are one above the
  // capacity of their layouts.
  const bad_file files[] = {
      {".sca", upgrade_sca_file, byte_image(208).put(0, 100), "ship.sca is not a multiple of 207 bytes."},
      {".sca", upgrade_sca_file, byte_image(264).put(132 + 30, 51), "counts 51 entries"},
      {".sca", upgrade_sca_file, byte_image(132).put(0, 29), "larger than capacity"},
      {".sci", upgrade_sci_file, byte_image(1296).put(0, 1).put(92, -1), "counts -1 entries"},
      {".pd2", upgrade_pd2_file, byte_image(1714).put(0, 2).put(35, 101), "counts 101 entries"},
  };
  for (const auto& file : files) {
    make_file(ship + file.extension, file.contents.bytes());
    EXPECT_THAT(recoverable_error_of(file.upgrade), HasSubstr(file.complaint));
    EXPECT_EQ(contents_of(ship + file.extension), file.contents.bytes());
  }
  // A record of the newest layout needs no upgrade, so its count, one above the 200 slots, is
  // tested through reading.
  make_file(ship + ".pd2", byte_image(2746).put(0, 4).put(35, 201).bytes());
  EXPECT_THROW(read_pd2_file(), recoverable_error);
}

TEST_F(OlderDamageFiles, AFileThatCannotBeUpgradedIsStillRead) {
  const auto old = byte_image(132).put_long_string(0, "Case").bytes();
  make_file(ship + ".sca", old);
  make_read_only(ship + ".sca");
  upgrade_sca_file();
  // The upgrade reports that it cannot write and returns without an error. Reading afterwards
  // converts the old record by itself, so the data remain usable.
  EXPECT_TRUE(user.was_told("ship.sca to save data"));
  EXPECT_EQ(contents_of(ship + ".sca"), old);
  EXPECT_EQ(read_sca_file().at(0).name, "Case");
}

}  // namespace
}  // namespace sombrelk
