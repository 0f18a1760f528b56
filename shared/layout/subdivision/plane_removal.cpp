// The removal of a physical plane: its nodes taken out of the tree, the contours that ran along it traced round
// past it, and the layout put back as it was when a trace gives up.

#include "layout/subdivision/detail/plane_changes.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/numbers/arithmetic.hpp"
#include "base/system/developer_mode.hpp"
#include "base/text/translation.hpp"
#include "base/threads/parallel_for.hpp"
#include "base/time/time_stamps.hpp"
#include "base/user_port.hpp"
#include "brep/model/walks.hpp"
#include "geom/line.hpp"
#include "geom/plane.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/planes/detail/change_stamps.hpp"
#include "layout/planes/reference_planes.hpp"
#include "layout/subdivision/detail/build.hpp"
#include "layout/subdivision/detail/contour_tracing.hpp"
#include "layout/subdivision/detail/contour_walk.hpp"
#include "layout/subdivision/detail/contours.hpp"
#include "layout/subdivision/detail/insertion_path.hpp"
#include "layout/subdivision/detail/planes_side_by_side.hpp"
#include "layout/subdivision/detail/splits_put_back.hpp"
#include "layout/subdivision/regeneration.hpp"
#include "platform/this_process.hpp"

namespace sombrelk {

std::vector<std::int32_t> FV_contour_vertices_off(const FV_physical_plane_class& plane,
                                                  const FV_physical_plane_class& removed) {
  std::vector<std::int32_t> off;
  for (const auto& vertex : plane.boundary_contour_vertices) {
    if (vertex->vertex_state != wanted_in_contour || vertex->plane_ID_1 == removed.ID ||
        vertex->plane_ID_2 == removed.ID || !vertex->ve_vertex) {
      continue;
    }
    off.push_back(vertex->ve_vertex->number);
  }
  return off;
}

namespace {

/// An edge of a contour before a removal: the plane along which it ran, and its middle.
struct old_contour_edge {
  FV_physical_plane_class* plane = nullptr;
  vector_type0 midpoint = vector_zero();
};

/// A contour's edges are found again near their old middles within this (squared, m²).
constexpr double old_edge_squared = 1e-10;
/// A contour that lost vertices on the removed plane wants at least this many.
constexpr std::int32_t least_wanted = 4;

std::vector<old_contour_edge> contour_edges_of(FV_physical_plane_class& plane) {
  const auto& vertices = plane.boundary_contour_vertices;
  const std::size_t n = vertices.size();
  std::vector<old_contour_edge> edges(n);
  for (std::size_t i = 0; i < n; ++i) {
    const FV_boundary_contour_vertex_class& here = *vertices[i];
    const FV_boundary_contour_vertex_class& before = *vertices[(i + n - 1) % n];
    if (!here.ve_vertex || !before.ve_vertex) continue;
    edges[i].midpoint = vector_scale(vector_add(here.ve_vertex->point, before.ve_vertex->point), 0.5);
    for (const VE_edge& edge : plane.ve_graph.edges) {
      if (FV_edge_connects(edge, here.ve_vertex->number, before.ve_vertex->number)) edges[i].plane = edge.info.plane;
    }
  }
  return edges;
}

bool record_on(const intersection_vertex_type& record, const FV_physical_plane_class* plane) {
  return (record.own_node && record.own_node->physical_plane == plane) ||
         (record.other_node && record.other_node->physical_plane == plane);
}

/// Whether some record of each end of the edge lies on the plane.
bool edge_along(const vertex_records& records, const VE_edge& edge, const FV_physical_plane_class* plane) {
  const auto some_on = [plane](std::span<intersection_vertex_type* const> of) {
    return std::any_of(of.begin(), of.end(),
                       [plane](const intersection_vertex_type* r) { return record_on(*r, plane); });
  };
  return some_on(records.of(edge.from)) && some_on(records.of(edge.to));
}

/// The graph without the edges along the removed plane; the contour is checked when that left no dangling vertex. The
/// check keeps the contour's vertices off the removed plane wanted: it would otherwise let go of those that the faces
/// do not name, and the shortest ring through the few left may cut off most of the plane.
void drop_edges_along(FV_physical_plane_class& plane, const FV_physical_plane_class* removed) {
  const std::vector<std::int32_t> kept = FV_contour_vertices_off(plane, *removed);
  // Taking edges away renumbers no vertex: the records of each are found once.
  const vertex_records records(plane);
  std::erase_if(plane.ve_graph.edges, [&](const VE_edge& edge) { return edge_along(records, edge, removed); });
  plane.contour_changed = VE_prune_dangling_vertices(plane);
  if (!plane.contour_changed) FV_check_contour(plane, kept);
}

/// The contour without its vertices on the removed plane, closed again, with enough of it wanted to be traced anew.
void cut_out_vertices_on(FV_physical_plane_class& plane, const FV_physical_plane_class& removed) {
  auto& vertices = plane.boundary_contour_vertices;
  std::int32_t wanted = 0;
  for (std::size_t i = 0; i < vertices.size();) {
    if (vertices[i]->plane_ID_1 == removed.ID || vertices[i]->plane_ID_2 == removed.ID) {
      FV_remove_boundary_contour_vertex(plane, static_cast<std::int32_t>(i + 1));
      plane.last_modification_time = now_local_time_stamp();
    } else {
      if (vertices[i]->vertex_state == wanted_in_contour) ++wanted;
      ++i;
    }
  }
  if (!vertices.empty() && vertices.front()->ve_vertex != vertices.back()->ve_vertex) {
    vertices.push_back(std::make_unique<FV_boundary_contour_vertex_class>(*vertices.front()));
  }
  for (auto v = vertices.rbegin(); v != vertices.rend() && wanted < least_wanted; ++v) {
    if ((*v)->vertex_state != ordinary_in_contour) continue;
    (*v)->vertex_state = wanted_in_contour;
    ++wanted;
  }
}

/// Makes wanted the edges of the new graph that run where the old contour ran, and traces the contour again: the
/// plane's contour had changed, and the subdivision must be regenerated once more.
void retrace_along_old_edges(FV_physical_plane_class& plane, const std::vector<old_contour_edge>& old_edges) {
  const vertex_records records(plane);
  for (const old_contour_edge& old : old_edges) {
    for (VE_edge& edge : plane.ve_graph.edges) {
      if (edge.info.plane != old.plane) continue;
      for (intersection_vertex_type* a : records.of(edge.from)) {
        for (intersection_vertex_type* b : records.of(edge.to)) {
          const double d = point_segment_distance(old.midpoint, a->point, b->point).distance;
          if (!(d * d < old_edge_squared)) continue;
          a->vertex_state = wanted_in_contour;
          b->vertex_state = wanted_in_contour;
          edge.info.fixed = edge_wanted;
        }
      }
    }
  }
  FV_contour_from_graph(plane);
}

/// What a removal changes of the layout before it ends, kept so that a removal that cannot finish leaves the layout as
/// it was: every plane's contour and the time of its last change. The subdivision follows from the planes and their
/// contours.
class layout_before_removal {
 public:
  void take(FV_physical_plane_class& removed) {
    removed_ = &removed;
    for (const auto& plane : FV_physical_plane_list) {
      kept_plane kept{plane.get(), plane->last_modification_time, {}};
      for (const auto& vertex : plane->boundary_contour_vertices) kept.contour.push_back(*vertex);
      planes_.push_back(std::move(kept));
    }
  }

  /// The plane is still in the list and the subdivision as it was: the contours that ended on it are put back, and
  /// their planes' traces and graphs, which the removal changed, are found again in the tree.
  void restore_contours() {
    if (!removed_) return;
    removed_->being_removed = false;
    for (const kept_plane& kept : planes_) {
      FV_physical_plane_class& plane = *kept.plane;
      if (plane.touches_removed_plane) {
        put_back(kept);
        FV_boundary_contours(BSP_tree_root.get(), true, true, false, &plane);
        // The match finds each vertex in the graph again; what the vertex is stays as it was.
        auto& vertices = plane.boundary_contour_vertices;
        if (vertices.size() == kept.contour.size()) {
          for (std::size_t i = 0; i < vertices.size(); ++i) {
            intersection_vertex_type* const found = vertices[i]->ve_vertex;
            *vertices[i] = kept.contour[i];
            vertices[i]->ve_vertex = found;
          }
        }
      }
      plane.touches_removed_plane = false;
      plane.contour_changed = false;
    }
  }

  /// The subdivision was regenerated without the plane: it goes back to its place in the list, every contour is put
  /// back, and the subdivision is regenerated with them, the subcompartments finding their spaces again.
  void restore_subdivision(std::unique_ptr<FV_physical_plane_class> taken, std::int32_t index) {
    if (!removed_ || !taken) return;
    removed_->being_removed = false;
    const std::size_t place = std::min(static_cast<std::size_t>(index - 1), FV_physical_plane_list.size());
    FV_physical_plane_list.insert(FV_physical_plane_list.begin() + static_cast<std::ptrdiff_t>(place),
                                  std::move(taken));
    for (const kept_plane& kept : planes_) {
      put_back(kept);
      kept.plane->touches_removed_plane = false;
      kept.plane->contour_changed = false;
    }
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::keep, false, nullptr);
  }

 private:
  struct kept_plane {
    FV_physical_plane_class* plane = nullptr;
    FILETIME changed;
    std::vector<FV_boundary_contour_vertex_class> contour;
  };

  /// The contour as it was, matched to nothing.
  static void put_back(const kept_plane& kept) {
    auto& vertices = kept.plane->boundary_contour_vertices;
    vertices.clear();
    for (const FV_boundary_contour_vertex_class& vertex : kept.contour) {
      vertices.push_back(std::make_unique<FV_boundary_contour_vertex_class>(vertex));
      vertices.back()->ve_vertex = nullptr;
    }
    kept.plane->last_modification_time = kept.changed;
  }

  FV_physical_plane_class* removed_ = nullptr;
  std::vector<kept_plane> planes_;
};

/// The plane at `index` out of the list into `taken` and, with `rebuild`, out of the subdivision and of the contours
/// that ended on it; it is destroyed once the lost subcompartments are repaired. Throws `contour_search_abandoned` when
/// a contour could not be traced, at any point of the work: `taken` is still empty when the plane is still in the list
/// and the subdivision as it was.
void take_out_of_layout(std::int32_t index, bool rebuild, const plane_progress& progress,
                        std::unique_ptr<FV_physical_plane_class>& taken) {
  FV_physical_plane_class* removed = FV_physical_plane(index);
  std::vector<std::pair<FV_physical_plane_class*, std::vector<old_contour_edge>>> touching;
  if (rebuild) {
    removed->being_removed = true;
    progress("", 0);
    for (const auto& other : FV_physical_plane_list) {
      if (other.get() == removed) continue;
      other->touches_removed_plane = false;
      other->contour_changed = false;
      for (const auto& vertex : other->boundary_contour_vertices) {
        if (vertex->plane_ID_1 == removed->ID || vertex->plane_ID_2 == removed->ID) other->touches_removed_plane = true;
      }
      if (other->touches_removed_plane) touching.emplace_back(other.get(), std::vector<old_contour_edge>{});
    }
    // Each reads its own plane's contour and graph only.
    parallel_for(touching.size(),
                 [&touching](std::size_t i) { touching[i].second = contour_edges_of(*touching[i].first); });
    std::vector<FV_physical_plane_class*> planes;
    for (const auto& [plane, edges] : touching) planes.push_back(plane);
    // A regeneration makes the faces of the nodes that it makes or cuts anew, and a split put back keeps its face,
    // which its ancestors' planes and its own give: while the tree is the one that the last regeneration left, the
    // checks read its faces as they are. After any other change they are made again as the checks go: each check
    // reads those of its own plane's nodes only.
    BSP_node_type* root = BSP_tree_root.get();
    each_plane_side_by_side(
        planes, [removed](FV_physical_plane_class& plane) { drop_edges_along(plane, removed); },
        BSP_tree_as_last_regenerated(root) ? nullptr : root);
  }
  progress("", 0);
  std::vector<FV_physical_plane_class*> rings;
  if (rebuild) {
    rings = FV_planes_round_the_box();
    std::erase(rings, removed);
  }
  taken = std::move(FV_physical_plane_list[static_cast<std::size_t>(index - 1)]);
  FV_physical_plane_list.erase(FV_physical_plane_list.begin() + (index - 1));
  progress("", 0);
  if (!rebuild) return;
  for (auto& [plane, edges] : touching) cut_out_vertices_on(*plane, *taken);
  progress("", 0);
  // A contour that lost a vertex on the removed plane is traced again after this regeneration, and the next takes out
  // again most of what this one put back: the cells that this one would let go of wait for it, and so does the free
  // heap that it would give back, which the next would take again.
  const bool twice =
      std::any_of(touching.begin(), touching.end(), [](const auto& t) { return t.first->contour_changed; });
  BSP_keeping_cells_put_back kept(twice);
  BSP_heap_kept_for_next_regeneration heap(twice);
  BSP_regenerate(BSP_tree_root, FV_physical_plane_list, false, lost_space_repair::keep, false, nullptr);
  kept.stop();
  heap.stop();
  progress("", 0);
  FV_flag_lost_contour_vertices_all();
  progress("", 0);
  // Each retrace reads and writes its own plane's graph and contour only.
  std::vector<FV_physical_plane_class*> changed;
  std::unordered_map<const FV_physical_plane_class*, const std::vector<old_contour_edge>*> old_edges_of;
  for (const auto& [plane, edges] : touching) {
    if (!plane->contour_changed) continue;
    changed.push_back(plane);
    old_edges_of.emplace(plane, &edges);
  }
  each_plane_side_by_side(changed, [&old_edges_of](FV_physical_plane_class& plane) {
    retrace_along_old_edges(plane, *old_edges_of.at(&plane));
  });
  progress("", 0);
  if (!changed.empty()) {
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, false, lost_space_repair::keep, false, nullptr);
    for (const auto& plane : FV_physical_plane_list) {
      if (!plane->contour_changed) continue;
      for (const auto& vertex : plane->boundary_contour_vertices) vertex->fixed = edge_ordinary;
      FV_match_boundary_contour(plane.get(), {.match = true, .strict = true, .root = BSP_tree_root.get()});
    }
    std::vector<FV_physical_plane_class*> planes;
    for (const auto& plane : FV_physical_plane_list) planes.push_back(plane.get());
    each_plane_side_by_side(planes, [](FV_physical_plane_class& plane) { FV_check_contour(plane); });
  }
  // A contour round the box that named the removed plane lost its corners on it; fitted to the new graph and traced
  // again, it may run across the box. Such a contour becomes the ring of its section again, and where a plane's
  // contour ran round the box only after its insertion, the subdivision is made again with the contours as they are.
  FV_mend_broken_rings(rings);
  if (FV_full_plane_cut_short()) {
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, false, lost_space_repair::keep, false, nullptr);
  }
}

}  // namespace

void FV_remove_physical_plane(std::int32_t index, bool rebuild, bool repair, bool ask, const plane_progress& progress) {
  FV_physical_plane_class* removed = FV_physical_plane(index);
  if (!removed) return;
  // The heap that the regenerations give back goes on a thread of its own while the repair runs; the removal ends
  // when it is back.
  const struct heap_given_back {
    ~heap_given_back() { platform::wait_for_freed_heap_given_back(); }
  } given_back;
  progress(translate("Removing plane"), 8);
  layout_before_removal before;
  if (rebuild) before.take(*removed);
  std::unique_ptr<FV_physical_plane_class> taken;
  try {
    take_out_of_layout(index, rebuild, progress, taken);
  } catch (const contour_search_abandoned& gave_up) {
    if (taken) {
      before.restore_subdivision(std::move(taken), index);
    } else {
      before.restore_contours();
    }
    const FV_physical_plane_class* traced =
        FV_find_physical_plane_by_ID(FV_physical_plane_list, gave_up.plane_ID, false);
    Y_message(fmt::format(fmt::runtime(translate("Plane {} was not removed: the contour of plane {} could not be found "
                                                 "within the bounds of its search. The layout is as it was.")),
                          FV_plane_name(*removed), traced ? FV_plane_name(*traced) : std::string("?")),
              message_kind::error);
    progress("", -1);
    return;
  }
  CP_repair_lost_subcompartments(BSP_tree_root.get(), repair ? lost_space_repair::remove : lost_space_repair::keep, ask,
                                 nullptr);
  if (is_developer_or_partner_user()) FV_removed_physical_planes.push_back({.GUID = taken->GUID});
  taken.reset();
  progress("", -1);
}

}  // namespace sombrelk
