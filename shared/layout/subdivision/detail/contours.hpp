#pragma once

// The boundary contour of one physical plane against the subdivision: where its vertices lie, which spaces it bounds,
// and the contour of a region of the plane.

#include <unordered_map>
#include <vector>

#include "geom/polygon.hpp"
#include "layout/planes/detail/physical_planes.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

/// Where the plane meets the two planes that the vertex names; false when one of them is gone or the three have no
/// single common point.
bool FV_locate_contour_vertex(FV_physical_plane_class& plane, FV_boundary_contour_vertex_class& vertex);

/// The absolute equations of the planes of the list by ID, resolved beforehand for workers that only read.
using plane_equations = std::unordered_map<std::int32_t, vector_type0>;
plane_equations FV_resolved_plane_equations();

/// The same as `FV_locate_contour_vertex` from equations resolved beforehand; safe from any thread for vertices of
/// different planes.
bool FV_locate_contour_vertex_in(const plane_equations& equations, const FV_physical_plane_class& plane,
                                 FV_boundary_contour_vertex_class& vertex);

/// Locates every contour vertex; with `strict`, one that cannot be located leaves the contour (and the plane's
/// modification time is renewed).
void FV_boundary_contours(BSP_node_type* root, bool strict, FV_physical_plane_class& plane);

/// Whether the point, projected on the plane, lies within the ring of its located contour vertices.
bool FV_point_inside_boundary_contour(FV_physical_plane_class& plane, const vector_type0& point);

/// A leaf that the plane crosses, and the centre of its section.
struct leaf_section {
  BSP_node_type* leaf = nullptr;
  Tpoly_polygon polygon;  ///< in the plane's coordinates
  vector_type0 centroid = vector_zero();
};

/// The leaves below `root` that the plane crosses, in pre-order; a plane on a face of the extent box also takes the
/// leaves of which it holds a face.
std::vector<leaf_section> FV_leaf_sections(BSP_node_type* root, FV_physical_plane_class& plane);

/// The leaves in which the plane bounds spaces: those whose section has its centre within the contour, or every
/// section of an extreme plane.
std::vector<leaf_section> FV_sections_within_contour(BSP_node_type* root, FV_physical_plane_class& plane);

/// Replaces the contour by the outline of a region of the plane (in its coordinates). Each corner is named by the
/// planes of the list that carry the sides before and after it.
void FV_contour_from_region(FV_physical_plane_class& plane, const Tpoly_polygon& region);

/// The part of the plane inside the extent box, as its contour: the contour of a plane that runs through the ship.
void FV_full_boundary_contour(FV_physical_plane_class& plane);

/// The union of polygons by the polygon clipper.
Tpoly_polygon FV_unite_polygons(const std::vector<const Tpoly_polygon*>& polygons);

/// Tolerance of the clipper on plane polygons (m).
inline constexpr double plane_polygon_tolerance = 1e-5;

}  // namespace sombrelk
