#include "layout/subdivision/detail/plane_changes.hpp"

#include <cmath>
#include <optional>
#include <unordered_set>

#include "base/system/developer_mode.hpp"
#include "base/text/translation.hpp"
#include "base/time/time_stamps.hpp"
#include "base/user_port.hpp"
#include "brep/model/walks.hpp"
#include "geom/matrix.hpp"
#include "geom/plane.hpp"
#include "geom/polygon_clip.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/planes/detail/change_stamps.hpp"
#include "layout/planes/detail/reference_planes.hpp"
#include "layout/subdivision/detail/build.hpp"
#include "layout/subdivision/detail/contours.hpp"
#include "layout/subdivision/regeneration.hpp"

namespace sombrelk {

namespace {

/// A face corner lies above or below a plane by more than this (m).
constexpr double beyond_plane = 1e-5;
/// A parallel face keeps the plane this far away (m).
constexpr double parallel_margin = 0.001;
/// Two definitions differ when the plane turned by more than this (squared difference of equations) ...
constexpr double turned_limit = 1e-16;
/// ... or moved by more than this (m).
constexpr double moved_limit = 1e-8;
/// An overlap of less area does not count (m²).
constexpr double overlap_area = 1e-6;

using CP_subcompartment_shape_types::shapetype_derived_from_physical_planes;

vector_type0 normalised_plane(const vector_type0& e) {
  const double length = vector_length(vector_make(e.x, e.y, e.z, 0));
  return vector_make(e.x / length, e.y / length, e.z / length, e.w / length);
}

double position_of(const vector_type0& e) { return plane_signed_offset(e); }

struct range_search {
  vector_type0 unit;
  FV_physical_plane_class* plane;
  double lo = -1e10;
  double hi = 1e10;

  void examine(BSP_node_type* node, bool descendant) {
    if (!node || node->physical_plane == plane || node->soort != BSP_soort_node::splitting_node) return;
    if (!node->face_vertices.empty()) {
      bool above = false;
      bool below = false;
      double a = descendant ? -1e10 : 1e10;
      double b = descendant ? 1e10 : -1e10;
      for (const grens_vertex_type& corner : node->face_vertices) {
        const double d = Afstand_van_punt_tot_vlak(corner.ship_point, unit);
        above = above || d > beyond_plane;
        below = below || d < -beyond_plane;
        if (descendant) {
          a = std::max(a, d);
          b = std::min(b, d);
        } else {
          if (d >= 0) a = std::min(a, d);
          if (d <= 0) b = std::max(b, d);
        }
      }
      const vector_type0 n = normalised_plane(BSP_node_equation(*node));
      const double cosine = std::abs(n.x * unit.x + n.y * unit.y + n.z * unit.z);
      const double margin = cosine > 0.99999 ? parallel_margin : 0;
      if (above) hi = std::min(hi, a - margin);
      if (below) lo = std::max(lo, b + margin);
    }
    if (descendant) {
      examine(node->positive_child.get(), true);
      examine(node->negative_child.get(), true);
    }
  }
};

/// Where the subdivision holds the plane: when a reference plane moved, the definition already resolves to where the
/// plane is to go, and its range must be measured from where it is.
vector_type0 equation_in_tree(FV_physical_plane_class& plane) {
  return plane.leaf_nodes.empty() ? FV_absolute_plane_equation(plane) : BSP_node_equation(*plane.leaf_nodes.front());
}

/// The region of a plane's contour, in its coordinates.
Tpoly_polygon contour_region(FV_physical_plane_class& plane) {
  FV_boundary_contours(BSP_tree_root.get(), false, plane);
  const plane_frame frame = transformation_matrix(FV_absolute_plane_equation(plane));
  Tpoly_vertex_list ring;
  for (const auto& vertex : plane.boundary_contour_vertices) {
    if (!vertex->located) continue;
    const vector_type0 q = matrix_times_vector(frame.to_plane, vertex->point);
    ring.vertices.push_back({q.x, q.y});
  }
  Tpoly_polygon region;
  if (ring.vertices.size() >= 3) region.contours.push_back(std::move(ring));
  return region;
}

/// The contour of a plane that ended on a removed one: the sections of the leaves, in a subdivision without either,
/// that overlap the old region.
void run_contour_on(std::unique_ptr<BSP_node_type>& without, FV_physical_plane_class& plane,
                    const Tpoly_polygon& old_region) {
  std::vector<leaf_section> sections = FV_leaf_sections(without.get(), plane);
  std::vector<const Tpoly_polygon*> kept;
  for (const leaf_section& section : sections) {
    const Tpoly_polygon overlap =
        poly_polygon_clip_eps(clip_operation::intersection, section.polygon, old_region, plane_polygon_tolerance);
    if (std::abs(poly_polygon_area(overlap)) > overlap_area) kept.push_back(&section.polygon);
  }
  FV_contour_from_region(plane, FV_unite_polygons(kept));
}

bool depends_on(const RV_extended_real_type& distance, std::int32_t reference_ID, int depth) {
  if (distance.reference <= 0 || depth > 1000) return false;
  if (distance.reference == reference_ID) return true;
  const found_reference_plane found = RV_find_reference_plane(distance.reference);
  return found.plane && depends_on(found.plane->equation.distance, reference_ID, depth + 1);
}

/// The distance that puts a plane with this normal at an absolute position along its axis.
double distance_for_position(const vector_type0& normal, double position) {
  return vector_dominant_axis_negative(normal) ? position : -position;
}

}  // namespace

void FV_touch_subcompartments_bounded_by(FV_physical_plane_class& plane) {
  // A face of a cut knows the node that cut it; only the nodes of this plane count, and a face is never followed to a
  // node that may be gone.
  std::unordered_set<std::intptr_t> nodes;
  BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& n) {
    if (n.physical_plane == &plane) nodes.insert(reinterpret_cast<std::intptr_t>(&n));
  });
  CP_for_each_subcompartment_of_all([&](CP_subcompartment_class& s) {
    BSP_node_type* leaf = BSP_leaf_containing_point(BSP_tree_root.get(), s);
    if (!leaf || !leaf->space_solid.solid) return;
    for (const face_type* face : faces_of(leaf->space_solid.solid.get())) {
      if (!nodes.contains(face->face_klasse)) continue;
      leaf->space_solid.time = next_change_stamp();
      CP_touch_subcompartment_shape(s);
      return;
    }
  });
}

void FV_remove_physical_plane(std::int32_t index, bool rebuild, bool repair, bool ask, const plane_progress& progress) {
  FV_physical_plane_class* removed = FV_physical_plane(index);
  if (!removed) return;
  progress(translate("Removing plane"), 8);
  std::vector<std::pair<FV_physical_plane_class*, Tpoly_polygon>> touching;
  if (rebuild) {
    removed->being_removed = true;
    progress("", 0);
    for (const auto& other : FV_physical_plane_list) {
      other->touches_removed_plane = false;
      other->contour_changed = false;
      if (other.get() == removed) continue;
      for (const auto& vertex : other->boundary_contour_vertices) {
        if (vertex->plane_ID_1 == removed->ID || vertex->plane_ID_2 == removed->ID) other->touches_removed_plane = true;
      }
      if (other->touches_removed_plane) touching.emplace_back(other.get(), contour_region(*other));
    }
  }
  progress("", 0);
  std::unique_ptr<FV_physical_plane_class> taken =
      std::move(FV_physical_plane_list[static_cast<std::size_t>(index - 1)]);
  FV_physical_plane_list.erase(FV_physical_plane_list.begin() + (index - 1));
  progress("", 0);
  if (rebuild) {
    // The spaces without the removed plane and without those that ended on it tell how far those now run.
    for (auto& [plane, region] : touching) plane->regeneration_claimed = true;
    std::unique_ptr<BSP_node_type> without;
    {
      std::vector<FV_physical_plane_class*> skipped;
      for (auto& [plane, region] : touching) skipped.push_back(plane);
      BSP_rebuild_tree(without, FV_physical_plane_list, skipped);
    }
    for (auto& [plane, region] : touching) {
      run_contour_on(without, *plane, region);
      plane->contour_changed = true;
    }
    BSP_release_tree(without);
    progress("", 0);
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, false, lost_space_repair::keep, false, nullptr);
    progress("", 0);
    progress("", 0);
    progress("", 0);
  }
  CP_repair_lost_subcompartments(BSP_tree_root.get(), repair ? lost_space_repair::remove : lost_space_repair::keep, ask,
                                 nullptr);
  if (is_developer_or_partner_user()) FV_removed_physical_planes.push_back({.GUID = taken->GUID});
  taken.reset();
  progress("", -1);
}

plane_movement_range FV_plane_movement_range(FV_physical_plane_class& plane) {
  range_search search{normalised_plane(equation_in_tree(plane)), &plane};
  for (BSP_node_type* node : plane.leaf_nodes) {
    for (BSP_node_type* up = node->parent; up; up = up->parent) search.examine(up, false);
    search.examine(node->positive_child.get(), true);
    search.examine(node->negative_child.get(), true);
  }
  const vector_type0& e = search.unit;
  plane_movement_range range{vector_make(e.x, e.y, e.z, e.w - search.lo), vector_make(e.x, e.y, e.z, e.w - search.hi)};
  if (position_of(range.upper) < position_of(range.lower)) std::swap(range.lower, range.upper);
  return range;
}

bool FV_redefine_physical_plane(FV_physical_plane_class& plane, RV_reference_plane_equation_type definition,
                                bool keep_in_range, bool force) {
  const vector_type0 new_equation = RV_plane_equation(definition);
  const vector_type0 old_equation = equation_in_tree(plane);
  BSP_assign_leaf_signatures(true, true);
  const vector_type0 difference = vector_subtract(new_equation, old_equation);
  const bool turned = vector_length_squared(vector_make(difference.x, difference.y, difference.z, 0)) > turned_limit;
  const double p_new = position_of(new_equation);
  const auto finish = [](bool result) {
    BSP_assign_leaf_signatures(false, true);
    return result;
  };
  if (!force && !turned && std::abs(p_new - position_of(old_equation)) <= moved_limit) {
    definition.stamp = plane.plane_definition.stamp;
    plane.plane_definition = definition;
    return finish(false);
  }
  if (!force && std::isnan(p_new)) {
    definition.stamp = plane.plane_definition.stamp;
    plane.plane_definition = definition;
    return finish(false);
  }
  plane.last_modification_time = now_local_time_stamp();
  const plane_movement_range range = FV_plane_movement_range(plane);
  const double p_lo = position_of(range.lower);
  const double p_hi = position_of(range.upper);
  if (turned) keep_in_range = false;
  plane.plane_definition = definition;
  if (keep_in_range) {
    const double p = std::min(p_hi, std::max(p_lo, p_new));
    RV_set_absolute_position(plane.plane_definition.distance, distance_for_position(new_equation, p), 1);
  }
  plane.plane_definition.stamp = next_change_stamp();
  FV_set_position_class(plane);
  const bool regenerate = !keep_in_range && (turned || p_new < p_lo || p_new > p_hi);
  if (regenerate) {
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::and_assign, true, &plane);
  }
  BSP_split_recursive(BSP_tree_root.get(), !regenerate, false);
  if (regenerate) {
    CP_for_each_subcompartment_of_all([](CP_subcompartment_class& s) {
      if (s.shape && s.shape->is(shapetype_derived_from_physical_planes)) CP_touch_subcompartment_shape(s);
    });
  } else {
    BSP_plane_intersection_graph(BSP_tree_root.get(), true);
    FV_touch_subcompartments_bounded_by(plane);
    for (const auto& other : FV_physical_plane_list) FV_boundary_contours(BSP_tree_root.get(), true, *other);
  }
  return finish(true);
}

void FV_set_plane_position(FV_physical_plane_class& plane, double position, bool keep_in_range) {
  RV_reference_plane_equation_type copy = plane.plane_definition;
  RV_set_absolute_position(copy.distance, distance_for_position(copy.normal, position), 1);
  FV_redefine_physical_plane(plane, copy, keep_in_range, false);
}

void FV_resolve_physical_planes() {
  FV_last_plane_ID = 0;
  for (const auto& plane : FV_physical_plane_list) {
    FV_last_plane_ID = std::max(FV_last_plane_ID, plane->ID);
    plane->plane_definition.stamp = now_local_time_stamp();
    if (plane->plane_definition.distance.kind == RV_oneindig_type::by_GUID) {
      RV_link_reference_by_GUID(plane->plane_definition.distance, true);
    }
    const vector_type0 e = FV_absolute_plane_equation(*plane);
    const plane_position cls = FV_plane_position_kind(*plane);
    if (cls != plane_position::interior && cls != plane_position::not_set) {
      const int axis = RV_plane_orientation(e);
      if (axis < 3) {
        FV_set_plane_position(
            *plane, cls == plane_position::at_minimum ? ship_extents.minimum[axis] : ship_extents.maximum[axis], false);
      }
    }
    for (RV_point& point : plane->definition_points) RV_resolve_extended_reals(point);
  }
}

void FV_for_each_plane_depending_on(const RV_reference_plane_class& reference,
                                    const std::function<void(FV_physical_plane_class&)>& visit) {
  const std::size_t n = FV_physical_plane_list.size();
  for (std::size_t i = 0; i < n && i < FV_physical_plane_list.size(); ++i) {
    FV_physical_plane_class& plane = *FV_physical_plane_list[i];
    if (depends_on(plane.plane_definition.distance, reference.ID, 0)) visit(plane);
  }
}

reference_move_range RV_subdivision_limits(const RV_reference_plane_class& reference) {
  reference_move_range range;
  FV_for_each_plane_depending_on(reference, [&range](FV_physical_plane_class& plane) {
    const plane_movement_range limits = FV_plane_movement_range(plane);
    const double p = position_of(FV_absolute_plane_equation(plane));
    range.up = std::min(range.up, position_of(limits.upper) - p);
    range.down = std::max(range.down, position_of(limits.lower) - p);
  });
  return range;
}

void FV_process_reference_plane_changes(const RV_reference_plane_class& reference) {
  int n = 0;
  FV_for_each_plane_depending_on(reference, [&n](FV_physical_plane_class&) { ++n; });
  std::optional<progress_window> window;
  if (n > 3) window.emplace(translate("Process reference plane changes"), n);
  FV_for_each_plane_depending_on(reference, [&](FV_physical_plane_class& plane) {
    if (window) window->step();
    FV_redefine_physical_plane(plane, plane.plane_definition, true, true);
  });
}

}  // namespace sombrelk
