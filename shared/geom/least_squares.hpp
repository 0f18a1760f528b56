#pragma once

#include <span>

namespace sombrelk {

/// y = c0 + c1·x
struct fitted_line {
  double c0 = 0;
  double c1 = 0;
};

/// The least-squares line through the samples (x[i], y[i]); all zero unless there are two different values of x.
fitted_line leastsq(std::span<const double> x, std::span<const double> y);

}  // namespace sombrelk
