/*
 * Checks curves in two dimensions fitted through points, either smooth or as straight lines, with
 * x or the chord length as parameter. The fits are compared with functions or figures known in
 * closed form, by value, slope and zeros; the zeros come back as parameters, and expect_zeros
 * turns them into x through the curve. spline2D_fit does the fitting in one call, while the test
 * of straight lines takes the steps one by one: points, knots, then evaluation.
 */
#include "geom/spline.hpp"

#include <gtest/gtest.h>

#include "compat/errors.hpp"
#include "shapes.hpp"

namespace sombrelk {
namespace {

using enum spline2D_kind;
using enum spline2D_parameters;
using enum spline2D_order;
using points = std::vector<spline2D_point>;

points sampled(double (*function)(double), std::initializer_list<double> abscissae) {
  points samples;
  for (const double x : abscissae) samples.push_back({x, function(x)});
  return samples;
}

/// The x at which the curve has y = 0.
void expect_zeros(const spline2D_type& spline, const std::vector<double>& expected, std::size_t max_count = 20) {
  const std::vector<double> zeros = spline2D_interpol(spline, 1e-6, max_count);
  // Ends the check when the count is wrong, as the loop below would otherwise read past the
  // expected values.
  ASSERT_EQ(zeros.size(), expected.size()) << testing::PrintToString(zeros);
  for (std::size_t i = 0; i < zeros.size(); ++i)
    EXPECT_NEAR(spline2D_splinewaarde(spline, zeros[i]).x, expected[i], 1e-9);
}

double cubic(double x) { return (x + 1) * (x - 2) * (x - 2.5); }

TEST(Spline, ReproducesACubicWithItsDerivativeAndZeros) {
  // Two zeros in one piece, all three in one, and two on points.
  for (const points& samples : {sampled(cubic, {-3, -2.2, 0, 1.5, 4, 4.1}), sampled(cubic, {-4, -2, 3, 7}),
                                sampled(cubic, {-2, -1, 0.5, 2, 3})}) {
    const spline2D_type spline = spline2D_fit(samples, smooth, first_coordinate);
    // Runs outside the range of the first and third sets of samples, so their end pieces are also
    // tested where they are extended.
    for (double x = -3; x < 4.5; x += 0.125) {
      EXPECT_NEAR(spline2D_splinewaarde(spline, x).y, cubic(x), 1e-10);
      const spline2D_point tangent = spline2D_splinewaarde(spline, x, first_derivative);
      EXPECT_NEAR(tangent.x, 1, 1e-12);
      EXPECT_NEAR(tangent.y, 3 * x * x - 7 * x + 0.5, 1e-10);
    }
    expect_zeros(spline, {-1, 2, 2.5});
    expect_zeros(spline, {-1, 2}, 2);
  }
}

TEST(Spline, ThroughFewPointsIsAParabolaALineOrAPoint) {
  // The three points lie on y = x² - 1.
  const auto parabola = spline2D_fit(points{{-2, 3}, {3, 8}, {4, 15}}, smooth, first_coordinate);
  EXPECT_NEAR(spline2D_splinewaarde(parabola, 0).y, -1, 1e-12);
  expect_zeros(parabola, {-1, 1});
  expect_zeros(spline2D_fit(points{{0, -1}, {4, 3}}, smooth, chord_length), {1});
  EXPECT_EQ(spline2D_splinewaarde(spline2D_fit(points{{2, 7}}, smooth, chord_length), 5).y, 7);
}

TEST(Spline, OnChordLengthsFollowsACircleWithContinuousCurvature) {
  points arc;
  for (std::size_t i = 0; i < spline2D_max_points; ++i) {
    const double angle = 0.02 * i + 0.005 * (i % 3);
    arc.push_back({std::cos(angle), std::sin(angle)});
  }
  const spline2D_type spline = spline2D_fit(arc, smooth, chord_length);
  const auto slope = [&](double t) { return spline2D_splinewaarde(spline, t, first_derivative).y; };
  for (std::size_t i = 1; i + 1 < arc.size(); ++i) {
    const double knot = spline.knots[i];
    EXPECT_EQ(spline2D_splinewaarde(spline, knot).y, arc[i].y);
    // The slope must change at the same rate just after a knot as just before it, which is what
    // keeps the second derivative from jumping.
    EXPECT_NEAR((slope(knot + 1e-6) - slope(knot)) / 1e-6, (slope(knot) - slope(knot - 1e-6)) / 1e-6, 1e-5);
    const spline2D_point between = spline2D_splinewaarde(spline, knot + 0.005);
    EXPECT_NEAR(std::hypot(between.x, between.y), 1, 1e-7);
  }
  arc.emplace_back();
  EXPECT_THROW(spline2D_fit(arc, smooth, chord_length), program_error);
}

TEST(Spline, StraightLinesJoinThePointsAndSkipRepeatedOnes) {
  spline2D_type spline;
  spline2D_set_points(spline, points{{0, -1}, {3, 3}, {3, 3}, {15, -2}});
  // The chords are 5, 0 and 13 long. Parameter 11.5, below, is therefore 6.5 into the last one,
  // halfway from y = 3 to y = -2.
  EXPECT_EQ(spline2D_vul_knoopvector(spline, straight_lines, chord_length), 18);
  spline2D_evaluate_prepared(spline);
  EXPECT_DOUBLE_EQ(spline2D_splinewaarde(spline, 11.5).y, 0.5);
  expect_zeros(spline, {0.75, 10.2});
}

TEST(Spline, AnEndWithinRoundingOfZeroIsOneZero) {
  for (const spline2D_kind kind : {smooth, straight_lines}) {
    // Noise of 1e-9 lies within the tolerance of 1e-6 that expect_zeros passes on, so with either
    // sign an end must give one zero, not two or none. The 1e-5 further down lies outside it.
    for (const double noise : {0.0, 1e-9, -1e-9}) {
      for (const double sign : {1.0, -1.0}) {
        const points arms{{0, noise}, {5, 0.1 * sign}, {10, 0.15 * sign}, {15, 0.1 * sign}, {20, noise}};
        expect_zeros(spline2D_fit(arms, kind, chord_length), {0, 20});
      }
    }
  }
  expect_zeros(spline2D_fit(points{{0, 1e-5}, {5, 0.1}, {10, 0.2}}, smooth, chord_length), {});
}

TEST(Spline, ADipSmallerThanTheToleranceStillEndsInARisingZero) {
  // Starts at 1e-9, sinks by 1e-10 at x = 0.001 and is back at 1e-9 at x = 0.002. All of that is
  // within the tolerance, yet both ends of the dip must be reported.
  const auto barely_unstable = [](double x) { return 1e-4 * x * (x - 0.002) + 1e-9; };
  expect_zeros(spline2D_fit(sampled(barely_unstable, {0, 5, 10, 15}), smooth, first_coordinate), {0, 0.002});
}

}  // namespace
}  // namespace sombrelk
