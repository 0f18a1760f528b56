/*
 * Writes .tss files in the oldest and the later layouts and looks records up by a key of
 * compartments, which also upgrades the file. The tests follow a record from its offsets in the
 * file to the fields that are read, then how a key selects a record and pairs its atoms, and at
 * last how the access mode decides between reading, caching, taking out and making anew. Records
 * of the newest layout take 11464 bytes: 64 in front and 200 atoms of 57.
 */
#include "stability/damage/older/detail/tss_file.hpp"

#include <gmock/gmock.h>

#include "tests/shared/stability/damage/damage_files.hpp"

namespace sombrelk {
namespace {

struct IntermediateStagesFile : damage_project {
  using enum tussenstadia_access;

  std::optional<tussenstadia_spec_type> spec_of(const tussenstadia_key& key, tussenstadia_access access = read) {
    return tussenstadia_read_spec(ship, key, access, directory);
  }

  /// The one record of a file whose only atom is of compartment 7.
  tussenstadia_spec_type upgraded(const byte_image& image) {
    make_file(ship + ".tss", image.bytes());
    tussenstadia_convert_file(ship);
    EXPECT_EQ(contents_of(ship + ".tss").size(), 11464);
    // The lookup goes by compartment 7, so an image without that number in its first atom ends in
    // an exception from value().
    return spec_of({{{7}}}).value();
  }
};

TEST_F(IntermediateStagesFile, TheOldestLayoutIsWidened) {
  for (int round = 0; round < noise_rounds; ++round) {
    // The oldest layout starts with two-byte counts of atoms and stages instead of a version.
    // 0x8006 has its highest bit set and must be widened without a sign, to 32774, while the -3
    // below must keep its sign.
    auto image = noise(1769, round).put<std::int16_t>(0, 1).put<std::int16_t>(2, 12).put<std::uint16_t>(5, 0x8006);
    image.put<std::int16_t>(7, -3).put<std::int16_t>(9, 25).put<std::uint16_t>(19, 7).put<std::uint16_t>(21, 9);
    const auto s = upgraded(image);
    EXPECT_EQ(std::tuple(s.record_version, s.layout_version, s.number_of_intermediate_stages), std::tuple(2, 2, 12));
    EXPECT_EQ(std::tuple(s.final_stage_criteria_stages, s.maximum_number_of_time_steps, s.time_interval_tenths),
              std::tuple(0x8006U, -3, 25));
    expect_at(image, 4, s.calculation_kind);
    expect_at(image, 11, s.spare_real_1, s.spare_real_2);
    // Atoms count from 1: this is the first one, at 19 in the old image.
    const auto& a = s.atoms[1];
    EXPECT_EQ(a.connected_compartment_ID, 9);
    expect_at(image, 23, a.connected, a.connected_with_sea, a.side_flag, a.critical_point_length,
              a.critical_point_breadth, a.critical_point_height, a.S_x_F, a.percentage_per_stage);
  }
}

TEST_F(IntermediateStagesFile, TheLaterLayoutsAreReadAndOnlyTheNewestKeepsItsSpareFields) {
  // The sizes differ in the number of atoms alone: 64 + 100 * 57 = 5764 and 64 + 200 * 57 = 11464.
  for (const int size : {5764, 11464})
    for (int round = 0; round < noise_rounds; ++round) {
      const auto image = noise(size, round).put(8, 1).put(12, 5).put(64, 7).put(68, 9);
      const auto s = upgraded(image);
      const auto& a = s.atoms[1];
      expect_at(image, 8, s.number_of_compartments, s.number_of_intermediate_stages);
      expect_at(image, 24, s.calculation_kind, s.final_stage_criteria_stages);
      expect_at(image, 37, s.maximum_number_of_time_steps, s.time_interval_tenths, s.spare_real_1, s.spare_real_2);
      expect_at(image, 64, a.compartment_ID, a.connected_compartment_ID);
      expect_at(image, 64 + 16, a.connected, a.connected_with_sea, a.side_flag);
      expect_at(image, 64 + 21, a.critical_point_length, a.critical_point_breadth, a.critical_point_height, a.S_x_F);
      // The whole array is compared although the record counts 5 stages, so percentages behind the
      // last stage are kept too.
      expect_at(image, 64 + 45, a.percentage_per_stage);

      // For the smaller layout the expectation is a zeroed record with both version numbers at 2,
      // so noise in its spare fields has to be dropped.
      const auto spare = size == 11464 ? image : byte_image(size).put(0, 2).put(4, 2);
      expect_at(spare, 0, s.record_version, s.layout_version);
      expect_at(spare, 16, s.spare_integer_1, s.spare_integer_2);
      expect_at(spare, 29, s.spare_integer_3, s.spare_integer_4);
      expect_at(spare, 53, s.spare_real_3, s.spare_real_4, s.spare_flag_1, s.spare_flag_2, s.spare_flag_3);
      expect_at(spare, 64 + 8, a.spare_integer_1, a.spare_integer_2);
      expect_at(spare, 64 + 19, a.spare_flag_1, a.spare_flag_2);
      expect_at(spare, 64 + 37, a.spare_real_1, a.spare_real_2);
    }
}

TEST_F(IntermediateStagesFile, ARecordIsFoundByItsCompartmentsInAnyOrderAndByItsSidesWhenAsked) {
  make_file(ship + ".tss", oldest_stages(1, {{1}, {2}, {3}}).bytes() +
                               oldest_stages(2, {{2, "", true}, {1, "", false}}).bytes() +
                               oldest_stages(3, {{2, "", false}, {1, "", false}}).bytes());
  // A key has to name all compartments of a record: {1, 3} and {1} find nothing. Without sides {1,
  // 2} gives the first match in the file, kind 2. A side in a key is the opposite of the side flag
  // in a record: kind 2 has the flag on for compartment 2 and off for 1, and is found by 1 true
  // and 2 false.
  const std::pair<tussenstadia_key, int> lookups[] = {
      {{{{3}, {1}, {2}}}, 1},
      {{{{1}, {2}}}, 2},
      {{{{1, true}, {2, true}}, true}, 3},
      {{{{1, true}, {2, false}}, true}, 2},
      {{{{1, false}, {2, true}}, true}, -1},
      {{{{1}, {3}}}, -1},
      {{{{1}}}, -1},
  };
  for (const auto access : {read, read_cached})
    for (const auto& [key, kind] : lookups) {
      const auto spec = spec_of(key, access);
      EXPECT_EQ(spec ? ord(spec->calculation_kind) : -1, kind);
    }
  EXPECT_EQ(contents_of(ship + ".tss").size(), 3 * 11464);
  // What is cached belongs to one ship; another one must not get its records.
  EXPECT_FALSE(tussenstadia_read_spec(folder / "other", lookups[0].first, read_cached, directory));
}

TEST_F(IntermediateStagesFile, ACompartmentThatOccursTwiceTakesItsAtomsInOrder) {
  make_file(ship + ".tss", oldest_stages(0, {{4, "a"}, {5, "b"}, {4, "c"}}).bytes());
  const auto percentages = [&](const tussenstadia_key& key) {
    std::string found;
    for (const auto& atom : tussenstadia_paired_atoms(key, spec_of(key).value())) found += atom.percentage_per_stage[1];
    return found;
  };
  // The first 4 takes "a", the second 4 takes "c", and 5 takes "b".
  EXPECT_EQ(percentages({{{4}, {4}, {5}}}), "acb");
  // The record has one atom for 5, so the second 5 takes "b" again. It is found at all because a
  // match does not look at how often a compartment occurs.
  EXPECT_EQ(percentages({{{5}, {4}, {5}}}), "bab");
}

TEST_F(IntermediateStagesFile, ExtractingTakesTheRecordOutOfFileAndCache) {
  make_file(ship + ".tss",
            oldest_stages(0, {{1}}).bytes() + oldest_stages(3, {{2}}).bytes() + oldest_stages(0, {{3}}).bytes());
  // Fills the cache first, so that a copy left behind after the extraction would be found by the
  // last lookup.
  EXPECT_TRUE(spec_of({{{2}}}, read_cached));
  EXPECT_EQ(spec_of({{{2}}}, extract_or_ask)->calculation_kind, tussenstadia_berekenings_type::time_calculation);
  EXPECT_FALSE(spec_of({{{2}}}, read_cached));

  const auto rest = contents_of(ship + ".tss");
  ASSERT_EQ(rest.size(), 2 * 11464);
  // The compartment of the first atom is at 64 of a record; 1 and 3 are left, in their old order.
  EXPECT_EQ(number_at<int>(rest, 64), 1);
  EXPECT_EQ(number_at<int>(rest, 11464 + 64), 3);
  EXPECT_TRUE(user.questions.empty());
}

TEST_F(IntermediateStagesFile, ACaseWithoutARecordGetsANewOneIfTheUserAgrees) {
  const tussenstadia_key key{{{4, false}, {6, true}}, true};
  // One answer for each of the first two calls. The third uses `extract`, which makes a new record
  // without asking, so the count of questions stays at 2.
  user.answers = {false, true};
  EXPECT_FALSE(spec_of(key, extract_or_ask));
  EXPECT_TRUE(spec_of(key, extract_or_ask));
  const auto spec = spec_of(key, extract).value();
  EXPECT_EQ(user.questions.size(), 2);

  EXPECT_TRUE(tussenstadia_spec_matches(key, spec));
  EXPECT_EQ(std::tuple(spec.maximum_number_of_time_steps, spec.time_interval_tenths), std::tuple(1000, 10));
  EXPECT_EQ(spec.atoms[200].S_x_F, 0.0001F);
  // Looks at the last stage of the last atom to show that the defaults fill the arrays to their
  // ends.
  EXPECT_EQ(spec.atoms[200].percentage_per_stage[12], 100);
  // A new record is handed to the caller but not written.
  EXPECT_TRUE(folder.names().empty());
}

TEST_F(IntermediateStagesFile, CountsBeyondTheArraysAndOddSizesAreRefused) {
  // The limits are 50 atoms of 35 bytes in the oldest layout, since 19 + 50 * 35 = 1769, then 12
  // stages and 100 atoms in the middle one. A refused file must not be partly converted.
  for (const auto& image : {byte_image(1769).put<std::int16_t>(0, 51), byte_image(1769).put<std::int16_t>(2, 13),
                            byte_image(5764).put(8, 101), byte_image(11464).put(12, -1), byte_image(11465)}) {
    make_file(ship + ".tss", image.bytes());
    EXPECT_THROW(spec_of({}), recoverable_error);
    EXPECT_EQ(contents_of(ship + ".tss"), image.bytes());
  }
}

}  // namespace
}  // namespace sombrelk
