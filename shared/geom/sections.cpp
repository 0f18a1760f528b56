/*
 * Moves polygons and sections into ship coordinates and measures sections: their extent, the area
 * and centroid of rings, and where a polyline meets a plane. The area depends on nesting, because
 * each ring is tested against the others and its contribution is added or subtracted accordingly.
 * The functions keep no state between calls.
 */
#include "geom/sections.hpp"

#include <algorithm>

#include "geom/plane.hpp"
#include "geom/ring.hpp"

namespace sombrelk {
namespace {

/// m: beyond any ship.
constexpr double far_away = 1e10;
/// m: a point of a polyline this close to a plane lies in it.
constexpr double in_plane_distance = 1e-8;

/// For rings that may touch but do not cross.
bool surrounds(const een_doorsnede_type& outer, const een_doorsnede_type& inner) {
  // Corners first, and the middles of the sides when every corner touches.
  for (const double fraction : {0.0, 0.5}) {
    for (std::size_t i = 0; i < inner.size(); ++i) {
      const vector_type0 point = point_between(inner[i], inner[(i + 1) % inner.size()], fraction);
      const ring_location where = point_in_plane_polygon(point, outer).where;
      // The first point off the boundary decides for the whole ring, since rings that do not cross
      // cannot lie partly inside each other.
      if (where != ring_location::on_boundary) return where == ring_location::inside;
    }
  }
  // Reached when `inner` is empty or every tested point touches `outer`, as with two identical
  // rings: neither then surrounds the other.
  return false;
}

bool is_hole(const een_doorsnede_type& ring, const doorsnedes_type& rings) {
  // Odd depth makes a hole: a ring within one other is a hole, a ring within two is filled again.
  // The ring itself is skipped by address, so `ring` must be an element of `rings`, not a copy.
  return std::ranges::count_if(rings, [&](const auto& other) { return &other != &ring && surrounds(other, ring); }) % 2;
}

}  // namespace

doorsnedes_type doorsnedes_transform(const matrix_4x4& matrix, doorsnedes_type sections) {
  for (een_doorsnede_type& section : sections) {
    for (vector_type0& point : section) point = matrix_times_vector(matrix, point);
  }
  return sections;
}

doorsnedes_type doorsnedes_transform(const matrix_4x4& matrix, const Tpoly_polygon& polygon) {
  doorsnedes_type sections;
  for (const Tpoly_vertex_list& contour : polygon.contours) {
    een_doorsnede_type& section = sections.emplace_back();
    for (const Tpoly_vertex& vertex : contour.vertices) {
      section.push_back(matrix_times_vector(matrix, vector_make(vertex.x, vertex.y, 0)));
    }
  }
  return sections;
}

doorsnedes_type doorsnedes_transform_by(const vector_type0& plane, const Tpoly_polygon& polygon) {
  return doorsnedes_transform(transformation_matrix(plane).to_ship, polygon);
}

bounding_box polygon_bounding_box(const doorsnedes_type& sections) {
  // Starts inside out, so that the first point replaces both ends on each axis.
  bounding_box box{vector_make(far_away, far_away, far_away), vector_make(-far_away, -far_away, -far_away)};
  for (const een_doorsnede_type& section : sections) {
    for (const vector_type0& point : section) {
      for (int axis = 0; axis < 3; ++axis) {
        box.minimum[axis] = std::min(box.minimum[axis], point[axis]);
        box.maximum[axis] = std::max(box.maximum[axis], point[axis]);
      }
    }
  }
  return box;
}

area_and_centroid doorsnedes_area_centroid(const doorsnedes_type& rings, const vector_type0& reference) {
  double area = 0;
  vector_type0 moment = vector_zero();
  for (const een_doorsnede_type& ring : rings) {
    const vector_type0 positive = vector_scale(vector_normalise(ring_area_vector(ring)), is_hole(ring, rings) ? -1 : 1);
    // A fan of triangles from the first corner. In a concave ring some parts come out negative and
    // cancel the excess of others; a repeated first point adds a triangle without area.
    for (std::size_t i = 2; i < ring.size(); ++i) {
      const std::array triangle{ring[0], ring[i - 1], ring[i]};
      const double part = vector_dot_product(ring_area_vector(triangle), positive);
      area += part;
      for (const vector_type0& corner : triangle) {
        // A triangle's centroid is the mean of its corners, so each corner carries a third of its
        // area.
        moment = vector_add(moment, vector_scale(vector_subtract(corner, reference), part / 3));
      }
    }
  }
  return {area, area == 0 ? reference : vector_add(reference, vector_divide(moment, area))};
}

std::vector<polyline_crossing> polyline_plane_intersections(std::span<const vector_type0> polyline,
                                                            const vector_type0& plane) {
  std::vector<polyline_crossing> crossings;
  double previous = 0;
  for (std::size_t i = 0; i < polyline.size(); ++i) {
    double distance = Afstand_van_punt_tot_vlak(polyline[i], plane);
    if (std::abs(distance) <= in_plane_distance) {
      // Zero makes the product at the next point zero too, so a side leaving the plane here is not
      // counted as a second crossing.
      distance = 0;
      crossings.push_back({polyline[i], static_cast<double>(i)});
    } else if (previous * distance < 0) {
      // Distances 2 and -1 give t = 2/3; between points 1 and 2 that is position 1.67.
      const double t = previous / (previous - distance);
      crossings.push_back({point_between(polyline[i - 1], polyline[i], t), static_cast<double>(i - 1) + t});
    }
    previous = distance;
  }
  return crossings;
}

}  // namespace sombrelk
