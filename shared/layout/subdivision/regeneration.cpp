#include "layout/subdivision/regeneration.hpp"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <optional>

#include "base/system/developer_mode.hpp"
#include "base/time/clock.hpp"
#include "layout/planes/detail/change_stamps.hpp"
#include "layout/subdivision/detail/build.hpp"
#include "layout/subdivision/detail/contours.hpp"
#include "layout/subdivision/detail/insertion_path.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "layout/subdivision/detail/splits_put_back.hpp"

namespace sombrelk {

namespace {

/// How many leaves ahead of its split the tables' places of a leaf are fetched, and twice as many the leaf itself.
constexpr std::size_t split_lookahead = 8;

/// Fetches the parts of a node that a split of it reads first.
void prefetch_node(const BSP_node_type& node) {
  __builtin_prefetch(&node.parent);
  __builtin_prefetch(&node.space_solid);
}

/// Beyond this many planes the developers hear that the subdivision grew past what it was made for.
constexpr std::size_t many_planes = 2000;

/// Inserts the next plane of the order; false when none is left.
bool insert_next(std::unique_ptr<BSP_node_type>& root, FV_plane_list& planes, insertion_state& state,
                 BSP_known_levels& levels) {
  const std::optional<insertion_choice> choice = BSP_next_insertion(planes, state);
  if (!choice) return false;
  FV_physical_plane_class& plane = *planes[choice->index];
  FV_boundary_contours(root.get(), true, true, false, &plane);
  BSP_record_insertion(plane);
  BSP_insert_plane(root, plane, true, false, state.first, &levels);
  state.first = false;
  plane.regeneration_claimed = true;
  BSP_note_insertion(*choice, state);
  return true;
}

}  // namespace

void BSP_insert_plane(std::unique_ptr<BSP_node_type>& root, FV_physical_plane_class& plane, bool with_face_contours,
                      bool strict, bool first, BSP_known_levels* levels) {
  if (first) BSP_for_each_node(root.get(), [](BSP_node_type& n) { n.twin = nullptr; });
  if (plane.ID == 0) FV_assign_new_ID(plane);
  const std::int32_t count = FV_match_boundary_contour(&plane, {.classify = true, .strict = strict});
  plane.took_every_section = std::all_of(plane.leaf_sections.begin(), plane.leaf_sections.end(),
                                         [](const intersection_solid_type& section) { return section.within_contour; });
  plane.leaf_nodes.clear();
  if (count <= 0) return;
  const vector_type0 equation = FV_absolute_plane_equation(plane);
  const BSP_splitting_plane splitting(equation);
  // The leaves are split one by one; the cuts of their solids and the new nodes' faces and face contours are made
  // together after them.
  BSP_pending_faces faces{.defer_cuts = true};
  if (levels) std::swap(faces.levels, *levels);
  // A split put back has the ancestors, plane and bounding lines that it had, and so its face contour too: only the
  // splits cut anew make theirs.
  std::vector<BSP_node_type*> cut_anew;
  const std::vector<intersection_solid_type>& sections = plane.leaf_sections;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    // The leaves and the tables that a split reads lie all over memory, and most of a split was the wait for them:
    // what the splits a few turns ahead read is fetched while this one is made, the leaves first.
    if (i + 2 * split_lookahead < sections.size()) prefetch_node(*sections[i + 2 * split_lookahead].leaf);
    if (i + split_lookahead < sections.size() && sections[i + split_lookahead].new_in_contour) {
      const BSP_node_type& ahead = *sections[i + split_lookahead].leaf;
      BSP_prefetch_put_back(ahead);
      BSP_prefetch_level_at(ahead, faces.levels);
    }
    const intersection_solid_type& section = sections[i];
    if (!section.new_in_contour) continue;
    BSP_node_type* twin = section.leaf->twin;
    std::unique_ptr<BSP_node_type>& slot = BSP_slot_of(section.leaf, root);
    BSP_node_type* node = BSP_put_back_split(slot, plane, equation);
    if (!node) {
      node = BSP_insert_plane_at_node(slot, splitting, false, &faces);
      cut_anew.push_back(node);
    } else if (with_face_contours) {
      for (BSP_node_type* leaf : {node->positive_child.get(), node->negative_child.get()}) {
        leaf->face_vertices.clear();
        leaf->face_edges.clear();
      }
    }
    if (node) BSP_record_split(plane, *node, *section.leaf, twin);
    node->physical_plane = &plane;
    plane.leaf_nodes.push_back(node);
  }
  if (with_face_contours) {
    BSP_make_pending_faces_and_contours(faces, cut_anew);
  } else {
    BSP_make_pending_faces(faces);
  }
  if (levels) std::swap(*levels, faces.levels);
}

namespace {

/// Throws the tree away and inserts every plane again, then tidies every contour.
void rebuild(std::unique_ptr<BSP_node_type>& root, FV_plane_list& planes) {
  BSP_age_remembered_faces();
  BSP_release_tree(root);
  root = std::make_unique<BSP_node_type>();
  root->soort = BSP_soort_node::outside_leaf;
  root->space_solid.solid = BSP_maximum_solid();
  root->space_solid.time = next_change_stamp();
  insertion_state state;
  state.developer = is_developer_user();
  if (state.developer && planes.size() > many_planes) {
    std::cout << "It is not urgent, but for this ship the value of max_aantal_FVvlakken (brep) should be increased.\n";
  }
  BSP_begin_regeneration_record(planes, state.developer);
  for (const auto& plane : planes) {
    plane->leaf_nodes.clear();
    plane->regeneration_claimed = false;
    FV_release_contour_data(*plane);
  }
  BSP_known_levels levels;
  while (insert_next(root, planes, state, levels)) {
  }
  for (const auto& plane : planes) plane->regeneration_claimed = false;
  if (state.developer && get_date().year > 2024) {
    std::cout << "Dit(in brep) mag nou wel eens algemeen vrijgegeven worden\n";
  }
  std::vector<FV_physical_plane_class*> all;
  all.reserve(planes.size());
  for (const auto& plane : planes) all.push_back(plane.get());
  FV_tidy_boundary_contours(root.get(), all);
  BSP_finish_regeneration_record(root, planes);
}

}  // namespace

bool BSP_regenerate(std::unique_ptr<BSP_node_type>& root, FV_plane_list& planes, bool repair, lost_space_repair mode,
                    bool ask, FV_physical_plane_class* trigger) {
  if (!BSP_insertion_path_allowed || !BSP_regenerate_by_insertion(root, planes)) rebuild(root, planes);
  // A plane whose contour came to run round the box only when it was fitted after the plane went in was classified
  // by the ring before, and may have left a space that it crosses undivided: made once more, it takes every section.
  if (&planes == &FV_physical_plane_list && FV_full_plane_cut_short()) {
    if (!BSP_insertion_path_allowed || !BSP_regenerate_by_insertion(root, planes)) rebuild(root, planes);
  }
  if (!repair) return false;
  BSP_assign_leaf_signatures(true, false);
  return CP_repair_lost_subcompartments(root.get(), mode, ask, trigger);
}
}  // namespace sombrelk
