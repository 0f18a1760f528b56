#include "geom/optimum.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "compat/values/initial.hpp"

namespace sombrelk {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

/// Bounds on how much longer each stride downhill is than the one before.
constexpr double least_growth = 2;
constexpr double greatest_growth = 100;
/// A line search ends when the minimum is known to this part of the way to it, or after so many refinements.
constexpr double line_precision = 0.01;
constexpr int max_refinements = 6;
/// A search that has found nothing better tries for longer, since it is about to be taken for convergence.
constexpr int max_fruitless_refinements = 40;
/// How much longer one half of a bracket may be than the other.
constexpr double greatest_imbalance = 20;

/// A value of the objective at a distance along a line.
struct sample {
  double t;
  double value;
};

/// Where the parabola through three samples is lowest; NaN when it has no lowest point.
double parabola_minimum(const sample& a, const sample& b, const sample& c) {
  const double slope = (b.value - a.value) / (b.t - a.t);
  const double curvature = ((c.value - b.value) / (c.t - b.t) - slope) / (c.t - a.t);
  return curvature > 0 ? (a.t + b.t - slope / curvature) / 2 : undefined_double;
}

/// Three samples in their order along a line, of which the middle one is the lowest.
struct bracket {
  sample first, middle, last;
};

using line_function = std::function<sample(double t)>;

bracket walk_downhill(const line_function& at, sample start, double step) {
  sample a = start;
  sample b = at(step);
  if (!(b.value < a.value)) std::swap(a, b);
  sample c = at(2 * b.t - a.t);
  while (c.value < b.value) {
    const double stride = c.t - b.t;
    const double predicted = (parabola_minimum(a, b, c) - c.t) / stride;
    const double growth = std::isnan(predicted) ? least_growth : std::clamp(predicted, least_growth, greatest_growth);
    a = std::exchange(b, std::exchange(c, at(c.t + growth * stride)));
  }
  return {a, b, c};
}

/// Where to sample next within a bracket; NaN when its middle is as good as the minimum.
double next_trial(const bracket& range) {
  const auto& [first, middle, last] = range;
  // Next to a point where the objective is undefined there is no parabola: go halfway there.
  if (std::isinf(first.value)) return (first.t + middle.t) / 2;
  if (std::isinf(last.value)) return (middle.t + last.t) / 2;
  const double t = parabola_minimum(first, middle, last);
  if (!(std::abs(t - middle.t) > line_precision * std::abs(middle.t))) return undefined_double;
  // A far end would mislead every parabola, and never be replaced: mirror the near end.
  const double balance = (middle.t - first.t) / (last.t - middle.t);
  if (balance > greatest_imbalance) return 2 * middle.t - last.t;
  if (balance < 1 / greatest_imbalance) return 2 * middle.t - first.t;
  return t;
}

/// Samples a line ever closer to its minimum, in steps no smaller than `resolution`.
void narrow(const line_function& at, bracket range, double resolution) {
  auto& [first, middle, last] = range;
  for (int refinement = 0; refinement < (middle.t == 0 ? max_fruitless_refinements : max_refinements); ++refinement) {
    const double t = next_trial(range);
    if (!(std::abs(t - middle.t) > resolution)) return;
    const sample trial = at(t);
    const bool towards_last = (t > middle.t) == (last.t > middle.t);
    if (trial.value < middle.value) {
      (towards_last ? first : last) = std::exchange(middle, trial);
    } else {
      (towards_last ? last : first) = trial;
    }
  }
}

struct search_direction {
  std::vector<double> unit;
  double step;  ///< the next trial step
};

class minimiser {
 public:
  minimiser(const objective_function& objective, std::vector<double> start, const optimum_settings& settings)
      : objective_(objective), settings_(settings), best_{start, infinity, 0, false} {
    evaluate(std::move(start));
  }

  optimum_result run() {
    reset_directions(settings_.first_step);
    // Directions may degenerate and hide a way down, so standing still only counts along the axes.
    bool along_axes = true;
    while (!exhausted()) {
      const optimum_result before = best_;
      const std::size_t steepest = search_all_directions();
      if (exhausted()) break;
      if (!has_settled(before)) {
        replace_direction(steepest, before.x);
        along_axes = false;
      } else if (along_axes && (best_.evaluations > settings_.minfcnt || best_.x.empty())) {
        best_.converged = std::isfinite(best_.value);
        break;
      } else {
        reset_directions(settings_.second_step);
        along_axes = true;
      }
    }
    return best_;
  }

 private:
  bool exhausted() const { return best_.evaluations >= std::max(settings_.maxfcnt, 1); }

  /// Infinite once the evaluations are used up, which ends any search.
  double evaluate(std::vector<double> x) {
    if (exhausted()) return infinity;
    ++best_.evaluations;
    const double value = objective_(x);
    if (value < best_.value) {
      best_.x = std::move(x);
      best_.value = value;
    }
    return std::isnan(value) ? infinity : value;
  }

  void reset_directions(double step) {
    directions_.assign(best_.x.size(), {std::vector<double>(best_.x.size()), step});
    for (std::size_t i = 0; i < directions_.size(); ++i) directions_[i].unit[i] = 1;
  }

  /// Moves the best point to the minimum along a direction.
  void search(search_direction& direction) {
    const std::vector<double> origin = best_.x;
    sample lowest{0, best_.value};
    const line_function at = [&](double t) {
      std::vector<double> x = origin;
      for (std::size_t i = 0; i < x.size(); ++i) x[i] += t * direction.unit[i];
      const sample here{t, evaluate(std::move(x))};
      if (here.value < lowest.value) lowest = here;
      return here;
    };
    narrow(at, walk_downhill(at, lowest, direction.step), settings_.eps / 10);
    direction.step = lowest.t != 0 ? lowest.t : settings_.second_step;
  }

  /// Returns the direction that gained most.
  std::size_t search_all_directions() {
    std::vector<double> gains;
    for (search_direction& direction : directions_) {
      const double before = best_.value;
      search(direction);
      gains.push_back(before - best_.value);
    }
    return std::ranges::max_element(gains) - gains.begin();
  }

  /// The way come since `from` follows the valley, and is mostly made of the direction that it replaces.
  void replace_direction(std::size_t index, const std::vector<double>& from) {
    search_direction valley{best_.x, 0};
    for (std::size_t i = 0; i < from.size(); ++i) {
      valley.unit[i] -= from[i];
      valley.step = std::hypot(valley.step, valley.unit[i]);
    }
    if (valley.step == 0) return;
    for (double& component : valley.unit) component /= valley.step;
    search(valley);
    directions_.erase(directions_.begin() + static_cast<std::ptrdiff_t>(index));
    directions_.push_back(std::move(valley));
  }

  bool has_settled(const optimum_result& before) const {
    const auto close = [&](double a, double b) {
      return a == b || std::abs(a - b) <= settings_.eps * std::max(1.0, std::abs(b));
    };
    const bool value = close(before.value, best_.value);
    const bool arguments = std::ranges::equal(before.x, best_.x, close);
    switch (settings_.stop) {
      case optimum_stop::value:
        return value;
      case optimum_stop::arguments:
        return arguments;
      case optimum_stop::value_and_arguments:
        return value && arguments;
      default:
        return value || arguments;
    }
  }

  const objective_function& objective_;
  optimum_settings settings_;
  optimum_result best_;
  std::vector<search_direction> directions_;
};

}  // namespace

optimum_result optimum(const objective_function& objective, std::vector<double> start,
                       const optimum_settings& settings) {
  return minimiser(objective, std::move(start), settings).run();
}

}  // namespace sombrelk
