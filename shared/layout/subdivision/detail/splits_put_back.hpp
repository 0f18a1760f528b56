#pragma once

// The splits that the short way of a regeneration takes out of the tree, kept until its insertions are over: a split
// whose plane cuts the very cell again is put back rather than cut anew, and those that are not put back go at the
// end, or beside the insertions where nothing could take them.

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

#include "layout/planes/physical_planes.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

/// A split that the short way took out of the tree: the node, with the copy below it that holds the negative part,
/// and the positive part that the leaf held. When the same plane cuts the same cell again, with the same solid, the
/// split is put back whole instead of cut anew: the modeller would cut the same parts, and the spaces keep the solids
/// from which they were classified. Kept until the short way ends.
struct BSP_taken_split {
  std::unique_ptr<BSP_node_type> node;
  RV_solid_en_tijd_opslag_type positive;
  FILETIME cell_time;
  const FV_physical_plane_class* plane = nullptr;
  vector_type0 equation = vector_all_zero();
};

/// Keeps the split taken out of `leaf`, which holds its cell's solid again, for the same plane to put back. A leaf
/// that was given no cell, as nothing reads it, cannot have the split put back: it goes while the planes go in again.
void BSP_keep_taken_split(const BSP_node_type& leaf, BSP_taken_split taken);

/// Room for as many splits as the planes taken out made: `count` whose leaves hold their cells again, and `unread`
/// whose leaves were given none.
void BSP_reserve_taken_splits(std::size_t count, std::size_t unread);

/// Whether some split that was taken out has not been put back: it is kept still, or it was left unread.
bool BSP_splits_not_put_back();

/// The splits that were left unread, let go on threads of their own while the planes go in again, and their cuts take
/// the records' slots that they free. Two threads: after an early plane went, one alone took longer over the tens of
/// thousands than the insertions took, which then waited for it.
class BSP_unread_splits_going {
 public:
  BSP_unread_splits_going() = default;
  explicit BSP_unread_splits_going(std::vector<BSP_taken_split> splits);
  BSP_unread_splits_going(BSP_unread_splits_going&&) = default;
  /// Those that this one let go are gone first.
  BSP_unread_splits_going& operator=(BSP_unread_splits_going&& other);
  ~BSP_unread_splits_going() { finish(); }

  /// Lets those that the threads have not come to go on the workers, beside them, and joins them.
  void finish();

 private:
  struct going {
    std::vector<BSP_taken_split> splits;
    /// The first that no thread has taken.
    std::atomic<std::size_t> next{0};
  };
  std::unique_ptr<going> going_;
  std::array<std::jthread, 2> threads_;
};

/// Lets the splits that were left unread go (`BSP_unread_splits_going`); on this thread where the modeller writes a
/// journal of its steps or checks them, which both threads would write. They are gone before
/// `BSP_release_taken_splits`.
BSP_unread_splits_going BSP_release_unread_splits();

/// Lets the splits that were taken out and not put back go, in pieces on the workers: their nodes, the copies below
/// them and the solids of both parts, thousands when an early plane went out. Then the splits that were put back are
/// no longer marked, and the cells that the leaves of those held go.
void BSP_release_taken_splits();

/// Whether the node is the node of a split that was put back, while the short way lasts.
bool BSP_put_back(const BSP_node_type* node);

/// Forgets every split kept, however the short way ends.
void BSP_forget_taken_splits();

/// Fetches ahead what `BSP_put_back_split` reads to find whether a split of the leaf was taken out.
void BSP_prefetch_put_back(const BSP_node_type& leaf);

/// When the short way took a split of the leaf in `slot` by this plane out of the tree, and the leaf holds the same
/// cell again, puts that split back in its place as a new insertion at the leaf would make it, and answers the node;
/// else null.
BSP_node_type* BSP_put_back_split(std::unique_ptr<BSP_node_type>& slot, const FV_physical_plane_class& plane,
                                  const vector_type0& equation);

/// While on, the cells that the leaves of the splits put back held are kept, by the node that holds the cell packed,
/// rather than let go: should the next regeneration take the node's plane out again, the leaf gets the very solid,
/// numbered as unpacking the block would number it, rather than an unpack. For a change that regenerates twice in a
/// row, where the second takes out again most of what the first put back.
void BSP_keep_cells_put_back(bool keep);

/// The cell kept for the node, no longer kept; null when none is.
owned_solid BSP_take_kept_cell(const BSP_node_type& node);

/// Lets go of the cells kept, in pieces on the workers.
void BSP_release_kept_cells();

/// Keeps the cells of the splits put back from its making until `stop`, when asked to; those still kept go with it.
class BSP_keeping_cells_put_back {
 public:
  explicit BSP_keeping_cells_put_back(bool keep) { BSP_keep_cells_put_back(keep); }
  ~BSP_keeping_cells_put_back() {
    stop();
    BSP_release_kept_cells();
  }
  BSP_keeping_cells_put_back(const BSP_keeping_cells_put_back&) = delete;
  BSP_keeping_cells_put_back& operator=(const BSP_keeping_cells_put_back&) = delete;
  void stop() { BSP_keep_cells_put_back(false); }
};

/// Whether a removal that regenerates twice keeps the cells for the second; the test that holds their numbers and
/// places to those of unpacking them switches it off.
inline bool BSP_cells_kept_between_regenerations = true;
/// How many cells kept were given to leaves, for that test.
inline std::size_t BSP_kept_cells_taken = 0;

/// How many splits were put back, for the tests.
inline std::size_t BSP_splits_put_back = 0;

}  // namespace sombrelk
