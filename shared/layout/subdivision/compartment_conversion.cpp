/*
 * Turns the subcompartments of a ship into a tree of spaces bounded by planes, and refills the
 * plane list from that tree. Each compartment first yields net solids, its positive
 * subcompartments less its negative ones, or drops out as a whole. The tree is built from the
 * solids of all compartments together, with a callback settling spaces that several of them claim.
 * A last pass over the compartments then brings the subcompartments in line with the leaves they
 * own. The passes communicate through flags on the subcompartments, `convertible` and
 * `to_be_deleted`, so their order matters.
 */
#include "layout/subdivision/detail/compartment_conversion.hpp"

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "base/system/developer_mode.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/model/walks.hpp"
#include "hull/bodies/facet_mesh.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/detail/compartment_solids.hpp"
#include "layout/compartments/detail/copying.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/compartments/detail/solid_update.hpp"
#include "layout/planes/detail/change_stamps.hpp"
#include "layout/subdivision/derived_planes.hpp"
#include "layout/subdivision/detail/build.hpp"
#include "layout/subdivision/detail/from_solids.hpp"
#include "layout/subdivision/regeneration.hpp"

namespace sombrelk {

namespace {

/// Frustum points this close to the extent box (m) are moved onto it.
constexpr double snap_distance = 0.05;
/// Faces flat within this (m) are planar.
constexpr double planarity_tolerance = 1e-5;

using enum CP_subcompartment_shape_types;

bool has_interior_plane(FV_plane_list& planes) {
  for (const auto& plane : planes) {
    if (FV_plane_position_kind(*plane) == plane_position::interior) return true;
  }
  return false;
}

// Each axis is tested on its own, so a point near an edge of the box moves along two axes. The
// tests are one-sided: with a minimum of 0, both 0.03 and -2 become 0, while 0.06 stays. Points
// outside the box are thus pulled back onto it, however far away they are.
void snap_to_extents(CP_subcompartment_shape_type& shape) {
  for (int pair = 1; pair <= shape.number_of_point_pairs; ++pair) {
    for (int end = aft_end; end <= forward_end; ++end) {
      RV_point& point = shape.point(pair, end);
      vector_type0 p;
      // A point whose three planes give no position is left as it is.
      if (!RV_point_of_3_planes(point, p)) continue;
      bool moved = false;
      for (int axis = 0; axis < 3; ++axis) {
        if (p[axis] < ship_extents.minimum[axis] + snap_distance) {
          p[axis] = ship_extents.minimum[axis];
          moved = true;
        }
        if (p[axis] > ship_extents.maximum[axis] - snap_distance) {
          p[axis] = ship_extents.maximum[axis];
          moved = true;
        }
      }
      // An unmoved point keeps its own definition and causes no new change stamp; a moved one is
      // replaced by fixed coordinates.
      if (!moved) continue;
      point = RV_point_as_absolute_constraints(p.x, p.y, p.z);
      shape.modification_time = next_change_stamp();
    }
  }
}

/// The piece of the smallest positive subcompartment fills a contested space; none of a compartment that one of the
/// contenders takes away.
std::size_t choose_solid_of_space(const std::vector<owned_piece>& solids) {
  // The list must hold at least one piece, since one is chosen whatever the outcome. All
  // contenders are marked for deletion in the loop, and the mark is taken off the chosen one at
  // the end.
  std::vector<bool> excluded(solids.size(), false);
  double best_volume = 1e20;
  std::size_t best = 0;
  for (std::size_t i = 0; i < solids.size(); ++i) {
    CP_subcompartment_class* s = solids[i].owner;
    s->to_be_deleted = true;
    // Without a solid the volume stays at the starting value of `best_volume`, so such a piece
    // can't pass the strict comparison below. Of equal volumes the first is kept.
    double volume = 1e20;
    if (s->shape && s->shape->current_solid && s->shape->current_solid->solid) {
      volume = solid_volume_and_centroid(*s->shape->current_solid->solid).volume;
    }
    if (volume < best_volume && s->sign > 0) {
      best_volume = volume;
      best = i;
    }
    // A negative contender rules out every piece of its compartment, itself and those already
    // passed included. That is why the remaining pieces are counted only after this loop.
    if (s->sign < 0) {
      const CP_compartment_class* of = CP_compartment_of_subcompartment(s);
      for (std::size_t j = 0; j < solids.size(); ++j) {
        if (CP_compartment_of_subcompartment(solids[j].owner) == of) excluded[j] = true;
      }
    }
  }
  std::size_t left = 0;
  std::size_t chosen = 0;
  // Walking down leaves the lowest index that is not excluded in `chosen`, which decides when
  // exactly one piece is left. With none left the first piece is taken, and with two or more the
  // volume decides: 40, 25 and 60 with nothing excluded gives index 1.
  for (std::size_t i = solids.size(); i-- > 0;) {
    if (!excluded[i]) {
      ++left;
      chosen = i;
    }
  }
  if (left == 0) chosen = 0;
  if (left >= 2) chosen = best;
  solids[chosen].owner->to_be_deleted = false;
  return chosen;
}

/// The net solids of a compartment's positive subcompartments, or none at all when one of them cannot be converted:
/// its negative subcompartments must then stay, so the whole compartment stays as it is.
std::vector<owned_piece> net_solids_of(CP_compartment_class& c) {
  std::vector<owned_piece> pieces;
  // A failure doesn't end the loop, so the user gets a message for each nullified subcompartment
  // and not just for the first.
  bool all_convertible = true;
  for (std::int32_t i = 1; i <= CP_number_of_subcompartments(&c); ++i) {
    CP_subcompartment_class* s = nullptr;
    if (subcompartment_conversion_role(c, i, s) != conversion_role::positive) continue;
    owned_solid net = s->shape->current_solid && s->shape->current_solid->solid
                          ? CP_subtract_negative_subcompartments(s->shape->current_solid->solid.get(), c, false)
                          : nullptr;
    if (!net) {
      Y_info_messagebox(
          translate("Compartment ") + "\"" + c.name + "\"",
          fmt::format("\"{}", translate("Subcompartment ")) + "\"" + std::string(s->shape->name) +
              translate(" from this compartment has no shape, because it is nullified by the negative subcompartments "
                        "of the same compartment. Therefore, this subcompartment is excluded from the conversion."));
      all_convertible = false;
    } else if (!solid_faces_are_planar(net.get())) {
      all_convertible = false;
    }
    // An empty net solid may be stored here, but it never reaches the caller: it also clears
    // `all_convertible`, and then the whole list is dropped.
    pieces.push_back({std::move(net), s});
  }
  if (!all_convertible) {
    // This makes `subcompartment_conversion_role` answer excluded from now on, so the last pass
    // neither splits these subcompartments nor removes their negative ones.
    for (const auto& s : c.subcompartments) s->convertible = false;
    return {};
  }
  // The shapes change type only once the whole compartment is known to convert; one that drops out
  // keeps its frustums.
  for (owned_piece& piece : pieces) {
    CP_subcompartment_class& s = *piece.owner;
    CP_update_identification_point(s);
    s.shape->shape_type = shapetype_derived_from_physical_planes;
    s.shape->side = zijde_type::no_specific_side;
  }
  return pieces;
}

/// A subcompartment that owns several spaces becomes one subcompartment per space.
void split_over_spaces(CP_compartment_class& c, CP_subcompartment_class& s) {
  // The leaves are gathered before any is handed over, so ownership doesn't change during the
  // walk. A sole leaf stays with `s`. With two leaves, "Hold" gives way to "Hold #1" and "Hold
  // #2", and `s` itself is marked for the caller to remove.
  std::vector<BSP_node_type*> owned;
  BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& node) {
    if (node.owner == &s) owned.push_back(&node);
  });
  if (owned.empty()) {
    if (is_developer_user()) {
      Y_message("Onverwachte compartimentsconfiguratie, wat nu? " + c.name + " " + std::string(s.shape->name),
                message_kind::informative);
    }
    return;
  }
  if (owned.size() == 1) return;
  for (std::size_t j = 0; j < owned.size(); ++j) {
    CP_subcompartment_class& part = CP_new_subcompartment(c, 2147483647, true);
    BSP_give_leaf_to(*owned[j], part);
    CP_copy_subcompartment_properties(s, part);
    part.to_be_deleted = false;
    part.shape->name = std::string(s.shape->name) + " #" + std::to_string(j + 1);
    CP_update_subcompartment_solid(part, update_stage::sided, update_mode::part_solids);
    CP_update_identification_point(part);
  }
  s.to_be_deleted = true;
}

}  // namespace

// `subcompartment` is set even when the answer is excluded, and may then be null. Callers use it
// to handle subcompartments that take no part in the conversion. Indices start at 1, and any sign
// other than -1 counts as positive.
conversion_role subcompartment_conversion_role(CP_compartment_class& compartment, std::int32_t index,
                                               CP_subcompartment_class*& subcompartment) {
  subcompartment = CP_subcompartment(&compartment, index);
  CP_subcompartment_class* s = subcompartment;
  if (!s || !s->shape || !s->convertible) return conversion_role::excluded;
  if (!s->shape->is(shapetype_derived_from_physical_planes) && !s->shape->is(shapetype_frustum)) {
    return conversion_role::excluded;
  }
  return s->sign == -1 ? conversion_role::negative : conversion_role::positive;
}

// One face out of tolerance is enough to refuse the solid, and through `net_solids_of` its whole
// compartment.
bool solid_faces_are_planar(const solid_type* solid) {
  for (const face_type* face : faces_of(solid)) {
    if (!face_is_planar(face, planarity_tolerance)) return false;
  }
  return true;
}

void convert_compartments_to_physical_planes(std::unique_ptr<BSP_node_type>& root, FV_plane_list& planes,
                                             const std::function<bool(std::string_view)>& question,
                                             const std::function<void(std::string_view, int)>& progress) {
  // The question is put only when there are interior planes to lose, and a refusal returns before
  // anything has been changed.
  if (has_interior_plane(planes) &&
      !question(translate("A plane model already exists. Are you sure to replace that by a new one ?"))) {
    return;
  }
  progress(translate("Progress of conversion from compartments to physical planes"), 8);
  CP_for_each_compartment([](CP_compartment_class& c) {
    for (std::int32_t i = 1; i <= CP_number_of_subcompartments(&c); ++i) {
      CP_subcompartment_class* s = nullptr;
      // Snapping comes before the solid update, so that the solid is made from the moved points.
      // Negative and excluded subcompartments are updated too, but their points are not snapped.
      if (subcompartment_conversion_role(c, i, s) == conversion_role::positive) snap_to_extents(*s->shape);
      if (!s) continue;
      CP_update_subcompartment_solid(*s, update_stage::sided, update_mode::part_solids);
      // Marks from before are wiped here, because the tree building sets them only on contenders
      // for a space, while the last pass removes whatever is marked.
      s->to_be_deleted = false;
    }
  });
  progress("", 0);
  std::vector<owned_piece> solids;
  CP_for_each_compartment([&solids](CP_compartment_class& c) {
    for (owned_piece& piece : net_solids_of(c)) solids.push_back(std::move(piece));
  });
  progress("", 0);
  BSP_build_from_solids(std::move(solids), root, choose_solid_of_space);
  progress("", 0);
  CP_for_each_compartment([&root](CP_compartment_class& c) {
    // The index advances only when nothing was removed: after removing number 2 of 3, the former
    // number 3 is the new number 2. The count is read again each round, as splitting and removing
    // both change it.
    for (std::int32_t i = 1; i <= CP_number_of_subcompartments(&c);) {
      CP_subcompartment_class* s = nullptr;
      const conversion_role role = subcompartment_conversion_role(c, i, s);
      if (role == conversion_role::positive) split_over_spaces(c, *s);
      // A negative subcompartment has done its work once it has been subtracted from the net
      // solids.
      if (role == conversion_role::negative) s->to_be_deleted = true;
      if (s->to_be_deleted) {
        // One that lost a contest is removed even where it won another: the space that it won becomes free.
        BSP_release_leaves_of(root.get(), *s);
        CP_remove_subcompartment(c, i);
        continue;
      }
      if (subcompartment_conversion_role(c, i, s) != conversion_role::excluded) {
        CP_clear_subcompartment_solids(*s);
        CP_update_subcompartment_solid(*s, update_stage::sided, update_mode::part_solids);
      }
      ++i;
    }
  });
  progress("", 0);
  progress("", 0);
  BSP_plane_intersection_graph(root.get(), true);
  progress("", 0);
  FV_planes_from_tree(root.get(), planes);
  progress("", -1);
}

}  // namespace sombrelk
