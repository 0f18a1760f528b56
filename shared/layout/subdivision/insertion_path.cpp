#include "layout/subdivision/detail/insertion_path.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/numbers/arithmetic.hpp"
#include "base/system/developer_mode.hpp"
#include "base/threads/parallel_for.hpp"
#include "base/time/clock.hpp"
#include "brep/cuts/split.hpp"
#include "brep/model/deferred_numbering.hpp"
#include "geom/plane.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/compartments/detail/shape.hpp"
#include "layout/planes/detail/contour_graph.hpp"
#include "layout/subdivision/detail/cells_unpacked.hpp"
#include "layout/subdivision/detail/contour_walk.hpp"
#include "layout/subdivision/detail/contours.hpp"
#include "layout/subdivision/detail/planes_reaching.hpp"
#include "layout/subdivision/detail/splits_put_back.hpp"
#include "layout/subdivision/detail/walk_bounds.hpp"
#include "layout/subdivision/regeneration.hpp"
#include "platform/this_process.hpp"

namespace sombrelk {

namespace {

// The order of the insertions.

bool inserted(const FV_physical_plane_class* plane) { return plane && plane->regeneration_claimed; }

bool has_plane(const FV_boundary_contour_vertex_class& vertex, const FV_physical_plane_class* plane) {
  return plane && (vertex.plane_ID_1 == plane->ID || vertex.plane_ID_2 == plane->ID);
}

/// Whether the plane may go in during this pass: no contour vertex rests on a plane that is not in yet, or, in the
/// second pass, such a vertex lies on a straight run along an inserted plane.
bool passes(const FV_plane_list& planes, const FV_physical_plane_class& plane, insertion_pass pass) {
  if (pass == insertion_pass::any || pass == insertion_pass::again) return true;
  const auto& vertices = plane.boundary_contour_vertices;
  const std::size_t m = vertices.size();
  for (std::size_t j = 0; j < m; ++j) {
    FV_physical_plane_class* a = FV_find_physical_plane_by_ID(planes, vertices[j]->plane_ID_1, false);
    FV_physical_plane_class* b = FV_find_physical_plane_by_ID(planes, vertices[j]->plane_ID_2, false);
    if (!a || !b || (inserted(a) && inserted(b))) continue;
    if (pass == insertion_pass::resting_on_inserted) return false;
    const FV_boundary_contour_vertex_class& before = *vertices[(j + m - 1) % m];
    const FV_boundary_contour_vertex_class& after = *vertices[(j + 1) % m];
    const auto along = [&](const FV_physical_plane_class* p) {
      return inserted(p) && has_plane(before, p) && has_plane(after, p);
    };
    if (!along(a) && !along(b)) return false;
  }
  return true;
}

// What a regeneration leaves for the next.

/// The sizes of what the last tidy left on a plane: a plane whose traces were made again since is tidied again.
struct trace_sizes {
  std::size_t records = 0;
  std::size_t traces = 0;
  std::size_t sections = 0;
  std::int32_t vertices = 0;
  std::size_t edges = 0;
  friend bool operator==(const trace_sizes&, const trace_sizes&) = default;
};

trace_sizes sizes_of(const FV_physical_plane_class& plane) {
  return {plane.ve_vertices.size(), plane.trace_segments.size(), plane.leaf_sections.size(),
          plane.ve_graph.vertex_count, plane.ve_graph.edges.size()};
}

/// What a regeneration knew of a plane when it inserted it, and what it left.
struct inserted_plane {
  FV_physical_plane_class* plane = nullptr;
  std::int32_t ID = 0;
  vector_type0 equation = vector_all_zero();
  FILETIME stamp;
  RV_oneindig_type position = RV_oneindig_type::not_set;
  std::vector<contour_value> contour;
  /// Where each contour vertex was matched when the plane went in; none for a vertex without a match.
  std::vector<std::optional<vector_type0>> matched;
  std::vector<BSP_node_type*> leaf_nodes;
  trace_sizes sizes;
  /// The IDs of the planes in the list when it went in.
  std::shared_ptr<const std::unordered_set<std::int32_t>> listed;
  /// Each leaf that the plane split, the node that took its place and the twin that the leaf had before.
  struct split_leaf {
    BSP_node_type* node = nullptr;
    BSP_node_type* leaf = nullptr;
    BSP_node_type* twin = nullptr;
  };
  std::vector<split_leaf> splits;
};

struct regeneration_record {
  bool valid = false;
  const FV_plane_list* planes = nullptr;
  BSP_node_type* root = nullptr;
  std::uint64_t tree_changes = 0;
  bool developer = false;
  vector_type0 extent_minimum = vector_zero();
  vector_type0 extent_maximum = vector_zero();
  std::vector<inserted_plane> order;
  /// The IDs of the planes in the list during the regeneration.
  std::shared_ptr<const std::unordered_set<std::int32_t>> listed;
};

std::shared_ptr<const std::unordered_set<std::int32_t>> IDs_of(const FV_plane_list& planes) {
  auto IDs = std::make_shared<std::unordered_set<std::int32_t>>();
  for (const auto& plane : planes) IDs->insert(plane->ID);
  return IDs;
}

regeneration_record last;

/// Whether a short way holds what the heap holds free (`BSP_heap_kept_for_next_regeneration`), and whether one did.
bool holding_heap = false;
bool heap_held = false;

/// Gives back what the heap holds free, unless a short way to come is to.
void give_heap_back_after_short_way() {
  if (holding_heap) {
    heap_held = true;
    return;
  }
  heap_held = false;
  platform::start_giving_freed_heap_back();
}

/// Sorts the addresses in pieces side by side, and merges the pieces in pairs, side by side too.
template <class Address>
void sort_side_by_side(std::vector<Address>& values) {
  constexpr std::size_t least_piece = 8192;
  const std::size_t pieces = std::min<std::size_t>(16, (values.size() + least_piece - 1) / least_piece);
  if (pieces <= 1) {
    std::sort(values.begin(), values.end());
    return;
  }
  std::vector<std::size_t> bounds(pieces + 1);
  for (std::size_t k = 0; k <= pieces; ++k) bounds[k] = values.size() * k / pieces;
  parallel_for(pieces, [&](std::size_t k) {
    std::sort(values.begin() + static_cast<std::ptrdiff_t>(bounds[k]),
              values.begin() + static_cast<std::ptrdiff_t>(bounds[k + 1]));
  });
  std::vector<Address> merged(values.size());
  while (bounds.size() > 2) {
    const auto at = [&](std::size_t b) { return values.begin() + static_cast<std::ptrdiff_t>(bounds[b]); };
    const std::size_t last = bounds.size() - 1;
    parallel_for(bounds.size() / 2, [&](std::size_t k) {
      const auto out = merged.begin() + static_cast<std::ptrdiff_t>(bounds[2 * k]);
      if (2 * k + 2 <= last) {
        std::merge(at(2 * k), at(2 * k + 1), at(2 * k + 1), at(2 * k + 2), out);
      } else {
        std::copy(at(2 * k), at(2 * k + 1), out);
      }
    });
    std::vector<std::size_t> joined;
    for (std::size_t b = 0; b < last; b += 2) joined.push_back(bounds[b]);
    joined.push_back(bounds[last]);
    bounds = std::move(joined);
    values.swap(merged);
  }
}

/// Sorted by address, for `std::binary_search`.
void sort_addresses(std::vector<const BSP_node_type*>& nodes) {
  sort_side_by_side(nodes);
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
}

/// Whether the plane is where it was and bounds the spaces that it did; its contour may have changed.
/// Whether the plane still holds the nodes that it made when it went in.
bool same_nodes(const inserted_plane& entry, FV_physical_plane_class& plane) {
  return plane.ID == entry.ID && plane.leaf_nodes == entry.leaf_nodes && plane.leaf_nodes.size() == entry.splits.size();
}

bool same_plane(const inserted_plane& entry, FV_physical_plane_class& plane) {
  return same_nodes(entry, plane) && same_bits(FV_absolute_plane_equation(plane), entry.equation) &&
         same_bits(plane.plane_definition.stamp, entry.stamp) && plane.plane_definition.distance.kind == entry.position;
}

// The short way.

/// The order that rebuilding would take, from the contours as they are; none when it would insert a plane twice.
std::optional<std::vector<FV_physical_plane_class*>> order_of_rebuilding(const FV_plane_list& planes, bool developer) {
  for (const auto& plane : planes) plane->regeneration_claimed = false;
  insertion_state state;
  state.developer = developer;
  std::vector<FV_physical_plane_class*> order;
  bool again = false;
  while (const std::optional<insertion_choice> choice = BSP_next_insertion(planes, state)) {
    // A plane let in by the third pass goes in once more in developer mode.
    if (developer && choice->pass != insertion_pass::resting_on_inserted &&
        choice->pass != insertion_pass::along_inserted) {
      again = true;
      break;
    }
    planes[choice->index]->regeneration_claimed = true;
    order.push_back(planes[choice->index].get());
  }
  for (const auto& plane : planes) plane->regeneration_claimed = false;
  if (again) return std::nullopt;
  return order;
}

/// Whether the record's plane is still in the list: the plane that went in, not another one made since at its address.
bool still_listed(const inserted_plane& entry, const std::unordered_set<const FV_physical_plane_class*>& listed) {
  return listed.contains(entry.plane) && entry.plane->ID == entry.ID;
}

/// Whether the planes are those of the last regeneration in its order, less planes that were removed, with new ones
/// after them that nothing rests on, and that rebuilding would insert last, or with some of them moved or turned. From
/// the first plane that was removed or changed its contour or its definition since it went in, or whose place in the
/// order changed, the planes are taken out and inserted anew, however many: rebuilding would insert all those before
/// them again too. So is a plane whose contour names one that changed its definition: its corners on that plane lie
/// elsewhere now. `kept` is how many stay.
bool only_planes_added(FV_plane_list& planes, std::size_t& kept, std::vector<FV_physical_plane_class*>& added) {
  const std::size_t old = last.order.size();
  std::unordered_set<const FV_physical_plane_class*> listed;
  std::unordered_set<std::int32_t> IDs;
  for (const auto& plane : planes) {
    listed.insert(plane.get());
    if (plane->ID == 0 || !IDs.insert(plane->ID).second) return false;
  }
  if (listed.size() != planes.size()) return false;
  kept = old;
  std::size_t removed = 0;
  std::unordered_set<std::int32_t> redefined;
  for (std::size_t k = 0; k < old; ++k) {
    const inserted_plane& entry = last.order[k];
    if (!still_listed(entry, listed)) {
      // Its nodes go out with those of the planes after it, and do not come back.
      ++removed;
      kept = std::min(kept, k);
      continue;
    }
    if (!same_nodes(entry, *entry.plane)) return false;
    if (!same_plane(entry, *entry.plane)) {
      redefined.insert(entry.ID);
      kept = std::min(kept, k);
    }
    if (kept == old && contour_values(*entry.plane) != entry.contour) kept = k;
  }
  // Nothing added, removed or moved, and every contour as it went in: a regeneration tidies the contours again, which
  // the tree as it stands does not show.
  if (removed == 0 && planes.size() <= old && redefined.empty() && kept == old) return false;
  for (std::size_t k = 0; k < kept; ++k) {
    for (const contour_value& v : last.order[k].contour) {
      if (redefined.contains(v.plane_ID_1) || redefined.contains(v.plane_ID_2)) kept = k;
    }
  }
  const std::optional<std::vector<FV_physical_plane_class*>> order = order_of_rebuilding(planes, last.developer);
  if (!order || order->size() != planes.size()) return false;
  // Where the order parts from the last one, the planes from there on go out again too.
  for (std::size_t k = 0; k < kept; ++k) {
    if ((*order)[k] != last.order[k].plane) kept = k;
  }
  added.assign(order->begin() + static_cast<std::ptrdiff_t>(kept), order->end());
  std::unordered_set<std::int32_t> added_IDs;
  for (FV_physical_plane_class* plane : added) added_IDs.insert(plane->ID);
  // A plane that stays may rest on one that goes in again, which rebuilding too inserts after it; but not on one
  // that was not in the list when it went in.
  for (std::size_t k = 0; k < kept; ++k) {
    const inserted_plane& entry = last.order[k];
    for (const contour_value& v : entry.contour) {
      for (const std::int32_t ID : {v.plane_ID_1, v.plane_ID_2}) {
        if (added_IDs.contains(ID) && !(entry.listed && entry.listed->contains(ID))) return false;
      }
    }
  }
  // The planes taken out must be taken out whole: each node of theirs has only leaves and nodes of planes that go
  // out before it below it.
  BSP_marked_nodes going(BSP_node_mark::going_out);
  for (std::size_t k = old; k-- > kept;) {
    for (const inserted_plane::split_leaf& split : last.order[k].splits) {
      for (const BSP_node_type* child : {split.node->positive_child.get(), split.node->negative_child.get()}) {
        if (!child || !(child->is_leaf() || going.contains(child))) return false;
      }
      if (split.node->positive_child.get() != split.leaf && !going.contains(split.node->positive_child.get())) {
        return false;
      }
    }
    for (const inserted_plane::split_leaf& split : last.order[k].splits) going.insert(split.node);
  }
  return true;
}

/// The IDs of the plane and of every plane of the list that lies on it.
std::unordered_set<std::int32_t> planes_lying_on(FV_physical_plane_class& plane, const FV_plane_list& planes) {
  const vector_type0 equation = FV_absolute_plane_equation(plane);
  std::unordered_set<std::int32_t> IDs{plane.ID};
  for (const auto& other : planes) {
    if (planes_coincide(FV_absolute_plane_equation(*other), equation)) IDs.insert(other->ID);
  }
  return IDs;
}

/// The shapes stop pointing at the tree's solids, as when the tree goes.
void detach_shapes(BSP_node_type& root) {
  // The shapes that point at a solid are found side by side, and those that point into the tree let go of on this
  // thread: subcompartments may share a shape. When none points at a solid, the tree is not gone through for them: so
  // in the second regeneration of a removal that traces contours again, which comes before the repair.
  const std::int32_t n = CP_number_of_compartments();
  constexpr std::int32_t block = 64;
  std::vector<std::vector<CP_subcompartment_shape_type*>> pointing(static_cast<std::size_t>((n + block - 1) / block));
  parallel_for(pointing.size(), [&](std::size_t b) {
    const auto first = static_cast<std::int32_t>(b) * block + 1;
    for (std::int32_t c = first; c < std::min(n + 1, first + block); ++c) {
      const CP_compartment_class* compartment = CP_compartment(c);
      if (!compartment) continue;
      for (const auto& s : compartment->subcompartments) {
        if (s && s->shape && s->shape->current_solid) pointing[b].push_back(s->shape.get());
      }
    }
  });
  if (std::all_of(pointing.begin(), pointing.end(), [](const auto& shapes) { return shapes.empty(); })) return;
  std::vector<const RV_solid_en_tijd_opslag_type*> stores = BSP_gather_in_order<const RV_solid_en_tijd_opslag_type*>(
      &root,
      [](BSP_node_type& node) -> std::optional<const RV_solid_en_tijd_opslag_type*> { return &node.space_solid; });
  sort_side_by_side(stores);
  parallel_for(pointing.size(), [&](std::size_t b) {
    std::erase_if(pointing[b], [&stores](const CP_subcompartment_shape_type* shape) {
      return !std::binary_search(stores.begin(), stores.end(), shape->current_solid);
    });
  });
  for (const auto& shapes : pointing) {
    for (CP_subcompartment_shape_type* shape : shapes) shape->current_solid = nullptr;
  }
}

/// Cells unpacked ahead for the nodes that go out, in the order in which they go: the next one to give is at `next`.
/// A cell that nothing would read is not unpacked, and its solid is none.
struct unpacked_ahead {
  std::vector<const BSP_node_type*> nodes;
  std::vector<owned_solid> solids;
  std::size_t next = 0;

  /// Whether the node is the next one gone through ahead; its cell, if it was unpacked, goes to `cell`.
  bool take(const BSP_node_type* node, owned_solid& cell) {
    if (next >= nodes.size() || nodes[next] != node) return false;
    cell = std::move(solids[next++]);
    return true;
  }
};

/// The nodes of the planes from `first` on that lie below a node of a plane that left the list, sorted by address.
/// That node's split is never put back, and its leaf gets the node's cell: what the splits below gave back to their
/// leaves goes out again with it, and no split below is put back either, as no leaf in the tree holds the cell that it
/// held.
std::vector<const BSP_node_type*> below_planes_gone(const std::vector<inserted_plane>& order, std::size_t first,
                                                    const std::unordered_set<const FV_physical_plane_class*>& listed) {
  if (!BSP_unread_cells_left_packed) return {};
  std::vector<const BSP_node_type*> pending;
  for (std::size_t k = first; k < order.size(); ++k) {
    if (still_listed(order[k], listed)) continue;
    for (const inserted_plane::split_leaf& split : order[k].splits) pending.push_back(split.node);
  }
  // Below the nodes that go out lie only nodes that go out, and leaves (`only_planes_added`). An early plane has a few
  // nodes with most of the tree below them: the top levels are gone through here, level by level, until there are
  // subtrees enough to go through side by side.
  constexpr std::size_t subtrees_enough = 512;
  std::vector<const BSP_node_type*> below;
  const auto add_children = [](const BSP_node_type* node, std::vector<const BSP_node_type*>& found,
                               std::vector<const BSP_node_type*>& to_go) {
    for (const BSP_node_type* child : {node->positive_child.get(), node->negative_child.get()}) {
      if (child && !child->is_leaf()) {
        found.push_back(child);
        to_go.push_back(child);
      }
    }
  };
  while (!pending.empty() && pending.size() < subtrees_enough) {
    std::vector<const BSP_node_type*> level;
    for (const BSP_node_type* node : pending) add_children(node, below, level);
    pending = std::move(level);
  }
  std::vector<std::vector<const BSP_node_type*>> found(pending.size());
  parallel_for(pending.size(), [&](std::size_t k) {
    std::vector<const BSP_node_type*> to_go{pending[k]};
    while (!to_go.empty()) {
      const BSP_node_type* node = to_go.back();
      to_go.pop_back();
      add_children(node, found[k], to_go);
    }
  });
  for (const auto& part : found) below.insert(below.end(), part.begin(), part.end());
  sort_addresses(below);
  return below;
}

/// The cells that taking out the planes from `first` on gives back to their leaves, unpacked from the nodes that hold
/// them packed, in the order of the taking out: the last plane first, and each plane's last split first. Each unpack
/// reads its own node's block only, so they are made side by side; the modeller's numbers that they draw, and the
/// places of their solids in its list, are given afterwards in that order, as when they were unpacked one by one. The
/// cells of the nodes in `unread`, sorted by address, are not unpacked, but draw the numbers that they would have
/// drawn in their turn: those drawn after them stay as they were. Nor are those kept from the regeneration before
/// (`BSP_keep_cells_put_back`), which draw their numbers in their turn too.
unpacked_ahead unpacked_cells(const std::vector<inserted_plane>& order, std::size_t first,
                              const std::vector<const BSP_node_type*>& unread) {
  std::vector<const BSP_node_type*> packed;
  for (std::size_t k = order.size(); k-- > first;) {
    for (auto split = order[k].splits.rbegin(); split != order[k].splits.rend(); ++split) {
      if (!split->node->space_solid.solid && split->node->packed_cell) packed.push_back(split->node);
    }
  }
  // A cell that the regeneration before kept is the very solid that an unpack gives: it is only numbered and listed
  // as that would.
  std::vector<owned_solid> solids(packed.size());
  // Whether each is left unread is looked up side by side, a byte apiece: tens of thousands after an early plane went.
  std::vector<char> left_unread(packed.size());
  constexpr std::size_t piece = 2048;
  parallel_for((packed.size() + piece - 1) / piece, [&](std::size_t k) {
    const std::size_t end = std::min(packed.size(), (k + 1) * piece);
    for (std::size_t i = k * piece; i < end; ++i) {
      left_unread[i] = std::binary_search(unread.begin(), unread.end(), packed[i]) ? 1 : 0;
    }
  });
  for (std::size_t i = 0; i < packed.size(); ++i) {
    if (!left_unread[i]) solids[i] = BSP_take_kept_cell(*packed[i]);
  }
  const auto unpack = [&packed, &solids, &left_unread](std::size_t i) {
    if (left_unread[i]) {
      packed[i]->packed_cell.draw_unpacked_numbers();
    } else if (solids[i]) {
      packed[i]->packed_cell.renumber_as_unpacked(*solids[i]);
    } else {
      solids[i] = packed[i]->packed_cell.unpack();
    }
  };
  if (packed.size() > 1 && cuts_can_be_deferred()) {
    BSP_unpack_side_by_side(packed, left_unread, unpack);
  } else {
    for (std::size_t i = 0; i < packed.size(); ++i) unpack(i);
  }
  return {.nodes = std::move(packed), .solids = std::move(solids)};
}

/// What taking out a split reads of its node.
void prefetch_split_node(const BSP_node_type& node) {
  __builtin_prefetch(&node.parent);
  __builtin_prefetch(&node.positive_child);
  __builtin_prefetch(&node.space_solid);
}

/// What taking out a split reads of its node's parent and leaf.
void prefetch_pointed(const BSP_node_type& node) {
  if (node.parent) __builtin_prefetch(&node.parent->positive_child);
  if (const BSP_node_type* leaf = node.positive_child.get()) {
    __builtin_prefetch(&leaf->space_solid);
    __builtin_prefetch(&leaf->parent);
    __builtin_prefetch(&leaf->twin);
  }
}

/// Takes the plane's nodes out of the tree, the last first: each leaf that one split takes its place again, with its
/// solid and twin. A node that holds its cell packed gives the leaf its cell from `unpacked`, taken in the same order,
/// or none where nothing reads it. The splits are kept (`BSP_keep_taken_split`). A plane that left the list
/// (`plane_gone`) is not read.
void take_out(std::unique_ptr<BSP_node_type>& root, inserted_plane& entry, unpacked_ahead& unpacked, bool plane_gone) {
  ++BSP_tree_changes;
  // The nodes, their parents and their leaves lie far apart: each is asked for some splits ahead, the nodes first and
  // what they point to once they have come.
  constexpr std::size_t nodes_ahead = 16;
  constexpr std::size_t pointed_ahead = 8;
  const std::size_t count = entry.splits.size();
  const auto ahead = [&entry, count](std::size_t i) { return entry.splits[count - 1 - i].node; };
  for (std::size_t i = 0; i < count && i < nodes_ahead; ++i) prefetch_split_node(*ahead(i));
  for (std::size_t i = 0; i < count; ++i) {
    if (i + nodes_ahead < count) prefetch_split_node(*ahead(i + nodes_ahead));
    if (i + pointed_ahead < count) prefetch_pointed(*ahead(i + pointed_ahead));
    const inserted_plane::split_leaf* const split = &entry.splits[count - 1 - i];
    BSP_node_type* node = split->node;
    std::unique_ptr<BSP_node_type>& slot = BSP_slot_of(node, root);
    std::unique_ptr<BSP_node_type> leaf = std::move(node->positive_child);
    BSP_taken_split taken{.positive = std::move(leaf->space_solid), .plane = entry.plane, .equation = entry.equation};
    // The leaf gets its very solid again; the node keeps the packed one, should the split be put back.
    if (node->space_solid.solid) {
      leaf->space_solid.solid = std::move(node->space_solid.solid);
    } else if (owned_solid cell; unpacked.take(node, cell)) {
      if (!cell) ++BSP_cells_left_packed;
      leaf->space_solid.solid = std::move(cell);
    } else {
      leaf->space_solid.solid = node->packed_cell.unpack();
    }
    leaf->space_solid.time = node->space_solid.time;
    leaf->parent = node->parent;
    leaf->twin = split->twin;
    taken.cell_time = leaf->space_solid.time;
    taken.node = std::move(slot);
    slot = std::move(leaf);
    BSP_keep_taken_split(*slot, std::move(taken));
  }
  // A plane that was removed may be gone already.
  if (!plane_gone) {
    entry.plane->leaf_nodes.clear();
    FV_release_contour_data(*entry.plane);
  }
}

/// The leaves as rebuilding leaves them before the repair: without owners, free below a plane within the extent box
/// and outside above all such planes. Each leaf's kind follows from its ancestors alone, so the subtrees below the top
/// of the tree are gone through side by side.
void free_all_leaves(BSP_node_type& root) {
  BSP_forget_leaf_lookup();
  constexpr auto inside = static_cast<RV_oneindig_type>(extent_position::inside);
  const auto free_below = [](BSP_node_type* top) {
    bool within = false;
    for (const BSP_node_type* up = top->parent; up && !within; up = up->parent)
      within = up->plane.distance.kind == inside;
    std::vector<std::pair<BSP_node_type*, bool>> pending{{top, within}};
    while (!pending.empty()) {
      auto [node, below_inside] = pending.back();
      pending.pop_back();
      if (node->is_leaf()) {
        node->owner = nullptr;
        node->soort = below_inside ? BSP_soort_node::free_leaf : BSP_soort_node::outside_leaf;
        continue;
      }
      const bool below = below_inside || node->plane.distance.kind == inside;
      if (node->positive_child) pending.emplace_back(node->positive_child.get(), below);
      if (node->negative_child) pending.emplace_back(node->negative_child.get(), below);
    }
  };
  const std::vector<detail::BSP_top_entry> top = detail::BSP_top_of_tree(&root);
  detail::BSP_run_on_subtrees(top.size(), [&top, &free_below](std::size_t i) {
    // A node of the top is a leaf only where the tree ends there; its children are entries of their own.
    if (top[i].whole || top[i].node->is_leaf()) free_below(top[i].node);
  });
}

/// Tidies the contour of a plane that went in earlier as rebuilding would: its first sweep sees the vertices where
/// they were matched when the plane went in.
void tidy_as_inserted(BSP_node_type* root, FV_physical_plane_class& plane, const inserted_plane& entry,
                      plane_walk& walked) {
  std::vector<intersection_vertex_type> held(entry.matched.size());
  auto& vertices = plane.boundary_contour_vertices;
  for (std::size_t k = 0; k < vertices.size() && k < held.size(); ++k) {
    if (entry.matched[k]) {
      held[k].point = *entry.matched[k];
      vertices[k]->ve_vertex = &held[k];
    } else {
      vertices[k]->ve_vertex = nullptr;
    }
  }
  FV_tidy_boundary_contour_twice(root, plane, &walked);
}

}  // namespace

std::optional<insertion_choice> BSP_next_insertion(const FV_plane_list& planes, const insertion_state& state) {
  const std::size_t n = planes.size();
  for (const insertion_pass pass : {insertion_pass::resting_on_inserted, insertion_pass::along_inserted,
                                    insertion_pass::any, insertion_pass::again}) {
    if (pass == insertion_pass::again && !state.developer) break;
    for (std::size_t i = 0; i < n; ++i) {
      const FV_physical_plane_class& plane = *planes[i];
      const bool candidate =
          pass == insertion_pass::again ? state.retried.contains(i) && i + 1 < n : !plane.regeneration_claimed;
      if (candidate && passes(planes, plane, pass)) return insertion_choice{i, pass};
    }
  }
  return std::nullopt;
}

void BSP_note_insertion(const insertion_choice& choice, insertion_state& state) {
  if (state.developer && choice.pass == insertion_pass::any) {
    state.retried.insert(choice.index);
    // That plane goes in twice: what this regeneration makes is not built on.
    last.valid = false;
  }
  if (choice.pass == insertion_pass::again) state.retried.erase(choice.index);
}

void BSP_begin_regeneration_record(const FV_plane_list& planes, bool developer) {
  BSP_forget_taken_splits();
  last = regeneration_record{};
  last.valid = true;
  last.planes = &planes;
  last.developer = developer;
  last.listed = IDs_of(planes);
}

void BSP_record_insertion(FV_physical_plane_class& plane) {
  inserted_plane entry;
  entry.plane = &plane;
  entry.ID = plane.ID;
  entry.equation = FV_absolute_plane_equation(plane);
  entry.stamp = plane.plane_definition.stamp;
  entry.position = plane.plane_definition.distance.kind;
  entry.contour = contour_values(plane);
  entry.listed = last.listed;
  for (const auto& v : plane.boundary_contour_vertices) {
    entry.matched.push_back(v->ve_vertex ? std::optional<vector_type0>(v->ve_vertex->point) : std::nullopt);
  }
  last.order.push_back(std::move(entry));
}

void BSP_record_split(const FV_physical_plane_class& plane, BSP_node_type& node, BSP_node_type& leaf,
                      BSP_node_type* twin) {
  if (last.order.empty() || last.order.back().plane != &plane) return;
  last.order.back().splits.push_back({&node, &leaf, twin});
}

void BSP_finish_regeneration_record(const std::unique_ptr<BSP_node_type>& root, const FV_plane_list& planes) {
  if (last.order.size() != planes.size() || last.planes != &planes) last.valid = false;
  for (inserted_plane& entry : last.order) {
    entry.leaf_nodes = entry.plane->leaf_nodes;
    entry.sizes = sizes_of(*entry.plane);
  }
  last.root = root.get();
  last.tree_changes = BSP_tree_changes;
  last.extent_minimum = ship_extents.minimum;
  last.extent_maximum = ship_extents.maximum;
}

BSP_heap_kept_for_next_regeneration::BSP_heap_kept_for_next_regeneration(bool hold) { holding_heap = hold; }

BSP_heap_kept_for_next_regeneration::~BSP_heap_kept_for_next_regeneration() {
  stop();
  if (std::exchange(heap_held, false)) platform::start_giving_freed_heap_back();
}

void BSP_heap_kept_for_next_regeneration::stop() { holding_heap = false; }

bool BSP_tree_as_last_regenerated(const BSP_node_type* root) {
  return last.valid && root && last.root == root && last.tree_changes == BSP_tree_changes;
}

bool BSP_regenerate_by_insertion(std::unique_ptr<BSP_node_type>& root, FV_plane_list& planes) {
  if (!last.valid || !root || last.planes != &planes || last.root != root.get() ||
      last.tree_changes != BSP_tree_changes || last.developer != is_developer_user() ||
      !same_bits(last.extent_minimum, ship_extents.minimum) || !same_bits(last.extent_maximum, ship_extents.maximum)) {
    return false;
  }
  std::size_t kept = 0;
  std::vector<FV_physical_plane_class*> added;
  if (!only_planes_added(planes, kept, added)) return false;
  const std::unordered_set<const FV_physical_plane_class*> fresh(added.begin(), added.end());
  last.listed = IDs_of(planes);
  // Until the record is whole again, nothing builds on it: should anything below throw, the next regeneration
  // rebuilds.
  last.valid = false;

  // The planes whose traces reach what goes out, found while it is there. Should every split that goes out be put
  // back, the tree is the one they were tidied in, and they are not tidied again for that.
  detach_shapes(*root);
  std::unordered_set<const FV_physical_plane_class*> retrace;
  std::unordered_set<const FV_physical_plane_class*> reaching_going;
  const bool took_out = kept < last.order.size();
  // The splits whose leaves were given no cell are never put back, and nothing reads them: they go on a thread of
  // their own while the planes go in again, and are gone before the rest go. The slots, the lists of solids and the
  // tags of vertices that it touches are safe from any thread.
  BSP_unread_splits_going releasing_unread;
  std::size_t splits = 0;
  if (took_out) {
    // The workers of the insertions read the planes' equations, which are resolved here first.
    for (const auto& plane : planes) FV_absolute_plane_equation(*plane);
    // The planes that go in again have their contours tidied afresh whatever they reach: only those that stay are
    // looked at, and when every plane goes in again, nothing is.
    std::vector<FV_physical_plane_class*> staying;
    for (const auto& plane : planes) {
      if (!fresh.contains(plane.get())) staying.push_back(plane.get());
    }
    if (!staying.empty()) {
      // The planes go out whole (`only_planes_added`): below their nodes lie only their nodes and the leaves that
      // these split, so those are all that lies below, found without a walk of each subtree, which nested nodes would
      // repeat. Each plane's are gathered side by side: the children of each node are a read far from the last.
      const std::size_t count = last.order.size() - kept;
      std::vector<std::vector<BSP_node_type*>> going_of(count);
      std::vector<std::vector<const BSP_node_type*>> below_of(count);
      parallel_for(count, [&](std::size_t k) {
        const std::vector<inserted_plane::split_leaf>& splits_of = last.order[kept + k].splits;
        going_of[k].reserve(splits_of.size());
        below_of[k].reserve(3 * splits_of.size());
        for (const inserted_plane::split_leaf& split : splits_of) {
          going_of[k].push_back(split.node);
          below_of[k].push_back(split.node);
          for (const BSP_node_type* child : {split.node->positive_child.get(), split.node->negative_child.get()}) {
            if (child && child->is_leaf()) below_of[k].push_back(child);
          }
        }
      });
      std::vector<BSP_node_type*> going = joined_in_order(std::move(going_of));
      std::vector<const BSP_node_type*> below = joined_in_order(std::move(below_of));
      sort_addresses(below);
      const BSP_new_nodes leaving(std::move(going));
      for (FV_physical_plane_class* plane : BSP_planes_reaching(staying, leaving, below)) reaching_going.insert(plane);
    }
    std::unordered_set<const FV_physical_plane_class*> listed;
    for (const auto& plane : planes) listed.insert(plane.get());
    unpacked_ahead unpacked = unpacked_cells(last.order, kept, below_planes_gone(last.order, kept, listed));
    for (std::size_t k = kept; k < last.order.size(); ++k) splits += last.order[k].splits.size();
    const auto unread = static_cast<std::size_t>(
        std::count_if(unpacked.solids.begin(), unpacked.solids.end(), [](const owned_solid& cell) { return !cell; }));
    BSP_reserve_taken_splits(splits - unread, unread);
    while (last.order.size() > kept) {
      take_out(root, last.order.back(), unpacked, !still_listed(last.order.back(), listed));
      last.order.pop_back();
    }
    releasing_unread = BSP_release_unread_splits();
  }
  // A contour matches a corner that it lacks by a plane that lies on the one it names, and a plane that lies on
  // another keeps its contour: so a new plane on others changes what those planes, and the planes whose contours name
  // them, make of their traces, although it may cut nothing.
  for (FV_physical_plane_class* plane : added) {
    const std::unordered_set<std::int32_t> together = planes_lying_on(*plane, planes);
    if (together.size() <= 1) continue;
    for (const auto& other : planes) {
      if (fresh.contains(other.get())) continue;
      const bool names = together.contains(other->ID) ||
                         std::any_of(other->boundary_contour_vertices.begin(), other->boundary_contour_vertices.end(),
                                     [&together](const auto& v) {
                                       return together.contains(v->plane_ID_1) || together.contains(v->plane_ID_2);
                                     });
      if (names) retrace.insert(other.get());
    }
  }
  free_all_leaves(*root);
  for (FV_physical_plane_class* plane : added) {
    plane->leaf_nodes.clear();
    FV_release_contour_data(*plane);
  }
  std::vector<BSP_node_type*> nodes;
  std::vector<const BSP_node_type*> split;
  // The splits taken out and not put back go with the insertions, however these end; the splits put back, which are in
  // the tree, lose their marks first.
  struct forget_taken_splits {
    ~forget_taken_splits() { BSP_forget_taken_splits(); }
  } forget;
  {
    // The planes that go in again walk a tree that grows after each: the bounds of its nodes as they are now hold
    // for what the splits put below them, the new nodes noted.
    std::optional<tree_walk_bounds> growing;
    if (added.size() > 1) growing.emplace(root.get(), unit_planes_of(added), tree_walk_bounds::growing_tree{});
    // Each split cut anew notes its node's level, and those taken out are as many as the planes' insertions will make.
    // The table of all levels is not made room for so: most splits are put back after a move, and it would keep the
    // room.
    BSP_known_levels levels;
    levels.reserve(splits);
    // Each plane's walk of the tree is begun while the contour of the plane before it is fitted: it stops at the
    // leaves that that plane may split, and goes on below them once that plane is in.
    std::optional<walk_ahead> ahead;
    for (std::size_t k = 0; k < added.size(); ++k) {
      FV_physical_plane_class* plane = added[k];
      FV_boundary_contours_walking_ahead(root.get(), *plane, ahead, k + 1 < added.size() ? added[k + 1] : nullptr);
      BSP_record_insertion(*plane);
      BSP_insert_plane(root, *plane, true, false, false, &levels);
      if (growing) growing->note_new_nodes(plane->leaf_nodes);
      // A split that was put back is where it was when the other contours were last tidied.
      for (const intersection_solid_type& section : plane->leaf_sections) {
        if (section.new_in_contour && !BSP_put_back(section.leaf->parent)) split.push_back(section.leaf);
      }
      for (BSP_node_type* node : plane->leaf_nodes) {
        if (!BSP_put_back(node)) nodes.push_back(node);
      }
    }
  }
  if (BSP_splits_not_put_back()) {
    // What was not put back has gone: the planes that reached it are tidied again, and so are those that reach the
    // splits that were.
    retrace.insert(reaching_going.begin(), reaching_going.end());
    for (FV_physical_plane_class* plane : added) {
      for (BSP_node_type* node : plane->leaf_nodes) {
        if (BSP_put_back(node)) nodes.push_back(node);
      }
      for (const intersection_solid_type& section : plane->leaf_sections) {
        if (section.new_in_contour) split.push_back(section.leaf);
      }
    }
  }
  releasing_unread.finish();
  BSP_release_taken_splits();

  if (last.developer && get_date().year > 2024)
    std::cout << "Dit(in brep) mag nou wel eens algemeen vrijgegeven worden\n";
  std::unordered_map<const FV_physical_plane_class*, const inserted_plane*> entries;
  for (const inserted_plane& entry : last.order) entries.emplace(entry.plane, &entry);
  // The contours to tidy, each with what its plane's insertion saw, or none for a new plane. A plane that stays is
  // tidied when its traces may have changed, which is looked for in the new nodes only where nothing else tells.
  std::vector<std::pair<FV_physical_plane_class*, const inserted_plane*>> tidies;
  std::vector<FV_physical_plane_class*> unsure;
  for (const auto& plane : planes) {
    const inserted_plane& entry = *entries.at(plane.get());
    if (fresh.contains(plane.get())) {
      tidies.emplace_back(plane.get(), nullptr);
    } else if (retrace.contains(plane.get()) || plane->sections_classified || !(sizes_of(*plane) == entry.sizes)) {
      tidies.emplace_back(plane.get(), &entry);
    } else {
      unsure.push_back(plane.get());
    }
  }
  if (!unsure.empty()) {
    const BSP_new_nodes made(std::move(nodes));
    sort_addresses(split);
    const std::vector<FV_physical_plane_class*> reaching_made = BSP_planes_reaching(unsure, made, split);
    const std::unordered_set<const FV_physical_plane_class*> reach(reaching_made.begin(), reaching_made.end());
    // In the list's order, as the tidies are.
    std::vector<std::pair<FV_physical_plane_class*, const inserted_plane*>> all;
    all.reserve(tidies.size() + reach.size());
    std::size_t next = 0;
    for (const auto& plane : planes) {
      if (next < tidies.size() && tidies[next].first == plane.get()) {
        all.push_back(tidies[next++]);
      } else if (reach.contains(plane.get())) {
        all.emplace_back(plane.get(), entries.at(plane.get()));
      }
    }
    tidies = std::move(all);
  }
  // Each tidy reads the tree and the other planes and changes only its own plane: they run side by side, as in
  // `FV_tidy_boundary_contours`. The workers read the planes' equations, which are resolved here first.
  for (const auto& plane : FV_physical_plane_list) FV_absolute_plane_equation(*plane);
  for (const auto& plane : planes) FV_absolute_plane_equation(*plane);
  BSP_node_type* tree = root.get();
  // The walks first, all their pieces side by side, so that a large plane's does not run alone at the end; then the
  // contours fitted onto what they found.
  std::vector<FV_physical_plane_class*> walking;
  for (const auto& tidy : tidies) walking.push_back(tidy.first);
  const tree_walk_bounds bounds(tree, unit_planes_of(walking));
  std::vector<plane_walk> walks = walk_tree_for_planes(walking, tree);
  // The workers take the fittings in order, so the longest go first, lest one of them start last and run alone: a
  // fitting takes about as long as its plane has traces, and a new plane's contour is fitted from nothing.
  std::vector<std::size_t> order(tidies.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  const auto work = [&tidies, &walks](std::size_t k) { return walks[k].ends.size() * (tidies[k].second ? 1 : 2); };
  std::stable_sort(order.begin(), order.end(), [&work](std::size_t a, std::size_t b) { return work(a) > work(b); });
  parallel_for(order.size(), [&tidies, &walks, &order, tree](std::size_t i) {
    const std::size_t k = order[i];
    auto [plane, entry] = tidies[k];
    if (entry) {
      tidy_as_inserted(tree, *plane, *entry, walks[k]);
    } else {
      FV_tidy_boundary_contour_twice(tree, *plane, &walks[k]);
    }
    walks[k] = {};
  });
  for (const auto& plane : planes) plane->regeneration_claimed = false;
  last.valid = true;
  BSP_finish_regeneration_record(root, planes);
  ++BSP_regenerations_by_insertion;
  // Taking planes out and putting them in again makes and lets go of much that an insertion alone does not (the cells
  // unpacked, the splits kept, the bounds of the growing tree): what the heap holds free then goes back to the system
  // rather than stay held until a change as large comes again.
  if (took_out) give_heap_back_after_short_way();
  return true;
}

}  // namespace sombrelk
