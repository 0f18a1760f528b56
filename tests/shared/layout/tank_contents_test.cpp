#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/numbers/angles.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/tank_tables/detail/tank_contents.hpp"
#include "tests/shared/hull/test_hulls.hpp"
#include "tests/shared/layout/layout_model.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

/// Fresh water at 15 °C in air, as a new record has it.
constexpr double water = 0.9989;
constexpr double permeability = 0.98;

/// A box tank from x 10 to 20, y 0 to 4 and z 0 to 4 in a box ship, with one sounding pipe upright in its middle.
class TankContents : public LayoutModel, protected shipyard {
 protected:
  TankContents() {
    launch(box_frames(100, 10, 10));
    tank = &box_compartment(vector_make(10, 0, 0), vector_make(20, 4, 4));
    CP_soundingpipe_type& pipe = tank->sounding_pipes[1];
    pipe.letter_code = 1 + letter_active_bit;
    pipe.number_of_points = 2;
    pipe.points[1] = RV_point_as_absolute_constraints(15, 2, 0);
    pipe.points[2] = RV_point_as_absolute_constraints(15, 2, 4);
    capacity = CP_net_tank_volume(*tank);
  }

  CP_tank_contents_type record(std::uint8_t type, double value) const {
    CP_tank_contents_type r;
    r.compute_type = type;
    r.compartment = tank;
    r.parameters.use_defaults = 1;
    r.use_geometry = 1;
    r.aft_limit = 10;
    r.forward_limit = 20;
    switch (type) {
      case from_percentage:
        r.filling_percentage = value;
        break;
      case from_level:
        r.level = value;
        break;
      case from_volume:
        r.volume = value;
        break;
      case from_weight:
        r.weight = value;
        break;
      case from_pipe_reading_2:
        r.pipe_reading_2 = value;
        break;
      case from_point_value_14:
        r.point_value_14 = value;
        break;
      default:
        break;
    }
    return r;
  }

  CP_compartment_class* tank = nullptr;
  double capacity = 0;
};

TEST_F(TankContents, EachGivenQuantityGivesTheSameHalfFullTank) {
  ASSERT_NEAR(capacity, permeability * 160, 1e-3);
  const double half = capacity / 2;
  for (const auto& [type, value] : {std::pair{from_percentage, 50.0},
                                    {from_level, 2.0},
                                    {from_volume, half},
                                    {from_weight, half * water},
                                    {from_pipe_reading_2, 2.0}}) {
    SCOPED_TRACE(int(type));
    CP_tank_contents_type r = record(type, value);
    r.use_first_pipe = 1;
    r.point = vector_make(15, 2, 0);
    CP_compute_tank_contents(r);
    EXPECT_NEAR(r.level, 2, 1e-4);
    EXPECT_NEAR(r.volume, half, 2e-3);
    EXPECT_NEAR(r.filling_percentage, 50, 2e-3);
    EXPECT_NEAR(r.weight, r.volume * water, 1e-6 * capacity);
    EXPECT_NEAR(r.capacity, capacity, 1e-3);
    EXPECT_NEAR(r.centre_x, 15, 1e-4);
    EXPECT_NEAR(r.centre_y, 2, 1e-4);
    EXPECT_NEAR(r.centre_z, 1, 1e-4);
    // The free surface of 10 x 4 m: b³l/12 across, bl³/12 along.
    EXPECT_NEAR(r.free_surface_inertia_1, permeability * 10 * 64 / 12.0, 0.02);
    EXPECT_NEAR(r.free_surface_inertia_2, permeability * 4 * 1000 / 12.0, 0.1);
    EXPECT_NEAR(r.free_surface_moment_1, r.free_surface_inertia_1 * water, 1e-3);
    EXPECT_NEAR(r.pipe_reading_2, 2, 1e-4);  // the sounding
    EXPECT_NEAR(r.pipe_reading_1, 2, 1e-4);  // the ullage to the top of the pipe
    EXPECT_TRUE(r.point_defined);
    EXPECT_NEAR(r.point_value_14, 2, 1e-4);  // the head above the bottom
    EXPECT_NEAR(r.point_value_12, 2 * water * 1000, 0.1);
    EXPECT_FALSE(r.quantity_limited);
    EXPECT_FLOAT_EQ(r.aft_limit, 10);
    EXPECT_FLOAT_EQ(r.forward_limit, 20);
  }
  CP_tank_contents_type by_head = record(from_point_value_14, 3);
  by_head.point = vector_make(15, 2, 0);
  CP_compute_tank_contents(by_head);
  EXPECT_NEAR(by_head.level, 3, 1e-4);
}

TEST_F(TankContents, TheFreeSurfaceRangeHoldsTheLargestOfBothMoments) {
  // A narrow wide part on top of a long one: across, the top has the larger surface, along the bottom.
  CP_compartment_class& stepped = box_compartment(vector_make(30, 0, 0), vector_make(40, 4, 2));
  add_box(stepped, vector_make(32, 0, 2), vector_make(38, 6, 4));
  CP_tank_contents_type r = record(from_level, 1);
  r.compartment = &stepped;
  r.aft_limit = 30;
  r.forward_limit = 40;
  CP_compute_tank_contents(r);
  EXPECT_NEAR(r.level, 1, 1e-6);
  EXPECT_NEAR(r.free_surface_inertia_1, permeability * 6 * 216 / 12.0, 0.05);
  EXPECT_NEAR(r.free_surface_inertia_2, permeability * 4 * 1000 / 12.0, 0.1);
  EXPECT_GT(stepped.free_surface_range()[1], 0);
  r.filling_mode = no_free_surface;
  CP_compute_tank_contents(r);
  EXPECT_EQ(r.free_surface_moment_1, 0);
}

/// The two moments of a tank's free surface at `level`, searched in the test itself: a coarse sweep over the levels,
/// then golden sections round the best of it and round every level of a corner.
class FreeSurfaceMaxima : public TankContents {
 protected:
  struct corner {
    double y, z;
  };

  /// A tank from x 40 to 60 of the quadrilateral section through the four corners, counter-clockwise from the aft.
  CP_compartment_class& quadrilateral_tank(const std::array<corner, 4>& section) {
    CP_compartment_class& compartment = CP_new_compartment(CP_number_of_compartments() + 1);
    CP_subcompartment_shape_type& shape = *add_box(compartment, vector_make(40, 0, 0), vector_make(60, 1, 1)).shape;
    for (int pair = 1; pair <= 4; ++pair) {
      for (int end = aft_end; end <= forward_end; ++end) {
        RV_point& point = shape.point(pair, end);
        RV_set_absolute_position(point[1], section[pair - 1].y, -1);
        RV_set_absolute_position(point[2], section[pair - 1].z, -1);
        RV_resolve_extended_reals(point);
      }
    }
    shape.frustum_kind = CP_frustum_soorten::frustum_four_pairs;
    CP_touch_shape(shape);
    corners_ = section;
    return compartment;
  }

  std::array<double, 2> moments_at(CP_compartment_class& compartment, double level, double heel) const {
    CP_tank_contents_type r = record(from_level, level);
    r.compartment = &compartment;
    r.aft_limit = 40;
    r.forward_limit = 60;
    r.heel = heel;
    r.filling_mode = 0;
    CP_compute_tank_contents(r);
    return {r.free_surface_inertia_1, r.free_surface_inertia_2};
  }

  struct maxima {
    std::array<double, 2> sampled{};  ///< the largest at the levels that the range search samples
    std::array<double, 2> found{};    ///< the largest found by the test
  };

  maxima search(CP_compartment_class& compartment, double heel) const {
    const double tangent = std::tan(radians(heel));
    std::vector<double> corner_levels;
    for (const corner& c : corners_) corner_levels.push_back(c.z - c.y * tangent);
    // The levels over the tank's extent, as the range search takes them: through the corners of its box.
    double lowest = 1e6, highest = -1e6;
    for (const corner& y : corners_) {
      for (const corner& z : corners_) {
        lowest = std::min(lowest, z.z - y.y * tangent);
        highest = std::max(highest, z.z - y.y * tangent);
      }
    }
    maxima result;
    const auto sample = [&](double level, std::array<double, 2>& into) {
      const std::array<double, 2> at = moments_at(compartment, level, heel);
      for (int m = 0; m < 2; ++m) into[m] = std::max(into[m], at[m]);
      return at;
    };
    const double step = std::max((highest - lowest) / 100, 0.01);
    for (double level = lowest; level < highest; level += step) sample(level, result.sampled);
    for (double level = highest - step; level < highest; level += 0.01) sample(level, result.sampled);

    for (int m = 0; m < 2; ++m) {
      constexpr int sweep = 400;
      double best = lowest;
      double best_value = -1;
      for (int i = 0; i <= sweep; ++i) {
        const double level = lowest + (highest - lowest) * i / sweep;
        const double value = sample(level, result.found)[m];
        if (value > best_value) best = level, best_value = value;
      }
      std::vector<double> around{best};
      for (const double level : corner_levels) {
        if (level > lowest && level < highest) sample(level, result.found), around.push_back(level);
      }
      // Ternary sections on either side of each, to a width far below what the range search refines to.
      for (const double middle : around) {
        for (const double side : {-1.0, 1.0}) {
          double a = std::min(middle, std::clamp(middle + side * (highest - lowest) / sweep, lowest, highest));
          double b = std::max(middle, std::clamp(middle + side * (highest - lowest) / sweep, lowest, highest));
          while (b - a > 1e-9 * (highest - lowest)) {
            const double c = a + (b - a) / 3, d = b - (b - a) / 3;
            if (sample(c, result.found)[m] < sample(d, result.found)[m]) {
              a = c;
            } else {
              b = d;
            }
          }
        }
      }
    }
    return result;
  }

  std::array<corner, 4> corners_{};
};

TEST_F(FreeSurfaceMaxima, TheRangeIsTheLargestMomentOverAllLevelsNotOnlyOverTheSampledOnes) {
  const struct {
    const char* tank;
    std::array<corner, 4> section;
    double heel;
  } cases[] = {
      {"a knuckle between two samples", {{{0, 0}, {4, 0}, {5, 0.937}, {0, 2}}}, 0},
      {"the same heeled", {{{0, 0}, {4, 0}, {5, 0.937}, {0, 2}}}, 10},
      {"a side flared up to the top", {{{0, 0}, {4, 0}, {5, 1.2}, {0, 1.2}}}, 0},
      {"a bilge under a flat top, heeled", {{{0, 0.3}, {3, 0}, {5, 1.2}, {0, 1.2}}}, 4},
  };
  for (const auto& [tank, section, heel] : cases) {
    SCOPED_TRACE(tank);
    CP_compartment_class& compartment = quadrilateral_tank(section);
    const maxima expected = search(compartment, heel);
    CP_tank_contents_type r = record(from_level, 0.5);
    r.compartment = &compartment;
    r.aft_limit = 40;
    r.forward_limit = 60;
    r.heel = heel;
    CP_compute_tank_contents(r);
    const std::array<double, 2> range{r.free_surface_inertia_1, r.free_surface_inertia_2};
    for (int m = 0; m < 2; ++m) {
      SCOPED_TRACE(m == 0 ? "across" : "along");
      EXPECT_GE(range[m], expected.sampled[m] * (1 - 1e-7));
      EXPECT_NEAR(range[m], expected.found[m], 1e-6 * expected.found[m]);
    }
  }
}

TEST_F(TankContents, ALimitCutsTheVolumeAndAUserQuantityStaysAcrossThePasses) {
  tank->five_reals[maximum_weight_real] = 50;
  CP_tank_contents_type heavy = record(from_weight, 100);
  CP_compute_tank_contents(heavy);
  EXPECT_TRUE(heavy.quantity_limited);
  EXPECT_NEAR(heavy.volume, 50 / water, 1e-3);
  EXPECT_NEAR(heavy.weight, 50, 1e-3);

  // The user's own level, cut back to half, with a temperature correction that takes several passes.
  tank->five_reals[maximum_weight_real] = 0;
  tank->five_reals[maximum_filling_percentage_real] = 50;
  CP_tank_contents_type user = record(user_defined, 0);
  user.parameters = {0, 0, 0, 3.5};
  user.temperature_correction = 1;
  user.temperature_density.correction_table = table_54A;
  user.temperature_density.temperature = 40;
  user.temperature_density.density_15_air = 0.8689F;
  CP_compute_tank_contents(user);
  EXPECT_TRUE(user.quantity_limited);
  EXPECT_EQ(user.parameters.quantity_kind, 0);
  EXPECT_EQ(user.parameters.value, 3.5);
  EXPECT_NEAR(user.filling_percentage, 50, 0.01);
  EXPECT_GT(user.temperature_density.shell_factor, 1);
}

TEST_F(TankContents, RecordsThatCannotBeComputedAreReported) {
  scripted_user user;
  CP_tank_contents_type none = record(from_level, 2);
  none.compartment = nullptr;
  CP_compute_tank_contents(none);
  CP_tank_contents_type undefined = record(not_defined, 2);
  CP_compute_tank_contents(undefined);
  CP_tank_contents_type unknown = record(12, 2);
  CP_compute_tank_contents(unknown);
  CP_tank_contents_type without_defaults = record(user_defined, 2);
  CP_compute_tank_contents(without_defaults);
  EXPECT_EQ(without_defaults.compute_type, not_defined);
  EXPECT_EQ(without_defaults.parameters.quantity_kind, 3);
  ASSERT_EQ(user.messages.size(), 4U);
  EXPECT_NE(user.messages[3].text.find("does not have a default set of parameters"), std::string::npos);
  EXPECT_EQ(undefined.volume, 0);

  // A shell factor that is no number ends the passes and says so.
  CP_tank_contents_type hot = record(from_level, 2);
  hot.temperature_correction = 1;
  hot.temperature_density.correction_table = table_54A;
  hot.temperature_density.temperature = std::nanf("");
  CP_compute_tank_contents(hot);
  EXPECT_NE(user.messages.back().text.find("does not settle"), std::string::npos);
}

TEST_F(TankContents, PipesAndPointsAreChosenByCodeAndTheCentreStaysInTheMiddleThird) {
  tank->sounding_pipes[3] = tank->sounding_pipes[1];
  tank->sounding_pipes[3].letter_code = 3 + letter_active_bit;
  CP_tank_contents_type r = record(from_level, 2);
  r.pipe_code = 3 + letter_active_bit;
  r.point_code = 5 + letter_active_bit;
  r.aft_limit = 10;
  r.forward_limit = 60;
  CP_compute_tank_contents(r);
  EXPECT_FALSE(r.pipe_selected);
  EXPECT_EQ(r.pipe_reading_2, no_tank_value);
  EXPECT_FALSE(r.point_defined);
  EXPECT_EQ(r.point_value_12, no_tank_value);
  // The centre at a tenth of the extent draws the forward limit in.
  EXPECT_FLOAT_EQ(r.forward_limit, static_cast<float>(3 * 15 - 2 * 10 - 0.0005));

  CP_tank_contents_type empty = record(from_volume, 0);
  empty.aft_limit = 10;
  empty.forward_limit = 60;
  CP_compute_tank_contents(empty);
  EXPECT_NEAR(empty.weight, 0, 1e-9);
  EXPECT_EQ(empty.centre_x, 35);
  EXPECT_FLOAT_EQ(empty.forward_limit, 60);

  for (const auto& [percentage, kept] : {std::pair{98.0, false}, {97.9, true}}) {
    CP_tank_contents_type full = record(from_percentage, percentage);
    full.filling_mode = no_free_surface_when_full;
    CP_compute_tank_contents(full);
    EXPECT_EQ(full.free_surface_moment_1 > 0, kept) << percentage;
  }
}

/// An L-shaped tank, in plan: a leg from x 30 to 40 at y 0 to 1, and one from x 30 to 31 at y 0 to 4, both z 0 to 4.
/// Its box holds the point (35, 3, 0), whose upright sounding line misses both legs.
class LShapedTank : public LayoutModel, protected shipyard {
 protected:
  LShapedTank() {
    launch(box_frames(100, 10, 10));
    tank = &box_compartment(vector_make(30, 0, 0), vector_make(40, 1, 4));
    add_box(*tank, vector_make(30, 1, 0), vector_make(31, 4, 4));
  }

  filling_result head_at(const vector_type0& p, double heel, std::uint8_t kind, std::uint8_t unit, float quantity) {
    point.coordinates = RV_point_as_absolute_constraints(p.x, p.y, p.z);
    RV_resolve_extended_reals(point.coordinates);
    filling_request request;
    request.heel = heel;
    request.point = &point;
    request.quantity_kind = kind;
    request.unit = unit;
    request.quantity = quantity;
    request.use_geometry = true;
    return CP_filling_for_quantity(*tank, request, 30, 40);
  }

  CP_compartment_class* tank = nullptr;
  point_table_entry point;
};

TEST_F(LShapedTank, TheSoundingLineOfAPointMeetsTheTankOnlyWhereItCrossesALeg) {
  constexpr std::uint8_t head = 14;
  struct line {
    vector_type0 point;
    double heel;
    bool met;
  };
  for (const line& l : {line{vector_make(35, 0.5, 0), 0, true}, line{vector_make(35, 3, 0), 0, false},
                        // Tilted 30 degrees, the line from y 3 reaches y 1 at 3.5 m up: within the leg's height.
                        line{vector_make(35, 3, 0), 30, true}, line{vector_make(35, 3, 0), -30, false},
                        line{vector_make(30.5, 3, 0), 0, true}, line{vector_make(45, 0.5, 0), 0, false}}) {
    const filling_result r = head_at(l.point, l.heel, head, 0, 2);
    EXPECT_EQ((r.status & sounding_line_missed) == 0, l.met)
        << l.point.x << ", " << l.point.y << " at a heel of " << l.heel;
  }
  // A head in feet is a head in metres times the factor of the unit, as a pressure is.
  const filling_result in_feet = head_at(vector_make(35, 0.5, 0), 0, head, 1, static_cast<float>(2 * 3.28084));
  EXPECT_EQ(in_feet.status, 0);
  EXPECT_NEAR(in_feet.line.c(1), 2, 1e-4);
}

}  // namespace
}  // namespace sombrelk
