#pragma once

#include <functional>
#include <span>
#include <vector>

namespace sombrelk {

/// What must have changed by no more than `eps` in a round of searches, relative to its size where that exceeds 1.
/// Any other value counts as `value_or_arguments`.
enum class optimum_stop { value = 1, arguments = 2, value_or_arguments = 3, value_and_arguments = 4 };

struct optimum_settings {
  double first_step = 0.1;   ///< the first trial step along each argument
  double second_step = 0.1;  ///< the trial step along a direction in which the last search found nothing better
  double eps = 1e-7;
  optimum_stop stop = optimum_stop::value_and_arguments;
  int minfcnt = 0;     ///< convergence counts only after more evaluations than this
  int maxfcnt = 1000;  ///< never more evaluations than this; the starting point always gets one
};

struct optimum_result {
  std::vector<double> x;  ///< the best arguments evaluated, which need not be the last
  double value;
  int evaluations;
  bool converged;
};

using objective_function = std::function<double(std::span<const double> x)>;

/// A local minimum near `start`, without derivatives (Powell's conjugate directions). The objective is called on this
/// thread; where it is NaN it counts as infinite.
optimum_result optimum(const objective_function& objective, std::vector<double> start,
                       const optimum_settings& settings);

}  // namespace sombrelk
