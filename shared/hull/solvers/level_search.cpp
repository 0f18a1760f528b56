#include "hull/solvers/level_search.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "hull/models/current_ship.hpp"
#include "hull/solvers/detail/bracketing.hpp"

namespace sombrelk {
namespace {

constexpr int most_evaluations = 251;

/// Newton's method grows more cautious as it goes on.
struct newton_phase {
  int last_evaluation;
  double difference;    ///< metres over which the slope is measured
  double largest_step;  ///< metres
  double damping;
};

/// What these leave of the evaluations goes to bracketing, should Newton's method circle or crawl.
constexpr newton_phase newton_phases[] = {{62, 0.01, 10, 1}, {125, 0.002, 1, 0.5}, {188, 0.002, 1, 0.25}};

constexpr double least_step_to_retrace = 1e-5;  // metres
constexpr double farthest_level = 1e9;          // metres, square to the surface
constexpr double level_resolution = 1e-10;      // metres

/// The search for one level, which remembers the best that it saw.
class level_search {
 public:
  level_search(double target, const water_surface& start, const level_function& function, double tolerance)
      : target_(target),
        tolerance_(std::abs(target) * (is_default_tolerance(tolerance) ? integ_default_tolerance() : tolerance)),
        best_(start),
        cos_heel_(heel_rotation(start.heel).cos),
        function_(function) {}

  bool has_finite_input() const { return std::isfinite(target_ + best_.level + best_.trim + best_.heel); }

  std::optional<double> by_newton() {
    double level = best_.level;
    double last_step = 0;
    double last_excess = 0;
    for (const newton_phase& phase : newton_phases) {
      while (evaluations_ < phase.last_evaluation) {
        const double excess = excess_at(level);
        if (evaluations_ > 1 && std::abs(excess) <= tolerance_) return level;
        const double slope = (excess_at(level + phase.difference) - excess) / phase.difference;
        if (!std::isfinite(slope)) return std::nullopt;

        if (slope != 0) {
          last_step = phase.damping * std::clamp(-excess / slope, -phase.largest_step, phase.largest_step);
          last_excess = excess;
          level += last_step;
        } else if (std::abs(last_step) > least_step_to_retrace && excess * last_excess < 0) {
          last_step /= 2;  // the step overshot to where there is no waterplane
          level -= last_step;
        } else if (std::abs(excess) > tolerance_) {
          last_step = 0;
          level += (excess < 0 ? 1 : -1) / cos_heel_;
        }
      }
    }
    return std::nullopt;
  }

  /// Works on the level times the cosine of the heel, with which the function rises at any heel.
  std::optional<double> by_bracketing() {
    const auto depth = find_rising_zero([this](double trial) { return excess_at(trial / cos_heel_); },
                                        {.start = std::clamp(best_.level * cos_heel_, -farthest_level, farthest_level),
                                         .first_step = 0.5,
                                         .lowest = -farthest_level,
                                         .highest = farthest_level,
                                         .tolerance = tolerance_,
                                         .resolution = level_resolution});
    return depth ? std::optional(*depth / cos_heel_) : std::nullopt;
  }

  floating_position outcome(std::optional<double> level) const {
    return {level.value_or(best_.level), best_.trim, !level};
  }

 private:
  /// Not a number once the evaluations are spent, which ends either method.
  double excess_at(double level) {
    if (++evaluations_ > most_evaluations) return std::numeric_limits<double>::quiet_NaN();
    const double excess = function_({level, best_.trim, best_.heel}) - target_;
    if (std::abs(excess) < least_error_) {
      least_error_ = std::abs(excess);
      best_.level = level;
    }
    return excess;
  }

  double target_;
  double tolerance_;
  water_surface best_;
  double cos_heel_;
  const level_function& function_;
  double least_error_ = std::numeric_limits<double>::infinity();
  int evaluations_ = 0;
};

}  // namespace

floating_position integ_find_floating_position(double target, const water_surface& start,
                                               const level_function& function, double tolerance) {
  level_search search(target, start, function, tolerance);
  if (!search.has_finite_input()) return search.outcome(std::nullopt);
  const std::optional<double> level = search.by_newton();
  return search.outcome(level ? level : search.by_bracketing());
}

floating_position integ_floating_position(double target, const water_surface& start, const level_function& function) {
  level_search search(target, start, function, default_tolerance);
  return search.outcome(search.has_finite_input() ? search.by_bracketing() : std::nullopt);
}

}  // namespace sombrelk
