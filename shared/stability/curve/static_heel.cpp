#include "stability/curve/static_heel.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "stability/curve/both_sides.hpp"
#include "stability/curve/gz_curve.hpp"

namespace sombrelk {
namespace {

/// Metres of upright arm up to which the ship does not tend to the negative side.
constexpr double balanced_arm = 0.00001;
constexpr double zero_tolerance = 1e-6;
constexpr std::size_t max_crossings = 20;
/// In the curve's parameter: how far a crossing stays from the end, and how near to the start it is the start.
constexpr double end_margin = 0.0001;
constexpr double start_margin = 1e-8;
/// Metres of negative arm that still count as a crossing.
constexpr double crossing_depth = 0.0001;
/// Degrees. A range of positive arms this short does not hold the ship.
constexpr double shortest_range = 3;
/// Degrees. A longer range that begins before this angle is preferred to an earlier one.
constexpr double latest_second_range = 30;
/// Degrees before the last angle by which an equilibrium must have been found.
constexpr double last_angle_margin = 0.01;
/// Degrees within which two heels are the same, so that rounding does not choose the side of a loll.
constexpr double same_heel = 0.0001;

bool tends_to_positive_side(std::span<const spline2D_point> positive_half) {
  if (positive_half[0].y <= balanced_arm) return true;
  if (positive_half[0].y <= positive_half[1].y) return false;
  // The arm falls from the upright, so a ship with a slight list the other way can still loll to this side.
  const auto dip = std::ranges::find_if(positive_half, [](const spline2D_point& point) { return point.y < 0; });
  return std::any_of(dip, positive_half.end(), [](const spline2D_point& point) { return point.y > 0; });
}

/// Chords mix degrees with metres. Where the arm of a very wide ship changes by more than the angle does, they are so
/// uneven that the curve swings far from its points and crosses zero where the arms do not; the angle serves then.
spline2D_parameters parameters_for(std::span<const spline2D_point> points) {
  const auto is_steep = [](const spline2D_point& from, const spline2D_point& to) {
    return std::abs(to.y - from.y) > to.x - from.x;
  };
  return std::ranges::adjacent_find(points, is_steep) == points.end() ? spline2D_parameters::chord_length
                                                                      : spline2D_parameters::first_coordinate;
}

/// The arms of one side, from the upright outwards.
class half_curve {
 public:
  half_curve(std::span<const spline2D_point> points, bool straight)
      : curve_(spline2D_fit(points, straight ? spline2D_kind::straight_lines : spline2D_kind::smooth,
                            parameters_for(points))),
        start_(curve_.knots.front()),
        end_(curve_.knots.back() - end_margin) {}

  /// The angle at which the ship comes to rest; at the very end of the curve when it does not.
  double resting_angle() const {
    std::vector<double> crossings = spline2D_interpol(curve_, zero_tolerance, max_crossings);
    if (crossings.empty()) return angle(curve_.points.front().y < 0 || curve_.points.back().y < 0 ? end_ : start_);

    if (slope(crossings[0]) < 0 && crossings[0] > start_ + start_margin) crossings.insert(crossings.begin(), start_);
    const auto holds = [&](double at) {
      return spline2D_splinewaarde(curve_, at).y >= -crossing_depth && slope(at) >= 0;
    };
    std::span<const double> left(std::ranges::find_if(crossings, holds), crossings.end());
    while (left.size() > 2 && rolls_on(left)) left = left.subspan(2);
    return angle(left.empty() ? end_ : left[0]);
  }

 private:
  /// Whether the ship passes the range of positive arms between the first two crossings, to rest at the third.
  bool rolls_on(std::span<const double> crossings) const {
    const double first_range = angle(crossings[1]) - angle(crossings[0]);
    const double second_start = angle(crossings[2]);
    const double second_range = angle(crossings.size() > 3 ? crossings[3] : end_) - second_start;
    return slope(crossings[2]) > 0 &&
           (first_range < shortest_range || (second_start < latest_second_range && first_range < second_range));
  }

  double angle(double at) const { return spline2D_splinewaarde(curve_, at).x; }
  double slope(double at) const { return spline2D_splinewaarde(curve_, at, spline2D_order::first_derivative).y; }

  spline2D_type curve_;
  double start_;
  double end_;
};

struct resting_point {
  double heel;  ///< starboard positive
  double upright_slope;
  double slope;
};

/// About the weakest axis the curve runs along a path, and it is the axis that tells to which side the ship leans.
double heel_along_weakest_axis(const HYDLIB_MVO_type& model, heel_side side, std::span<const spline2D_point> points,
                               double crossing) {
  const auto nearest =
      std::ranges::min_element(points, {}, [&](const spline2D_point& point) { return std::abs(point.x - crossing); });
  const auto record = HYDLIB_resultaat_in_lijst(model, place_of_point(model, side, nearest - points.begin()));
  const bool to_port = record.azimuth_resultaten && record.azimuth_resultaten->dwarscomponent < 0;
  return to_port ? -std::abs(crossing) : std::abs(crossing);
}

std::optional<resting_point> rest_when_nudged(const HYDLIB_MVO_type& model, heel_side side, static_heel_parts parts) {
  std::vector<spline2D_point> points = gz_points(model, side);
  if (points.size() < 3) return std::nullopt;
  const std::size_t upright = points.size() / 2;
  if (model.MVO_zwakste_as && side == heel_side::port && points[upright].y > 0 && points[upright + 1].y < 0) {
    points[upright].y = -points[upright].y;
  }
  const std::optional<double> crossing = HYDLIB_zoek_nuldoorgang(points, model.MVO_gzcurve_rechte_lijnen);
  if (!crossing) return std::nullopt;

  const double heel =
      model.MVO_zwakste_as ? heel_along_weakest_axis(model, side, points, *crossing) : sign_of(side) * *crossing;
  if (parts == static_heel_parts::heels_only) return resting_point{heel, equilibrium_not_found, equilibrium_not_found};
  const spline2D_type curve = HYDLIB_fit_gz_curve(points, model.MVO_gzcurve_rechte_lijnen);
  return resting_point{heel, slope_at(curve, 0), slope_at(curve, *crossing)};
}

}  // namespace

std::optional<double> HYDLIB_zoek_nuldoorgang(std::span<const spline2D_point> points, bool rechte_lijnen) {
  if (points.size() < 3) return std::nullopt;
  const std::size_t upright = (points.size() - 1) / 2;
  const bool positive = tends_to_positive_side(points.subspan(upright));
  std::vector<spline2D_point> outwards(upright + 1);
  for (std::size_t k = 0; k <= upright; ++k) {
    const spline2D_point& point = points[positive ? upright + k : upright - k];
    outwards[k] = positive ? point : spline2D_point{std::abs(point.x), -point.y};
  }
  const double angle = half_curve(outwards, rechte_lijnen).resting_angle();
  if (!(angle < outwards.back().x - last_angle_margin)) return std::nullopt;
  return positive ? angle : -angle;
}

static_heel HYDLIB_find_equilibrium_heel_and_trim(const computed_MVO& computed, static_heel_parts parts) {
  const HYDLIB_MVO_type& model = computed.model();
  const std::optional<resting_point> starboard = rest_when_nudged(model, heel_side::starboard, parts);
  const std::optional<resting_point> port = rest_when_nudged(model, heel_side::port, parts);
  static_heel found;
  if (starboard) found.hoek_stuurboord = starboard->heel;
  if (port) found.hoek_bakboord = port->heel;
  if (starboard || port) {
    found.GM_rechtop = ((starboard ? starboard : port)->upright_slope + (port ? port : starboard)->upright_slope) / 2;
  }
  const bool port_is_worse = found.hoek_stuurboord - found.hoek_bakboord > same_heel &&
                             std::abs(found.hoek_bakboord) > found.hoek_stuurboord + same_heel;
  if (const std::optional<resting_point>& worse = port_is_worse ? port : starboard) {
    found.hoek = worse->heel;
    found.GM_bij_hoek = worse->slope;
  }
  return found;
}

}  // namespace sombrelk
