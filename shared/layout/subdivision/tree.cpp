#include "layout/subdivision/detail/tree.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/containers/flat_table.hpp"
#include "base/system/developer_mode.hpp"
#include "base/threads/parallel_for.hpp"
#include "brep/shapes/copy.hpp"
#include "brep/shapes/primitives.hpp"
#include "brep/shapes/transform.hpp"
#include "compat/errors.hpp"
#include "geom/matrix.hpp"
#include "geom/plane.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/compartments/detail/gathered_side_by_side.hpp"
#include "layout/subdivision/detail/build.hpp"

namespace sombrelk {

namespace {

/// The directions of two equal planes agree within a quarter of a degree.
const double equal_direction_cosine = std::cos(0.004363323129861111);

void set_signature_bit(BSP_leaf_signature& signature, int bit) {
  signature[static_cast<std::size_t>(bit / 32)] |= static_cast<std::int32_t>(1u << (bit % 32));
}

/// A subtree whose signatures are still to be given, with the walk's depth counter at its top.
struct unsigned_subtree {
  BSP_node_type* node = nullptr;
  int depth_counter = 0;
};

/// The subcompartments that the layout holds, gathered once: an owner of a leaf that is not among them is not copied
/// to.
using live_subcompartments = std::unordered_set<const CP_subcompartment_class*>;

/// With `owners`, each owned leaf whose owner is one of them gives that owner a copy of its signature.
void assign_signatures_below(BSP_node_type& node, int depth_counter, bool set_valid, const live_subcompartments* owners,
                             std::vector<unsigned_subtree>* left = nullptr, int left_from = 0);

void assign_signatures_below(BSP_node_type& node, int depth_counter, bool set_valid, const live_subcompartments* owners,
                             std::vector<unsigned_subtree>* left, int left_from) {
  if (left && depth_counter >= left_from) {
    left->push_back({&node, depth_counter});
    return;
  }
  if (node.parent) {
    node.leaf_signature = node.parent->leaf_signature;
    if (set_valid) {
      if (depth_counter >= 94) {
        node.leaf_signature = {};
        if (is_developer_user()) std::cout << "BSP_max_aantal_leaf_signature_bits exceeded\n";
      } else {
        const bool negative = node.parent->negative_child.get() == &node;
        set_signature_bit(node.leaf_signature, negative ? depth_counter : depth_counter + 1);
      }
    }
    if (owners && node.soort == BSP_soort_node::owned_leaf && owners->contains(node.owner)) {
      for (int i = 0; i < 3; ++i) node.owner->leaf_signature[i + 1] = node.leaf_signature[static_cast<std::size_t>(i)];
    }
  }
  if (node.positive_child) {
    assign_signatures_below(*node.positive_child, depth_counter + 2, set_valid, owners, left, left_from);
  }
  if (node.negative_child) {
    assign_signatures_below(*node.negative_child, depth_counter + 2, set_valid, owners, left, left_from);
  }
}

/// Below this depth counter the signatures are given subtree by subtree on the workers.
constexpr int signatures_on_workers_from = 2 * 10;

/// The subcompartments that the layout holds, sorted by address.
std::vector<const CP_subcompartment_class*> live_subcompartments_sorted() {
  std::vector<const CP_subcompartment_class*> live = CP_gathered_side_by_side<const CP_subcompartment_class*>(
      [](const CP_compartment_class& compartment, std::vector<const CP_subcompartment_class*>& held) {
        for (const auto& s : compartment.subcompartments) {
          if (s) held.push_back(s.get());
        }
      });
  std::sort(live.begin(), live.end(), std::less<>());
  return live;
}

/// Each owned leaf whose owner the layout holds gives that owner a copy of its signature, in the order of
/// `BSP_for_each_node`, so that an owner of several leaves keeps the last. The leaves are found side by side; an owner
/// that is not held is not written to, for the leaf may be all that is left of it.
void copy_signatures_to_owners(BSP_node_type* root) {
  const std::vector<const CP_subcompartment_class*> live = live_subcompartments_sorted();
  const std::vector<BSP_node_type*> owned =
      BSP_gather_in_order<BSP_node_type*>(root, [&live](BSP_node_type& n) -> std::optional<BSP_node_type*> {
        if (n.soort != BSP_soort_node::owned_leaf || !n.parent) return std::nullopt;
        if (!std::binary_search(live.begin(), live.end(), n.owner, std::less<>())) return std::nullopt;
        return &n;
      });
  for (BSP_node_type* leaf : owned) {
    for (int i = 0; i < 3; ++i) leaf->owner->leaf_signature[i + 1] = leaf->leaf_signature[static_cast<std::size_t>(i)];
  }
}

BSP_leaf_signature stored_signature(const CP_subcompartment_class& s) {
  return {s.leaf_signature[1], s.leaf_signature[2], s.leaf_signature[3]};
}

/// The product with a large odd number spreads the addresses of records and the sparse bits of signatures alike.
constexpr std::uint64_t spreading_factor = flat_table_spreading_factor;

struct address_place {
  std::uint64_t operator()(const CP_subcompartment_class* owner) const {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(owner)) * spreading_factor;
  }
};

struct signature_place {
  std::uint64_t operator()(const BSP_leaf_signature& signature) const {
    std::uint64_t h = 0;
    for (const std::int32_t word : signature) h = (h ^ static_cast<std::uint32_t>(word)) * spreading_factor;
    return h ^ (h >> 29);
  }
};

/// The look-ups make and read tens of thousands of entries for each loop over the subcompartments. No leaf is null.
template <class Key, class Place>
using leaf_table = flat_table<Key, BSP_node_type*, Place>;

/// What the walks of `BSP_leaf_containing_point` would find, for the tree of one moment.
struct leaf_maps {
  BSP_node_type* root = nullptr;
  bool valid = true;
  /// The last owned leaf of each owner, in the order of the walk.
  leaf_table<const CP_subcompartment_class*, address_place> owned;
  /// Owners of more than one leaf, whose leaf is walked for.
  std::unordered_set<const CP_subcompartment_class*> shared;
  /// The last leaf of each signature.
  leaf_table<BSP_leaf_signature, signature_place> signed_leaves;

  explicit leaf_maps(BSP_node_type* tree) : root(tree) {
    // Room for as many as the last maps held: a layout's tree changes little from one look-up to the next. The
    // owners come mostly after the maps are made, as the repair gives the leaves that lost them again.
    owned.reserve(owned_hint);
    signed_leaves.reserve(signed_hint);
    add_leaves(tree);
    signed_hint = signed_leaves.size();
  }
  leaf_maps(const leaf_maps&) = delete;
  leaf_maps& operator=(const leaf_maps&) = delete;
  ~leaf_maps() { owned_hint = owned.size(); }

 private:
  static inline std::size_t owned_hint = 0;
  static inline std::size_t signed_hint = 0;

  /// What the maps take of a leaf, read side by side from the tree.
  struct leaf_entry {
    BSP_node_type* node = nullptr;
    const CP_subcompartment_class* owner = nullptr;
    BSP_leaf_signature signature{};
    bool owned = false;
  };

  /// The leaves of the tree, in the order of `BSP_for_each_node`: the last of an owner or a signature is the one kept.
  void add_leaves(BSP_node_type* tree) {
    const std::vector<leaf_entry> leaves =
        BSP_gather_in_order<leaf_entry>(tree, [](BSP_node_type& n) -> std::optional<leaf_entry> {
          if (!n.is_leaf()) return std::nullopt;
          return leaf_entry{&n, n.owner, n.leaf_signature, n.soort == BSP_soort_node::owned_leaf};
        });
    for (const leaf_entry& leaf : leaves) {
      if (leaf.owned) {
        auto [at, added] = owned.try_emplace(leaf.owner, leaf.node);
        if (!added) {
          shared.insert(leaf.owner);
          at = leaf.node;
        }
      }
      signed_leaves.try_emplace(leaf.signature, leaf.node).first = leaf.node;
    }
  }
};

/// Below this depth the tree is freed in pieces.
constexpr int freed_piece_depth = 8;

void detach_subtrees(BSP_node_type& node, int depth, std::vector<std::unique_ptr<BSP_node_type>>& subtrees) {
  for (std::unique_ptr<BSP_node_type>* child : {&node.positive_child, &node.negative_child}) {
    if (!*child) continue;
    if (depth + 1 >= freed_piece_depth) {
      subtrees.push_back(std::move(*child));
    } else {
      detach_subtrees(**child, depth + 1, subtrees);
    }
  }
}

std::unique_ptr<leaf_maps> active_lookup;
/// Look-ups made while one lives share its maps.
int lookup_depth = 0;

BSP_node_type* owned_leaf_by_walk(BSP_node_type* node, const CP_subcompartment_class& s) {
  BSP_node_type* found = nullptr;
  BSP_for_each_node_while(node, [&](BSP_node_type& n) {
    if (n.soort == BSP_soort_node::owned_leaf && n.owner == &s) found = &n;
    return true;
  });
  return found;
}

BSP_node_type* signed_leaf_by_walk(BSP_node_type* node, const BSP_leaf_signature& signature) {
  BSP_node_type* found = nullptr;
  // Only a leaf is a space: a splitting node that carries the signature after the tree changed is none.
  BSP_for_each_node_while(node, [&](BSP_node_type& n) {
    if (n.is_leaf() && n.leaf_signature == signature) found = &n;
    return true;
  });
  return found;
}

/// The maps, when they hold for a search from `node`.
leaf_maps* lookup_for(const BSP_node_type* node) {
  return active_lookup && active_lookup->valid && active_lookup->root == node ? active_lookup.get() : nullptr;
}

BSP_node_type* owned_leaf(BSP_node_type* node, const CP_subcompartment_class& s) {
  leaf_maps* maps = lookup_for(node);
  if (!maps || maps->shared.contains(&s)) return owned_leaf_by_walk(node, s);
  BSP_node_type* leaf = maps->owned.find(&s);
  if (!leaf) return nullptr;
  // A leaf that gave its owner up since is no longer the answer, and another may be.
  if (leaf->soort == BSP_soort_node::owned_leaf && leaf->owner == &s) return leaf;
  maps->shared.insert(&s);
  return owned_leaf_by_walk(node, s);
}

BSP_node_type* signed_leaf(BSP_node_type* node, const BSP_leaf_signature& signature) {
  leaf_maps* maps = lookup_for(node);
  if (!maps) return signed_leaf_by_walk(node, signature);
  return maps->signed_leaves.find(signature);
}

}  // namespace

std::unique_ptr<BSP_node_type>& BSP_slot_of(BSP_node_type* node, std::unique_ptr<BSP_node_type>& root) {
  if (node->parent) {
    return node->parent->positive_child.get() == node ? node->parent->positive_child : node->parent->negative_child;
  }
  require(root.get() == node, "a node without parent is the root");
  return root;
}

void BSP_for_each_node(BSP_node_type* node, const std::function<void(BSP_node_type&)>& visit) {
  if (!node) return;
  visit(*node);
  BSP_for_each_node(node->positive_child.get(), visit);
  BSP_for_each_node(node->negative_child.get(), visit);
}

void BSP_for_each_node_while(BSP_node_type* node, const std::function<bool(BSP_node_type&)>& visit) {
  if (!node) return;
  if (!visit(*node)) return;
  BSP_for_each_node_while(node->positive_child.get(), visit);
  BSP_for_each_node_while(node->negative_child.get(), visit);
}

namespace detail {

namespace {
/// Nodes at this depth and below are gathered with their subtree, by one worker each.
constexpr int gathered_subtree_depth = 10;

void add_top(BSP_node_type* node, int depth, std::vector<BSP_top_entry>& top) {
  if (!node) return;
  if (depth >= gathered_subtree_depth && !node->is_leaf()) {
    top.push_back({node, true});
    return;
  }
  top.push_back({node, false});
  add_top(node->positive_child.get(), depth + 1, top);
  add_top(node->negative_child.get(), depth + 1, top);
}
}  // namespace

std::vector<BSP_top_entry> BSP_top_of_tree(BSP_node_type* node) {
  std::vector<BSP_top_entry> top;
  add_top(node, 0, top);
  return top;
}

void BSP_run_on_subtrees(std::size_t count, const std::function<void(std::size_t)>& body) { parallel_for(count, body); }

}  // namespace detail

std::int32_t BSP_node_level(const BSP_node_type* node) {
  if (!node || node->is_leaf()) return -1;
  std::int32_t level = 0;
  for (const BSP_node_type* up = node->parent; up; up = up->parent) ++level;
  return level;
}

vector_type0 BSP_node_equation(BSP_node_type& node) { return RV_plane_equation(node.plane); }

BSP_node_type* BSP_descend_to_leaf(BSP_node_type* node, const vector_type0& point) {
  BSP_node_type* leaf = node;
  while (leaf && leaf->soort == BSP_soort_node::splitting_node) {
    const double distance = Afstand_van_punt_tot_vlak(point, BSP_node_equation(*leaf));
    leaf = distance > 0 ? leaf->positive_child.get() : leaf->negative_child.get();
  }
  return leaf;
}

bool BSP_signature_bit(const BSP_leaf_signature& signature, int bit) {
  return (static_cast<std::uint32_t>(signature[static_cast<std::size_t>(bit / 32)]) >> (bit % 32)) & 1u;
}

BSP_node_type* BSP_leaf_containing_point(BSP_node_type* node, const CP_subcompartment_class& s) {
  if (!node) return nullptr;
  if (BSP_node_type* found = owned_leaf(node, s)) return found;
  const BSP_leaf_signature signature = stored_signature(s);
  if (BSP_signature_bit(signature, signature_valid_bit)) {
    if (BSP_node_type* found = signed_leaf(node, signature)) return found;
  }
  if (!s.shape) return nullptr;
  vector_type0 point;
  if (!RV_point_of_3_planes(s.shape->identification_point, point)) return nullptr;
  return BSP_descend_to_leaf(node, point);
}

std::optional<BSP_node_type*> BSP_leaf_found_by_reading(BSP_node_type* node, const CP_subcompartment_class& s) {
  if (!node) return nullptr;
  const leaf_maps* maps = lookup_for(node);
  if (!maps || maps->shared.contains(&s)) return std::nullopt;
  if (BSP_node_type* leaf = maps->owned.find(&s)) {
    if (leaf->soort == BSP_soort_node::owned_leaf && leaf->owner == &s) return leaf;
    return std::nullopt;
  }
  const BSP_leaf_signature signature = stored_signature(s);
  if (BSP_signature_bit(signature, signature_valid_bit)) {
    if (BSP_node_type* leaf = maps->signed_leaves.find(signature)) return leaf;
  }
  if (!s.shape) return nullptr;
  vector_type0 point;
  const std::optional<bool> solved = RV_point_of_3_resolved_planes(s.shape->identification_point, point);
  if (!solved) return std::nullopt;
  if (!*solved) return nullptr;
  return BSP_descend_to_leaf(node, point);
}

BSP_leaf_lookup::BSP_leaf_lookup() {
  ++lookup_depth;
  if (!active_lookup || !active_lookup->valid) active_lookup = std::make_unique<leaf_maps>(BSP_tree_root.get());
}

BSP_leaf_lookup::~BSP_leaf_lookup() {
  if (--lookup_depth == 0) active_lookup.reset();
}

std::optional<BSP_node_type*> BSP_only_owned_leaf(BSP_node_type* node, const CP_subcompartment_class& owner) {
  leaf_maps* maps = lookup_for(node);
  if (!maps || maps->shared.contains(&owner)) return std::nullopt;
  BSP_node_type* leaf = maps->owned.find(&owner);
  if (!leaf) return nullptr;
  if (leaf->soort == BSP_soort_node::owned_leaf && leaf->owner == &owner) return leaf;
  return std::nullopt;
}

void BSP_give_leaf_to(BSP_node_type& leaf, CP_subcompartment_class& owner) {
  if (active_lookup) {
    if (leaf.soort == BSP_soort_node::owned_leaf) active_lookup->shared.insert(leaf.owner);
    auto [at, added] = active_lookup->owned.try_emplace(&owner, &leaf);
    if (!added && at != &leaf) active_lookup->shared.insert(&owner);
  }
  leaf.owner = &owner;
  leaf.soort = BSP_soort_node::owned_leaf;
}

void BSP_forget_leaf_lookup() {
  if (active_lookup) active_lookup->valid = false;
}

void BSP_assign_leaf_signatures(bool set_valid, bool copy_to_owners) {
  if (!BSP_tree_root) return;
  BSP_forget_leaf_lookup();
  BSP_tree_root->leaf_signature = {};
  if (set_valid) set_signature_bit(BSP_tree_root->leaf_signature, signature_valid_bit);
  // A node's signature is its parent's and a bit: the subtrees take theirs side by side, unless a developer is to
  // hear of signatures that overflow, in order.
  if (is_developer_user()) {
    live_subcompartments owners;
    if (copy_to_owners) {
      owners.reserve(static_cast<std::size_t>(CP_number_of_compartments()));
      CP_for_each_subcompartment_of_all([&owners](const CP_subcompartment_class& s) { owners.insert(&s); });
    }
    assign_signatures_below(*BSP_tree_root, -4 + 2, set_valid, copy_to_owners ? &owners : nullptr);
    return;
  }
  std::vector<unsigned_subtree> left;
  assign_signatures_below(*BSP_tree_root, -4 + 2, set_valid, nullptr, &left, signatures_on_workers_from);
  parallel_for(left.size(), [&left, set_valid](std::size_t i) {
    assign_signatures_below(*left[i].node, left[i].depth_counter, set_valid, nullptr);
  });
  if (copy_to_owners) copy_signatures_to_owners(BSP_tree_root.get());
}

std::unique_ptr<BSP_node_type> BSP_copy_subtree(const BSP_node_type& node) {
  auto copy = std::make_unique<BSP_node_type>();
  copy->plane = node.plane;
  copy->soort = node.soort;
  copy->face_data = node.face_data;
  copy->owner = node.owner;
  if (node.positive_child) {
    copy->positive_child = BSP_copy_subtree(*node.positive_child);
    copy->positive_child->parent = copy.get();
  }
  if (node.negative_child) {
    copy->negative_child = BSP_copy_subtree(*node.negative_child);
    copy->negative_child->parent = copy.get();
  }
  return copy;
}

void BSP_release_tree(std::unique_ptr<BSP_node_type>& node) {
  BSP_forget_leaf_lookup();
  ++BSP_tree_changes;
  if (!node) return;
  // The shapes of the spaces that go must not keep pointing at them.
  std::unordered_set<const RV_solid_en_tijd_opslag_type*> stores;
  BSP_for_each_node(node.get(), [&stores](BSP_node_type& n) { stores.insert(&n.space_solid); });
  CP_for_each_subcompartment_of_all([&stores](CP_subcompartment_class& s) {
    if (s.shape && stores.contains(s.shape->current_solid)) s.shape->current_solid = nullptr;
  });
  // Freeing the nodes, their faces and solids is most of the cost: the subtrees below some depth go on the worker
  // pool, each freed by one thread, and the top after them.
  std::vector<std::unique_ptr<BSP_node_type>> subtrees;
  detach_subtrees(*node, 0, subtrees);
  parallel_for(subtrees.size(), [&subtrees](std::size_t i) { subtrees[i].reset(); });
  node.reset();
}

BSP_node_type* BSP_lowest_common_ancestor(BSP_node_type* a, BSP_node_type* b) {
  BSP_for_each_node(BSP_tree_root.get(), [](BSP_node_type& n) { n.flagged = false; });
  if (!a || !b) return nullptr;
  for (BSP_node_type* up = a; up; up = up->parent) up->flagged = true;
  for (BSP_node_type* up = b; up; up = up->parent) {
    if (up->flagged) return up;
  }
  return nullptr;
}

void BSP_set_node_plane(BSP_node_type& node, const vector_type0& plane) {
  node.plane.normal = {plane.x, plane.y, plane.z, 1};
  node.plane.distance = RV_extended_real_type{};
  RV_set_absolute_position(node.plane.distance, plane.w, -1);
  node.plane.distance.kind = static_cast<RV_oneindig_type>(CP_plane_position_in_extents(plane));
}

BSP_splitting_plane::BSP_splitting_plane(const vector_type0& plane)
    : equation(plane), inside_extents(CP_plane_position_in_extents(plane) == extent_position::inside) {
  // An absolute distance resolves to itself and draws no stamp: every node of the plane gets the same.
  BSP_node_type scratch;
  BSP_set_node_plane(scratch, plane);
  node_plane = scratch.plane;
}

BSP_node_type* BSP_insert_plane_at_node(std::unique_ptr<BSP_node_type>& slot, const vector_type0& plane,
                                        bool update_graph, BSP_pending_faces* faces) {
  return BSP_insert_plane_at_node(slot, BSP_splitting_plane(plane), update_graph, faces);
}

BSP_node_type* BSP_insert_plane_at_node(std::unique_ptr<BSP_node_type>& slot, const BSP_splitting_plane& plane,
                                        bool update_graph, BSP_pending_faces* faces) {
  if (!slot) return nullptr;
  BSP_forget_leaf_lookup();
  ++BSP_tree_changes;
  BSP_node_type* former_parent = slot->parent;

  auto splitter = std::make_unique<BSP_node_type>();
  // The new node's level is noted at a place of the table of its own, far from any other: it is fetched while the
  // node is put in.
  if (faces) faces->levels.prefetch(splitter.get());
  splitter->soort = BSP_soort_node::splitting_node;
  splitter->parent = former_parent;
  // Unstamped: the split below recomputes the new node whatever its stamp, and stamps it then.
  splitter->plane = plane.node_plane;

  std::unique_ptr<BSP_node_type> node = std::move(slot);
  node->twin = nullptr;
  std::unique_ptr<BSP_node_type> copy = BSP_copy_subtree(*node);
  node->parent = splitter.get();
  copy->parent = splitter.get();
  node->twin = copy.get();
  copy->twin = node.get();
  if (node->soort == BSP_soort_node::outside_leaf && plane.inside_extents) {
    node->soort = BSP_soort_node::free_leaf;
    copy->soort = BSP_soort_node::free_leaf;
  }
  if (copy->soort == BSP_soort_node::owned_leaf && copy->owner) {
    CP_clear_subcompartment_solids(*copy->owner);
    node->owner = nullptr;
    node->soort = BSP_soort_node::free_leaf;
    CP_touch_subcompartment_shape(*copy->owner);
  }
  // The solid of the old cell is the new node's now; its children are cut from it.
  splitter->space_solid.solid = std::move(node->space_solid.solid);
  splitter->packed_cell = std::move(node->packed_cell);
  splitter->space_solid.time = node->space_solid.time;
  splitter->positive_child = std::move(node);
  splitter->negative_child = std::move(copy);
  BSP_node_type* inserted = splitter.get();
  slot = std::move(splitter);

  // Only the new node and what lies below it need new solids: the parent's cut stays as it was.
  if (faces) {
    BSP_split_recursive(inserted, false, false, *faces);
  } else {
    BSP_split_recursive(inserted, false, false);
    if (update_graph) BSP_plane_intersection_graph(inserted, true);
  }
  return inserted;
}

bool BSP_has_cell_solid(const BSP_node_type& node) {
  return node.space_solid.solid != nullptr || static_cast<bool>(node.packed_cell);
}

owned_solid BSP_clone_cell_solid(const BSP_node_type& node) {
  if (node.space_solid.solid) return clone_solid(node.space_solid.solid.get());
  if (node.packed_cell) return node.packed_cell.unpack_as_clone();
  return nullptr;
}

void BSP_pack_cell_solid(BSP_node_type& node) {
  if (node.is_leaf() || !node.space_solid.solid) return;
  if (std::optional<packed_solid> packed = packed_solid::pack(*node.space_solid.solid)) {
    node.packed_cell = std::move(*packed);
    node.space_solid.solid.reset();
  }
}

owned_solid BSP_maximum_solid() {
  owned_solid solid = make_unit_cube_solid("Maximum solid");
  const vector_type0 low = ship_extents.minimum;
  const vector_type0 size = vector_subtract(ship_extents.maximum, ship_extents.minimum);
  if (!(size.x > 0 && size.y > 0 && size.z > 0)) return nullptr;
  // Rows times the matrix: scaled first, then moved.
  transform_solid(solid.get(),
                  matrix_transpose(matrix_product(translation_matrix(vector_make(low.x, low.y, low.z, 0)),
                                                  scaling_matrix(vector_make(size.x, size.y, size.z, 1)))));
  solid->name = "Maximum solid";
  return solid;
}

bool BSP_planes_equal(const vector_type0& q, vector_type0 p, double tolerance) {
  double dot = vector_dot_product(vector_make(p.x, p.y, p.z, 0), vector_make(q.x, q.y, q.z, 0));
  if (dot < -0.95) {
    p = plane_reversed(p);
    dot = -dot;
  }
  return std::abs(q.w - p.w) < tolerance && std::abs(dot) > equal_direction_cosine;
}

std::int32_t BSP_number_of_face_edges(const BSP_node_type& node) {
  return static_cast<std::int32_t>(node.face_edges.size());
}

}  // namespace sombrelk
