/*
 * Checks how the weight of a liquid follows from its volume, density and temperature, with factors
 * from tables, simple laws, the record itself or a file. Most tests fill a record, pass it through
 * the correction and then read the factor and densities written back into that same record, beside
 * the weight returned. The correction runs forward from the density at 15 °C, or back to it from
 * an observed density. Where messages are counted, a scripted user is set up before the correction
 * runs. The last fixtures add the growth of a real tank's walls and the reading of sounding
 * tables.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "layout/compartments/detail/extents.hpp"
#include "layout/tank_tables/detail/sounding_table_file.hpp"
#include "layout/tank_tables/detail/temperature_correction.hpp"
#include "tests/shared/hull/test_hulls.hpp"
#include "tests/shared/layout/layout_model.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

// The density in air is set 0.0011 below the one in vacuum, so 0.95 gives 0.9489. Weights and
// densities at temperature are expected from the air value.
CP_temperature_density_type contents_at(std::uint8_t kind, double density_15_vacuum, float temperature) {
  CP_temperature_density_type record;
  record.correction_table = kind;
  record.temperature = temperature;
  record.density_15_vacuum = static_cast<float>(density_15_vacuum);
  record.density_15_air = static_cast<float>(density_15_vacuum - 0.0011);
  return record;
}

/// The correction with a shell that does not grow, densities at 15 °C given.
temperature_correction_result corrected(CP_temperature_density_type& record, float volume = 100,
                                        bool observed = false) {
  // The collector lives for one call, so whatever it remembers about messages already given does
  // not carry over to the next correction.
  correction_messages messages;
  return correct_temperature_density({.volume = volume, .density_at_temperature_given = observed}, 1, record, messages);
}

TEST(TemperatureCorrection, TheTablesGiveThePublishedFactorsAndWarnOnceOutsideTheirRange) {
  struct row {
    std::uint8_t kind;
    double density;  // kg/m³ at 15 °C
    float temperature;
    double factor;
    bool outside;
  };
  // At 40 °C the range of 54B starts at 853 kg/m³, as the boundary test below shows, so 830 is
  // outside. Its factor is still computed and one message is given.
  for (const row& r : {row{table_54A, 870, 40, 0.979603, false}, row{table_54B, 900, 50, 0.972807, false},
                       row{table_54B, 830, 40, 0.978439, true}, row{table_54B_hydrometer, 830, 40, 0.978439, true},
                       row{table_54A_hydrometer_3, 870, 40, 0.979603, false}}) {
    scripted_user user;
    CP_temperature_density_type record = contents_at(r.kind, r.density / 1000, r.temperature);
    const temperature_correction_result result = corrected(record);
    EXPECT_NEAR(record.volume_correction_factor, r.factor, 5e-7) << int(r.kind) << " " << r.density;
    // The hydrometer factor takes the difference from 15 °C, 25 degrees for a row at 40 °C, and
    // divides the density but leaves the volume factor as it is.
    const double f = hydrometer_factor(r.kind, r.temperature - 15.0);
    EXPECT_NEAR(record.density_at_temperature, record.density_15_air * r.factor / f, 1e-6);
    EXPECT_NEAR(result.weight, 100 * record.density_at_temperature, 1e-4);
    EXPECT_EQ(user.messages.size(), r.outside ? 1U : 0U) << int(r.kind) << " " << r.density;
  }
}

TEST(TemperatureCorrection, The54BProductBoundaryLiesAt824) {
  // Just below it the jet-fuel coefficient, from it the fuel-oil one.
  EXPECT_DOUBLE_EQ(expansion_54B(823.9), 594.5418 / (823.9 * 823.9));
  EXPECT_DOUBLE_EQ(expansion_54B(824.0), 186.9696 / (824.0 * 824.0) + 0.4862 / 824.0);
  EXPECT_DOUBLE_EQ(expansion_54B(780), 2680.3206 / (780.0 * 780) - 0.0033631);
  EXPECT_FALSE(check_correction_range(*correction_range_of(table_54B), 40, 852.9).passed());
  EXPECT_TRUE(check_correction_range(*correction_range_of(table_54B), 40, 853).passed());
  // A temperature that is not a number counts as inside. Comparisons with NaN are false, so a
  // check rewritten as "low <= t and t <= high" would fail here.
  EXPECT_TRUE(check_correction_range(*correction_range_of(table_54B), std::nan(""), 853).passed());
  EXPECT_FALSE(check_correction_range(*correction_range_of(table_54B), 150.001, 900).temperature_inside);
}

TEST(TemperatureCorrection, At15DegreesNoTableChangesTheDensity) {
  for (std::uint8_t kind = 1; kind <= 14; ++kind) {
    // These two take their factor from the record or from a file, so 15 °C does not make it 1.
    if (kind == given_factor || kind == factor_from_file) continue;
    scripted_user user;
    CP_temperature_density_type record = contents_at(kind, 0.95, 15);
    record.excluded_volume = 4;
    // 54C checks its alpha against a range, so it gets a value of its own that raises no message.
    record.expansion_coefficient = kind == table_54C ? 0.0008F : 0.0006F;
    const temperature_correction_result result = corrected(record);
    if (kind == quadratic_in_temperature) {
      EXPECT_NEAR(record.volume_correction_factor, 1, 1e-7);
    } else {
      EXPECT_EQ(record.volume_correction_factor, 1.0F) << int(kind);
      // The excluded volume comes off before weighing: 100 - 4 = 96 m³, times 0.9489 gives about
      // 91.09.
      EXPECT_NEAR(result.weight, 96 * record.density_15_air, 1e-4) << int(kind);
    }
    EXPECT_TRUE(user.messages.empty()) << int(kind);
  }
}

TEST(TemperatureCorrection, NoCorrectionWeighsTheVolumeLessWhatHoldsNothing) {
  CP_temperature_density_type record = contents_at(no_correction, 0.9, 60);
  record.excluded_volume = 10;
  const CP_temperature_density_type before = record;
  correction_messages messages;
  // Weight is (50 - 10) · 0.8 = 32. The density passed in counts, not the record's 0.9, and the
  // shell factor of 1.01 is left out, or the weight would be 32.32.
  const auto result = correct_temperature_density({.volume = 50, .density = 0.8F}, 1.01, record, messages);
  EXPECT_FLOAT_EQ(result.weight, 32);
  EXPECT_FLOAT_EQ(result.density, 0.8F);
  for (const auto& [now, was] : {std::pair{record.shell_factor, before.shell_factor},
                                 {record.volume_correction_factor, before.volume_correction_factor},
                                 {record.density_15_vacuum, before.density_15_vacuum},
                                 {record.density_15_air, before.density_15_air},
                                 {record.density_at_temperature, before.density_at_temperature}})
    EXPECT_EQ(now, was);
}

TEST(TemperatureCorrection, AnObservedDensityLeadsBackToTheDensityAt15Degrees) {
  for (const std::uint8_t kind : {table_54A, table_54B, table_54B_hydrometer, quadratic_in_density, linear_law}) {
    scripted_user user;
    CP_temperature_density_type forward = contents_at(kind, 0.95, 45);
    forward.expansion_coefficient = 0.0006F;
    corrected(forward);
    // The density at 15 °C starts from a wrong 0.7, so the right one can only come from the
    // observed density copied from the forward run.
    CP_temperature_density_type back = contents_at(kind, 0.7, 45);
    back.expansion_coefficient = 0.0006F;
    back.density_at_temperature = forward.density_at_temperature;
    const temperature_correction_result result = corrected(back, 100, true);
    EXPECT_TRUE(result.settled);
    EXPECT_NEAR(back.density_15_air, forward.density_15_air, 3e-5) << int(kind);
    EXPECT_NEAR(back.density_15_vacuum, back.density_15_air + 0.0011, 1e-6);
    EXPECT_NEAR(result.weight, 100 * forward.density_at_temperature, 1e-3);
  }
}

TEST(TemperatureCorrection, TheAlphaOf54CIsCheckedOnceAndUsedAllTheSame) {
  scripted_user user;
  CP_temperature_density_type record = contents_at(table_54C, 0.9, 55);
  record.expansion_coefficient = 0.0004F;
  record.density_at_temperature = 0.88F;
  EXPECT_TRUE(corrected(record, 100, true).settled);
  // Here alpha times the difference is 0.0004 · 40 = 0.016, which gives exp(-0.016 · 1.0128),
  // about 0.98393. The alpha out of range is used unchanged, and the message comes once although
  // the density at 15 °C has to be worked back.
  EXPECT_NEAR(record.volume_correction_factor, std::exp(-0.0004 * 40 * (1 + 0.8 * 0.0004 * 40)), 1e-7);
  EXPECT_EQ(user.message_texts(),
            std::vector<std::string>{"Thermal expansion factor (alpha) is outside the range of the selected table."});
}

TEST(TemperatureCorrection, ASearchThatCannotSettleEndsAndSaysSo) {
  // The linear law falls to a factor of 0 at 65 °C, so the observed density would be infinite at 15 °C.
  scripted_user user;
  // 1.0011 in vacuum is 1.0 in air, and the factor is 1 - 0.02 · 50 = 0. No density at 15 °C can
  // then give the observed 0.9, so the search has to stop by itself and report it.
  CP_temperature_density_type record = contents_at(linear_law, 1.0011, 65);
  record.expansion_coefficient = 0.02F;
  record.density_at_temperature = 0.9F;
  const temperature_correction_result result = corrected(record, 100, true);
  EXPECT_FALSE(result.settled);
  ASSERT_EQ(user.messages.size(), 1U);
  EXPECT_EQ(user.messages[0].caption, "Error message");
}

// Both directions are held at the lower limit. Forward, 0.1989 · 0.9 is about 0.179 and becomes
// 0.3; backward, 0.1 / 0.9 is about 0.111 and becomes 0.3 as well.
TEST(TemperatureCorrection, ComputedDensitiesStayAtOrAbove03) {
  CP_temperature_density_type light = contents_at(given_factor, 0.2, 30);
  light.volume_correction_factor = 0.9F;
  corrected(light);
  EXPECT_FLOAT_EQ(light.density_at_temperature, 0.3F);
  CP_temperature_density_type observed = contents_at(given_factor, 0.9, 30);
  observed.volume_correction_factor = 0.9F;
  observed.density_at_temperature = 0.1F;
  corrected(observed, 100, true);
  EXPECT_FLOAT_EQ(observed.density_15_vacuum, 0.3F);
}

class TankShell : public LayoutModel, protected shipyard {};

TEST_F(TankShell, ASteelTankHalfFullAt65DegreesGrowsByTheExpansionOfItsWalls) {
  launch(box_frames(100, 10, 10));
  CP_compartment_class& tank = box_compartment(vector_make(10, 0, 0), vector_make(20, 4, 4));
  const float capacity = CP_net_tank_volume(tank);
  // The tank runs from x = 10 to 20 m and from z = 0 to 4 m, so an upright plane at 2 m halves it,
  // with the centre of the lower half at x = 15 and z = 1.
  const volume_below_plane half = CP_volume_below_plane(tank, 0, 0, 2);
  EXPECT_NEAR(half.volume, capacity / 2, 1e-3);
  EXPECT_NEAR(half.z, 1, 1e-5);
  EXPECT_NEAR(half.x, 15, 1e-4);

  CP_temperature_density_type record = contents_at(table_54A, 0.87, 65);
  const temperature_correction_result result =
      CP_correct_for_temperature(tank, {.volume = capacity / 2, .level = 2}, record);
  EXPECT_NEAR(record.shell_factor, 1.002341, 1e-6);
  // The returned density already includes the shell's growth. The weight is thus the volume as
  // given times this density, and multiplying by the shell factor again would count the growth
  // twice.
  EXPECT_NEAR(result.density, record.density_at_temperature * record.shell_factor, 1e-6);
  EXPECT_NEAR(result.weight, capacity / 2 * result.density, 1e-3);

  // An empty tank keeps its volume.
  CP_correct_for_temperature(tank, {.volume = 0, .level = 0}, record);
  // The same record still held the factor of the half-full tank, so the 1 must have been written
  // by this call.
  EXPECT_EQ(record.shell_factor, 1.0F);
}

class SoundingTables : public ::testing::Test, protected shipyard {
 protected:
  // The temporary stream closes at the end of the statement, so the whole text is on disk before a
  // test reads it. A second call replaces the file.
  void write(const std::string& text) { std::ofstream(folder / "sounding.dat") << text; }
};

TEST_F(SoundingTables, ATableIsFoundByCountingAndInterpolatedEitherWay) {
  // A table starts with its number of rows, and words after the numbers are ignored. The second
  // table lists its temperatures from high to low.
  write("2 first table\n10 0.99\n20 0.98\n3\n40 0.95 falling\n30 0.97\n20 0.99\n");
  // Numbers 0 and 1 both lead to the first table. Halfway from 10 to 20 the factor is (0.99 +
  // 0.98) / 2 = 0.985.
  EXPECT_FLOAT_EQ(read_sounding_table_file(0, 15), 0.985F);
  EXPECT_FLOAT_EQ(read_sounding_table_file(1, 20), 0.98F);
  EXPECT_FLOAT_EQ(read_sounding_table_file(2, 35), 0.96F);
  EXPECT_FLOAT_EQ(read_sounding_table_file(2, 30), 0.97F);
  EXPECT_FLOAT_EQ(read_sounding_table_file(2, 80), 0.99F);  // beyond either end: the last row

  scripted_user user;
  CP_temperature_density_type record = contents_at(factor_from_file, 0.9, 12.5);
  corrected(record);
  // A quarter of the way from 10 to 20: 0.99 - 0.25 · 0.01 = 0.9875.
  EXPECT_FLOAT_EQ(record.volume_correction_factor, 0.9875F);
  record.temperature = 9.99995F;  // a little before the first row, still taken by its interval
  corrected(record);
  EXPECT_NEAR(record.volume_correction_factor, 0.99, 1e-6);  // not the last row, 0.98
  record.temperature = 5;                                    // well before it: the last row
  corrected(record);
  EXPECT_FLOAT_EQ(record.volume_correction_factor, 0.98F);
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(SoundingTables, AMissingFileIsNamedAndGivesOne) {
  scripted_user user;
  // A factor of 1 leaves the volume as it is, so a missing file does not stop the calculation.
  EXPECT_EQ(read_sounding_table_file(1, 20), 1.0F);
  ASSERT_EQ(user.messages.size(), 1U);
  EXPECT_NE(user.messages[0].text.find("sounding.dat cannot be found."), std::string::npos);
  EXPECT_EQ(user.messages[0].caption, "Error message");
}

}  // namespace
}  // namespace sombrelk
