#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "compat/values/initial.hpp"

namespace sombrelk {

/// A corner of a flat polygon, in the (u, v) coordinates of its plane.
struct Tpoly_vertex {
  double x = undefined_double;
  double y = undefined_double;
  int32_t tag = 0;  ///< for the owner's use; clipping does not keep it

  friend bool operator==(const Tpoly_vertex&, const Tpoly_vertex&) = default;
};

/// A closed contour, in either orientation. The first vertex is not repeated at the end.
struct Tpoly_vertex_list {
  std::vector<Tpoly_vertex> vertices;
  bool hole = false;

  friend bool operator==(const Tpoly_vertex_list&, const Tpoly_vertex_list&) = default;
};

/// A region of a plane: any number of outer contours and holes.
struct Tpoly_polygon {
  std::vector<Tpoly_vertex_list> contours;

  friend bool operator==(const Tpoly_polygon&, const Tpoly_polygon&) = default;
};

/// Positive when a, b, c turn left, negative when they turn right.
constexpr double triangle_signed_area(const Tpoly_vertex& a, const Tpoly_vertex& b, const Tpoly_vertex& c) {
  return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
}

/// The area within a contour: positive when it runs counter-clockwise, negative when clockwise.
double contour_signed_area(const Tpoly_vertex_list& contour);

/// The exact area of the outer contours less that of the holes.
double poly_polygon_area(const Tpoly_polygon& polygon);

/// The exact centre of area; (0, 0) for a polygon without area.
Tpoly_vertex poly_polygon_centroid(const Tpoly_polygon& polygon);

using contour_integrand = std::function<double(double u, double v)>;

/// The line integral of integrand(u, v) du, clockwise round the outer contours and the other way round the holes,
/// however they are stored; by Simpson's rule with ten steps to an edge. It equals the integral of the integrand's
/// derivative to v over the region: v gives the area, v²/2 the moment about the u axis.
double poly_polygon_integral(const Tpoly_polygon& polygon, const contour_integrand& integrand);

}  // namespace sombrelk
