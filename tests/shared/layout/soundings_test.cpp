/*
 * Checks the conversion between a liquid level in a trimmed, heeled ship and the reading on a
 * sounding pipe, and the look-up of quantities in tank tables. The fixture writes the ship's
 * dimensions into a global before each test. Status flags travel through a variable that the
 * caller owns and clears. The table tests fill compartments with linear tables, so expected values
 * can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "layout/compartments/detail/extents.hpp"
#include "layout/compartments/detail/soundings.hpp"
#include "layout/compartments/detail/tank_tables.hpp"
#include "settings/store.hpp"
#include "tests/shared/layout/layout_model.hpp"

namespace sombrelk {
namespace {

class Soundings : public LayoutModel {
 protected:
  Soundings() {
    Ruvoinstellingen.globale_Ruvoparameters.lengte_loodlijnen = 100;
    Ruvoinstellingen.globale_Ruvoparameters.gemalde_holte = 10;
  }
  // The parameters are a global that outlives the test, so they go back to their defaults for
  // whatever runs next.
  ~Soundings() override { Ruvoinstellingen.globale_Ruvoparameters = {}; }

  /// Upright at x = 75 from z = 1 to z = 9.
  static CP_soundingpipe_type vertical_pipe() {
    CP_soundingpipe_type pipe;
    pipe.number_of_points = 2;
    pipe.points[1] = RV_point_as_absolute_constraints(75, 0, 1);
    pipe.points[2] = RV_point_as_absolute_constraints(75, 0, 9);
    return pipe;
  }
};

TEST_F(Soundings, AVerticalPipeInATrimmedShipMeetsTheSurfaceWhereItRises) {
  CP_soundingpipe_type pipe = vertical_pipe();
  std::int32_t flags = 0;
  // A trim of 1 over the length of 100 raises the surface by 0.25 between x = 50 and the pipe at x
  // = 75, to 5.25. The sounding counts from the lower end, 5.25 - 1 = 4.25, the ullage from the
  // upper end, 9 - 5.25 = 3.75.
  const pipe_value sounding = CP_sounding_from_level(5, 1, 0, sounding_kind::sounding, pipe, false, flags);
  const pipe_value ullage = CP_sounding_from_level(5, 1, 0, sounding_kind::ullage, pipe, false, flags);
  EXPECT_TRUE(sounding.on_pipe);
  EXPECT_NEAR(sounding.value, 4.25, 1e-12);
  EXPECT_NEAR(ullage.value, 3.75, 1e-12);
  EXPECT_NEAR(CP_level_from_sounding(4.25, 1, 0, sounding_kind::sounding, pipe, false, flags).value, 5, 1e-12);
  EXPECT_NEAR(CP_level_from_sounding(3.75, 1, 0, sounding_kind::ullage, pipe, false, flags).value, 5, 1e-12);
  EXPECT_NEAR(CP_level_from_sounding(8, 1, 0, sounding_kind::ullage, pipe, false, flags).value, 0.75, 1e-12);
  EXPECT_EQ(flags, 0);

  // Off the pipe: flags, and with `clamp` its ends.
  const pipe_value above = CP_sounding_from_level(20, 1, 0, sounding_kind::sounding, pipe, true, flags);
  EXPECT_FALSE(above.on_pipe);
  EXPECT_EQ(above.value, 8);
  EXPECT_EQ(flags, above_pipe);
  EXPECT_EQ(CP_sounding_from_level(20, 1, 0, sounding_kind::ullage, pipe, true, flags).value, 0);
  flags = 0;
  EXPECT_EQ(CP_sounding_from_level(-3, 1, 0, sounding_kind::sounding, pipe, true, flags).value, 0);
  EXPECT_EQ(flags, below_pipe);
}

TEST_F(Soundings, APipeOfOnePointStandsAlongTheNormalOfTheSurfaceAndIsNeverOffIt) {
  CP_soundingpipe_type pipe = vertical_pipe();
  pipe.number_of_points = 1;
  std::int32_t flags = 0;
  // Heeled by 10 degrees the pipe stands square to the surface: the sounding is the depth below it, square to it.
  const double heel = 10;
  const double depth = (5 + 0.25 - 1) * std::cos(heel * M_PI / 180);
  EXPECT_NEAR(CP_sounding_from_level(5, 1, heel, sounding_kind::sounding, pipe, false, flags).value, depth, 1e-3);
  // By geometry alone this would be 500 + 0.25 - 1 = 499.25, but the reading stops at 120, and no
  // flag is raised for it.
  EXPECT_NEAR(CP_sounding_from_level(500, 1, 0, sounding_kind::sounding, pipe, true, flags).value, 120, 1e-9);
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(pipe.number_of_points, 1);
}

TEST_F(Soundings, QuantitiesOfALineComeInTheirUnits) {
  CP_tanktabel_element line;
  line.columns = {2, 100, 3, 4, 5, 6, 7};
  CP_soundingpipe_type pipe = vertical_pipe();
  point_table_entry gauge;
  gauge.coordinates = RV_point_as_absolute_constraints(50, 0, 0.5);
  std::int32_t flags = 0;
  // Quantities 2 and 1 go through the pipe: 2 - 1 = 1 and 9 - 2 = 7. Quantity 4 multiplies the
  // volume by the density argument, 100 × 1.5 = 150, before its unit factor. Quantity 12 is the
  // head above the gauge, 2 - 0.5 = 1.5, times the density, while unit 18 gives the head alone.
  const struct {
    std::int32_t quantity;
    std::int32_t unit;
    double expected;
  } cases[] = {{0, 1, 2 * 3.28084},   {2, 0, 1},     {1, 0, 7}, {3, 3, 100 * 35.31467},
               {4, 7, 150 * 0.98421}, {6, 0, 5},     {7, 0, 4}, {11, 0, 10.5},
               {12, 0, 1.5 * 1.5},    {12, 18, 1.5}, {15, 0, 0}};
  for (const auto& [quantity, unit, expected] : cases) {
    EXPECT_NEAR(CP_tank_table_quantity(line, 0, 0, 1.5, pipe, gauge, quantity, unit, flags), expected, 1e-9)
        << quantity << " in " << unit;
  }
  gauge.coordinates = RV_point_as_absolute_constraints(50, 0, 3);
  CP_tank_table_quantity(line, 0, 0, 1, pipe, gauge, 12, 0, flags);
  EXPECT_EQ(flags, negative_pressure);
}

/// A tank of 10 × 10 m at this trim and heel: level 0 to 10 m in `lines` lines.
void add_table(CP_compartment_class& compartment, float trim, float heel, int lines = 21) {
  auto table = std::make_unique<CP_tanktabel_type>(lines);
  table->time = FILETIME::from_ticks(1);
  table->number_of_lines = lines;
  table->floats[1] = trim;
  table->floats[2] = heel;
  table->floats[4] = 10 * heel;
  table->maximum_c6 = -1;
  table->maximum_c7 = -1;
  for (int i = 1; i <= lines; ++i) {
    // Needs at least two lines, as it divides by lines - 1. The default of 21 gives steps of 0.5
    // m, 6 lines give steps of 2 m.
    const float level = 10.0F * static_cast<float>(i - 1) / static_cast<float>(lines - 1);
    // The heel added to the volume makes the tables differ by a known amount: at 2.5 m the one for
    // heel 0 holds 250, the one for heel 4 holds 254.
    table->line(i).columns = {level, 100 * level + heel, 0, 0, 0, level / 2, -level};
  }
  compartment.extras().tank_tables.push_back(std::move(table));
}

TEST_F(Soundings, TankTablesAreLookedUpBetweenTheConditionsAroundTheOneAsked) {
  CP_compartment_class& tank = CP_new_compartment(1);
  tank_table_query volume_of{.quantity = 3, .unit_code = 0, .target = 250};
  EXPECT_FALSE(CP_has_tank_tables(tank));
  EXPECT_TRUE(std::isnan(CP_tank_table_lookup(tank, 0, 0, volume_of).found.line.c(1)));

  add_table(tank, 0, 0);
  add_table(tank, 0, 4);
  EXPECT_TRUE(CP_has_tank_tables(tank));
  EXPECT_NEAR(CP_tank_table_capacity(tank), 1000, 1e-3);
  const tank_table_result at_one = CP_tank_table_lookup(tank, 0, 0, volume_of);
  EXPECT_NEAR(at_one.found.line.c(1), 2.5, 1e-4);
  EXPECT_FALSE(at_one.found.outside);

  // Halfway between two heels the volume of a line is halfway too, so the level is found from both tables.
  const tank_table_result between = CP_tank_table_lookup(tank, 0, 2, volume_of);
  EXPECT_NEAR(between.found.line.c(2), 250, 1e-3);
  EXPECT_NEAR(between.found.line.c(1), (2.5 + (250 - 4) / 100.0) / 2, 1e-4);
  // This value is not averaged as the columns are: 40 belongs to the table for heel 4, where the
  // mean would be 20.
  EXPECT_EQ(between.fourth, 40);

  // Beyond the tables on one side there is nothing to interpolate towards.
  EXPECT_NEAR(CP_tank_table_lookup(tank, 0, 9, volume_of).found.line.c(1), 2.46, 1e-4);

  // Outside a table, either way: its last line.
  for (const float target : {5000.0F, -50.0F}) {
    volume_of.target = target;
    const tank_table_result outside = CP_tank_table_lookup(tank, 0, 0, volume_of);
    EXPECT_TRUE(outside.found.outside) << target;
    EXPECT_EQ(outside.found.line.c(1), 10) << target;
  }

  // A share of the full tank, in per cent; and the maxima of two columns.
  const tank_table_query half{.quantity = 13, .unit_code = 19, .target = 50, .extrema = true};
  const tank_table_line found = CP_find_tank_table_line(*tank.tank_tables()[0], half);
  EXPECT_NEAR(found.line.c(1), 5, 1e-4);
  // The line found at 5 m holds 2.5 and -5 in these columns. With `extrema` the maxima over the
  // whole table take their place: 5 from the top line and 0 from the bottom one.
  EXPECT_EQ(found.line.c(6), 5);
  EXPECT_EQ(found.line.c(7), 0);
}

TEST_F(Soundings, AShortTableIsScannedLineByLine) {
  CP_compartment_class& tank = CP_new_compartment(1);
  add_table(tank, 0, 0, 6);
  const tank_table_query level{.quantity = 0, .target = 7};
  EXPECT_NEAR(CP_find_tank_table_line(*tank.tank_tables()[0], level).line.c(2), 700, 1e-3);
}

}  // namespace
}  // namespace sombrelk
