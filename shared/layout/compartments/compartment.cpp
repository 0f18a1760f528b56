/*
 * Keeps the ship's compartments in one list and their subcompartments in a list inside each, with
 * the calls that make, place, find, walk and remove them. Callers count from 1 and the storage
 * from 0, so positions are clamped or checked and then shifted at this boundary. A removal
 * destroys the object while its slot still points to it, since destructors search the lists for
 * their owner, and closes the slot afterwards. Taking out a subcompartment ends in a recount of
 * the shapes' users, unless one of the counters below postpones it to the end of a larger removal.
 */
#include "layout/compartments/compartment.hpp"

#include <algorithm>
#include <exception>
#include <mutex>

#include "base/threads/critical_section.hpp"
#include "compat/errors.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/detail/default_shape.hpp"
#include "layout/compartments/detail/names.hpp"
#include "layout/compartments/detail/subdivision_interface.hpp"
#include "layout/planes/detail/change_stamps.hpp"

namespace sombrelk {

namespace {

/// The compartments in the list's order, held with a gap where the last one went in or out. The assignment of free
/// spaces puts each compartment that it splits off right after the one split, going down the list: with the gap
/// there, each such insertion moves only the compartments between it and the last, not all that follow it.
class compartment_sequence {
 public:
  // Slots in the gap don't count: 16 slots with a gap from 3 up to 8 hold 11 compartments.
  std::size_t size() const { return slots.size() - gap(); }

  // Indices before the gap map to themselves and later ones skip it: with a gap from 3 up to 8,
  // index 2 is slot 2 and index 3 is slot 8. An insertion or removal can move the slots, so a
  // returned reference must not be kept across one.
  std::unique_ptr<CP_compartment_class>& operator[](std::size_t i) { return slots[i < gap_begin ? i : i + gap()]; }

  /// `compartment` becomes the one at index `i`, 0 to `size()`.
  void insert(std::size_t i, std::unique_ptr<CP_compartment_class> compartment) {
    // Growing comes first because it guarantees an empty slot for the assignment below; moving the
    // gap doesn't change its size.
    if (gap() == 0) grow();
    move_gap_to(i);
    slots[gap_begin++] = std::move(compartment);
  }

  /// Takes out the place at index `i`, whose compartment is gone already.
  void erase(std::size_t i) {
    // With the gap starting at `i`, the compartment of index `i` sits at `gap_end`, and taking
    // that slot into the gap is all that the removal needs.
    move_gap_to(i);
    slots[gap_end++].reset();
  }

 private:
  std::size_t gap() const { return gap_end - gap_begin; }

  // Brings the start of the gap to index `i` by carrying the compartments in between across it.
  // Their order stays the same, and the moved-from pointers are null, so the gap stays empty.
  void move_gap_to(std::size_t i) {
    const auto at = [this](std::size_t k) { return slots.begin() + static_cast<std::ptrdiff_t>(k); };
    if (i < gap_begin) {
      // For a gap from 5 up to 8 and `i` = 3, slots 3 and 4 go to 6 and 7, and the gap becomes 3
      // up to 6. Moving from the back keeps pointers from being overwritten when more are carried
      // than the gap is wide.
      std::move_backward(at(i), at(gap_begin), at(gap_end));
      // Has to precede the next line, as it needs the old `gap_begin`.
      gap_end -= gap_begin - i;
      gap_begin = i;
    } else if (i > gap_begin) {
      const std::size_t n = i - gap_begin;
      // The opposite case: for a gap from 3 up to 6 and `i` = 5, slots 6 and 7 go to 3 and 4, and
      // the gap becomes 5 up to 8.
      std::move(at(gap_end), at(gap_end + n), at(gap_begin));
      gap_begin += n;
      gap_end += n;
    }
  }

  // Doubles the slots, or makes the first 16, and puts all the new room into the gap. With 16 full
  // slots and the gap at 10, the first 10 stay in front, the other 6 go to slots 26 to 31, and the
  // gap runs from 10 up to 26.
  void grow() {
    constexpr std::size_t smallest = 16;
    std::vector<std::unique_ptr<CP_compartment_class>> grown(std::max(smallest, 2 * slots.size()));
    const std::size_t after = slots.size() - gap_end;
    std::move(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(gap_begin), grown.begin());
    std::move(slots.end() - static_cast<std::ptrdiff_t>(after), slots.end(),
              grown.end() - static_cast<std::ptrdiff_t>(after));
    gap_end = grown.size() - after;
    slots = std::move(grown);
  }

  /// The compartments before the gap, the gap of empty slots, and the compartments after it.
  std::vector<std::unique_ptr<CP_compartment_class>> slots;
  // The gap is `gap_begin` up to but not including `gap_end`, with 0 <= `gap_begin` <= `gap_end`
  // <= `slots.size()`; equal values mean that no slot is free.
  std::size_t gap_begin = 0;
  std::size_t gap_end = 0;
};

/// Above 0 while all compartments go, which count the shapes' users once at the end.
int removing_all = 0;
/// Above 0 while a loop removes subcompartments and counts the shapes' users once at its end.
int recount_deferrals = 0;
/// Whether a subcompartment went while the count was deferred.
bool recount_owed = false;

/// Outlives every other module's state: compartments that are still there at the end are not destroyed, since their
/// destructors would call on modules that are gone by then.
compartment_sequence& the_compartments() {
  static auto* const list = new compartment_sequence;
  return *list;
}

/// The pipes and points whose coordinates a new compartment measures from the principal planes.
constexpr int initialised_pipes = 2;
// One less than the slots available, here and for the special points: pipe point 50, special point
// 40 and the whole third pipe keep their plain defaults.
constexpr int initialised_pipe_points = 49;
constexpr int initialised_special_points = 39;

// `count` + 1 means after the last one. With 5 in the list, 0 or less gives 1 and 99 gives 6.
std::int32_t clamped_position(std::int32_t position, std::size_t count) {
  return std::clamp<std::int32_t>(position, 1, static_cast<std::int32_t>(count) + 1);
}

}  // namespace

// The texts are picked by numeric value, so their order must follow `point_soort`, and a new kind
// needs its text at the same place. A value past the table gives an empty text, not null.
const char* point_kind_text(point_soort kind) {
  static constexpr const char* texts[] = {"Unspecified point",
                                          "Open opening",
                                          "Weathertight opening",
                                          "Watertight \"opening\"",
                                          "Alarm sensor",
                                          "Pressure gauge",
                                          "Hopper edge (point of pouring out)",
                                          "Overflow of hopper (closable)",
                                          "Overflow of hopper (non-closable)",
                                          "Emergency exit",
                                          "Last point type"};
  const auto index = static_cast<std::size_t>(kind);
  return index < std::size(texts) ? texts[index] : "";
}

const StaticArray<CP_soundingpipe_type, 1, number_of_pipe_slots>& CP_initial_sounding_pipes() {
  static const auto pipes = [] {
    StaticArray<CP_soundingpipe_type, 1, number_of_pipe_slots> initial;
    initial[1].name = " 1";
    // Letter A without `letter_active_bit`, so not in use, whereas a special point starts with
    // 129: letter A and in use.
    initial[1].letter_code = 1;
    for (int pipe = 1; pipe <= initialised_pipes; ++pipe) {
      for (int point = 1; point <= initialised_pipe_points; ++point) RV_init_point(initial[pipe].points[point], true);
    }
    return initial;
  }();
  return pipes;
}

const StaticArray<point_table_entry, 1, maximum_special_points>& CP_initial_special_points() {
  static const auto points = [] {
    StaticArray<point_table_entry, 1, maximum_special_points> initial;
    for (int point = 1; point <= initialised_special_points; ++point) RV_init_point(initial[point].coordinates, true);
    return initial;
  }();
  return points;
}

// A negative capacity makes a table without lines. `number_of_lines` remains 0 whatever the
// capacity, as it counts the lines filled in.
CP_tanktabel_type::CP_tanktabel_type(std::int32_t capacity) : lines(static_cast<std::size_t>(std::max(capacity, 0))) {}

CP_tanktabel_element& CP_tanktabel_type::line(std::int32_t i) {
  return lines[checked_offset(static_cast<std::int64_t>(i) - 1, lines.size())];
}

const CP_tanktabel_element& CP_tanktabel_type::line(std::int32_t i) const {
  return lines[checked_offset(static_cast<std::int64_t>(i) - 1, lines.size())];
}

// The union doesn't destroy its members by itself, so `capacity_` tells which one is alive: 1 for
// the pointer held in place, more for the block.
CP_subcompartment_list::~CP_subcompartment_list() {
  clear();
  if (capacity_ == 1) {
    one_.~value_type();
  } else {
    delete[] many_;
  }
}

const CP_subcompartment_list::value_type& CP_subcompartment_list::at(std::size_t i) const {
  return data()[checked_offset(static_cast<std::int64_t>(i), size_)];
}

CP_subcompartment_list::iterator CP_subcompartment_list::insert(const_iterator at, value_type subcompartment) {
  // Taken before any growth, since `at` points into storage that growing gives up.
  const auto k = static_cast<std::size_t>(at - data());
  if (size_ == capacity_) {
    // Capacities run 1, 2, 4 and so on and never return to 1, which is what lets `capacity_ == 1`
    // stand for the pointer held in place.
    const std::uint32_t grown = 2 * capacity_;
    auto* block = new value_type[grown];
    std::move(begin(), end(), block);
    if (capacity_ == 1) {
      // `one_` and `many_` share the same bytes, so the pointer must be moved out and its lifetime
      // ended before `many_` is written.
      one_.~value_type();
    } else {
      delete[] many_;
    }
    many_ = block;
    capacity_ = grown;
  }
  value_type* const first = data();
  // Moves the tail up one place, last first: inserting at `k` = 1 among three moves 1 and 2 to 2
  // and 3.
  std::move_backward(first + k, first + size_, first + size_ + 1);
  first[k] = std::move(subcompartment);
  ++size_;
  return first + k;
}

CP_subcompartment_list::iterator CP_subcompartment_list::erase(const_iterator at) {
  value_type* const first = data();
  const auto k = static_cast<std::size_t>(at - first);
  // Closing up assigns over place `k`, which destroys any subcompartment still held there. When
  // `k` is the last place nothing moves, and the reset on the next line destroys it instead. `at`
  // must point to an element, not to the end.
  std::move(first + k + 1, first + size_, first + k);
  first[--size_].reset();
  return first + k;
}

// The capacity stays. `reset` empties a slot before it runs the destructor, so a subcompartment
// destroyed here no longer finds itself in its list, unlike one that goes through
// `CP_remove_subcompartment`.
void CP_subcompartment_list::clear() {
  for (value_type& s : *this) s.reset();
  size_ = 0;
}

CP_subcompartment_class::CP_subcompartment_class() : GUID(create_GUID()), modification_time(next_change_stamp()) {}

CP_subcompartment_class::~CP_subcompartment_class() {
  // A shape that a linked subcompartment still uses stays whole, with its solids, for that one.
  const bool shared = shape && shape.use_count() > 1;
  // `use_count` counts every holder of the shape, so a copy of the pointer kept outside the lists
  // also makes it shared.
  if (!shared) {
    BSP_functions().release_subcompartment_leaves(*this);
    if (shape) {
      CP_clear_subcompartment_solids(*this);
      if (CP_shape_body_type* body = shape->body_if_held()) body->frame_contours.clear();
    }
  }
  // This solid belongs to the subcompartment and not to its shape, so it goes even when the shape
  // is shared.
  RV_release_stored_solid(net_solid);
  shape.reset();
}

// The ID comes first because the number and name are built from it: ID 7 gives number 1007 and
// "New compartment (7)". Each construction uses up an ID, whether or not the compartment is ever
// listed.
CP_compartment_class::CP_compartment_class() : modification_time(next_change_stamp()) {
  ID = CP_new_compartment_ID();
  GUID = create_GUID();
  number = ID + 1000;
  name = "New compartment (" + std::to_string(ID) + ")";
}

CP_compartment_class::~CP_compartment_class() {
  // The subcompartments go one by one, last first, so that each can tell whether another still shares its shape.
  while (!subcompartments.empty()) CP_remove_subcompartment(*this, static_cast<std::int32_t>(subcompartments.size()));
  // By now the subcompartments are gone, each through `CP_remove_subcompartment`, which also
  // recounts the shapes' users each time unless that is postponed.
  RV_release_stored_solid(net_solid);
  has_subcompartment_list = false;
  if (!extras_) return;
  RV_release_stored_solid(extras_->body_solid);
  {
    // Only the clearing of the contours needs the lock; the block ends it before the rest of the
    // extras, tank tables included, is destroyed.
    std::lock_guard lock(general_critical_section);
    extras_->frame_contours.clear();
  }
  extras_.reset();
}

// One constant instance serves every compartment without extras, so reading allocates nothing. A
// reference obtained this way stays on the empty instance after `extras()` makes the real one, so
// it must be fetched again.
const CP_compartment_extras& CP_compartment_class::no_extras() {
  static const CP_compartment_extras none;
  return none;
}

std::int32_t CP_new_compartment_ID() { return ++CP_last_compartment_ID; }

std::int32_t CP_number_of_compartments() { return static_cast<std::int32_t>(the_compartments().size()); }

// Null can also come from within the range, as `CP_insert_compartment` accepts a null pointer and
// gives it a place.
CP_compartment_class* CP_compartment(std::int32_t i) {
  if (i < 1 || i > CP_number_of_compartments()) return nullptr;
  return the_compartments()[static_cast<std::size_t>(i - 1)].get();
}

void CP_insert_compartment(std::unique_ptr<CP_compartment_class> compartment, std::int32_t position) {
  const std::int32_t at = clamped_position(position, the_compartments().size());
  // Must come before the move below, which leaves `compartment` null.
  if (compartment) CP_note_compartment_listed(*compartment);
  the_compartments().insert(static_cast<std::size_t>(at - 1), std::move(compartment));
}

CP_compartment_class& CP_new_compartment(std::int32_t position) {
  auto compartment = std::make_unique<CP_compartment_class>();
  // The reference outlives the move, as the list shifts only pointers and the compartment stays
  // where it was allocated.
  CP_compartment_class& made = *compartment;
  CP_insert_compartment(std::move(compartment), position);
  return made;
}

void CP_remove_compartment(std::int32_t i) {
  if (i < 1 || i > CP_number_of_compartments()) return;
  // It is destroyed while the list still holds it, as its subcompartments look for their compartment.
  auto& slot = the_compartments()[static_cast<std::size_t>(i - 1)];
  // Noted while the compartment still exists, as the next line destroys it.
  if (slot) CP_note_compartment_unlisted(*slot);
  // `slot.reset()` would clear the pointer before the destructor runs, and the search for the
  // owner would fail. `release` then drops the dead pointer without a second delete. Nothing in
  // the destructor may insert into or remove from the list of compartments, since `slot` refers to
  // a place in it.
  delete slot.get();
  (void)slot.release();
  the_compartments().erase(static_cast<std::size_t>(i - 1));
}

void CP_remove_all_compartments() {
  // All go: the shapes are counted once, when they have, and not after each subcompartment.
  const std::shared_ptr<void> lookups = BSP_functions().quick_space_lookups();
  ++removing_all;
  // Going from the last to the first leaves the indices still to come unchanged and spares
  // shifting the compartments that remain.
  for (std::int32_t i = CP_number_of_compartments(); i >= 1; --i) CP_remove_compartment(i);
  --removing_all;
  // Called directly, so it counts even while a `CP_deferred_shape_recount` lives.
  CP_recount_shape_usage();
}

std::int32_t CP_index_of_compartment(const CP_compartment_class& compartment) {
  for (std::int32_t i = 1; i <= CP_number_of_compartments(); ++i) {
    if (CP_compartment(i) == &compartment) return i;
  }
  return -1;
}

void CP_for_each_compartment(const std::function<void(CP_compartment_class&)>& visit) {
  // A compartment added during the walk doesn't extend it. If `visit` removes the current one, the
  // next slides into its index and is passed over, and indices past the shortened end give null
  // and are skipped.
  const std::int32_t n = CP_number_of_compartments();
  for (std::int32_t i = 1; i <= n; ++i) {
    if (CP_compartment_class* compartment = CP_compartment(i)) visit(*compartment);
  }
}

CP_compartment_class* CP_find_compartment_by_ID(std::int32_t ID) {
  CP_compartment_class* found = nullptr;
  // The walk doesn't stop at a match, so among duplicates the last wins; returning early would
  // change which one is found.
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    if (compartment.ID == ID) found = &compartment;
  });
  return found;
}

CP_compartment_class* CP_find_compartment_by_GUID(const GUID_type& guid) {
  CP_compartment_class* found = nullptr;
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    if (compartment.GUID == guid) found = &compartment;
  });
  return found;
}

std::int32_t CP_number_of_subcompartments(const CP_compartment_class* compartment) {
  // Counting 0 for a null compartment also makes `CP_subcompartment` return null for one before it
  // dereferences it.
  return compartment ? static_cast<std::int32_t>(compartment->subcompartments.size()) : 0;
}

CP_subcompartment_class* CP_subcompartment(const CP_compartment_class* compartment, std::int32_t i) {
  if (i < 1 || i > CP_number_of_subcompartments(compartment)) return nullptr;
  return compartment->subcompartments[static_cast<std::size_t>(i - 1)].get();
}

void CP_for_each_subcompartment(CP_compartment_class& compartment,
                                const std::function<void(CP_subcompartment_class&)>& visit) {
  const std::int32_t n = CP_number_of_subcompartments(&compartment);
  for (std::int32_t i = 1; i <= n; ++i) {
    if (CP_subcompartment_class* subcompartment = CP_subcompartment(&compartment, i)) visit(*subcompartment);
  }
}

void CP_for_each_subcompartment_of_all(const std::function<void(CP_subcompartment_class&)>& visit) {
  CP_for_each_compartment([&](CP_compartment_class& compartment) { CP_for_each_subcompartment(compartment, visit); });
}

CP_subcompartment_class& CP_new_subcompartment(CP_compartment_class& compartment, std::int32_t position,
                                               bool with_default_shape) {
  compartment.has_subcompartment_list = true;
  const std::size_t n = compartment.subcompartments.size();
  const std::int32_t at = clamped_position(position, n);
  auto subcompartment = std::make_unique<CP_subcompartment_class>();
  if (with_default_shape) subcompartment->shape = CP_make_default_shape();
  // The neighbour is the one that the new subcompartment pushes up, or the last one when it is
  // appended. Of 3, position 2 copies from 2 and position 9 becomes 4 and copies from 3. In an
  // empty list the neighbour is 0, which gives null, and the class defaults stay.
  const std::int32_t neighbour = at <= static_cast<std::int32_t>(n) ? at : at - 1;
  if (const CP_subcompartment_class* next = CP_subcompartment(&compartment, neighbour)) {
    subcompartment->permeability_for_tank_volume = next->permeability_for_tank_volume;
    subcompartment->permeability_for_damage_stability = next->permeability_for_damage_stability;
    subcompartment->inherited_number = next->inherited_number;
  }
  const std::uint8_t c = compartment.convertibility;
  // Follows from the compartment, not from the neighbour: 1 and anything above 3 give false.
  subcompartment->convertible = c == 0 || c == 2 || c == 3;
  CP_subcompartment_class& made = *subcompartment;
  compartment.subcompartments.insert(compartment.subcompartments.begin() + (at - 1), std::move(subcompartment));
  return made;
}

void CP_remove_subcompartment(CP_compartment_class& compartment, std::int32_t i) {
  if (i < 1 || i > CP_number_of_subcompartments(&compartment)) return;
  auto& list = compartment.subcompartments;
  // Destroyed while its compartment still holds it, so that it can tell its shape's other users from itself.
  auto& slot = list[static_cast<std::size_t>(i - 1)];
  // Deleted through the pointer and not with `reset`, so that `CP_compartment_of_subcompartment`
  // still finds it while its destructor runs.
  delete slot.get();
  (void)slot.release();
  list.erase(list.begin() + (i - 1));
  // No count is marked as owed here, because `CP_remove_all_compartments` always counts at its
  // end. Both tests come after the erase, so that any count sees the shortened list.
  if (removing_all > 0) return;
  if (recount_deferrals > 0) {
    recount_owed = true;
    return;
  }
  CP_recount_shape_usage();
}

CP_deferred_shape_recount::CP_deferred_shape_recount() { ++recount_deferrals; }

CP_deferred_shape_recount::~CP_deferred_shape_recount() {
  // Only the outermost of nested deferrals gets past this test: five removals under two of them
  // lead to one count, and none to no count.
  if (--recount_deferrals > 0 || !recount_owed) return;
  recount_owed = false;
  // Leaving by an exception, the counts stay as they were: a later removal counts them again.
  if (std::uncaught_exceptions() == 0) CP_recount_shape_usage();
}

bool CP_subcompartment_exists(const CP_subcompartment_class* subcompartment) {
  // The pointer is only compared with those in the lists and never dereferenced, so it may belong
  // to a subcompartment that is already gone. A new one at the same address would match, though.
  return subcompartment && CP_compartment_of_subcompartment(subcompartment) != nullptr;
}

CP_subcompartment_class* CP_find_subcompartment_by_GUID(CP_compartment_class& compartment, const GUID_type& guid) {
  CP_subcompartment_class* found = nullptr;
  CP_for_each_subcompartment(compartment, [&](CP_subcompartment_class& s) {
    if (s.GUID == guid) found = &s;
  });
  return found;
}

located_subcompartment CP_find_subcompartment_anywhere_by_GUID(const GUID_type& guid) {
  located_subcompartment found;
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    CP_for_each_subcompartment(compartment, [&](CP_subcompartment_class& s) {
      // Both members are set together, so a result without a match has both null.
      if (s.GUID == guid) found = {&compartment, &s};
    });
  });
  return found;
}

CP_subcompartment_class* CP_subcompartment_by_count(CP_compartment_class& compartment, std::int32_t n) {
  return CP_subcompartment(&compartment, n);
}

CP_compartment_class* CP_compartment_of_subcompartment(const CP_subcompartment_class* subcompartment) {
  if (!subcompartment) return nullptr;
  compartment_sequence& list = the_compartments();
  // Searches every list in turn and stops at the first match, so the cost grows with the number of
  // subcompartments on the ship.
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::unique_ptr<CP_compartment_class>& compartment = list[i];
    if (!compartment) continue;
    for (const auto& s : compartment->subcompartments) {
      if (s.get() == subcompartment) return compartment.get();
    }
  }
  return nullptr;
}

// A null `except` leaves nobody out. Only subcompartments in the lists are looked at, whereas the
// destructor's `use_count` sees every holder of the shape.
bool CP_shape_used_by_another(const CP_subcompartment_shape_type* shape, const CP_subcompartment_class* except) {
  if (!shape) return false;
  bool used = false;
  CP_for_each_subcompartment_of_all([&](CP_subcompartment_class& s) {
    if (&s != except && s.shape.get() == shape) used = true;
  });
  return used;
}

}  // namespace sombrelk
