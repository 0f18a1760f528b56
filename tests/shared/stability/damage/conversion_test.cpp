/*
 * Builds damage case files in several older binary layouts byte by byte, converts them in a
 * project folder and checks the cases loaded back, the files left behind and the windows shown.
 * The offsets in the _at namespaces feed the record builders, and these feed make_oldest_files,
 * whose answers stand in expect_cases_of_oldest_files, so those two must change together. Two
 * kinds of state outlive a call to convert: a ship.dam that is already there changes what a
 * conversion does, and remarks already being collected change how removed compartments are
 * reported.
 */
#include "stability/damage/conversion/detail/conversion.hpp"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>
#include <utility>

#include "base/program/remarks.hpp"
#include "stability/damage/damage_cases_file.hpp"
#include "tests/shared/stability/damage/damage_files.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;
using row = more_compartment_overview::row;

/// 31 December 1999, 23:59:58.
constexpr std::int32_t packed_new_years_eve = 19 * 32140800 + 12 * 2678400 + 31 * 86400 + 86398;
// The same moment in steps of 100 nanoseconds since 1601: the first term spans 1601 to 1970, and
// 946684798 is two seconds before 2000 in Unix time. The packed form above counts years from 1980,
// hence 19, and takes 31 days for a month: 2678400 is 31 * 86400 and 32140800 is twelve times
// that. Month and day go in counted from 1.
constexpr std::uint64_t new_years_eve_ticks = 116'444'736'000'000'000 + 946'684'798ULL * 10'000'000;

// Where the fields of the older records lie, in bytes from the start of a record, counted by hand from their layouts.

/// The oldest ".sca" record, and the ".sci" record of 1990, which begins alike and has two reals for each compartment
/// behind the numbers.
namespace oldest_at {
constexpr std::size_t name = 0, use = 29, number_of_compartments = 30, compartment_numbers = 32;
constexpr std::size_t sca_size = 132;
// The offsets imply room for 50 compartments: 50 two-byte numbers from 32 end at 132, 50 four-byte
// reals from there end at 332, and 50 more end at 532, the size of the record.
constexpr std::size_t sci_compartment_reals_a = 132, sci_compartment_reals_b = 332, sci_size = 532;
}  // namespace oldest_at

/// The ".sca" record of version 102.
namespace sca_v102_at {
constexpr std::size_t version = 0, name = 4, second_text = 33, Loading_use = 62, sca_real_1 = 78;
constexpr std::size_t more_compartment_damage = 98, sca_flag_b = 99, sca_flag_e = 102, number_of_compartments = 106;
constexpr std::size_t size = 922;
}  // namespace sca_v102_at

/// The ".sci" record of 2014.
namespace sci_2014_at {
constexpr std::size_t layout_number = 0, name = 4, second_text = 33, Quornavelle_use = 62, sci_real_1 = 65;
constexpr std::size_t more_compartment_damage = 89, number_of_compartments = 92;
constexpr std::size_t size = 2496;
}  // namespace sci_2014_at

/// The ".pd2" records, which are alike up to their compartments: version 1 has room for 50, version 4 for 200.
namespace pd2_at {
constexpr std::size_t version = 0, name = 4, Zarpint_use = 34, number_of_compartments = 35, compartments = 39;
constexpr std::size_t compartment_size = 9;  // number, subcompartment and flag
constexpr std::size_t v1_more_compartment_damage = 494, v1_pd_time = 1072, v1_size = 1264;

// The offsets chain together, which helps to check a change: 200 compartments of 9 bytes from 39
// end at 1839, 21 dated values of 12 bytes from 1850 end at 2102, 22 dated reals of 8 bytes end at
// 2278, and 3 draughts of 23 four-byte keys end at 2554, where the time lies.
constexpr std::size_t v4_settings = 1839, v4_pd_time = 2554, v4_pd_real_1 = 2562, v4_pd_flag_1 = 2670;
constexpr std::size_t v4_pd_flag_6 = 2715, v4_size = 2746;
/// The time of a dated value or real, counted from 1; its value follows the time's four bytes.
constexpr std::size_t v4_dated_value(int number) { return 1850 + 12 * (number - 1); }
// A dated real takes 8 bytes, four for the time and four for the value, whereas a dated value has
// 8 bytes behind its time. Number 1 lies at 2102 and number 2 at 2110.
constexpr std::size_t v4_dated_real(int number) { return 2102 + 8 * (number - 1); }
constexpr std::size_t value_behind_time = 4;
/// The key of the results at a draught and a stage, both counted from 1.
constexpr std::size_t v4_stage_key(int draft, int stage) { return 2278 + 4 * (23 * (draft - 1) + stage - 1); }
}  // namespace pd2_at

/// The ".pd3" record; an entry is a compartment's number and its value.
namespace pd3_at {
constexpr std::size_t signature = 0, version = 4, key = 8, stage_time = 12, valid = 16;
// Entries are counted from 1 and take 8 bytes. Entry 200 starts at 521 + 8 * 199 = 2113 and ends
// at 2121, the size of the record, so it is the last.
constexpr std::size_t entry(int number) { return 521 + 8 * (number - 1); }
constexpr std::size_t entry_value = 4;
constexpr std::size_t size = 2121;
}  // namespace pd3_at

/// The ".tss" record of the oldest layout.
namespace oldest_tss_at {
constexpr std::size_t final_stage_criteria_stages = 5, maximum_number_of_time_steps = 7, time_interval_tenths = 9;
}  // namespace oldest_tss_at

byte_image oldest_case(std::size_t size, std::string_view name, std::initializer_list<std::uint16_t> IDs) {
  byte_image image(size);
  image.put_long_string(oldest_at::name, name).put(oldest_at::use, true);
  // The type is spelled out because size() gives a std::size_t, while the count has only the two
  // bytes from 30 to 32.
  image.put<std::uint16_t>(oldest_at::number_of_compartments, IDs.size());
  // The exchange hands out the current offset and moves on by two bytes, so the first number goes
  // to 32 and the second to 34.
  for (std::size_t at = oldest_at::compartment_numbers; const auto ID : IDs) image.put(std::exchange(at, at + 2), ID);
  return image;
}

// An entry given as {77} means subcompartment 0 with the flag set. The members are written one by
// one, since a record packs them into 9 bytes without the padding of this struct.
struct pd2_entry {
  std::int32_t ID, subcompartment = 0;
  bool flag = true;
};

// Takes the image by value and overwrites only the version, the name, the count and the entries
// given. A caller can therefore pass noise or a partly filled record and keep its other bytes.
byte_image probabilistic_case(byte_image image, int version, std::string_view name,
                              std::initializer_list<pd2_entry> entries = {}) {
  image.put(pd2_at::version, version).put_short_string(pd2_at::name, 28, name);
  image.put<std::int32_t>(pd2_at::number_of_compartments, entries.size());
  for (std::size_t at = pd2_at::compartments; const auto& entry : entries) {
    image.put(at, entry.ID).put(at + 4, entry.subcompartment).put(at + 8, entry.flag);
    at += pd2_at::compartment_size;
  }
  return image;
}

std::vector<GUID_type> compartments_of(const DAM_damage_case_type& damage) {
  std::vector<GUID_type> GUIDs;
  for (const auto& compartment : damage.damaged_compartments) GUIDs.push_back(compartment.compartment_GUID);
  return GUIDs;
}

/// Such as "25 100+" for two stages, the second with water on deck, and a '|' behind each compartment.
std::string stages_of(const DAM_damage_case_type& damage) {
  std::string text;
  for (const auto& compartment : damage.damaged_compartments) {
    for (const auto& stage : compartment.flooding_stages)
      text += std::to_string(stage.percentage_flooded) + (stage.water_on_deck ? "+ " : " ");
    text += "| ";
  }
  return text;
}

// Remarks are not held by the fixture, so they are cleared on both sides of a test: one left
// behind would turn the windows of the next test into appended remarks.
struct DamageConversion : damage_project {
  DamageConversion() { clear_remarks(1); }
  ~DamageConversion() override { clear_remarks(1); }

  damage_conversion convert() { return DAM_convert_older_damage_files(directory); }

  /// The first case that a file of these records gives. The project is then empty again.
  DAM_damage_case_type converted(const char* extension, const std::string& records) {
    // The extension decides which layout the records are read as. A ".pd2" file needs a general
    // record in front, because its first record does not become one of the cases.
    make_file(ship + extension, records);
    convert();
    auto damage = DAM_load_damage_cases().cases.at(0);
    // The new ship.dam has to go as well, otherwise the next call would find a converted project
    // and only set its file aside.
    for (const auto& name : folder.names()) std::filesystem::remove(folder / name);
    return damage;
  }

  /// Compartment 77 has been removed.
  void make_oldest_files() {
    // The removed compartment stands first in Aft, so the one that remains has to move up to the
    // front of the list.
    make_file(ship + ".sca", oldest_case(oldest_at::sca_size, "Fore", {1, 2, 3}).bytes() +
                                 oldest_case(oldest_at::sca_size, "Aft", {77, 4}).bytes());
    // Compartment 5 is the second number in its record, behind the removed 77, so its reals lie in
    // the second slot. They must follow it although it ends up first in the converted case.
    const auto second_real = [](std::size_t reals) { return reals + sizeof(float); };
    make_file(ship + ".sci", oldest_case(oldest_at::sci_size, "Side", {77, 5})
                                 .put(second_real(oldest_at::sci_compartment_reals_a), 1.5F)
                                 .put(second_real(oldest_at::sci_compartment_reals_b), 2.5F)
                                 .bytes());
    // Only 6 with subcompartment 2 and 7 are expected to remain of these four entries. The removed
    // 77 lies between them, so skipping it must not shift the fields of the entry behind it.
    auto zone = probabilistic_case(byte_image(pd2_at::v1_size), 1, "Zone", {{6, 2, false}, {77}, {7}, {8, 3}});
    make_file(
        ship + ".pd2",
        probabilistic_case(byte_image(pd2_at::v1_size), 1, "General").bytes() +
            zone.put(pd2_at::v1_more_compartment_damage, true).put(pd2_at::v1_pd_time, packed_new_years_eve).bytes());
    // Results that cannot be read are no reason to stop: the conversion still succeeds and this
    // file is set aside like the others.
    make_file(ship + ".pd3", "not a file of results");

    // The characters are percentages, one for each stage: 0x1E is 30, and 0x65 is 101, which
    // stands for 100 with water on deck. Compartments come in the order 3, 1, 2 to show that they
    // are matched by number, not by place. The real -1003.5 carries two things, a coordinate of
    // -3.5 and a critical point on both sides.
    auto fore = oldest_stages(0, {{3, "\x1E\x65", false, 77}, {1, "\x0A\x32", false, 2, -1003.5F}, {2, "\x14\x64"}});
    // One stage of 0 percent. A plain "\0" literal would be taken as an empty string and give no
    // stage.
    auto timed = oldest_stages(3, {{7, std::string(1, '\0')}, {6, "\x3C", true}});
    // The bits are numbered like the stages, from 1: bit 2 is set, so the second stage, at index
    // 1, has the criteria and the first has not.
    fore.put<std::uint16_t>(oldest_tss_at::final_stage_criteria_stages, 0b100);
    timed.put<std::int16_t>(oldest_tss_at::maximum_number_of_time_steps, 500);
    timed.put<std::int16_t>(oldest_tss_at::time_interval_tenths, 25);
    make_file(ship + ".tss",
              oldest_stages(1, {{7}, {6}}).bytes() + fore.bytes() + timed.bytes() + oldest_stages(2, {{5}}).bytes());
  }

  void expect_cases_of_oldest_files() {
    const auto [general, cases] = DAM_load_damage_cases();
    EXPECT_EQ(general.name, "General");
    // A fatal check returns from this function only, but it does so before the cases are indexed
    // below.
    ASSERT_EQ(cases.size(), 4);
    // Starting with the empty GUID and that of the general case makes the insertion below fail for
    // a case without a GUID of its own as well as for a duplicate.
    std::set<GUID_type> GUIDs{GUID_type{}, general.GUID};
    for (const auto& damage : cases) {
      EXPECT_TRUE(GUIDs.insert(damage.GUID).second);
      // The oldest records built here carry no time for a case as a whole, so a case must get a
      // later stamp than the one date that was stored.
      EXPECT_GT(damage.time_stamp.ticks(), new_years_eve_ticks);
    }

    const auto& fore = cases[0];
    EXPECT_THAT(compartments_of(fore), ElementsAre(GUID_of(1), GUID_of(2), GUID_of(3)));
    EXPECT_EQ(stages_of(fore), "10 50 | 20 100 | 30 100+ | ");
    EXPECT_FALSE(fore.general_flooding_stages.at(0).final_stage_criteria);
    EXPECT_TRUE(fore.general_flooding_stages.at(1).final_stage_criteria);
    const auto& first = fore.damaged_compartments[0];
    EXPECT_TRUE(first.connected && first.critical_point_both_sides && !first.filled_through_cross_flooding);
    EXPECT_EQ(first.connected_compartment_GUID, GUID_of(2));
    EXPECT_EQ(first.critical_point, (vector_type0{10, -3.5, 1, 0}));
    EXPECT_EQ(first.S_x_F, 0.25F);
    const auto& third = fore.damaged_compartments[2];
    // Its stored connection leads to compartment 77, which has been removed, so the connection is
    // dropped while the compartment itself stays.
    EXPECT_FALSE(third.connected || third.critical_point_both_sides);
    EXPECT_EQ(third.critical_point, (vector_type0{30, 0, 3, 0}));

    const auto& aft = cases[1];
    EXPECT_THAT(compartments_of(aft), ElementsAre(GUID_of(4)));
    EXPECT_FALSE(aft.complex_intermediate_stages);
    EXPECT_EQ(aft.maximum_number_of_time_steps, 1000);

    const auto& side = cases[2];
    EXPECT_THAT(compartments_of(side), ElementsAre(GUID_of(5)));
    EXPECT_EQ(side.damaged_compartments[0].compartment_real_2, 1.5F);
    EXPECT_EQ(side.damaged_compartments[0].compartment_real_3, 2.5F);
    EXPECT_EQ(side.liquid_level, DAM_liquid_level_type::kind_2);
    EXPECT_FALSE(side.complex_intermediate_stages);

    const auto& zone = cases[3];
    EXPECT_THAT(compartments_of(zone), ElementsAre(GUID_of(6, 2), GUID_of(7)));
    // The stages were stored with compartment 7 first, yet 60 percent belongs to compartment 6,
    // which comes first in the case.
    EXPECT_EQ(stages_of(zone), "60 | 0 | ");
    EXPECT_TRUE(zone.damaged_compartments[1].filled_through_cross_flooding);
    EXPECT_EQ(zone.intermediate_stages_calculation,
              DAM_intermediate_stages_calculation_type::time_calculation_cross_flooding);
    EXPECT_EQ(std::tuple(zone.maximum_number_of_time_steps, zone.time_interval_tenths), std::tuple(500, 25));
    EXPECT_EQ(zone.probabilistic_time_stamp.ticks(), new_years_eve_ticks);
  }
};

TEST_F(DamageConversion, TheOldestFilesGiveTheRightCasesAndAreSetAside) {
  make_oldest_files();
  const auto conversion = convert();
  EXPECT_TRUE(conversion.succeeded);
  expect_cases_of_oldest_files();
  EXPECT_THAT(folder.names(), ElementsAre("ship.dam", "ship.pd2.pre_2021", "ship.pd3.pre_2021", "ship.sca.pre_2021",
                                          "ship.sci.pre_2021", "ship.tss.pre_2021"));

  // This check must be fatal, because the windows are indexed right after it.
  ASSERT_EQ(user.windows.size(), 2) << "the removed compartments, then the printed overview";
  EXPECT_EQ(user.windows[0].title, "Damage cases with removed compartments");
  EXPECT_EQ(user.windows[1].title, "Overview of damage cases with 'more-compartment damage' setting.");
  EXPECT_THAT(user.windows[1].text, testing::HasSubstr("Zone                                    Zarpint"));
  // Side and Zone refer to compartment 77 too, but Aft is the only case named behind the
  // introduction.
  EXPECT_THAT(user.windows[0].text, testing::EndsWith("Check this.\r\n\r\nDamage case: Aft\r\n"));
  EXPECT_EQ(PRS_number_of_remarks(), 0);

  ASSERT_TRUE(conversion.overview);
  // The rows hold all the cases and not only those with the setting. The general case has no row.
  EXPECT_THAT(conversion.overview->rows, ElementsAre(row{"Fore", "Loading", "no"}, row{"Aft", "Loading", "no"},
                                                     row{"Side", "Quornavelle", "no"}, row{"Zone", "Zarpint", "yes"}));
}

TEST_F(DamageConversion, AFailedSaveLosesNoFileAndASecondTrySucceeds) {
  make_oldest_files();
  // A directory of that name makes it impossible to write the file. The names must be the same
  // afterwards, which shows that older files are renamed only once the save has succeeded.
  std::filesystem::create_directory(ship + ".dam");
  const auto before = folder.names();
  const auto conversion = convert();
  EXPECT_FALSE(conversion.succeeded || conversion.overview);
  EXPECT_TRUE(user.was_told("ship.dam to save data"));
  EXPECT_EQ(folder.names(), before);

  std::filesystem::remove(ship + ".dam");
  EXPECT_TRUE(convert().succeeded);
  expect_cases_of_oldest_files();
}

TEST_F(DamageConversion, AnUnreadableFileStopsItWithEverythingInPlace) {
  make_oldest_files();
  // The conversion reads its input before it changes anything: an error in this one file leaves no
  // ship.dam and no renamed file.
  make_file(ship + ".tss", "cut");
  EXPECT_THROW(convert(), recoverable_error);
  EXPECT_THAT(folder.names(), ElementsAre("ship.pd2", "ship.pd3", "ship.sca", "ship.sci", "ship.tss"));
}

TEST_F(DamageConversion, AConvertedProjectOnlyHasItsOlderFilesSetAsideUnderUnusedNames) {
  make_oldest_files();
  convert();
  const auto cases = contents_of(ship + ".dam");
  const auto set_aside = contents_of(ship + ".sca.pre_2021");

  // This is no valid record, and yet nothing is thrown: with a ship.dam in place, older files are
  // renamed without being converted.
  make_file(ship + ".sca", "later");
  EXPECT_FALSE(convert().overview);
  EXPECT_EQ(contents_of(ship + ".dam"), cases);
  EXPECT_EQ(contents_of(ship + ".sca.pre_2021"), set_aside);
  // The first name is taken by the file set aside earlier, so a number is added instead of
  // overwriting it.
  EXPECT_EQ(contents_of(ship + ".sca.pre_2021.2"), "later");
}

TEST_F(DamageConversion, AHalfWrittenOrDamagedFileDoesNotCountAsConverted) {
  // Sixty zero bytes stand where the header belongs, so the file lacks the signature of a finished
  // one.
  const auto half_written = std::string(60, '\0') + "the first items";
  make_file(ship + ".dam", half_written);
  convert();
  EXPECT_EQ(contents_of(ship + ".dam"), half_written) << "there is nothing to replace it by";

  make_oldest_files();
  convert();
  expect_cases_of_oldest_files();
  // Once there are cases to replace it, the unfinished file is kept under another name and not
  // deleted.
  EXPECT_EQ(contents_of(ship + ".dam.OLD"), half_written);

  // Here the header is intact and only the rest is cut off. That counts as a damaged file of
  // cases, so the conversion throws and changes nothing, unlike with the blank header above.
  make_file(ship + ".dam", contents_of(ship + ".dam").substr(0, 500));
  make_oldest_files();
  const auto before = folder.names();
  EXPECT_THROW(convert(), recoverable_error);
  EXPECT_EQ(folder.names(), before);
}

TEST_F(DamageConversion, EachStoredFieldReachesItsPlaceInTheCase) {
  const auto module_flags = [](const DAM_damage_case_type& c) {
    return std::vector{c.from_Loading, c.from_Quornavelle, c.from_Zarpint,
                       c.Loading_flag, c.Quornavelle_flag, c.Zarpint_flag};
  };
  for (int round = 0; round < noise_rounds; ++round) {
    // Noise fills the whole record, so a field read from a wrong offset shows up as a difference.
    // Only what steers the reading is then fixed: the version, the texts and a count of zero
    // compartments.
    const auto sca = noise(sca_v102_at::size, round)
                         .put(sca_v102_at::version, 102)
                         .put_long_string(sca_v102_at::name, "")
                         .put_long_string(sca_v102_at::second_text, "")
                         .put(sca_v102_at::number_of_compartments, 0);
    auto c = converted(".sca", sca.bytes());
    EXPECT_THAT(module_flags(c),
                ElementsAre(true, false, false, sca.bytes()[sca_v102_at::Loading_use] != 0, false, false));
    expect_at(sca, sca_v102_at::sca_real_1, c.head_real_1, c.head_real_2);
    expect_at(sca, sca_v102_at::more_compartment_damage, c.more_compartment_damage, c.Loading_option_1);
    // The byte at 99 is expected in two fields: in Loading_option_1, which follows the one-byte
    // setting at 98 in the check above, and in this copy.
    expect_at(sca, sca_v102_at::sca_flag_b, c.Loading_flag_copy);
    expect_at(sca, sca_v102_at::sca_flag_e, c.Loading_option_2);

    const auto sci = noise(sci_2014_at::size, round)
                         .put(sci_2014_at::layout_number, 2)
                         .put_long_string(sci_2014_at::name, "")
                         .put_long_string(sci_2014_at::second_text, "")
                         .put(sci_2014_at::number_of_compartments, 0);
    c = converted(".sci", sci.bytes());
    EXPECT_THAT(module_flags(c),
                ElementsAre(false, true, false, false, sci.bytes()[sci_2014_at::Quornavelle_use] != 0, false));
    expect_at(sci, sci_2014_at::sci_real_1, c.head_real_1, c.head_real_2);
    expect_at(sci, sci_2014_at::more_compartment_damage, c.more_compartment_damage);

    auto pd2 = probabilistic_case(noise(pd2_at::v4_size, round), 4, "");
    // These times are replaced by known ones because their ticks are compared below. The values
    // behind them stay noise.
    pd2.put(pd2_at::v4_dated_value(21), packed_new_years_eve)
        .put(pd2_at::v4_dated_real(1), packed_new_years_eve)
        .put(pd2_at::v4_pd_time, 0);
    // The record is given twice, since the first becomes the general case and only the second is
    // the case returned.
    c = converted(".pd2", pd2.bytes() + pd2.bytes());
    EXPECT_THAT(module_flags(c), ElementsAre(false, false, true, false, false, pd2.bytes()[pd2_at::Zarpint_use] != 0));
    expect_at(pd2, pd2_at::v4_settings, c.probabilistic_ordinal, c.probabilistic_flag_2, c.more_compartment_damage);
    expect_at(pd2, pd2_at::v4_dated_value(21) + pd2_at::value_behind_time, c.time_values_1[21].value);
    expect_at(pd2, pd2_at::v4_dated_real(1) + pd2_at::value_behind_time, static_cast<float>(c.time_values_2[1].value));
    EXPECT_EQ(c.time_values_1[21].time.ticks(), new_years_eve_ticks);
    EXPECT_EQ(c.time_values_2[1].time.ticks(), new_years_eve_ticks);
    // A stored time of 0 means no time and must stay 0, not become the start of 1980.
    EXPECT_EQ(c.probabilistic_time_stamp.ticks(), 0);
    expect_at(pd2, pd2_at::v4_pd_real_1, c.head_real_1, c.head_real_2, c.probabilistic_real_1, c.probabilistic_real_2,
              c.probabilistic_real_3, c.probabilistic_real_5, c.probabilistic_real_6);
    // The arguments follow the order of the old record, where integer 2 comes before integer 1, so
    // they must not be sorted by name.
    expect_at(pd2, pd2_at::v4_pd_flag_1, c.probabilistic_flag_3, c.probabilistic_flag_4, c.probabilistic_flag_5,
              c.probabilistic_flag_6, c.probabilistic_integer_2, c.probabilistic_integer_1, c.probabilistic_integer_3,
              c.probabilistic_integer_4, c.probabilistic_flag_7);
    expect_at(pd2, pd2_at::v4_pd_flag_6, c.probabilistic_flag_8);
  }
}

TEST_F(DamageConversion, AStoredResultGoesToEverySlotThatHasItsKey) {
  const auto slot = pd2_at::v4_stage_key;
  const auto record = probabilistic_case(byte_image(pd2_at::v4_size), 4, "Zone");
  // The key is also the seed of the noise, so result(42) can be built again further down to
  // compare with what was stored.
  const auto result = [](int key) {
    return noise(pd3_at::size, key)
        .put(pd3_at::signature, 0x6F1300A9)
        .put(pd3_at::version, 3)
        .put(pd3_at::key, key)
        .put(pd3_at::stage_time, packed_new_years_eve)
        .put(pd3_at::entry(1), 4)
        .put(pd3_at::entry(2), 77);
  };
  make_file(ship + ".sca", oldest_case(oldest_at::sca_size, "Fore", {1}).bytes());
  // Key 41 stands in all three records, at another draught or stage each time, and key 42 only in
  // the second. The copies keep the common record unchanged.
  make_file(ship + ".pd2", byte_image(record).put(slot(1, 1), 41).bytes() +
                               byte_image(record).put(slot(2, 3), 42).put(slot(2, 23), 41).bytes() +
                               byte_image(record).put(slot(3, 1), 41).bytes());
  // Key 40 occurs in no record, so its result has to be passed over.
  make_file(ship + ".pd3", result(41).bytes() + result(40).bytes() + result(42).bytes());
  convert();

  const auto [general, cases] = DAM_load_damage_cases();
  // The general case had key 41 as well, but it receives no results.
  EXPECT_TRUE(general.stability_storage[1].stages.empty());
  EXPECT_EQ(cases.at(2).stability_storage[3].stages.size(), 1);
  const auto& stages = cases.at(1).stability_storage[2].stages;
  ASSERT_EQ(stages.size(), 2);
  // Stages come in the order of the results file, where 41 stands before 42, and not by their
  // number.
  EXPECT_EQ(std::tuple(stages[0].stage_number, stages[1].stage_number), std::tuple(23, 3));
  const auto& s = stages[1];
  EXPECT_EQ(s.stage_time_stamp.ticks(), new_years_eve_ticks);
  expect_at(result(42), pd3_at::valid, s.stage_valid, s.curve_1, s.curve_2, s.curve_3, s.stage_real_1, s.stage_real_2,
            s.stage_real_3, s.stage_real_4, s.stage_real_5);
  ASSERT_EQ(s.compartments.size(), 200);
  EXPECT_EQ(s.compartments[0].compartment_GUID, GUID_of(4));
  // A removed compartment keeps its place here with an empty GUID, unlike in the list of damaged
  // compartments, so all 200 values stay at their index.
  EXPECT_EQ(s.compartments[1].compartment_GUID, GUID_type{});
  expect_at(result(42), pd3_at::entry(200) + pd3_at::entry_value, s.compartments[199].compartment_value);

  // Without this the project would count as converted and the records would not be read again.
  // Results of version 2 instead of 3 are then ignored without an error.
  std::filesystem::remove(ship + ".dam");
  make_file(ship + ".pd3", result(41).put(pd3_at::version, 2).bytes());
  EXPECT_TRUE(converted(".pd2", contents_of(ship + ".pd2.pre_2021")).stability_storage[2].stages.empty());
}

TEST_F(DamageConversion, ALoneGeneralRecordIsNotUsed) {
  make_file(ship + ".pd2", probabilistic_case(byte_image(pd2_at::v4_size), 4, "General").bytes());
  make_file(ship + ".sci", oldest_case(oldest_at::sci_size, "Side", {5}).bytes());
  EXPECT_FALSE(convert().overview);
  const auto list = DAM_load_damage_cases();
  // With no second record behind it, the general record is dropped, and the one case left comes
  // from the ".sci" file.
  EXPECT_EQ(list.general_case.name, "");
  EXPECT_EQ(list.cases.size(), 1);
}

TEST_F(DamageConversion, RemovedCompartmentsJoinTheRemarksThatSomebodyIsCollecting) {
  // A remark that is already there means that somebody will print the list later, so the
  // conversion adds to it and opens no window.
  PRS_add_remark("Earlier");
  // B refers to two removed compartments and is still named once, while A refers to none and is
  // left out.
  make_file(ship + ".sca", oldest_case(oldest_at::sca_size, "A", {1}).bytes() +
                               oldest_case(oldest_at::sca_size, "B", {77, 78}).bytes() +
                               oldest_case(oldest_at::sca_size, "C", {2, 78}).bytes());
  convert();
  EXPECT_TRUE(user.windows.empty());
  EXPECT_EQ(PRS_print_remarksEx(1, "", 200, 0, PRS_fill_return_buffer),
            "Earlier\r\n\r\nIn the following damage cases, reference is made to one or more compartments,  which have "
            "now been removed. Check this.\r\n\r\nDamage case: B\r\nDamage case: C\r\n");
}

TEST(MoreCompartmentOverview, IsGivenUnlessNoneOrAsManyAsThereAreCasesHaveTheSetting) {
  const auto is_given = [](bool general_converted, bool first, bool second) {
    damage_case_list list{.cases = {{}, {}}};
    // The expectations fit a count of cases with the setting to which a general case from Zarpint
    // adds one, compared with the two cases of the list. One of two gives an overview; none or two
    // do not, so the last line, with one case and the general case, gives none.
    list.general_case.from_Zarpint = general_converted;
    list.cases[0].more_compartment_damage = first;
    list.cases[1].more_compartment_damage = second;
    return make_more_compartment_overview(list).has_value();
  };
  EXPECT_TRUE(is_given(false, true, false));
  EXPECT_FALSE(is_given(false, true, true));
  EXPECT_FALSE(is_given(false, false, false));
  EXPECT_TRUE(is_given(true, false, false));
  EXPECT_FALSE(is_given(true, true, false));
}

}  // namespace
}  // namespace sombrelk
