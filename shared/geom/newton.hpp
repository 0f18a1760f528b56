#pragma once

#include <concepts>

namespace sombrelk {

/// What the function of a Newton iteration answers at one argument.
struct newton_sample {
  double value;
  double derivative;
  bool done;  ///< accept this argument, because it is good enough or because there have been enough steps
};

struct newton_result {
  double x;     ///< the last argument sampled
  bool failed;  ///< the derivative was 0 there
};

/// Newton's method from `x`. Calls `sample(x, iteration)`, with iterations counted from 1, until it says it is done.
template <std::invocable<double, int> Function>
newton_result newton_iteration(Function&& sample, double x) {
  for (int iteration = 1;; ++iteration) {
    const newton_sample here = sample(x, iteration);
    if (here.done) return {x, false};
    if (here.derivative == 0) return {x, true};
    x -= here.value / here.derivative;
  }
}

}  // namespace sombrelk
