// Whether a plane lies at so slight an angle to another, meeting it or nearly so within the ship, that the space
// between them cannot be cut exactly.

#include "layout/subdivision/detail/plane_changes.hpp"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/text/translation.hpp"
#include "geom/plane.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/subdivision/detail/contour_walk.hpp"

namespace sombrelk {

namespace {

/// The sine of the angle between the unit plane and the other plane when they meet at less than
/// `least_angle_between_planes` within the extent box, or would meet within a diagonal of the box from it, short of
/// lying parallel; nothing otherwise. Either sense of either normal gives the same answer.
std::optional<double> too_near_sine(const vector_type0& unit, const vector_type0& e) {
  // Below this sine two planes are parallel, as far as their equations tell.
  constexpr double parallel_sine = 1e-12;
  if (!(vector_length(e) > 0)) return {};
  const vector_type0 o = unit_plane(e);
  const double sine = vector_length(vector_cross_product(unit, o));
  if (!(sine < least_angle_between_planes) || sine < parallel_sine) return {};
  const vector_type0& low = ship_extents.minimum;
  const vector_type0& high = ship_extents.maximum;
  // The height of the plane above the other where the other crosses the edges of the box: the section of the other
  // with the box is the convex hull of those points, and the height is linear over it, so its extremes lie among them.
  double lowest = 1e300;
  double highest = -1e300;
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    for (const double a : {low[u], high[u]}) {
      for (const double b : {low[v], high[v]}) {
        vector_type0 from = vector_make(0, 0, 0);
        from[axis] = low[axis];
        from[u] = a;
        from[v] = b;
        vector_type0 to = from;
        to[axis] = high[axis];
        const double hf = plane_value(o, from);
        const double ht = plane_value(o, to);
        if ((hf > 0 && ht > 0) || (hf < 0 && ht < 0) || hf == ht) continue;
        const vector_type0 at = vector_add(from, vector_scale(vector_subtract(to, from), hf / (hf - ht)));
        const double h = plane_value(unit, at);
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
      }
    }
  }
  if (lowest > highest) return {};  // the other plane passes by the box
  const bool meets = lowest <= 0 && highest >= 0;
  // Such planes that come nearer than the angle times the box's diagonal, though they do not meet within the box, are
  // not told apart by the subdivision wherever they lie nearest, and the later of them bounds no space.
  const double diagonal = vector_length(vector_subtract(high, low));
  const bool nearly_meets = std::min(std::abs(lowest), std::abs(highest)) < least_angle_between_planes * diagonal;
  if (!meets && !nearly_meets) return {};
  return sine;
}

std::string too_near_text(const FV_physical_plane_class& other, double sine) {
  return fmt::format(fmt::runtime(translate("The plane meets or nearly meets plane {} within the ship at an angle of "
                                            "{:.1e} rad: the space between them cannot be cut exactly.")),
                     FV_plane_name(other), std::asin(sine));
}

}  // namespace

std::string FV_plane_name(const FV_physical_plane_class& plane) {
  return plane.name.empty() ? std::to_string(plane.ID) : std::string(plane.name);
}

std::optional<std::string> FV_plane_too_near_another(const vector_type0& equation, const FV_plane_list& planes,
                                                     const FV_physical_plane_class* except) {
  if (!(vector_length(equation) > 0)) return {};
  const vector_type0 unit = unit_plane(equation);
  for (const auto& other : planes) {
    if (other.get() == except) continue;
    if (const std::optional<double> sine = too_near_sine(unit, FV_absolute_plane_equation(*other)))
      return too_near_text(*other, *sine);
  }
  return {};
}

std::optional<std::string> FV_planes_too_near_each_other(const FV_plane_list& planes) {
  std::vector<vector_type0> equations;
  for (const auto& plane : planes) equations.push_back(FV_absolute_plane_equation(*plane));
  return FV_planes_too_near_each_other(planes, equations);
}

std::optional<std::string> FV_planes_too_near_each_other(const FV_plane_list& planes,
                                                         std::span<const vector_type0> equations) {
  for (std::size_t i = 1; i < planes.size() && i < equations.size(); ++i) {
    const vector_type0& equation = equations[i];
    if (!(vector_length(equation) > 0)) continue;
    const vector_type0 unit = unit_plane(equation);
    for (std::size_t j = 0; j < i; ++j) {
      if (const std::optional<double> sine = too_near_sine(unit, equations[j]))
        return fmt::format("{} {}: {}", translate("Plane"), FV_plane_name(*planes[i]),
                           too_near_text(*planes[j], *sine));
    }
  }
  return {};
}

}  // namespace sombrelk
