/*
 * Turns the stored arms into a fitted curve over the heel in degrees, and takes slopes and areas
 * from it. The points come through the signed list of both sides, and the curve uses the angle as
 * its parameter, so it can be evaluated directly at a heel. Slopes and areas are converted from
 * degrees to radians at the end.
 */
#include "stability/curve/detail/gz_curve.hpp"

#include <algorithm>

#include "base/numbers/arithmetic.hpp"
#include "stability/curve/detail/both_sides.hpp"

namespace sombrelk {

// For port both the order and the signs are reversed, so the angles still increase, as the fit
// needs.
std::vector<spline2D_point> gz_points(const HYDLIB_MVO_type& model, heel_side positive_side) {
  const double sign = sign_of(positive_side);
  std::vector<spline2D_point> points(model.MVO_aantal_hoeken_beide_zijden);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto record = HYDLIB_resultaat_in_lijst(model, place_of_point(model, positive_side, i));
    points[i] = {sign * record.hoek, sign * record.GZ};
  }
  return points;
}

// With 19 places, point 0 is place 1 for starboard and place 19 for port.
std::int32_t place_of_point(const HYDLIB_MVO_type& model, heel_side positive_side, std::size_t point) {
  const auto offset = static_cast<std::int32_t>(point);
  return positive_side == heel_side::starboard ? 1 + offset : model.MVO_aantal_hoeken_beide_zijden - offset;
}

spline2D_type HYDLIB_fit_gz_curve(std::span<const spline2D_point> points, bool rechte_lijnen) {
  return spline2D_fit(points, rechte_lijnen ? spline2D_kind::straight_lines : spline2D_kind::smooth,
                      spline2D_parameters::first_coordinate);
}

// 0.01 m per degree becomes about 0.573 m per radian.
double slope_at(const spline2D_type& curve, double angle) {
  const spline2D_point derivative = spline2D_splinewaarde(curve, angle, spline2D_order::first_derivative);
  return divide_or_zero(derivative.y, derivative.x) * degrees_per_radian;
}

double HYDLIB_dynamische_arm(const std::function<double(double angle)>& referentie, double van, double tot,
                             area_kind modus, const spline2D_type& curve) {
  // Written as a negation so that an undefined number as a limit also gives 0.
  if (!(van < tot)) return 0;
  const auto height = [&](double angle) {
    const double reference = referentie(angle);
    if (modus == area_kind::under_reference) return reference;
    const double above = spline2D_splinewaarde(curve, angle).y - reference;
    // Each sample is cut off at zero, so stretches on the wrong side of the reference do not
    // cancel the others.
    return std::max(modus == area_kind::above_reference ? above : -above, 0.0);
  };
  const std::int32_t steps = area_steps(van, tot);
  const double step = (tot - van) / steps;
  // The two ends count for half.
  double sum = (height(van) + height(tot)) / 2;
  for (std::int32_t i = 1; i < steps; ++i) sum += height(van + i * step);
  return sum * step / degrees_per_radian;
}

// An interval of 0.1° still gets two steps, of 0.05°. The closed-form sum of the dynamic levers
// uses this count too, so both add the same samples.
std::int32_t area_steps(double van, double tot) {
  constexpr double step = 0.1;
  return std::max(2, round_half_away_to_int((tot - van) / step));
}

}  // namespace sombrelk
