/*
 * Pins numerical results down to their last digits: trigonometry in degrees, interpolation and
 * rounding in degenerate cases, sorting and random sequences. The tests do not depend on each
 * other, and the random ones each hold a seed or state of their own that advances with every draw.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "base/numbers/angles.hpp"
#include "base/numbers/arithmetic.hpp"
#include "base/numbers/heap_sort.hpp"
#include "base/numbers/random.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

TEST(Degrees, FollowTheLibrarysOwnPi) {
  // The expected digits follow from pi taken as 3.1415926535, about 8.98e-11 below its true value:
  // the cosine of 90 degrees becomes half of that, 4.49e-11.
  EXPECT_NEAR(sin_cos_degrees(30).sine, 0.49999999998704, 1e-14);
  EXPECT_NEAR(sin_cos_degrees(90).cosine, 4.49e-11, 1e-13);
  EXPECT_NEAR(sin_cos_degrees(-30.5).sine, -0.507538362947, 1e-11);
  EXPECT_NEAR(tan_degrees(45), 0.99999999995510, 1e-14);
  EXPECT_NEAR(tan_degrees(180), -8.98e-11, 1e-13);
  EXPECT_EQ(tan_degrees(90), std::numeric_limits<double>::max());
  EXPECT_EQ(tan_degrees(270), -std::numeric_limits<double>::max());
  EXPECT_TRUE(std::isnan(sin_cos_degrees(not_a_number).sine));
  EXPECT_TRUE(std::isnan(tan_degrees(std::numeric_limits<double>::infinity())));
}

TEST(Degrees, WholeOnesAreReducedExactly) {
  // Whole angles are brought between -180 and 180 before pi comes in, so 360e12 + 30 gives exactly
  // the sine of 30. The sign is kept at the ends: 540 becomes 180 but -540 becomes -180.
  const std::pair<double, double> cases[] = {{30.00000000001, 30}, {270, -90}, {-200, 160},      {540, 180},
                                             {-540, -180},         {720, 0},   {360e12 + 30, 30}};
  for (const auto& [angle, reduced] : cases) {
    EXPECT_EQ(sin_cos_degrees(angle).sine, sin_cos_degrees(reduced).sine) << angle;
    EXPECT_EQ(sin_cos_degrees(angle).cosine, sin_cos_degrees(reduced).cosine) << angle;
  }
}

TEST(Arithmetic, HasAnAnswerForTheDegenerateCases) {
  // The arguments are two points and then the place: the line through (0, 10) and (10, 20) reaches
  // 30 at 20. With equal x the first y is the answer.
  EXPECT_EQ(interpolate(0, 10, 10, 20, 20), 30);
  EXPECT_EQ(interpolate(1, 10, 1, 20, 5), 10);
  EXPECT_EQ(interpolate(0, 10, 1, 10, not_a_number), 10);
  // The line would reach -1e36 here; single results are held within 1e35 either way, and NaN ends
  // at the upper bound.
  EXPECT_EQ(interpolate_single(0, 0, 1, 1e30F, -1e6F), -1e35F);
  EXPECT_EQ(interpolate_single(0, 0, 1, 1, NAN), 1e35F);
  EXPECT_EQ(divide_or_zero(1, -0.0), 0);
  EXPECT_EQ(sign_transfer(-3, -0.0), 3);
  EXPECT_EQ(sign_transfer(3, not_a_number), -3);
  EXPECT_EQ(round_half_away_to_int(-2.5), -3);
  // Adding 0.5 to this number and rounding down would give 1, because the sum itself rounds to 1.
  EXPECT_EQ(round_half_away_to_int(0.49999999999999994), 0);
  EXPECT_EQ(round_half_away_to_int(-1e300), INT32_MIN);
}

TEST(HeapSort, SortsEveryPermutation) {
  for (size_t count = 0; count <= 6; ++count) {
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 1);
    const auto sorted = order;
    do {
      auto items = order;
      heap_sort(items, std::less());
      ASSERT_EQ(items, sorted);
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

TEST(HeapSort, TakesItsFixedStepsAndSoLeavesTiesInAFixedOrder) {
  std::vector<std::string> steps;
  const auto note = [&](char sign) {
    return [&steps, sign](int a, int b) {
      steps.push_back({static_cast<char>('0' + a), sign, static_cast<char>('0' + b)});
      return false;
    };
  };
  heap_sort(1, note('='), note('<'));
  heap_sort(3, note('='), note('<'));
  // Items count from 1 and place 0 holds the lifted one; a single item takes no step, so all these
  // belong to the sort of three.
  EXPECT_THAT(steps, ElementsAre("0=1", "2<3", "0<2", "1=0", "0=3", "3=1", "0<2", "1=0", "0=2", "2=1", "1=0"));

  std::string ties = "abcde";
  heap_sort(ties, [](char, char) { return false; });
  // With every comparison false nothing sinks: each round swaps the first item with the last of
  // the remaining range, giving ebcda, dbcea, cbdea and then bcdea.
  EXPECT_EQ(ties, "bcdea");
}

TEST(ShuffledSequence, IsFixedByItsSeed) {
  random_state_type state{.kind = random_kind::shuffled, .seed = -1};
  for (const double value : {0.666608, 0.937816, 0.934266}) EXPECT_NEAR(random_real(state), value, 5e-7);
  EXPECT_EQ(state.seed, 1);
}

TEST(RandomReal, FillsTheUnitIntervalWithEveryKindAndSeed) {
  for (auto state : {random_state_type{},
                     {.kind = random_kind::system},
                     {.kind = random_kind::shuffled},
                     {.kind = random_kind::shuffled, .seed = 0},
                     {.kind = random_kind::shuffled, .seed = INT32_MIN}}) {
    std::vector<double> values(1000);
    std::ranges::generate(values, [&] { return random_real(state); });
    const auto [lowest, highest] = std::ranges::minmax(values);
    EXPECT_TRUE(lowest >= 0 && lowest < 0.1 && highest > 0.9 && highest < 1) << lowest << ".." << highest;
  }
}

TEST(RandomUniform, NeverChangesTheSequenceThatFilesAreScrambledWith) {
  const auto draws = [](int32_t seed) {
    // A braced list is evaluated from left to right, so the draws keep their order as the seed
    // advances.
    return std::vector{random_uniform(seed), random_uniform(seed), random_uniform(seed)};
  };
  EXPECT_THAT(draws(-1), ElementsAre(157787, 119308, 399988));
  EXPECT_THAT(draws(INT32_MIN), ElementsAre(621533, 607927, 73319));
}

}  // namespace
}  // namespace sombrelk
