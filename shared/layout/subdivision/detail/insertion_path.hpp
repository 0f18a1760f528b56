#pragma once

// The order in which a regeneration inserts the planes, what it remembers of each insertion, and the short way that
// a regeneration takes after planes were only added or removed: the planes from the first one removed or changed on
// are taken out of the tree that the last regeneration built, those that stay and the new ones go in again, and only
// the planes whose traces that reaches are traced and tidied again. The short way is taken only when
// the result is the one that rebuilding the whole tree gives, bit for bit: the same tree, the same contours.

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "layout/planes/physical_planes.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

/// The passes of an insertion sweep, strictest first; the last only in developer mode, for planes that went in by
/// the third.
enum class insertion_pass { resting_on_inserted = 1, along_inserted = 2, any = 3, again = 4 };

/// What one regeneration remembers between its insertions.
struct insertion_state {
  bool first = true;
  bool developer = false;
  std::unordered_set<std::size_t> retried;  ///< indices of planes that went in by the third pass
};

/// The plane that goes in next and the pass that lets it.
struct insertion_choice {
  std::size_t index = 0;
  insertion_pass pass = insertion_pass::any;
};

/// The first plane of the list that passes, trying the strictest pass first; none when none is left. A plane counts
/// as in when its `regeneration_claimed` is set.
std::optional<insertion_choice> BSP_next_insertion(const FV_plane_list& planes, const insertion_state& state);

/// The bookkeeping of the state after the chosen plane went in.
void BSP_note_insertion(const insertion_choice& choice, insertion_state& state);

/// A regeneration that rebuilds the whole tree begins: what the last one left is forgotten.
void BSP_begin_regeneration_record(const FV_plane_list& planes, bool developer);

/// The plane goes in next; its contour has been matched to its traces in the tree as it is. Called just before the
/// plane is inserted.
void BSP_record_insertion(FV_physical_plane_class& plane);

/// The plane's insertion put `node` in the place of `leaf`, whose twin was `twin` before.
void BSP_record_split(const FV_physical_plane_class& plane, BSP_node_type& node, BSP_node_type& leaf,
                      BSP_node_type* twin);

/// The regeneration has inserted its planes and tidied their contours: what it made may be built on by the next.
void BSP_finish_regeneration_record(const std::unique_ptr<BSP_node_type>& root, const FV_plane_list& planes);

/// Whether `root` is the tree that the last regeneration left, unchanged since.
bool BSP_tree_as_last_regenerated(const BSP_node_type* root);

/// When the planes differ from those of the last regeneration only by planes added after them or removed, and
/// inserting the new ones and those after the first removed into its tree gives what rebuilding would: takes out and
/// inserts them, tidies the contours that change, and answers true. Else changes nothing and answers false.
bool BSP_regenerate_by_insertion(std::unique_ptr<BSP_node_type>& root, FV_plane_list& planes);

/// While one is holding, the short way keeps what the heap holds free at its end rather than give it back: for a change
/// that regenerates twice in a row, whose second regeneration makes and lets go of as much again. The heap goes back
/// at the end of the next short way that is not held, or when this one goes, whichever comes first.
class BSP_heap_kept_for_next_regeneration {
 public:
  explicit BSP_heap_kept_for_next_regeneration(bool hold);
  ~BSP_heap_kept_for_next_regeneration();
  BSP_heap_kept_for_next_regeneration(const BSP_heap_kept_for_next_regeneration&) = delete;
  BSP_heap_kept_for_next_regeneration& operator=(const BSP_heap_kept_for_next_regeneration&) = delete;
  /// The regenerations from here on give the heap back again.
  void stop();
};

/// How many regenerations took the short way, for the tests that hold it to the whole rebuild.
inline std::size_t BSP_regenerations_by_insertion = 0;

/// Whether `BSP_regenerate` may take the short way; the tests that hold it to the whole rebuild switch it off.
inline bool BSP_insertion_path_allowed = true;

/// Whether the short way leaves packed the cells that it takes out and nothing would read; the test that holds the
/// numbers that they draw to those of unpacking them switches it off.
inline bool BSP_unread_cells_left_packed = true;
/// How many cells the short way left packed, for that test.
inline std::size_t BSP_cells_left_packed = 0;

}  // namespace sombrelk
