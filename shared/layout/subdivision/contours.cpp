#include "layout/subdivision/detail/contours.hpp"

#include <cmath>

#include "base/time/time_stamps.hpp"
#include "brep/cuts/section.hpp"
#include "brep/model/walks.hpp"
#include "geom/matrix.hpp"
#include "geom/plane.hpp"
#include "geom/polygon_clip.hpp"
#include "geom/ring.hpp"
#include "geom/sections.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

namespace {

/// A vertex lies on a plane within this distance (m).
constexpr double on_plane = 1e-7;
/// A section of less area is a mere touch (m²).
constexpr double touching_area = 1e-9;
/// A corner lies on a plane that carries a contour side within this distance (m).
constexpr double on_carrier = 1e-5;

vector_type0 unit_plane(const vector_type0& plane) {
  const double length = vector_length(vector_make(plane.x, plane.y, plane.z, 0));
  return vector_make(plane.x / length, plane.y / length, plane.z / length, plane.w / length);
}

bool point_of_three(const vector_type0& a, const vector_type0& b, const vector_type0& c, vector_type0& out) {
  const vector_type0 na = vector_make(a.x, a.y, a.z, 0);
  const vector_type0 nb = vector_make(b.x, b.y, b.z, 0);
  const vector_type0 nc = vector_make(c.x, c.y, c.z, 0);
  const vector_type0 bc = vector_cross_product(nb, nc);
  const double det = vector_dot_product(na, bc);
  const double scale = vector_length(na) * vector_length(nb) * vector_length(nc);
  if (!(std::abs(det) > 1e-9 * scale)) return false;
  const vector_type0 ca = vector_cross_product(nc, na);
  const vector_type0 ab = vector_cross_product(na, nb);
  vector_type0 p = vector_add(vector_add(vector_scale(bc, -a.w), vector_scale(ca, -b.w)), vector_scale(ab, -c.w));
  p = vector_divide(p, det);
  out = vector_make(p.x, p.y, p.z);
  return true;
}

/// Which sides of the plane the solid's vertices lie on.
struct vertex_sides {
  bool positive = false;
  bool negative = false;
};

vertex_sides sides_of(const solid_type* solid, const vector_type0& unit) {
  vertex_sides sides;
  for (const vertex_type* v : vertices_of(solid)) {
    const double d = plane_value(unit, v->point);
    if (d > on_plane) sides.positive = true;
    if (d < -on_plane) sides.negative = true;
  }
  return sides;
}

Tpoly_polygon to_plane_polygon(const doorsnedes_type& rings, const plane_frame& frame) {
  Tpoly_polygon polygon;
  for (const een_doorsnede_type& ring : rings) {
    Tpoly_vertex_list contour;
    for (const vector_type0& p : ring) {
      const vector_type0 q = matrix_times_vector(frame.to_plane, p);
      if (!contour.vertices.empty() &&
          std::hypot(contour.vertices.back().x - q.x, contour.vertices.back().y - q.y) < 1e-12) {
        continue;
      }
      contour.vertices.push_back({q.x, q.y});
    }
    if (contour.vertices.size() > 1 && contour.vertices.front() == contour.vertices.back()) contour.vertices.pop_back();
    if (contour.vertices.size() >= 3) polygon.contours.push_back(std::move(contour));
  }
  return polygon;
}

/// The first plane of the list other than `plane`, not parallel to it, that holds both points.
FV_physical_plane_class* carrier_of(const FV_physical_plane_class& plane, const vector_type0& own,
                                    const vector_type0& a, const vector_type0& b) {
  for (const auto& other : FV_physical_plane_list) {
    if (other.get() == &plane) continue;
    const vector_type0 e = FV_absolute_plane_equation(*other);
    if (std::isnan(e.w)) continue;
    const vector_type0 u = unit_plane(e);
    if (std::abs(vector_dot_product(vector_make(u.x, u.y, u.z, 0), vector_make(own.x, own.y, own.z, 0))) > 0.99999) {
      continue;
    }
    if (std::abs(plane_value(u, a)) < on_carrier && std::abs(plane_value(u, b)) < on_carrier) return other.get();
  }
  return nullptr;
}

}  // namespace

bool FV_locate_contour_vertex(FV_physical_plane_class& plane, FV_boundary_contour_vertex_class& vertex) {
  vertex.located = false;
  FV_physical_plane_class* a = FV_physical_plane_with_ID(vertex.plane_ID_1);
  FV_physical_plane_class* b = FV_physical_plane_with_ID(vertex.plane_ID_2);
  if (!a || !b || a == b || a == &plane || b == &plane) return false;
  vector_type0 point;
  if (!point_of_three(FV_absolute_plane_equation(plane), FV_absolute_plane_equation(*a), FV_absolute_plane_equation(*b),
                      point)) {
    return false;
  }
  vertex.point = point;
  vertex.located = true;
  return true;
}

plane_equations FV_resolved_plane_equations() {
  plane_equations equations;
  for (const auto& plane : FV_physical_plane_list) equations[plane->ID] = FV_absolute_plane_equation(*plane);
  return equations;
}

bool FV_locate_contour_vertex_in(const plane_equations& equations, const FV_physical_plane_class& plane,
                                 FV_boundary_contour_vertex_class& vertex) {
  vertex.located = false;
  const auto own = equations.find(plane.ID);
  const auto a = equations.find(vertex.plane_ID_1);
  const auto b = equations.find(vertex.plane_ID_2);
  if (own == equations.end() || a == equations.end() || b == equations.end()) return false;
  if (a == b || a == own || b == own) return false;
  vector_type0 point;
  if (!point_of_three(own->second, a->second, b->second, point)) return false;
  vertex.point = point;
  vertex.located = true;
  return true;
}

void FV_boundary_contours(BSP_node_type* /*root*/, bool strict, FV_physical_plane_class& plane) {
  plane.sections_classified = false;
  auto& vertices = plane.boundary_contour_vertices;
  for (std::size_t j = 0; j < vertices.size();) {
    if (!FV_locate_contour_vertex(plane, *vertices[j]) && strict) {
      vertices.erase(vertices.begin() + static_cast<std::ptrdiff_t>(j));
      plane.last_modification_time = now_local_time_stamp();
    } else {
      ++j;
    }
  }
}

bool FV_point_inside_boundary_contour(FV_physical_plane_class& plane, const vector_type0& point) {
  std::vector<vector_type0> ring;
  for (const auto& vertex : plane.boundary_contour_vertices) {
    if (vertex->located) ring.push_back(vertex->point);
  }
  if (ring.size() < 3) return false;
  const vector_type0 equation = FV_absolute_plane_equation(plane);
  return point_in_polygon(point, ring, unit_plane(equation), point_projection::onto_plane) != ring_location::outside;
}

std::vector<leaf_section> FV_leaf_sections(BSP_node_type* root, FV_physical_plane_class& plane) {
  std::vector<leaf_section> found;
  const vector_type0 equation = FV_absolute_plane_equation(plane);
  if (std::isnan(equation.w)) return found;
  const vector_type0 unit = unit_plane(equation);
  const plane_frame frame = transformation_matrix(equation);
  const bool extreme = FV_is_extreme(plane);
  BSP_for_each_node(root, [&](BSP_node_type& node) {
    if (!node.is_leaf() || !node.space_solid.solid) return;
    const vertex_sides sides = sides_of(node.space_solid.solid.get(), unit);
    const bool crossing = sides.positive && sides.negative;
    if (!crossing && !extreme) return;
    const doorsnedes_type rings = section_solid_by_plane(node.space_solid.solid.get(), equation);
    if (rings.empty()) return;
    const area_and_centroid measure = doorsnedes_area_centroid(rings, vector_zero());
    if (!crossing && !(measure.area > touching_area)) return;
    found.push_back({&node, to_plane_polygon(rings, frame), measure.centroid});
  });
  return found;
}

std::vector<leaf_section> FV_sections_within_contour(BSP_node_type* root, FV_physical_plane_class& plane) {
  std::vector<leaf_section> sections = FV_leaf_sections(root, plane);
  if (FV_is_extreme(plane)) return sections;
  std::vector<leaf_section> within;
  for (leaf_section& section : sections) {
    if (FV_point_inside_boundary_contour(plane, section.centroid)) within.push_back(std::move(section));
  }
  return within;
}

Tpoly_polygon FV_unite_polygons(const std::vector<const Tpoly_polygon*>& polygons) {
  Tpoly_polygon united;
  for (const Tpoly_polygon* polygon : polygons) {
    if (polygon->contours.empty()) continue;
    united = united.contours.empty()
                 ? poly_polygon_clip_eps(clip_operation::unite, *polygon, Tpoly_polygon{}, plane_polygon_tolerance)
                 : poly_polygon_clip_eps(clip_operation::unite, united, *polygon, plane_polygon_tolerance);
  }
  return united;
}

void FV_contour_from_region(FV_physical_plane_class& plane, const Tpoly_polygon& region) {
  FV_remove_all_boundary_contour_vertices(plane);
  plane.last_modification_time = now_local_time_stamp();
  const vector_type0 equation = FV_absolute_plane_equation(plane);
  const plane_frame frame = transformation_matrix(equation);
  // The outer contour of most area: a contour is one ring.
  const Tpoly_vertex_list* outline = nullptr;
  double largest = 0;
  for (const Tpoly_vertex_list& contour : region.contours) {
    const double area = std::abs(contour_signed_area(contour));
    if (!contour.hole && area > largest) {
      largest = area;
      outline = &contour;
    }
  }
  if (!outline) return;
  std::vector<vector_type0> corners;
  for (const Tpoly_vertex& v : outline->vertices) {
    corners.push_back(matrix_times_vector(frame.to_ship, vector_make(v.x, v.y, 0)));
  }
  const std::size_t n = corners.size();
  std::vector<FV_physical_plane_class*> carriers(n);  // carrier i runs from corner i to corner i + 1
  for (std::size_t i = 0; i < n; ++i) carriers[i] = carrier_of(plane, equation, corners[i], corners[(i + 1) % n]);
  for (std::size_t i = 0; i < n; ++i) {
    FV_physical_plane_class* before = carriers[(i + n - 1) % n];
    FV_physical_plane_class* after = carriers[i];
    FV_boundary_contour_vertex_class& vertex =
        FV_add_boundary_contour_vertex(plane, static_cast<std::int32_t>(plane.boundary_contour_vertices.size() + 1));
    vertex.plane_ID_1 = before ? before->ID : 0;
    vertex.plane_ID_2 = after ? after->ID : 0;
    vertex.fixed = 1;
    vertex.vertex_state = 2;
    FV_locate_contour_vertex(plane, vertex);
  }
}

void FV_full_boundary_contour(FV_physical_plane_class& plane) {
  const owned_solid box = BSP_maximum_solid();
  const vector_type0 equation = FV_absolute_plane_equation(plane);
  if (!box || std::isnan(equation.w)) return;
  const doorsnedes_type rings = section_solid_by_plane(box.get(), equation);
  FV_contour_from_region(plane, to_plane_polygon(rings, transformation_matrix(equation)));
}

}  // namespace sombrelk
