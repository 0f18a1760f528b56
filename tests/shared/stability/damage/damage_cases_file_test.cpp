/*
 * Builds files of damage cases from a list of items and checks how they are decoded, saved and
 * refused. file_of puts the header, the item bodies and the table of offsets around the items, and
 * the small builders supply single items. A head, code 100, opens a case, and the items behind it
 * belong to that case until the next head; the first case of a file is the general one. The tests
 * compare fields with the bytes they came from, or whole files with each other, so a change to the
 * layout has to be made in file_of and the builders too.
 */
#include "stability/damage/damage_cases_file.hpp"

#include <gmock/gmock.h>

#include <map>

#include "tests/shared/stability/damage/damage_files.hpp"
#include "tests/support/errors.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;

struct DamageCasesFile : damage_project {};

struct item {
  std::int32_t code;
  byte_image body;
};

// The layout is a header of 60 bytes, then the items, each with its code and a 1 in front of the
// body, then the table. One item with a body of 4 bytes ends at 60 + 8 + 4 = 72, so the table lies
// at 72, holds 60 and 72, and the file has 80 bytes.
std::string file_of(const std::vector<item>& items, std::int32_t format_version = 1) {
  std::string bodies;
  // The table has one entry more than there are items: an entry is the start of one item and the
  // end of the item before it.
  byte_image table(4 * (items.size() + 1));
  table.put(0, 60);
  for (std::size_t i = 0; i < items.size(); ++i) {
    bodies += byte_image(8).put(0, items[i].code).put(4, 1).bytes() + items[i].body.bytes();
    table.put<std::int32_t>(4 * (i + 1), 60 + bodies.size());
  }
  byte_image header(60);
  header.put(0, 0x6F1300A9).put(4, 0x14D1A60B).put(8, 1).put(12, format_version).put_bytes(16, "Ruvo_damage_cases");
  // The header holds the number of items at 52 and the position of the table at 56, both as
  // four-byte numbers.
  header.put<std::int32_t>(52, items.size()).put<std::int32_t>(56, 60 + bodies.size());
  return header.bytes() + bodies + table.bytes();
}

item count(std::int32_t code, std::int32_t number) { return {code, byte_image(4).put(0, number)}; }

item blank(std::int32_t code, std::size_t size) { return {code, byte_image(size)}; }

// The counts at 95 and 99 are promises that the items behind the head must keep: so many
// compartments, and so many stages if the flag at 84 is set.
item head(std::int32_t compartments = 0, std::int32_t complex_stages = 0) {
  return {100, byte_image(111).put(84, complex_stages != 0).put(95, compartments).put(99, complex_stages)};
}

/// A case with one of everything, and its stored stage at the second draught.
std::vector<item> full_case(int round, int highest_byte) {
  // Adding the code to the seed gives items of different codes different noise, so that mixed-up
  // items are noticed.
  const auto filled = [&](std::int32_t code, std::size_t size) {
    return item{code, noise(size, round + code, highest_byte)};
  };
  auto first = filled(100, 111);
  // The noise is wiped from the name, and the flag and counts are set to match the one compartment
  // and one stage that follow.
  first.body.put_bytes(0, std::string(50, '\0')).put_short_string(0, 50, "Fore peak");
  first.body.put(84, true).put(95, 1).put(99, 1);
  // The three items of code 530 open the three draughts and give their number of stored stages: 0,
  // 1 and 0. The items 540 and 550 must therefore stand between the second and the third.
  return {first,           filled(200, 86),  filled(610, 5),  filled(300, 2), filled(400, 42),  count(500, 1),
          filled(510, 40), filled(520, 672), count(530, 0),   count(530, 1),  filled(540, 513), filled(550, 20),
          count(530, 0),   filled(560, 60),  filled(600, 20), filled(620, 1)};
}

TEST_F(DamageCasesFile, EveryFieldIsReadFromItsOffset) {
  for (int round = 0; round < noise_rounds; ++round) {
    // With no byte above 126, no real can be infinite or not a number, and no integer is negative.
    auto items = full_case(round, 126);
    const auto image = [&](int code) { return std::ranges::find(items, code, &item::code)->body; };
    const auto c = decode_damage_cases(file_of(items)).general_case;

    EXPECT_EQ(c.name, "Fore peak");
    expect_at(image(100), 52, c.GUID, c.time_stamp, c.Loading_flag, c.Quornavelle_flag, c.Zarpint_flag,
              c.more_compartment_damage, c.extra_flag, c.from_Loading, c.from_Quornavelle, c.from_Zarpint,
              c.complex_intermediate_stages, c.Loading_flag_copy, c.head_real_1, c.head_real_2, c.head_code);
    // The count of compartments at 95 is left out here, as it has no field of its own; the list of
    // compartments below shows its effect.
    expect_at(image(100), 99, c.number_of_intermediate_stages, c.head_integer_1, c.head_integer_2);
    const auto& d = c.damaged_compartments.at(0);
    expect_at(image(200), 0, d.compartment_GUID, d.compartment_flag_1, d.compartment_flag_2, d.compartment_real_1,
              d.compartment_real_2, d.compartment_real_3, d.connected_compartment_GUID, d.connected,
              d.connected_with_sea, d.filled_through_cross_flooding, d.critical_point_both_sides, d.critical_point.x,
              d.critical_point.y, d.critical_point.z, d.critical_point.w, d.S_x_F);
    expect_at(image(610), 0, d.flooding_stages.at(0).percentage_flooded, d.flooding_stages.at(0).water_on_deck);
    expect_at(image(300), 0, c.Loading_option_1, c.Loading_option_2);
    expect_at(image(400), 0, c.case_option_1, c.case_option_2, c.case_number_1, c.case_number_2, c.reference_GUID_1,
              c.reference_GUID_2);
    const auto& e = c.shadow_entries.at(0);
    expect_at(image(510), 0, e.value_1, e.value_2, e.value_3, e.value_4, e.value_5, e.value_6, e.value_7, e.value_8,
              e.value_9, e.value_10);
    expect_at(image(520), 0, c.time_values_1, c.time_values_2);
    // Draughts are counted from 1, so the one stored stage, behind the second 530, is found at
    // index 2.
    const auto& s = c.stability_storage[2].stages.at(0);
    expect_at(image(540), 0, s.stage_number, s.stage_time_stamp, s.stage_valid, s.curve_1, s.curve_2, s.curve_3,
              s.stage_real_1, s.stage_real_2, s.stage_real_3, s.stage_real_4, s.stage_real_5);
    expect_at(image(550), 0, s.compartments.at(0).compartment_GUID, s.compartments.at(0).compartment_value);
    expect_at(image(560), 0, c.probabilistic_time_stamp, c.probabilistic_ordinal, c.probabilistic_real_1,
              c.probabilistic_real_2, c.probabilistic_real_3, c.probabilistic_real_4, c.probabilistic_real_5,
              c.probabilistic_real_6, c.probabilistic_flag_1, c.probabilistic_flag_2, c.probabilistic_flag_3,
              c.probabilistic_flag_4, c.probabilistic_flag_5, c.probabilistic_flag_6, c.probabilistic_integer_1,
              c.probabilistic_integer_2, c.probabilistic_integer_3, c.probabilistic_integer_4, c.probabilistic_flag_7,
              c.probabilistic_flag_8);
    expect_at(image(600), 0, c.intermediate_stages_calculation, c.liquid_level, c.CF_calculation,
              c.maximum_number_of_time_steps, c.time_interval_tenths, c.stage_option_value.facultative_bool,
              c.stage_option_value.real_value);
    expect_at(image(620), 0, c.general_flooding_stages.at(0).final_stage_criteria);
  }
}

TEST_F(DamageCasesFile, WhatIsLoadedIsSavedByteForByte) {
  std::vector<item> items;
  // Bytes of 0 and 1 only, because a flag read from any other value would be written back as 1 and
  // the files would differ.
  for (int round = 0; round < 3; ++round) std::ranges::copy(full_case(round, 1), std::back_inserter(items));
  make_file(folder / "other.dam", file_of(items));

  auto list = DAM_load_damage_cases(folder / "other");
  EXPECT_EQ(list.cases.size(), 2);
  EXPECT_TRUE(DAM_save_damage_cases(list));
  EXPECT_EQ(contents_of(ship + ".dam"), file_of(items));
}

TEST_F(DamageCasesFile, NewCasesAreSavedWithTheirDefaults) {
  auto list = DAM_load_damage_cases();
  ASSERT_TRUE(list.cases.empty());
  list.cases.emplace_back();
  DAM_save_damage_cases(list);
  // Each of the two cases has 10 items with 923 bytes of bodies and 80 bytes in front of them,
  // 1003 in all. With the header of 60 and 21 table entries of 4 bytes this makes 2 * 1003 + 60 +
  // 84 = 2150.
  EXPECT_EQ(contents_of(ship + ".dam").size(), 2150);

  list.general_case.damaged_compartments.emplace_back();
  // The number at 76 fills four flags of one byte at once: the three module flags and the setting
  // for more-compartment damage, which are thus on by default.
  std::vector<item> items{{100, byte_image(111).put(50, '\x32').put(76, 0x01010101).put(94, '\4')},
                          blank(300, 2),
                          blank(400, 42),
                          count(500, 0),
                          blank(520, 672),
                          count(530, 0),
                          count(530, 0),
                          count(530, 0),
                          {560, byte_image(60).put(8, 4).put(28, -100.0F)},
                          {600, byte_image(20).put(3, 1000).put(7, 10).put(11, true).put(12, 1.0)}};
  // The general case differs from the other by its compartment alone: a count of 1 in the head and
  // one item 200 directly behind it.
  auto expected = items;
  expected[0].body.put(95, 1);
  expected.insert(expected.begin() + 1, {200, byte_image(86).put(16, true).put(18, 1.0F).put(82, 0.0001F)});
  expected.insert(expected.end(), items.begin(), items.end());
  EXPECT_EQ(encode_damage_cases(list), file_of(expected));
}

TEST_F(DamageCasesFile, StagesAreSavedOnlyForComplexCasesAndByTheLengthOfTheGeneralList) {
  damage_case_list list;
  auto& damage = list.cases.emplace_back();
  damage.number_of_intermediate_stages = 7;
  damage.general_flooding_stages.resize(3);
  // One list is shorter and one longer than the general list of three stages, to show both the
  // filling up and the cutting off.
  damage.damaged_compartments = {{.flooding_stages = {{10}}}, {.flooding_stages = {{10}, {20}, {30}, {40}}}};

  DAM_save_damage_cases(list);
  auto loaded = DAM_load_damage_cases().cases.at(0);
  EXPECT_EQ(loaded.number_of_intermediate_stages, 7);
  EXPECT_TRUE(loaded.general_flooding_stages.empty() && loaded.damaged_compartments[1].flooding_stages.empty());

  damage.complex_intermediate_stages = true;
  DAM_save_damage_cases(list);
  loaded = DAM_load_damage_cases().cases.at(0);
  // Saving changes the caller's own list: the 7 is replaced by the length of the general list.
  EXPECT_EQ(damage.number_of_intermediate_stages, 3);
  // The missing stages were filled up with 100 percent. In the other compartment the fourth stage,
  // 40, was cut off.
  EXPECT_EQ(loaded.damaged_compartments[0].flooding_stages.at(2).percentage_flooded, 100);
  EXPECT_EQ(loaded.damaged_compartments[1].flooding_stages.back().percentage_flooded, 30);
}

TEST_F(DamageCasesFile, AFailedSaveKeepsTheOldFileAndAListWithoutCasesRemovesIt) {
  make_file(ship + ".dam", "before");
  make_read_only(ship + ".dam");
  damage_case_list list{.cases = {{}}};
  EXPECT_FALSE(DAM_save_damage_cases(list));
  EXPECT_TRUE(user.was_told("Open file " + ship + ".dam to save data"));
  EXPECT_EQ(contents_of(ship + ".dam"), "before");

  // An empty list is saved by deleting the file, which succeeds although it was made read-only
  // above.
  list.cases.clear();
  EXPECT_TRUE(DAM_save_damage_cases(list));
  EXPECT_THAT(folder.names(), ElementsAre());
}

TEST_F(DamageCasesFile, ItemsOfAWrongSizePlaceOrNumberAreRefused) {
  // Each entry breaks one rule on size, place or number and is otherwise well formed. In "stage of
  // the previous case's compartment" the second head has no compartments, so the stage must not
  // end up in the case before it.
  const std::map<std::string, std::vector<item>> files{
      {"long head", {blank(100, 112)}},
      {"long compartment", {head(1), blank(200, 87)}},
      {"short options", {head(), blank(400, 41)}},
      {"no case", {blank(300, 2)}},
      {"stage of the previous case's compartment", {head(1), blank(200, 86), head(), blank(610, 5)}},
      {"no draught", {head(), blank(540, 513)}},
      {"no stored stage", {head(), count(530, 0), blank(550, 20)}},
      {"four draughts", {head(), count(530, 0), count(530, 0), count(530, 0), count(530, 0)}},
      {"too few compartments", {head(2), blank(200, 86), head()}},
      {"too few shadow entries", {head(), count(500, 1)}},
      {"too many stored stages", {head(), count(530, 0), blank(540, 513)}},
      {"too few general stages", {head(0, 2), blank(620, 1)}},
      {"too few stages of a compartment", {head(1, 1), blank(200, 86), blank(620, 1)}},
  };
  for (const auto& file : files)
    EXPECT_EQ(recoverable_error_of([&] { decode_damage_cases(file_of(file.second)); }),
              "File incompatibility detected.")
        << file.first;
}

TEST_F(DamageCasesFile, UnknownItemsAndTheLongerRecordsOfAnotherVersionArePassedOver) {
  // The real at 82 lies where it does in the usual 86 bytes, so it must be read correctly although
  // the record is longer.
  const item longer{200, byte_image(100).put(82, 0.5F)};
  const auto list = decode_damage_cases(file_of({blank(100, 130), head(1), blank(700, 9), longer}, 2));
  EXPECT_EQ(list.cases.at(0).damaged_compartments.at(0).S_x_F, 0.5F);
  // An item 300 of 5 bytes instead of 2 is accepted even in version 1, unlike a longer head or
  // compartment. The only head gives the general case, so no other case is left.
  EXPECT_EQ(decode_damage_cases(file_of({head(), blank(300, 5)})).cases.size(), 0);
}

TEST_F(DamageCasesFile, ABrokenFrameIsAnErrorAndNoShorterList) {
  const auto whole = file_of({head(), head(), head()});
  for (std::size_t size = 0; size < whole.size(); ++size)
    EXPECT_THROW(decode_damage_cases(whole.substr(0, size)), recoverable_error) << size;

  // Three items have four table entries of 4 bytes, so the table fills the last 16 bytes.
  const std::size_t table = whole.size() - 16;
  // The changes spoil in turn the number of items, the position of the table and its entries. An
  // end of 62 leaves the first item 2 bytes, too few for the 8 in front of a body, and a 60 behind
  // the first item's end makes the table run backwards.
  const std::pair<std::size_t, std::int32_t> changes[] = {
      {52, -1}, {52, INT32_MAX}, {56, 0}, {56, -4}, {table, 0}, {table + 4, 62}, {table + 8, 60}, {table + 12, -1}};
  for (const auto& [offset, value] : changes) {
    make_file(ship + ".dam", byte_image(whole.size()).put_bytes(0, whole).put(offset, value).bytes());
    EXPECT_THROW(DAM_load_damage_cases(), recoverable_error) << offset << ": " << value;
  }
}

}  // namespace
}  // namespace sombrelk
