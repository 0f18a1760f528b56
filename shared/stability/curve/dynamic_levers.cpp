#include "stability/curve/dynamic_levers.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "stability/curve/gz_curve.hpp"
#include "stability/curve/static_heel.hpp"
#include "stability/model/phase_entry.hpp"

namespace sombrelk {
namespace {

/// The trapezoidal rule over the positive part of a fitted curve, without visiting its steps: the samples of one cubic
/// add up in closed form.
class positive_area {
 public:
  explicit positive_area(const spline2D_type& curve) : curve_(curve) {
    const std::vector<double> zeros = spline2D_interpol(curve, 0, 3 * curve.pieces.size());
    std::vector<double> bounds;
    std::ranges::merge(curve.knots, zeros, std::back_inserter(bounds));
    std::size_t piece = 0;
    for (std::size_t i = 1; i < bounds.size(); ++i) {
      while (piece + 1 < curve.pieces.size() && curve.knots[piece + 1] <= bounds[i - 1]) ++piece;
      const stretch next{bounds[i - 1], bounds[i], curve.knots[piece], curve.pieces[piece]};
      if (next.sum((next.from + next.to) / 2, 1, 0) > 0) stretches_.push_back(next);
    }
  }

  /// In m·rad.
  double between(double from, double to) const {
    const double steps = area_steps(from, to);
    const double step = (to - from) / steps;
    const auto samples_before = [&](double angle) { return std::clamp(std::ceil((angle - from) / step), 0.0, steps); };
    double sum = (arm(to) - arm(from)) / 2;
    for (const stretch& part : stretches_) {
      if (part.to <= from || part.from >= to) continue;
      const double first = samples_before(part.from);
      const double count = samples_before(part.to) - first;
      sum += part.sum(from + (first + (count - 1) / 2) * step, count, step);
    }
    return sum * step / degrees_per_radian;
  }

 private:
  /// Where the curve is one cubic of one sign.
  struct stretch {
    double from;
    double to;
    double knot;
    spline2D_piece piece;

    /// Of `count` samples, `step` apart around `middle`. The odd powers of their distances to it cancel.
    double sum(double middle, double count, double step) const {
      const double s = middle - knot;
      const double value = piece.c0.y + s * (piece.c1.y + s * (piece.c2.y + s * piece.c3.y));
      const double half_curvature = piece.c2.y + 3 * s * piece.c3.y;
      return count * (value + half_curvature * step * step * (count * count - 1) / 12);
    }
  };

  double arm(double angle) const { return std::max(spline2D_splinewaarde(curve_, angle).y, 0.0); }

  const spline2D_type& curve_;
  std::vector<stretch> stretches_;
};

/// The stored record behind a place on the curve of both sides; null on a side that was not calculated.
HYDLIB_resultaat_per_hoek_type* record_at(HYDLIB_MVO_type& model, std::int32_t place) {
  if (model.MVO_zijdenwijze == side_mode::both_sides) return &model.MVO_resultaten[place];
  const std::int32_t index = 1 + sign_of(model.MVO_hellingszijde) * (place - model.MVO_aantal_hoeken_per_zijde);
  return index >= 1 ? &model.MVO_resultaten[index] : nullptr;
}

}  // namespace

void compute_dynamic_levers(const computed_MVO& computed) {
  HYDLIB_MVO_type& model = model_phases::model_of(computed);
  for (HYDLIB_resultaat_per_hoek_type& record : model.angles()) record.dynamische_arm = 0;
  const float heel = HYDLIB_find_equilibrium_heel_and_trim(computed, static_heel_parts::heels_only).hoek;
  if (heel == equilibrium_not_found) return;

  for (const heel_side side : {heel_side::starboard, heel_side::port}) {
    const std::vector<spline2D_point> points = gz_points(model, side);
    const spline2D_type curve = HYDLIB_fit_gz_curve(points, model.MVO_gzcurve_rechte_lijnen);
    const double start = sign_of(side) * heel;
    const positive_area area(curve);
    for (std::size_t i = 0; i < points.size(); ++i) {
      HYDLIB_resultaat_per_hoek_type* record = record_at(model, place_of_point(model, side, i));
      if (record && points[i].x > start) record->dynamische_arm = area.between(start, points[i].x);
    }
  }
}

}  // namespace sombrelk
