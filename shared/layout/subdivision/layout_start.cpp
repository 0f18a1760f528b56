#include "layout/subdivision/layout_start.hpp"

#include <memory>
#include <vector>

#include "brep/geometry/face_planes.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/copy.hpp"
#include "geom/matrix.hpp"
#include "geom/plane.hpp"
#include "geom/polygon_clip.hpp"
#include "hull/models/parts.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/decomposition.hpp"
#include "layout/compartments/extents.hpp"
#include "layout/compartments/shape.hpp"
#include "layout/planes/reference_planes.hpp"
#include "layout/subdivision/build.hpp"
#include "layout/subdivision/contours.hpp"
#include "layout/subdivision/plane_changes.hpp"
#include "layout/subdivision/regeneration.hpp"
#include "layout/subdivision/tree.hpp"

namespace sombrelk {

namespace {

bool layout_started = false;

struct cached_section {
  vector_type0 plane;
  Tpoly_polygon polygon;
};
std::vector<cached_section> hull_sections;

/// Tags of polygon vertices: those of the polygon clipped to the hull, and the hull section's.
constexpr std::int32_t clipped_tag = -177;
constexpr std::int32_t hull_section_tag = -77;
/// The tolerance of the clips of plane polygons (m).
constexpr double contour_tolerance = 1e-5;

void tag_polygon(Tpoly_polygon& polygon, std::int32_t tag) {
  for (Tpoly_vertex_list& contour : polygon.contours) {
    for (Tpoly_vertex& v : contour.vertices) v.tag = tag;
  }
}

Tpoly_polygon clip_to_hull_section(const vector_type0& plane, Tpoly_polygon polygon) {
  tag_polygon(polygon, clipped_tag);
  return poly_polygon_clip_eps(clip_operation::intersection, LL_hull_section_polygon(plane), polygon,
                               contour_tolerance);
}

Tpoly_polygon face_polygon_in(const face_type* face, const plane_frame& frame) {
  Tpoly_polygon polygon;
  for (const loop_type* loop : loops_of(face)) {
    Tpoly_vertex_list contour;
    for (const halfedge_type* h : halfedges_of(loop)) {
      const vector_type0 q = matrix_times_vector(frame.to_plane, h->vertex->point);
      contour.vertices.push_back({q.x, q.y});
    }
    contour.hole = loop != face->outer_loop;
    polygon.contours.push_back(std::move(contour));
  }
  return polygon;
}

struct face_on_plane {
  const face_type* face;
  const CP_compartment_class* compartment;
};

std::vector<face_on_plane> collect_faces_on_plane(BSP_node_type* subtree, const vector_type0& plane) {
  std::vector<face_on_plane> found;
  BSP_for_each_node(subtree, [&](BSP_node_type& node) {
    if (!node.is_leaf() || !node.space_solid.solid) return;
    const CP_compartment_class* compartment =
        node.soort == BSP_soort_node::owned_leaf ? CP_compartment_of_subcompartment(node.owner) : nullptr;
    for (const face_type* face : faces_of(node.space_solid.solid.get())) {
      if (planes_coincide(face_equation(face), plane)) found.push_back({face, compartment});
    }
  });
  return found;
}

}  // namespace

void geimplementeerde_BSP_functies_class::release_subcompartment_leaves(CP_subcompartment_class& subcompartment) {
  BSP_release_leaves_of(BSP_tree_root.get(), subcompartment);
}

bool geimplementeerde_BSP_functies_class::convert_shape_to_coordinates(CP_subcompartment_class& s, bool release_leaf) {
  using enum CP_subcompartment_shape_types;
  if (!s.shape || !s.shape->is(shapetype_derived_from_physical_planes)) return true;
  BSP_node_type* leaf = BSP_leaf_containing_point(BSP_tree_root.get(), s);
  // Without a space there is nothing to describe by coordinates: the shape stays derived.
  if (!leaf || !leaf->space_solid.solid) return false;
  // Classifying takes the seams out of the solid: the leaf keeps its own.
  const owned_solid copy = clone_solid(leaf->space_solid.solid.get());
  CP_classify_into(copy.get(), {.set_frustum_kind = true}, *s.shape);
  s.shape->side = zijde_type::no_specific_side;
  CP_normalise_frustum(*s.shape);
  if (!is_single_frustum(s.shape->frustum_kind)) {
    s.shape->shape_type = shapetype_derived_from_physical_planes;
    return false;
  }
  s.shape->shape_type = shapetype_frustum;
  CP_touch_subcompartment_shape(s);
  if (release_leaf && leaf->owner == &s) {
    leaf->owner = nullptr;
    leaf->soort = BSP_soort_node::free_leaf;
  }
  return true;
}

RV_solid_en_tijd_opslag_type* geimplementeerde_BSP_functies_class::space_of_subcompartment(
    const CP_subcompartment_class& subcompartment) {
  BSP_node_type* leaf = BSP_leaf_containing_point(BSP_tree_root.get(), subcompartment);
  return leaf ? &leaf->space_solid : nullptr;
}

void LL_start_layout(bool /*start*/) {
  if (layout_started) return;
  layout_started = true;
  BSP_install_functions(std::make_unique<geimplementeerde_BSP_functies_class>());
  CP_refresh_times_after_body_change();
  CP_include_hull_in_extents(true);
  BSP_build_subdivision(BSP_tree_root, FV_physical_plane_list);
}

void LL_close_ship_model() { layout_started = false; }

void process_loaded_layout(bool assign_free_spaces, const std::function<void(std::string_view, int)>& progress) {
  RV_refresh_reference_planes();
  CP_refresh_after_reading();
  FV_resolve_physical_planes();
  progress("", 0);
  BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::keep, false, nullptr);
  progress("", 0);
  FV_flag_lost_contour_vertices_all();
  progress("", 0);
  if (assign_free_spaces) {
    BSP_assign_free_spaces(nullptr);
    CP_for_each_compartment([](CP_compartment_class& c) { c.group_flag = 0; });
    CP_sync_group_flags();
  }
  CP_recount_shape_usage();
  CP_refresh_times_after_body_change();
  progress("", -1);
}

Tpoly_polygon LL_hull_section_polygon(const vector_type0& plane) {
  for (const cached_section& cached : hull_sections) {
    if (cached.plane == plane) return cached.polygon;
  }
  Tpoly_polygon polygon = integ_plane_section(layout_hull(), plane);
  tag_polygon(polygon, hull_section_tag);
  hull_sections.push_back({plane, polygon});
  return polygon;
}

Tpoly_polygon FV_plane_contour_in_plane(FV_physical_plane_class& plane, plane_contour_mode mode) {
  if (plane.leaf_nodes.empty()) return {};
  const vector_type0 equation = FV_absolute_plane_equation(plane);
  const plane_frame frame = transformation_matrix(equation);
  Tpoly_polygon contour;
  if (mode == plane_contour_mode::whole_extent) {
    std::vector<const Tpoly_polygon*> faces;
    for (const BSP_node_type* node : plane.leaf_nodes) faces.push_back(&node->face_polygon);
    contour = FV_unite_polygons(faces);
  } else {
    for (BSP_node_type* node : plane.leaf_nodes) {
      const std::vector<face_on_plane> a = collect_faces_on_plane(node->positive_child.get(), equation);
      const std::vector<face_on_plane> b = collect_faces_on_plane(node->negative_child.get(), equation);
      for (const face_on_plane& fa : a) {
        for (const face_on_plane& fb : b) {
          if (fa.compartment == fb.compartment) continue;
          Tpoly_polygon common = poly_polygon_clip_eps(clip_operation::intersection, face_polygon_in(fa.face, frame),
                                                       face_polygon_in(fb.face, frame), contour_tolerance);
          contour = contour.contours.empty()
                        ? std::move(common)
                        : poly_polygon_clip_eps(clip_operation::unite, common, contour, contour_tolerance);
        }
      }
    }
  }
  return clip_to_hull_section(equation, std::move(contour));
}

doorsnedes_type FV_plane_contour_polygon(FV_physical_plane_class& plane, plane_contour_mode mode) {
  return doorsnedes_transform_by(FV_absolute_plane_equation(plane), FV_plane_contour_in_plane(plane, mode));
}

double FV_plane_separating_area(FV_physical_plane_class& plane) {
  return poly_polygon_area(FV_plane_contour_in_plane(plane, plane_contour_mode::separating));
}

}  // namespace sombrelk
