/*
 * Checks integ_find_level_and_trim, which looks for the level and trim at which a body at a fixed
 * heel carries a given weight at a given longitudinal centre. Barges worked out by hand pin down
 * values, failures and limits. After that random_ships supplies seeded bodies, and several tests
 * read the load off a random position, so that a balance is known to exist. Solutions for those
 * bodies are judged by evaluating the body again at the surface found, not by comparing surfaces.
 * The evaluations counter bounds the cost and goes back to zero where one ship serves several
 * bounded runs.
 */
#include "hull/solvers/level_and_trim.hpp"

#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "hull/bodies/body.hpp"
#include "test_bodies.hpp"

namespace sombrelk {
namespace {

// With this option the height of G counts in the balance. The calls without it match just the
// weight and the longitudinal centre.
constexpr free_trim_options with_vcg{.balance = trim_balance::with_vcg};

TEST(LevelAndTrim, ABargeTrimsByItsLongitudinalMetacentre) {
  box_ship ship({barge});
  // Half of the 24000 gives a draught of 6. The longitudinal metacentric radius is 100² / (12 × 6)
  // = 138.9, so moving the centre by 1 takes a slope of 1 / 138.9 = 0.0072, which is a trim of
  // 0.72 over the length of 100.
  const auto found = integ_find_level_and_trim({.weight = 12000, .lcg = 51}, {}, ship.buoyancy);
  ASSERT_FALSE(found.failed);
  EXPECT_NEAR(found.level, 6, 1e-6);
  EXPECT_NEAR(found.trim, 0.72, 1e-6);

  const auto high = integ_find_level_and_trim({.weight = 12000, .lcg = 51, .vcg = 40}, {6}, ship.buoyancy, with_vcg);
  // A sloping waterline raises the centre of buoyancy above half the draught by trim² / (24 × 6).
  const double kb = 3 + high.trim * high.trim / 144;
  // B lies at 50 + trim / 0.72 and must end up ahead of G by the height between them times the
  // slope. With G about 37 above B the effective radius falls from 138.9 to 101.9, so the trim
  // grows to 0.72 × 138.9 / 101.9 = 0.98.
  EXPECT_NEAR(50 + high.trim / 0.72 - 51, (40 - kb) * high.trim / 100, 1e-6);
  EXPECT_NEAR(high.trim, 0.98, 0.01);
}

TEST(LevelAndTrim, FailsPromptlyWithoutAnAnswerAndKeepsTheStart) {
  box_ship ship({barge});
  const double nan = std::nan("");
  // Half the barge has its centre at 75 m at most.
  for (const ship_weight& load : std::initializer_list<ship_weight>{
           {24001, 50}, {12000, 75.01}, {12000, -1e30}, {24000, 51}, {0, 50}, {-5, 50}, {nan, 50}, {12000, HUGE_VAL}}) {
    // The limit on evaluations below holds for each load separately.
    ship.evaluations = 0;
    // 24001 is more than the barge can displace, and at exactly 24000 it is wholly immersed with
    // its centre fixed at 50, so 51 cannot be met. The other loads have a centre out of reach, no
    // positive weight, or a value that is not finite.
    const auto found = integ_find_level_and_trim(load, {5, 1, 10}, ship.buoyancy);
    EXPECT_TRUE(found.failed) << load.weight << " t at " << load.lcg;
    EXPECT_EQ(found.level, 5);
    EXPECT_LT(ship.evaluations, 150);
  }
  // A start that is not a number, a G height that is not a number, a ship without boxes and a box
  // with a broken bound must each end in a failure too.
  EXPECT_TRUE(integ_find_level_and_trim({12000, 50}, {nan}, ship.buoyancy).failed);
  EXPECT_TRUE(integ_find_level_and_trim({12000, 50, 0, nan}, {}, ship.buoyancy, with_vcg).failed);
  EXPECT_TRUE(integ_find_level_and_trim({1, 50}, {}, box_ship({}).buoyancy).failed);
  EXPECT_TRUE(integ_find_level_and_trim({1, 50}, {}, box_ship({barge, {0, 1, 0, 1, 0, nan}}).buoyancy).failed);
}

TEST(LevelAndTrim, ReachesTheVeryLimits) {
  box_ship ship({barge});
  // Each load is just attainable: 74.99 lies under the limit of 75, and 24000.002 exceeds full
  // immersion by 8e-8 of the weight, within the 2e-7 allowed below. At zero heel the last load
  // floats on a wedge 0.3 long at the end of the barge, as its centre lies a third of that from
  // the edge.
  for (const ship_weight& load :
       std::initializer_list<ship_weight>{{12000, 74.99}, {24000, 50}, {24000.002, 50}, {1e-3, 99.9}}) {
    for (const water_surface& start :
         std::initializer_list<water_surface>{{6}, {1000, 0, 30}, {-1e20, 1e9, -75}, {6, 0, 90}, {6, 0, 130}}) {
      const auto found = integ_find_level_and_trim(load, start, ship.buoyancy);
      ASSERT_FALSE(found.failed) << load.weight << " t from " << start.level << " at " << start.heel;
      // The solver leaves the heel alone, so it is taken from the start.
      const volume_properties wet = ship.buoyancy({found.level, found.trim, start.heel});
      EXPECT_NEAR(wet.weight / load.weight, 1, 2e-7);
      EXPECT_NEAR(wet.longitudinal, load.lcg, 1e-5);
    }
  }
}

/// Seeded bodies, and loads that are known to float.
class random_ships {
 public:
  explicit random_ships(unsigned seed) : random_(seed) {}

  double between(double low, double high) { return std::uniform_real_distribution(low, high)(random_); }

  std::vector<box_bounds> boxes() {
    // Separate declarators are evaluated in order, which keeps the sequence of draws fixed for a
    // given seed. The braced lists below also draw from left to right.
    const double length = between(5, 200), half = between(1, 25), depth = between(1, 15);
    std::vector<box_bounds> boxes;
    switch (random_() % 5) {
      case 0:  // a barge with a deckhouse
        boxes = {{0, length, -half, half, 0, depth}, {0, length * between(0.1, 1), -half / 2, half, depth, 2 * depth}};
        break;
      case 1:  // a catamaran
        boxes = {{0, length, -half, -half * between(0.5, 0.95), 0, depth},
                 {length * between(0, 0.5), length, half * between(0.5, 0.95), half, 0, depth}};
        break;
      case 2:  // pontoons with columns
        // The pontoons span -half to -0.6 half and 0.6 half to half. Once they are under, just the
        // thin columns cut the surface, so the waterplane shrinks abruptly.
        for (const double y : {-half, half * 0.6}) {
          boxes.push_back({0, length, y, y + half * 0.4, 0, depth});
          for (const double x : {0.0, length * 0.9}) {
            boxes.push_back({x, x + length * between(0.005, 0.1), y, y + half * 0.2, depth, depth * between(2, 5)});
          }
        }
        break;
      case 3:  // a stack with gaps
        // Boxes are one depth high but start 1.1 to 3 depths apart. In the empty layers between
        // them an upright body gains no displacement as the level rises.
        for (double z = 0; boxes.size() < 4; z += depth * between(1.1, 3)) {
          boxes.push_back(
              {length * between(0, 0.4), length * between(0.6, 1), -half * between(0, 1), half, z, z + depth});
        }
        break;
      default:  // small floats far apart
        while (boxes.size() < 5) {
          const double x = between(0, length), y = between(-half, half), z = between(0, depth);
          boxes.push_back({x, x + between(0.1, 2), y, y + between(0.1, 2), z, z + between(0.1, 2)});
        }
    }
    // Sizes vary from a hundredth to ten times the drawn ones. About one body in five is moved by
    // up to three lengths along x, so that the origin can lie far outside it.
    const double scale = std::pow(10, between(-2, 1)), shift = between(0, 1) < 0.2 ? between(-3, 3) * length : 0;
    for (auto& [x_from, x_to, y_from, y_to, z_from, z_to] : boxes) {
      x_from += shift, x_to += shift;
      // Scaling after the shift keeps the shift in proportion to the body.
      for (double* bound : {&x_from, &x_to, &y_from, &y_to, &z_from, &z_to}) *bound *= scale;
    }
    return boxes;
  }

  /// A position with a trim of up to 20 degrees that displaces from 0.1% to 99.9% of the maximum.
  water_surface position(box_ship& ship, double heel) {
    // The exponent gives fractions from 0.001 to 0.5, spread evenly over the decades, and the next
    // line takes either that fraction or its complement. Nearly dry and nearly sunk bodies
    // therefore turn up often.
    const double edge = std::pow(10, between(-3, -0.3));
    const double weight = ship.hull.get().shape()->whole().volume * (random_() % 2 ? edge : 1 - edge);
    // Cubing favours small trims while keeping the sign: a draw of 0.5 gives 2.5 degrees, a draw
    // of 1 gives 20.
    const double trim = integ_reference_length() * std::tan(radians(20 * std::pow(between(-1, 1), 3)));
    double low = -1e5, high = 1e5;
    // Bisection relies on the displacement not falling as the level rises. Fifty halvings shrink
    // the range of 2e5 to about 2e-10.
    for (int i = 0; i < 50; ++i)
      (ship.displacement({(low + high) / 2, trim, heel}) < weight ? low : high) = (low + high) / 2;
    return {low, trim, heel};
  }

 private:
  std::mt19937 random_;
};

// Takes the foremost x as the length, with a floor of 1 because a body shifted to negative x would
// give a negative length. The list must not be empty, as std::ranges::max needs an element.
double length_of(const std::vector<box_bounds>& boxes) {
  return std::max(1.0, std::ranges::max(boxes, {}, &box_bounds::x_to).x_to);
}

TEST(LevelAndTrim, SolvesRandomBodiesAtEveryHeel) {
  random_ships random(1);
  for (int round = 0; round < 6000; ++round) {
    const std::vector<box_bounds> boxes = random.boxes();
    box_ship ship(boxes, length_of(boxes));
    // The load comes from one random heel, yet has to be solvable at each of the 31 heels below.
    const volume_properties load = ship.buoyancy(random.position(ship, random.between(-75, 75)));
    // Every other body tells the solver its waterplane.
    const auto solve = [&, with_waterplane = round % 2 == 1](const water_surface& start) {
      const ship_weight weight{load.weight, load.longitudinal};
      return with_waterplane ? integ_find_level_and_trim(weight, start, ship.with_waterplane)
                             : integ_find_level_and_trim(weight, start, ship.buoyancy);
    };
    water_surface at;
    for (at.heel = -75; at.heel <= 75; at.heel += 5) {
      const auto found = solve(at);
      ASSERT_FALSE(found.failed) << "body " << round << " at " << at.heel;
      // The solution becomes the start for the next heel, so an error would carry over to the
      // following searches.
      at = {found.level, found.trim, at.heel};
      const volume_properties wet = ship.buoyancy(at);
      ASSERT_NEAR(wet.weight / load.weight, 1, 5e-7) << "body " << round << " at " << at.heel;
      // The cube root of the weight stands in for the body's size, so the tolerance suits small
      // and large bodies alike. The centre's own magnitude covers rounding far from the origin.
      ASSERT_NEAR(wet.longitudinal, load.longitudinal, 1e-6 * (std::abs(load.longitudinal) + std::cbrt(load.weight)));
    }
  }
}

TEST(LevelAndTrim, WithTheVcgEffectPutsBAndGInOneTransversePlane) {
  random_ships random(2);
  for (int round = 0; round < 10000; ++round) {
    const std::vector<box_bounds> boxes = random.boxes();
    box_ship ship(boxes, length_of(boxes));
    const double heel = random.between(-75, 75);
    // Removes from the ship's x axis its part along the surface normal. What remains is the
    // horizontal forward direction, and two points at the same distance along it lie in one
    // transverse plane.
    const auto level_x_axis = [](const water_surface& surface) {
      const vector_type0 up = integ_heel_transform(surface);
      return vector_normalise(vector_subtract(vector_along_axis(0), vector_scale(up, up.x)));
    };

    // G lies anywhere in the plane through B, stable or not.
    const water_surface chosen = random.position(ship, heel);
    const volume_properties b = ship.buoyancy(chosen);
    const double size = std::cbrt(b.weight), aside = size * random.between(-1, 1), above = size * random.between(-1, 3);
    const vector_type0 forward = level_x_axis(chosen);
    // The sideways and vertical offsets of G are free, and its x follows from forward · (G - B) =
    // 0. Dividing by forward.x works because the trim stays within 20 degrees.
    const ship_weight load{b.weight, b.longitudinal - (forward.y * aside + forward.z * above) / forward.x,
                           b.transverse + aside, b.vertical + above};

    // The search starts from zero level and trim, not from the chosen position, and the checks
    // accept any surface that balances the load.
    const auto found = integ_find_level_and_trim(load, {0, 0, heel}, ship.buoyancy, with_vcg);
    ASSERT_FALSE(found.failed) << "body " << round;
    const water_surface surface{found.level, found.trim, heel};
    const volume_properties wet = ship.buoyancy(surface);
    const vector_type0 g_to_b{wet.longitudinal - load.lcg, wet.transverse - load.tcg, wet.vertical - load.vcg};
    ASSERT_NEAR(wet.weight / load.weight, 1, 5e-7) << "body " << round;
    ASSERT_NEAR(vector_dot_product(g_to_b, level_x_axis(surface)), 0, 1e-6 * (std::abs(load.lcg) + size));
  }
}

TEST(LevelAndTrim, SolvesAFunctionInSinglePrecision) {
  random_ships random(3);
  const auto rounded = [](double value) { return double{static_cast<float>(value)}; };
  for (int round = 0; round < 2000; ++round) {
    const std::vector<box_bounds> boxes = random.boxes();
    box_ship ship(boxes, length_of(boxes));
    // Rounding turns the function into small steps: near a level of 100 a float moves by about
    // 8e-6, so smaller changes of level have no effect. The load comes from the same rounded
    // function, and the weight needs to agree within just 1%.
    const volume_function coarse = [&](const water_surface& at) {
      const volume_properties wet = ship.buoyancy({rounded(at.level), rounded(at.trim), at.heel});
      return volume_properties{wet.volume, rounded(wet.weight), rounded(wet.longitudinal)};
    };
    const double heel = random.between(-75, 75);
    const volume_properties load = coarse(random.position(ship, heel));
    const auto found = integ_find_level_and_trim({load.weight, load.longitudinal}, {0, 0, heel}, coarse);
    ASSERT_FALSE(found.failed) << "body " << round;
    ASSERT_NEAR(coarse({found.level, found.trim, heel}).weight, load.weight, 1e-2 * load.weight);
  }
}

TEST(LevelAndTrim, AbsurdSizesEndSoonAndNeverInAFalseBalance) {
  random_ships random(4);
  // Magnitudes run from 1e-12 to 1e12, and in a tenth of the draws from 1e-300 to 1e300, with
  // either sign. The cube crowds them around 1: a draw of 0.5 with 12 decades gives 10^1.5, about
  // 32.
  const auto number = [&] {
    const double decades = random.between(0, 1) < 0.1 ? 300 : 12;
    return random.between(-1, 1) * std::pow(10, decades * std::pow(random.between(-1, 1), 3));
  };
  for (int round = 0; round < 5000; ++round) {
    std::vector<box_bounds> boxes(1 + round % 3);
    for (box_bounds& box : boxes) box = {number(), number(), number(), number(), number(), number()};
    box_ship ship(boxes, length_of(boxes));
    const ship_weight load{std::abs(number()), number()};
    const auto found = integ_find_level_and_trim(load, {number(), 0, 40}, ship.buoyancy);
    ASSERT_LT(ship.evaluations, 10000) << "body " << round;
    // Failing is an acceptable outcome here, but a claimed success must carry the weight.
    if (found.failed) continue;
    ASSERT_NEAR(ship.displacement({found.level, found.trim, 40}) / load.weight, 1, 0.01) << "body " << round;
  }
}

TEST(LevelAndTrim, NeedsFewEvaluationsFromANeighbouringAngle) {
  box_ship ship({barge, {5, 25, -8, 8, 12, 20}});
  water_surface at{6};
  for (; at.heel <= 75; at.heel += 5) {
    const auto found = integ_find_level_and_trim({.weight = 9000, .lcg = 54}, at, ship.buoyancy);
    at = {found.level, found.trim, at.heel};
  }
  // Sixteen heels from 0 to 75, at fewer than nine evaluations each on average.
  EXPECT_LT(ship.evaluations, 16 * 9);
  // The count of the plain search becomes the limit for the function that cannot tell its
  // waterplane.
  const int measured = std::exchange(ship.evaluations, 0);

  // With the waterplane the stiffness is not measured, and is right from the start: fewer than 3.5 a heel. A function
  // that cannot tell it is searched as before.
  const waterplane_volume_function unknown = [&](const water_surface& surface,
                                                 std::optional<waterplane_moments>* waterplane) {
    // The pointer may be null when no waterplane is asked for. An empty optional tells the solver
    // that it is unknown.
    if (waterplane) waterplane->reset();
    return ship.buoyancy(surface);
  };
  // The multiplication comes first, giving 56. Dividing 7 by 2 first would truncate to 3 and give
  // 48.
  const std::pair<const waterplane_volume_function*, int> searches[] = {{&ship.with_waterplane, 16 * 7 / 2},
                                                                        {&unknown, measured}};
  for (const auto& [function, most] : searches) {
    const water_surface upright{6};
    for (at = upright; at.heel <= 75; at.heel += 5) {
      const auto found = integ_find_level_and_trim({.weight = 9000, .lcg = 54}, at, *function);
      ASSERT_FALSE(found.failed);
      at = {found.level, found.trim, at.heel};
    }
    EXPECT_LE(std::exchange(ship.evaluations, 0), most);
  }
}

}  // namespace
}  // namespace sombrelk
