#include "layout/subdivision/detail/splits_put_back.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/containers/flat_table.hpp"
#include "base/numbers/arithmetic.hpp"
#include "base/threads/parallel_for.hpp"
#include "base/threads/processors.hpp"
#include "brep/cuts/split.hpp"
#include "brep/model/records.hpp"
#include "layout/compartments/detail/extents.hpp"

namespace sombrelk {

namespace {

/// A leaf and the solid of the cell that it holds again.
using taken_key = std::pair<const BSP_node_type*, const solid_type*>;

struct taken_key_place {
  std::uint64_t operator()(const taken_key& key) const {
    // Records lie 16 bytes apart at least: the low bits tell nothing.
    const auto leaf = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key.first) >> 4);
    const auto solid = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key.second) >> 4);
    return ((leaf * flat_table_spreading_factor) ^ solid) * flat_table_spreading_factor;
  }
};

/// The splits taken out, by the leaf and the solid of the cell that it holds again: tens of thousands when an early
/// plane went out, each looked for once as its plane goes in again, and most not found when the planes cut anew.
class taken_split_store {
 public:
  void reserve(std::size_t count) {
    splits_.reserve(count);
    places_.reserve(count);
  }
  /// None is left to put back.
  bool empty() const { return places_.empty(); }

  void insert_or_assign(const taken_key& key, BSP_taken_split taken) {
    const auto [place, added] = places_.try_emplace(key, splits_.size() + 1);
    if (added) {
      splits_.push_back(std::move(taken));
    } else {
      splits_[place - 1] = std::move(taken);
    }
  }

  void prefetch(const taken_key& key) const {
    if (!places_.empty()) places_.prefetch(key);
  }

  /// The split kept for the key, or null; it stays kept until `erase`.
  BSP_taken_split* find(const taken_key& key) {
    const std::size_t place = places_.find(key);
    return place ? &splits_[place - 1] : nullptr;
  }

  /// The key's split is no longer kept; what it held has been taken.
  void erase(const taken_key& key) { places_.erase(key); }

  /// The splits still kept, taken out of the store, which is left empty.
  std::vector<BSP_taken_split> take_all() {
    std::vector<BSP_taken_split> kept;
    kept.reserve(places_.size());
    places_.for_each([&](const taken_key&, std::size_t place) { kept.push_back(std::move(splits_[place - 1])); });
    clear();
    return kept;
  }

  void clear() {
    splits_.clear();
    places_.clear();
  }

 private:
  /// In the order taken out; one put back has been emptied.
  std::vector<BSP_taken_split> splits_;
  /// Where each kept split is in `splits_`, counted from 1.
  flat_table<taken_key, std::size_t, taken_key_place> places_;
};

taken_split_store taken_splits;

/// The splits taken out whose leaves were given no cell, as nothing would read it: they cannot be put back, and go
/// while the planes go in again.
std::vector<BSP_taken_split> splits_left_unread;
/// Some split was left unread since the short way began.
bool unread_left = false;

/// How many solids are handed to `delete_solids_together` at a time.
constexpr std::size_t solids_together = 16;

/// Lets the splits go: the nodes, then the solids of their cells together, those of the nodes and of the copies below
/// them as well as those of the positive parts.
void release_splits(std::span<BSP_taken_split> splits) {
  constexpr std::size_t splits_together = solids_together / 2;
  std::array<solid_type*, 3 * splits_together> solids{};
  for (std::size_t from = 0; from < splits.size(); from += splits_together) {
    const std::size_t count = std::min(splits_together, splits.size() - from);
    std::size_t held = 0;
    for (BSP_taken_split& split : splits.subspan(from, count)) {
      if (BSP_node_type* node = split.node.get()) {
        solids[held++] = node->space_solid.solid.release();
        if (node->negative_child) solids[held++] = node->negative_child->space_solid.solid.release();
        split.node.reset();
      }
      solids[held++] = split.positive.solid.release();
    }
    delete_solids_together(std::span(solids).first(held));
  }
}

/// Lets the solids go together.
void release_solids(std::span<owned_solid> going) {
  std::array<solid_type*, solids_together> solids{};
  for (std::size_t from = 0; from < going.size(); from += solids_together) {
    const std::size_t count = std::min(solids_together, going.size() - from);
    for (std::size_t k = 0; k < count; ++k) solids[k] = going[from + k].release();
    delete_solids_together(std::span(solids).first(count));
  }
}

/// Lets the splits go, one after another on the calling thread.
void release_in_turn(std::vector<BSP_taken_split> splits) {
  for (BSP_taken_split& split : splits) {
    split.node.reset();
    split.positive.solid.reset();
  }
}

/// The nodes of the splits that were put back, which stay in the tree until the short way ends.
BSP_marked_nodes put_back_nodes(BSP_node_mark::put_back);

/// The cells' solids that the leaves of the splits put back held, which the packed cells of their nodes stand for
/// again. They go together once the insertions are over, side by side, rather than one by one on the calling thread.
std::vector<owned_solid> cells_put_back;

/// Whether the cells of the splits put back are kept for the next regeneration, and those kept, with the time of each
/// node's cell then: a node that has another since holds another cell.
bool keeping_cells = false;
struct kept_cell {
  owned_solid solid;
  FILETIME time;
};
std::unordered_map<const BSP_node_type*, kept_cell> kept_cells;

/// The bytes of the records' free slots from which on the blocks that lie wholly free go back to the heap.
constexpr std::size_t records_worth_releasing = std::size_t{16} << 20;

/// Lets the solids of `cells_put_back` go, in pieces on the workers.
void release_cells_put_back() {
  constexpr std::size_t piece = 256;
  const std::size_t pieces = (cells_put_back.size() + piece - 1) / piece;
  parallel_for(pieces, [](std::size_t k) {
    const std::size_t end = std::min(cells_put_back.size(), (k + 1) * piece);
    release_solids(std::span(cells_put_back).subspan(k * piece, end - k * piece));
  });
  cells_put_back.clear();
  // The cells unpacked for the planes taken out were made together and went together: when many went, their blocks
  // go back to the heap, rather than wait in the depot until the tree grows into them.
  if (free_record_bytes() >= records_worth_releasing) release_free_record_blocks();
}

/// The leaf as a new copy of `leaf` takes it: with nothing computed, and the leaf's plane, kind, face data and owner.
void make_copy_of(BSP_node_type& copy, const BSP_node_type& leaf) {
  copy.plane = leaf.plane;
  copy.soort = leaf.soort;
  copy.face_data = leaf.face_data;
  copy.owner = leaf.owner;
  copy.physical_plane = nullptr;
  copy.face_polygon.reset();
  copy.line_ancestors = -1;
  copy.lines.reset();
  copy.face_vertices.clear();
  copy.face_edges.clear();
  copy.leaf_signature = {};
  copy.flagged = false;
}

}  // namespace

void BSP_keep_taken_split(const BSP_node_type& leaf, BSP_taken_split taken) {
  if (const solid_type* cell = leaf.space_solid.solid.get()) {
    taken_splits.insert_or_assign({&leaf, cell}, std::move(taken));
  } else {
    splits_left_unread.push_back(std::move(taken));
  }
}

void BSP_reserve_taken_splits(std::size_t count, std::size_t unread) {
  taken_splits.reserve(count);
  splits_left_unread.reserve(unread);
}

bool BSP_splits_not_put_back() { return !taken_splits.empty() || unread_left; }

namespace {

/// How many splits a thread takes at a time from those left unread.
constexpr std::size_t unread_taken_at_once = 16;

/// Lets go of the splits from `next` on that no thread has taken, some at a time. On threads of their own beside the
/// insertions, where a loop on the workers would run alone (`parallel_for`), and on the workers once they are over.
void release_untaken(std::vector<BSP_taken_split>& splits, std::atomic<std::size_t>& next) {
  for (std::size_t from = next.fetch_add(unread_taken_at_once); from < splits.size();
       from = next.fetch_add(unread_taken_at_once)) {
    const std::size_t to = std::min(splits.size(), from + unread_taken_at_once);
    release_splits(std::span(splits).subspan(from, to - from));
  }
}

}  // namespace

BSP_unread_splits_going::BSP_unread_splits_going(std::vector<BSP_taken_split> splits)
    : going_(std::make_unique<going>()) {
  going_->splits = std::move(splits);
  for (std::jthread& thread : threads_) {
    thread = std::jthread([state = going_.get()] { release_untaken(state->splits, state->next); });
  }
}

BSP_unread_splits_going& BSP_unread_splits_going::operator=(BSP_unread_splits_going&& other) {
  if (this == &other) return *this;
  finish();
  going_ = std::move(other.going_);
  threads_ = std::move(other.threads_);
  return *this;
}

void BSP_unread_splits_going::finish() {
  if (!going_) return;
  if (going_->next.load() < going_->splits.size()) {
    parallel_for(static_cast<std::size_t>(worker_thread_limit()),
                 [state = going_.get()](std::size_t) { release_untaken(state->splits, state->next); });
  }
  for (std::jthread& thread : threads_) thread.join();
  going_.reset();
}

BSP_unread_splits_going BSP_release_unread_splits() {
  if (splits_left_unread.empty()) return {};
  unread_left = true;
  if (cuts_can_be_deferred()) return BSP_unread_splits_going(std::exchange(splits_left_unread, {}));
  release_in_turn(std::exchange(splits_left_unread, {}));
  return {};
}

void BSP_release_taken_splits() {
  std::vector<BSP_taken_split> going = taken_splits.take_all();
  going.reserve(going.size() + splits_left_unread.size());
  std::move(splits_left_unread.begin(), splits_left_unread.end(), std::back_inserter(going));
  splits_left_unread.clear();
  unread_left = false;
  constexpr std::size_t piece = 64;
  parallel_for((going.size() + piece - 1) / piece, [&going](std::size_t k) {
    const std::size_t end = std::min(going.size(), (k + 1) * piece);
    release_splits(std::span(going).subspan(k * piece, end - k * piece));
  });
  put_back_nodes.clear();
  release_cells_put_back();
}

bool BSP_put_back(const BSP_node_type* node) { return put_back_nodes.contains(node); }

void BSP_forget_taken_splits() {
  put_back_nodes.clear();
  taken_splits.clear();
  splits_left_unread.clear();
  unread_left = false;
  cells_put_back.clear();
}

void BSP_keep_cells_put_back(bool keep) { keeping_cells = keep && BSP_cells_kept_between_regenerations; }

owned_solid BSP_take_kept_cell(const BSP_node_type& node) {
  const auto found = kept_cells.find(&node);
  if (found == kept_cells.end()) return nullptr;
  owned_solid solid;
  if (same_bits(found->second.time, node.space_solid.time)) {
    solid = std::move(found->second.solid);
    ++BSP_kept_cells_taken;
  }
  kept_cells.erase(found);
  return solid;
}

void BSP_release_kept_cells() {
  std::vector<owned_solid> going;
  going.reserve(kept_cells.size());
  for (auto& [node, cell] : kept_cells) going.push_back(std::move(cell.solid));
  kept_cells.clear();
  constexpr std::size_t piece = 256;
  parallel_for((going.size() + piece - 1) / piece, [&going](std::size_t k) {
    const std::size_t end = std::min(going.size(), (k + 1) * piece);
    release_solids(std::span(going).subspan(k * piece, end - k * piece));
  });
}

void BSP_prefetch_put_back(const BSP_node_type& leaf) { taken_splits.prefetch({&leaf, leaf.space_solid.solid.get()}); }

BSP_node_type* BSP_put_back_split(std::unique_ptr<BSP_node_type>& slot, const FV_physical_plane_class& plane,
                                  const vector_type0& equation) {
  if (taken_splits.empty() || !slot || !slot->is_leaf() || slot->owner) return nullptr;
  const taken_key key{slot.get(), slot->space_solid.solid.get()};
  BSP_taken_split* const found = taken_splits.find(key);
  if (!found) return nullptr;
  BSP_taken_split& taken = *found;
  BSP_node_type* const leaf = slot.get();
  const BSP_node_type* const copy = taken.node->negative_child.get();
  if (taken.plane != &plane || !same_bits(taken.equation, equation) ||
      !same_bits(taken.cell_time, leaf->space_solid.time) || taken.node->positive_child || !copy || !copy->is_leaf()) {
    return nullptr;
  }
  BSP_forget_leaf_lookup();
  ++BSP_tree_changes;
  std::unique_ptr<BSP_node_type> node = std::move(taken.node);
  RV_solid_en_tijd_opslag_type positive = std::move(taken.positive);
  taken_splits.erase(key);
  node->parent = leaf->parent;
  node->twin = nullptr;
  node->owner = nullptr;
  node->flagged = false;
  node->face_data = nullptr;
  BSP_node_type& negative = *node->negative_child;
  make_copy_of(negative, *leaf);
  leaf->twin = &negative;
  negative.twin = leaf;
  if (leaf->soort == BSP_soort_node::outside_leaf &&
      CP_plane_position_in_extents(equation) == extent_position::inside) {
    leaf->soort = BSP_soort_node::free_leaf;
    negative.soort = BSP_soort_node::free_leaf;
  }
  if (node->packed_cell) {
    // The node holds its cell packed still, and the cell's solid that the leaf held goes, or waits for the next
    // regeneration.
    node->space_solid.time = leaf->space_solid.time;
    if (keeping_cells) {
      kept_cells[node.get()] = {std::move(leaf->space_solid.solid), node->space_solid.time};
    } else {
      cells_put_back.push_back(std::move(leaf->space_solid.solid));
    }
  } else {
    node->space_solid = std::move(leaf->space_solid);
  }
  leaf->space_solid = std::move(positive);
  std::unique_ptr<BSP_node_type> taken_leaf = std::move(slot);
  taken_leaf->parent = node.get();
  node->positive_child = std::move(taken_leaf);
  slot = std::move(node);
  put_back_nodes.insert(slot.get());
  ++BSP_splits_put_back;
  return slot.get();
}

}  // namespace sombrelk
