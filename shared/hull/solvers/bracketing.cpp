#include "hull/solvers/detail/bracketing.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sombrelk {
namespace {

constexpr double step_growth = 4;

struct sample {
  double x;
  double value;
};

bool opposite(const sample& a, const sample& b) { return (a.value < 0) != (b.value < 0); }

bool nearer_zero(const sample& a, const sample& b) { return std::abs(a.value) < std::abs(b.value); }

/// Where to look next, as a fraction of the way from `newest` to `across`, the other end of the bracket: by inverse
/// quadratic interpolation where the three samples make that monotonic, else half way.
double next_fraction(const sample& newest, const sample& across, const sample& dropped) {
  const double place = (newest.x - across.x) / (dropped.x - across.x);
  const double rise = (newest.value - across.value) / (dropped.value - across.value);
  if (!(rise * rise < place && (1 - rise) * (1 - rise) < 1 - place)) return 0.5;
  return newest.value / (across.value - newest.value) * dropped.value / (across.value - dropped.value) +
         (dropped.x - newest.x) / (across.x - newest.x) * newest.value / (dropped.value - newest.value) * across.value /
             (dropped.value - across.value);
}

class zero_finder {
 public:
  zero_finder(const std::function<double(double)>& function, const zero_search& search)
      : function_(function), search_(search) {}

  sample at(double x) const { return {x, function_(x)}; }

  /// Walks from `here` up (+1) or down (-1) to the first zero.
  std::optional<double> walk(sample here, double direction, double largest_step) const {
    const double end = direction > 0 ? search_.highest : search_.lowest;
    sample behind = here;
    for (double step = search_.first_step;; step = std::min(step * step_growth, largest_step)) {
      if (!std::isfinite(here.value)) return std::nullopt;
      if (is_zero(here)) return here.x;
      if (!(direction * (end - here.x) > 0)) return std::nullopt;

      const sample ahead = at(step < std::abs(end - here.x) ? here.x + direction * step : end);
      if (std::isfinite(ahead.value) && opposite(here, ahead)) return close_in(ahead, here);
      if (std::isfinite(largest_step)) {
        if (const auto zero = search_dip(behind, here, ahead)) return zero;
      }
      behind = here;
      here = ahead;
    }
  }

  /// Two zeros may lie within one step, where the function nears zero and turns back. If three samples in a row
  /// show such a dip, this follows it to its bottom.
  std::optional<double> search_dip(sample near, sample bottom, sample far) const {
    constexpr double golden_section = 0.381966;
    constexpr int sections = 24;
    if (!nearer_zero(bottom, near) || !nearer_zero(bottom, far)) return std::nullopt;
    for (int i = 0; i < sections; ++i) {
      const bool far_is_wider = std::abs(far.x - bottom.x) > std::abs(near.x - bottom.x);
      sample& wide_end = far_is_wider ? far : near;
      const sample probe = at(bottom.x + golden_section * (wide_end.x - bottom.x));
      if (!std::isfinite(probe.value)) break;
      if (is_zero(probe)) return probe.x;
      if (opposite(probe, bottom)) return close_in(probe, near);
      if (nearer_zero(probe, bottom)) {
        (far_is_wider ? near : far) = bottom;
        bottom = probe;
      } else {
        wide_end = probe;
      }
    }
    return std::nullopt;
  }

 private:
  bool is_zero(const sample& here) const { return std::abs(here.value) <= search_.tolerance; }

  /// Narrows a bracket down to the zero in it.
  std::optional<double> close_in(sample newest, sample across) const {
    double fraction = newest.value / (newest.value - across.value);
    while (true) {
      const sample& best = nearer_zero(newest, across) ? newest : across;
      const double width = std::abs(across.x - newest.x);
      const double resolution = search_.resolution + 4 * std::numeric_limits<double>::epsilon() * std::abs(best.x);
      if (is_zero(best) || width <= 2 * resolution) return best.x;

      // Keeping off the ends makes every step count, and lets the far end jump in once the near one has converged.
      fraction = std::clamp(fraction, resolution / width, 1 - resolution / width);
      const sample probe = at(newest.x + fraction * (across.x - newest.x));
      if (!std::isfinite(probe.value)) return std::nullopt;
      sample dropped = newest;
      if (opposite(probe, newest)) std::swap(dropped, across);
      newest = probe;
      fraction = next_fraction(newest, across, dropped);
    }
  }

  const std::function<double(double)>& function_;
  const zero_search& search_;
};

double towards_rising_zero(const sample& here) { return here.value < 0 ? 1 : -1; }

}  // namespace

std::optional<double> find_rising_zero(const std::function<double(double)>& function, const zero_search& search) {
  const zero_finder finder(function, search);
  const sample start = finder.at(search.start);
  return finder.walk(start, towards_rising_zero(start), std::numeric_limits<double>::infinity());
}

std::optional<double> find_any_zero(const std::function<double(double)>& function, const zero_search& search,
                                    double largest_step) {
  const zero_finder finder(function, search);
  const sample start = finder.at(search.start);
  const double direction = towards_rising_zero(start);
  if (const auto zero = finder.walk(start, direction, largest_step)) return zero;
  if (const auto zero = finder.walk(start, -direction, largest_step)) return zero;
  return finder.search_dip(finder.at(std::max(start.x - search.first_step, search.lowest)), start,
                           finder.at(std::min(start.x + search.first_step, search.highest)));
}

}  // namespace sombrelk
