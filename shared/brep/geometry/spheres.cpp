/*
 * Makes or drops the bounding spheres of a solid, its faces and its edges, as the chosen levels
 * ask. A sphere starts from a centre, and `enclose` then widens its radius until it holds the
 * corners with a margin to spare.
 */
#include "brep/geometry/detail/spheres.hpp"

#include <algorithm>

#include "brep/geometry/face_planes.hpp"
#include "brep/model/walks.hpp"

namespace sombrelk {
namespace {

/// Metres: well above any distance over which vertices are snapped together.
constexpr double sphere_margin = 0.001;

void enclose(space_type& sphere, const vector_type0& point) {
  sphere.radius = std::max(sphere.radius, point_distance(sphere.centre, point) + sphere_margin);
}

// The radius starts from that of the present sphere, so remaking a face's sphere does not shrink
// it; dropping it first does away with the old size.
space_type bounding_sphere(const face_type* face) {
  space_type sphere{loop_vertex_average(face), face->sphere() ? face->sphere()->radius : 0};
  for (const halfedge_type* h : halfedges_of(face->outer_loop())) enclose(sphere, start_point(h));
  return sphere;
}

space_type bounding_sphere(const edge_type* edge) {
  space_type sphere{point_between(start_point(edge->he1), start_point(edge->he2), 0.5)};
  // The centre is midway, so the other end is equally far.
  enclose(sphere, start_point(edge->he1));
  return sphere;
}

}  // namespace

space_type bounding_sphere(const solid_type* solid) {
  space_type sphere;
  for (const vertex_type* vertex : vertices_of(solid)) sphere.centre = vector_add(sphere.centre, vertex->point);
  sphere.centre = vector_divide(sphere.centre, vertices_of(solid).count());
  for (const vertex_type* vertex : vertices_of(solid)) enclose(sphere, vertex->point);
  return sphere;
}

void update_bounding_spheres(solid_type* solid, sphere_action action, sphere_levels levels) {
  if (!solid) return;
  // For any action but `make` this gives null, and assigning that deletes the old sphere.
  const auto made = [&](const auto* record) {
    return action == sphere_action::make ? std::make_unique<space_type>(bounding_sphere(record)) : nullptr;
  };
  if (levels.faces) {
    for (face_type* face : faces_of(solid)) {
      // When dropping, faces without a sphere are passed over, so `extras()` is not asked for in
      // vain.
      if (action == sphere_action::make || face->sphere()) face->extras().sphere = made(face);
    }
  }
  if (levels.edges) {
    for (edge_type* edge : edges_of(solid)) {
      if (action == sphere_action::make || edge->sphere()) edge->extras().sphere = made(edge);
    }
  }
  if (levels.solid) solid->sphere = made(solid);
}

}  // namespace sombrelk
