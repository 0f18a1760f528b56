/*
 * Checks a linear solver, a Newton iteration, a line fit and a minimiser on problems whose answers
 * can be worked out by hand. The tests share no state, only the objective helpers square and
 * rosenbrock. Where the number of calls matters, a lambda counts them in a local variable, which
 * has to be reset before the next run in the same test.
 */
#include <gtest/gtest.h>

#include "geom/least_squares.hpp"
#include "geom/lu.hpp"
#include "geom/newton.hpp"
#include "geom/optimum.hpp"
#include "shapes.hpp"

namespace sombrelk {
namespace {

TEST(Lu, SolvesSystemsWhoseRowsDifferByTwentyOrders) {
  std::mt19937 random(1);
  for (const std::size_t size : {1, 2, 3, 10, 60}) {
    square_matrix matrix(size);
    std::vector<double> right_hand_side(size);
    for (std::size_t i = 0; i < size; ++i) {
      for (std::size_t j = 0; j < size; ++j) {
        // Even rows are 1e20 times as large as odd ones, and the diagonal is shrunk by a further
        // 1e-15, so elimination that kept the rows in place would divide by tiny pivots.
        matrix(i, j) = uniform(random, -1, 1) * (i % 2 ? 1 : 1e20) * (i == j && size > 1 ? 1e-15 : 1);
        right_hand_side[i] += matrix(i, j) * (j + 1.0);
      }
    }
    const lu_factors factors = lu_decompose(matrix);
    EXPECT_FALSE(factors.singular);
    const std::vector<double> x = lu_back_substitute(factors, right_hand_side);
    for (std::size_t j = 0; j < size; ++j) EXPECT_NEAR(x[j], j + 1.0, 1e-9) << size;
  }
}

TEST(Lu, FlagsASingularMatrix) {
  EXPECT_TRUE(lu_decompose({{1, 2, 3}, {0, 1, 5}, {2, 4, 6}}).singular);
  EXPECT_TRUE(lu_decompose({{0, 0}, {1, 2}}).singular);
  EXPECT_TRUE(lu_decompose({{1, NAN}, {1, 2}}).singular);
}

TEST(Newton, StopsWhenToldOrAtAFlatSpot) {
  int calls = 0;
  // From 1 the steps lead to 1.5 and then to 17/12; the third call raises the stop flag there, so
  // no further step is taken.
  const auto root_of_two = [&](double x, int iteration) {
    EXPECT_EQ(iteration, ++calls);
    return newton_sample{x * x - 2, 2 * x, iteration == 3};
  };
  const newton_result result = newton_iteration(root_of_two, 1);
  EXPECT_FALSE(result.failed);
  EXPECT_DOUBLE_EQ(result.x, 17.0 / 12);
  calls = 0;
  EXPECT_TRUE(newton_iteration(root_of_two, 0).failed);
}

TEST(LeastSquares, FitsALineUnlessItWouldBeVertical) {
  // On abscissae 1 to 4 the line is 3.5 + 1.4x; moving them by 100 lowers c0 by 140.
  const fitted_line line = leastsq(std::vector{101.0, 102.0, 103.0, 104.0}, std::vector{6.0, 5.0, 7.0, 10.0});
  EXPECT_NEAR(line.c1, 1.4, 1e-12);
  EXPECT_NEAR(line.c0, 3.5 - 140, 1e-10);
  const fitted_line vertical = leastsq(std::vector{0.1, 0.1, 0.1}, std::vector{1.0, 2.0, 4.0});
  EXPECT_EQ(vertical.c0, 0);
  EXPECT_EQ(vertical.c1, 0);
}

double square(double x) { return x * x; }
double rosenbrock(std::span<const double> x) { return 100 * square(x[1] - x[0] * x[0]) + square(1 - x[0]); }

TEST(Optimum, FindsTheMinimumOfRosenbrocksFunctionUnderEveryStopRule) {
  for (const int rule : {1, 2, 3, 4, 9}) {
    for (const double step : {1e-4, 0.1, 2.0}) {
      const optimum_result result = optimum(rosenbrock, {-1.2, 1}, {step, step, 1e-10, optimum_stop(rule), 20, 2000});
      EXPECT_TRUE(result.converged) << rule << ' ' << step;
      EXPECT_NEAR(result.x[0], 1, 1e-3) << rule << ' ' << step;
      EXPECT_EQ(result.value, rosenbrock(result.x));
    }
  }
}

TEST(Optimum, MovesBulkheadsByMetresFromAStepOfATenthOfAMillimetre) {
  const auto penalty = [](std::span<const double> x) {
    double sum = 1e4 * square(std::max(0.0, 13 - x[0])) + 50 * square(std::max(0.0, 15 - (x[3] - x[2])));
    for (std::size_t i = 0; i < x.size(); ++i) sum += square(x[i] - 10 * (i + 1.0));
    return sum;
  };
  const optimum_result result =
      optimum(penalty, {10, 20, 30, 40, 50}, {1e-4, 1e-4, 1e-7, optimum_stop::value_and_arguments, 20, 300});
  // With x[2] and x[3] moved apart by s each, 50(5 - 2s)² + 2s² is least where 404s = 1000, so s
  // is about 2.48.
  const double shift = 250.0 / 101;
  const std::vector<double> expected{130010.0 / 10001, 20, 30 - shift, 40 + shift, 50};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(result.x[i], expected[i], 1e-3);
}

TEST(Optimum, KeepsToItsEvaluationLimits) {
  int calls = 0;
  const auto counted = [&](std::span<const double> x) { return ++calls, rosenbrock(x); };
  const optimum_result cut_short = optimum(counted, {-1.2, 1}, {.maxfcnt = 25});
  EXPECT_EQ(calls, 25);
  EXPECT_FALSE(cut_short.converged);
  // The start has the value 19.36 + 4.84 = 24.2, so a run cut short must still hand back an
  // improvement.
  EXPECT_LT(cut_short.value, 24.2);

  calls = 0;
  EXPECT_TRUE(optimum(counted, {1, 1}, {.minfcnt = 100}).converged);
  EXPECT_GT(calls, 100);
}

TEST(Optimum, StaysOutOfWhereTheObjectiveIsUndefined) {
  // The logarithm of a negative x is NaN: a search from 30 must not settle there, and one begun at
  // -30 has no usable value to start from.
  const auto partial = [](std::span<const double> x) { return x[0] - std::log(x[0]); };
  EXPECT_NEAR(optimum(partial, {30}, {}).x[0], 1, 1e-3);
  EXPECT_FALSE(optimum(partial, {-30}, {}).converged);
}

}  // namespace
}  // namespace sombrelk
