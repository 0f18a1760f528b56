#include "layout/subdivision/regeneration.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/threads/parallel_for.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/model/walks.hpp"
#include "geom/plane.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/detail/compartment_solids.hpp"
#include "layout/compartments/detail/names.hpp"
#include "layout/compartments/detail/solid_update.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

namespace {

using CP_subcompartment_shape_types::shapetype_derived_from_physical_planes;

/// A subcompartment lies on the far side of a plane when its distance times the reference distance is below this.
constexpr double far_side_limit = -0.001;

bool solid_has_face_on(const solid_type* solid, const vector_type0& plane) {
  if (!solid) return false;
  for (const face_type* face : faces_of(solid)) {
    if (planes_coincide(face_equation(face), plane)) return true;
  }
  return false;
}

double identification_distance(CP_subcompartment_class& s, const vector_type0& plane) {
  vector_type0 point;
  if (!s.shape || !RV_point_of_3_planes(s.shape->identification_point, point)) return 0;
  return Afstand_van_punt_tot_vlak(point, plane);
}

/// Whether the free leaf may be given as a space of the plane: a node above it splits by the plane, and its solid has a
/// face on it. Reads the tree and the solid alone.
bool lies_on_plane(const BSP_node_type& node, const FV_physical_plane_class* plane, const vector_type0& equation) {
  for (const BSP_node_type* up = &node; up; up = up->parent) {
    if (up->physical_plane == plane) return solid_has_face_on(node.space_solid.solid.get(), equation);
  }
  return false;
}

/// The free leaves that an assignment leaves free, whatever else it gives.
using kept_leaves = std::unordered_set<const BSP_node_type*>;

/// A point within the solid: the mean of its corners. A leaf's space is convex, so the point lies inside it.
vector_type0 inner_point(const solid_type& solid) {
  vector_type0 sum = vector_all_zero();
  int corners = 0;
  for_each_vertex_point(&solid, [&](const vector_type0& p) {
    sum = vector_add(sum, p);
    ++corners;
  });
  return corners ? vector_scale(sum, 1.0 / corners) : sum;
}

/// The leaf as a free space of its own, when it is one with a solid.
std::optional<BSP_free_space> free_space_of(BSP_node_type& node) {
  if (node.soort != BSP_soort_node::free_leaf || !node.space_solid.solid) return std::nullopt;
  BSP_free_space space{.inside = inner_point(*node.space_solid.solid)};
  for (const face_type* face : faces_of(node.space_solid.solid.get())) space.faces.push_back(face_equation(face));
  return space;
}

/// What the assignment of a free leaf takes from the leaf alone, found before its turn.
struct space_found_ahead {
  CP_space_classified_ahead classified;
  bool on_plane = true;  ///< `lies_on_plane`, when the assignment is for a plane
};

}  // namespace

namespace {
/// `BSP_assign_space` without the renumbering of the compartments, which a caller that assigns many spaces does once.
/// `ahead`, when given, is what was found ahead of the node; a node among `kept` is not given.
bool assign_space(BSP_node_type& node, CP_compartment_class* compartment, CP_subcompartment_class*& made,
                  FV_physical_plane_class* plane, const space_found_ahead* ahead = nullptr,
                  const kept_leaves* kept = nullptr);
}  // namespace

bool BSP_assign_space(BSP_node_type& node, CP_compartment_class* compartment, CP_subcompartment_class*& made,
                      FV_physical_plane_class* plane) {
  const bool given = assign_space(node, compartment, made, plane);
  if (given) CP_renumber_compartments();
  return given;
}

namespace {

bool assign_space(BSP_node_type& node, CP_compartment_class* compartment, CP_subcompartment_class*& made,
                  FV_physical_plane_class* plane, const space_found_ahead* ahead, const kept_leaves* kept) {
  made = nullptr;
  if (node.soort != BSP_soort_node::free_leaf) return false;
  if (kept && kept->contains(&node)) return false;
  if (plane) {
    const bool found = ahead && ahead->classified.solid == node.space_solid.solid.get();
    if (!(found ? ahead->on_plane : lies_on_plane(node, plane, FV_absolute_plane_equation(*plane)))) return false;
  }
  CP_subcompartment_class* partner =
      node.twin && node.twin->soort == BSP_soort_node::owned_leaf ? node.twin->owner : nullptr;
  if (!compartment) {
    auto made_compartment = std::make_unique<CP_compartment_class>();
    if (partner) {
      if (const CP_compartment_class* of = CP_compartment_of_subcompartment(partner)) {
        CP_copy_compartment_data(*of, *made_compartment);
      }
    }
    compartment = made_compartment.get();
    CP_insert_compartment(std::move(made_compartment), 10000);
  }
  CP_subcompartment_class& s = CP_new_subcompartment(*compartment, 10000, true);
  s.part_flag = true;
  s.shape->shape_type = shapetype_derived_from_physical_planes;
  s.shape->side = zijde_type::no_specific_side;
  if (partner && partner->shape && !partner->shape->name.starts_with("Subcomp #")) {
    s.shape->name = partner->shape->name;
  }
  compartment->group_flag = 1;
  BSP_give_leaf_to(node, s);
  CP_update_given_space(s, ahead ? &ahead->classified : nullptr);
  made = &s;
  return true;
}

}  // namespace

namespace {

/// The compartments of the list in its order, each with whether one of its subcompartments of a derived shape may have
/// a space whose twin is free, and those twins with solids, in the list's order: found side by side, by reading the
/// tree and the look-ups alone.
struct split_candidates {
  std::vector<const CP_compartment_class*> compartments;
  std::vector<char> may_split;
  /// The free twins with solids of the compartments that may split, a vector for each block of the list.
  std::vector<std::vector<const BSP_node_type*>> twins;
  std::size_t next = 0;

  explicit split_candidates(BSP_node_type* root) {
    const std::int32_t n = CP_number_of_compartments();
    compartments.resize(static_cast<std::size_t>(n));
    may_split.assign(static_cast<std::size_t>(n), 1);
    for (std::int32_t k = 1; k <= n; ++k) compartments[static_cast<std::size_t>(k - 1)] = CP_compartment(k);
    constexpr std::size_t block = 64;
    twins.resize((compartments.size() + block - 1) / block);
    parallel_for(twins.size(), [this, root](std::size_t b) {
      for (std::size_t k = b * block; k < std::min(compartments.size(), (b + 1) * block); ++k) {
        may_split[k] = compartments[k] && free_twins(root, *compartments[k], twins[b]) ? 1 : 0;
      }
    });
  }

  /// Whether the splits must look at the compartment: it was not listed, or it may have a space with a free twin.
  /// The compartments are asked about in the order of the list, with new ones between them.
  bool must_visit(const CP_compartment_class* c) {
    if (next < compartments.size() && compartments[next] == c) return may_split[next++] != 0;
    return true;
  }

 private:
  /// Whether the compartment may split; adds the free twins with solids of its spaces to `found`.
  static bool free_twins(BSP_node_type* root, const CP_compartment_class& c, std::vector<const BSP_node_type*>& found) {
    bool may = false;
    for (const auto& s : c.subcompartments) {
      if (!s || !s->shape || !s->shape->is(shapetype_derived_from_physical_planes)) continue;
      const std::optional<BSP_node_type*> leaf = BSP_leaf_found_by_reading(root, *s);
      if (!leaf) {
        may = true;
        continue;
      }
      const BSP_node_type* twin = *leaf ? (*leaf)->twin : nullptr;
      if (!twin || twin->soort != BSP_soort_node::free_leaf) continue;
      may = true;
      if (twin->space_solid.solid) found.push_back(twin);
    }
    return may;
  }
};

/// What the assignment takes from the free twins that the splits may give away, found ahead and side by side from the
/// spaces' solids and the tree alone. A twin that a split does not give, or gives in another ship's box, is classified
/// in its turn.
class twins_found_ahead {
 public:
  twins_found_ahead() = default;
  twins_found_ahead(const split_candidates& candidates, const FV_physical_plane_class* plane,
                    const vector_type0& equation) {
    std::unordered_map<const BSP_node_type*, std::size_t> seen;
    for (const auto& block : candidates.twins) {
      for (const BSP_node_type* twin : block) {
        if (seen.try_emplace(twin, twins_.size()).second) twins_.push_back(twin);
      }
    }
    made_.resize(twins_.size());
    constexpr std::size_t few = 8;
    parallel_for((twins_.size() + few - 1) / few, [this, plane, &equation](std::size_t b) {
      CP_subcompartment_shape_type scratch;
      for (std::size_t t = b * few; t < std::min(twins_.size(), (b + 1) * few); ++t) {
        made_[t].classified = CP_classify_space_ahead(*twins_[t]->space_solid.solid, scratch);
        if (plane) made_[t].on_plane = lies_on_plane(*twins_[t], plane, equation);
      }
    });
    index_ = std::move(seen);
  }

  const space_found_ahead* of(const BSP_node_type& twin) const {
    const auto at = index_.find(&twin);
    return at == index_.end() ? nullptr : &made_[at->second];
  }

 private:
  std::vector<const BSP_node_type*> twins_;
  std::vector<space_found_ahead> made_;
  std::unordered_map<const BSP_node_type*, std::size_t> index_;
};

/// `BSP_assign_free_spaces`, leaving the leaves among `kept` free.
bool assign_free_spaces(FV_physical_plane_class* plane, const kept_leaves* kept) {
  const BSP_leaf_lookup lookup;
  // The index of the names is made when the first name is given: most assignments split nothing.
  std::optional<CP_name_index> names;
  bool given = false;
  // A twin that is free only ever becomes owned here, and only compartments made here gain subcompartments: so a
  // compartment that has no space with a free twin now has none when its turn comes.
  split_candidates candidates(BSP_tree_root.get());
  const vector_type0 equation = plane ? FV_absolute_plane_equation(*plane) : vector_all_zero();
  const twins_found_ahead found_ahead =
      BSP_classify_split_spaces_ahead ? twins_found_ahead(candidates, plane, equation) : twins_found_ahead();
  // The compartments get their automatic second names again once, after the last split, not after each: a name
  // depends on its own compartment only, and one that no later split reaches stays as it was, so a pass after each
  // split would end with the names that one pass at the end gives.
  bool names_owed = false;
  for (std::int32_t k = 1; k <= CP_number_of_compartments(); ++k) {
    CP_compartment_class* c = CP_compartment(k);
    if (!candidates.must_visit(c)) continue;
    CP_compartment_class* n = nullptr;
    double reference = 0;
    const std::int32_t count = CP_number_of_subcompartments(c);
    for (std::int32_t i = 1; i <= count; ++i) {
      CP_subcompartment_class* s = CP_subcompartment(c, i);
      if (!s || !s->shape || !s->shape->is(shapetype_derived_from_physical_planes)) continue;
      BSP_node_type* leaf = BSP_leaf_containing_point(BSP_tree_root.get(), *s);
      if (!leaf || !leaf->twin || leaf->twin->soort != BSP_soort_node::free_leaf) continue;
      if (!n) {
        auto made = std::make_unique<CP_compartment_class>();
        CP_copy_compartment_data(*c, *made);
        if (!names) names.emplace();
        const std::string name = c->name;
        CP_give_unique_name(*c, name);
        CP_give_unique_name(*made, name);
        n = made.get();
        CP_insert_compartment(std::move(made), k + 1);
      }
      CP_subcompartment_class* out = nullptr;
      const space_found_ahead* ahead = BSP_classify_split_spaces_ahead ? found_ahead.of(*leaf->twin) : nullptr;
      if (assign_space(*leaf->twin, n, out, plane, ahead, kept)) {
        given = true;
        if (ahead) ++BSP_split_spaces_classified_ahead;
      }
      if (plane) reference = identification_distance(*s, equation);
    }
    if (!n) continue;
    if (plane) {
      for (std::int32_t j = CP_number_of_subcompartments(c); j >= 1; --j) {
        CP_subcompartment_class* s = CP_subcompartment(c, j);
        if (reference * identification_distance(*s, equation) >= far_side_limit) continue;
        auto& from = c->subcompartments;
        std::unique_ptr<CP_subcompartment_class> moved = std::move(from[static_cast<std::size_t>(j - 1)]);
        from.erase(from.begin() + (j - 1));
        n->subcompartments.push_back(std::move(moved));
        n->has_subcompartment_list = true;
      }
    }
    if (CP_number_of_subcompartments(n) == 0) {
      CP_remove_compartment(CP_compartment(k + 1) == n ? k + 1 : CP_index_of_compartment(*n));
    } else {
      names_owed = true;
    }
  }
  if (names_owed) {
    if (!names) names.emplace();
    CP_apply_automatic_second_names();
  }
  // The free leaves that are left become compartments of their own, in the order of `BSP_for_each_node`. Giving one
  // away changes no other, so they are all found first, side by side.
  const std::vector<BSP_node_type*> free_leaves =
      BSP_gather_in_order<BSP_node_type*>(BSP_tree_root.get(), [](BSP_node_type& n) -> std::optional<BSP_node_type*> {
        if (n.soort == BSP_soort_node::free_leaf) return &n;
        return std::nullopt;
      });
  for (BSP_node_type* leaf : free_leaves) {
    CP_subcompartment_class* out = nullptr;
    if (assign_space(*leaf, nullptr, out, plane, nullptr, kept)) given = true;
  }
  if (given) CP_renumber_compartments();
  return given;
}

}  // namespace

bool BSP_assign_free_spaces(FV_physical_plane_class* plane) { return assign_free_spaces(plane, nullptr); }

bool BSP_free_space::holds(const vector_type0& point) const {
  return std::all_of(faces.begin(), faces.end(), [&](const vector_type0& face) {
    return Afstand_van_punt_tot_vlak(point, face) * Afstand_van_punt_tot_vlak(inside, face) > 0;
  });
}

std::vector<BSP_free_space> BSP_free_spaces() {
  return BSP_gather_in_order<BSP_free_space>(BSP_tree_root.get(), free_space_of);
}

bool BSP_assign_spaces_made_since(const std::vector<BSP_free_space>& free_before) {
  // Few spaces are free before a change, and few more after it: each free leaf is tried against each.
  const std::vector<const BSP_node_type*> kept_free = BSP_gather_in_order<const BSP_node_type*>(
      BSP_tree_root.get(), [&free_before](BSP_node_type& n) -> std::optional<const BSP_node_type*> {
        if (n.soort != BSP_soort_node::free_leaf || !n.space_solid.solid) return std::nullopt;
        const vector_type0 inside = inner_point(*n.space_solid.solid);
        if (std::none_of(free_before.begin(), free_before.end(),
                         [&inside](const BSP_free_space& space) { return space.holds(inside); }))
          return std::nullopt;
        return &n;
      });
  const kept_leaves kept(kept_free.begin(), kept_free.end());
  return assign_free_spaces(nullptr, &kept);
}

}  // namespace sombrelk
