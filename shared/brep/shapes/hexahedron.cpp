#include <algorithm>
#include <cmath>

#include "brep/euler/edits.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/cleanup.hpp"
#include "brep/shapes/primitives.hpp"

namespace sombrelk {
namespace {

/// Metres: a face with a corner this far from its plane is halved. One that is less twisted is cut into two triangles.
constexpr double flatness_limit = 0.001;
constexpr int deepest_subdivision = 8;

/// The tag of a vertex that a subdivision has put into an edge, while the hexahedron is being made.
constexpr intptr_t midpoint_tag = 1;

/// The corners of a four-sided face, in ring order. Its sides may hold more vertices, left by the faces next to it.
struct quadrilateral {
  face_type* face;
  std::array<vertex_type*, 4> corners;

  vertex_type* corner(size_t index) const { return corners[index % 4]; }
};

/// The vertex halfway along the side that starts at a corner. A side that is already divided has one.
vertex_type* midpoint_of_side(const quadrilateral& quad, size_t side) {
  const vertex_type* end = quad.corner(side + 1);
  const vector_type0 middle = point_between(quad.corner(side)->point, end->point, 0.5);
  halfedge_type* first = find_halfedge_of_vertex_in_face(quad.corner(side), quad.face);
  if (first->next->vertex == end) {
    vertex_type* made = split_edge(first, middle);
    made->set_tag(midpoint_tag);
    return made;
  }
  vertex_type* nearest = first->next->vertex;
  for (const halfedge_type* h = first->next; h->vertex != end; h = h->next)
    if (point_distance_squared(start_point(h), middle) < point_distance_squared(nearest->point, middle))
      nearest = h->vertex;
  return nearest;
}

/// The same quadrilateral, starting at the first corner in the face's own order.
quadrilateral from_first_corner(quadrilateral quad) {
  for (const halfedge_type* h : halfedges_of(quad.face->outer_loop())) {
    const auto corner = std::ranges::find(quad.corners, h->vertex);
    if (corner == quad.corners.end()) continue;
    std::ranges::rotate(quad.corners, corner);
    break;
  }
  return quad;
}

size_t longest_side(const quadrilateral& quad) {
  const auto length = [&](size_t side) {
    return point_distance_squared(quad.corner(side)->point, quad.corner(side + 1)->point);
  };
  return std::ranges::max({size_t{0}, size_t{1}, size_t{2}, size_t{3}}, {}, length);
}

/// The largest distance of a corner from the plane of the face; 0 when it has no plane.
double twist_of(const quadrilateral& quad) {
  const vector_type0 plane = face_equation(quad.face);
  if (!(vector_length_squared(plane) > 0)) return 0;
  double twist = 0;
  for (const vertex_type* corner : quad.corners) twist = std::max(twist, std::abs(plane_value(plane, corner->point)));
  return twist;
}

void planarise(const quadrilateral& quad, int level) {
  const double twist = twist_of(quad);
  if (twist >= flatness_limit && level <= deepest_subdivision) {
    const size_t side = longest_side(quad);
    vertex_type* near = midpoint_of_side(quad, side);
    vertex_type* far = midpoint_of_side(quad, side + 2);
    face_type* half = join_vertices_in_face(quad.face, near, far);
    planarise(from_first_corner({quad.face, {far, quad.corner(side + 3), quad.corner(side), near}}), level + 1);
    planarise(from_first_corner({half, {near, quad.corner(side + 1), quad.corner(side + 2), far}}), level + 1);
  } else if (twist > on_plane_tolerance) {
    join_vertices_in_face(quad.face, quad.corner(0), quad.corner(2));
  }
}

/// A side that has lost a corner in the clean-up is a triangle, and flat as it is.
void planarise_side(face_type* face) {
  quadrilateral quad{face};
  size_t count = 0;
  for (const halfedge_type* h : halfedges_of(face->outer_loop())) {
    if (h->vertex->tag() == midpoint_tag) continue;
    if (count == quad.corners.size() || std::ranges::count(quad.corners, h->vertex) > 0) return;
    quad.corners[count++] = h->vertex;
  }
  if (count == quad.corners.size()) planarise(quad, 0);
}

}  // namespace

hexahedron_corners box_corners(const vector_type0& low, const vector_type0& high) {
  hexahedron_corners corners;
  for (size_t i = 0; i < corners.size(); ++i)
    corners[i] = vector_make((i & 4 ? high : low).x, (i & 2 ? high : low).y, (i & 1 ? high : low).z);
  return corners;
}

owned_solid make_hexahedron_solid(const hexahedron_corners& corners, std::string_view name) {
  const auto p = [&](size_t k) { return vector_make(corners[k - 1].x, corners[k - 1].y, corners[k - 1].z); };
  owned_solid solid = MVFS(p(6), {.name = name, .properties_flag = true});
  face_type* f1 = solid->faces;
  vertex_type* v6 = solid->vertices;
  vertex_type* v5 = make_strut_at_vertex(f1, v6, p(5));
  vertex_type* v2 = make_strut_at_vertex(f1, v5, p(2));
  face_type* f2 = join_vertices_in_face(f1, v2, v6);
  vertex_type* v1 = split_edge_at_vertex(f1, v5, p(1));
  vertex_type* v4 = split_edge_at_vertex(f1, v2, p(4));
  vertex_type* v8 = split_edge_at_vertex(f1, v4, p(8));
  face_type* f3 = join_vertices_in_face(f1, v1, v4);
  vertex_type* v3 = split_edge_at_vertex(f3, v4, p(3));
  face_type* f4 = join_vertices_in_face(f1, v5, v8);
  vertex_type* v7 = split_edge_at_vertex(f4, v8, p(7));
  join_vertices_in_face(f4, v7, v3);
  join_vertices_in_face(f2, v2, v6);

  check_coinciding_opposite_faces(solid.get());
  for (face_type* face : faces_of(solid.get())) planarise_side(face);
  for (vertex_type* vertex : vertices_of(solid.get())) vertex->set_tag(0);
  return solid;
}

}  // namespace sombrelk
