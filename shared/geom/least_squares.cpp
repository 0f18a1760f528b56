/*
 * Fits a straight line by summing the samples into two normal equations and solving them by LU
 * decomposition.
 */
#include "geom/least_squares.hpp"

#include "compat/errors.hpp"
#include "geom/lu.hpp"

namespace sombrelk {

fitted_line leastsq(std::span<const double> x, std::span<const double> y) {
  require(x.size() == y.size(), "the samples differ in number");
  // Counting from the first sample avoids cancellation, and makes equal abscissae exactly singular.
  double sum_x = 0, sum_xx = 0, sum_y = 0, sum_xy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double offset = x[i] - x.front();
    sum_x += offset;
    sum_xx += offset * offset;
    sum_y += y[i];
    sum_xy += offset * y[i];
  }
  const lu_factors normal_equations = lu_decompose({{static_cast<double>(x.size()), sum_x}, {sum_x, sum_xx}});
  // No samples give an all-zero matrix, so this also returns before x.front() is read below.
  if (normal_equations.singular) return {};
  const std::vector<double> c = lu_back_substitute(normal_equations, {sum_y, sum_xy});
  // Moves the intercept back from the first sample to x = 0: (1, 3) and (2, 5) give c = (3, 2),
  // hence 1 + 2x.
  return {c[0] - c[1] * x.front(), c[1]};
}

}  // namespace sombrelk
