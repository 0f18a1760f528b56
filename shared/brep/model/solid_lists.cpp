/*
 * Keeps the two process-wide lists of solids and numbers each new solid. One mutex guards both
 * heads and the links between the solids. A solid gets its numbers first, then goes to the head of
 * its list or, while its thread defers numbers, to the deferred numbers, to be linked later.
 * Removal undoes whichever was done before it releases the record.
 */
#include "brep/model/solid_lists.hpp"

#include <mutex>

#include "brep/model/deferred_numbering.hpp"
#include "brep/model/detail/linked_list.hpp"
#include "brep/model/records.hpp"
#include "brep/model/walks.hpp"

namespace sombrelk {
namespace {

constinit std::mutex lists_mutex;
constinit solid_type* main_solids = nullptr;
constinit solid_type* secondary_solids = nullptr;
constinit number_counter serials;

solid_type*& head_of(solid_list list) { return list == solid_list::main ? main_solids : secondary_solids; }

solid_type* new_solid_record(int32_t number) {
  auto* solid = allocate_record<solid_type>();
  solid->number = next_number(number, numbering.solids);
  solid->serial = next_number(no_number, serials);
  return solid;
}

void link_solid_first(solid_type* solid) {
  const std::lock_guard lock(lists_mutex);
  link_record(head_of(solid->list), solid);
}

}  // namespace

owned_solid create_solid(solid_list list, int32_t number) {
  solid_type* solid = new_solid_record(number);
  // Set before any linking, now or at the commit, because the linking picks its head by `list`.
  solid->list = list;
  if (deferred_numbers* deferred = deferred_numbers::of_this_thread()) {
    deferred->made(solid);
  } else {
    link_solid_first(solid);
  }
  return owned_solid(solid);
}

void link_made_solid(solid_type* solid) { link_solid_first(solid); }

void link_made_solids(std::span<solid_type* const> solids) {
  // Tens of thousands at the end of a loop of cuts, each made on another thread: the records a few places ahead are
  // fetched while one is linked.
  constexpr std::size_t ahead = 8;
  const std::lock_guard lock(lists_mutex);
  for (std::size_t i = 0; i < solids.size(); ++i) {
    // The bound keeps the index inside the span: of ten solids, 8 and 9 are fetched while 0 and 1
    // are linked.
    if (i + ahead < solids.size()) __builtin_prefetch(solids[i + ahead], 1);
    link_record(head_of(solids[i]->list), solids[i]);
  }
}

void relist_as_made(solid_type& solid) {
  {
    // The block ends before `link_solid_first` takes the same mutex, which a thread cannot lock
    // twice. In between, the solid stands in no list and a search by number misses it.
    const std::lock_guard lock(lists_mutex);
    unlink_record(head_of(solid.list), &solid);
  }
  if (deferred_numbers* deferred = deferred_numbers::of_this_thread()) {
    deferred->made(&solid);
  } else {
    link_solid_first(&solid);
  }
}

number_counter& solid_serial_counter() { return serials; }

void remove_solid(solid_type* solid) {
  if (deferred_numbers* deferred = deferred_numbers::of_this_thread(); deferred && deferred->forget(solid)) {
    release_solid(solid);
    return;
  }
  {
    const std::lock_guard lock(lists_mutex);
    unlink_record(head_of(solid->list), solid);
  }
  release_solid(solid);
}

solid_type* find_solid_by_number(int32_t number) {
  const std::lock_guard lock(lists_mutex);
  for (solid_type* head : {main_solids, secondary_solids})
    for (solid_type* solid : records_from(head))
      if (solid->number == number) return solid;
  return nullptr;
}

void move_solid_before(solid_type* solid, solid_type* other) {
  if (solid == other || solid->list != solid_list::main) return;
  const std::lock_guard lock(lists_mutex);
  // Taken out before the walk, or the solid could be found as its own predecessor. If `other` is
  // null or not in the main list, the walk runs to the end and the solid goes last.
  unlink_record(main_solids, solid);
  solid_type* after = nullptr;
  for (solid_type* member = main_solids; member && member != other; member = member->next) after = member;
  link_record(main_solids, solid, after);
}

int32_t position_in_solid_list(const solid_type* solid) {
  const std::lock_guard lock(lists_mutex);
  int32_t position = 0;
  for (; solid->prev; solid = solid->prev) ++position;
  return position;
}

solid_type* solid_at_position(int32_t position, const solid_type* except) {
  const std::lock_guard lock(lists_mutex);
  // `except` uses up no position: in a list A, B, C without B, position 1 passes A, skips B and
  // gives C.
  for (solid_type* solid : records_from(main_solids))
    if (solid != except && position-- <= 0) return solid;
  return nullptr;
}

void renumber_solids(int32_t value) {
  if (value >= 0) reset_numbering(value);
  const std::lock_guard lock(lists_mutex);
  // The counters run on from one solid to the next: if the faces of the first end at 5, those of
  // the second begin at 6.
  for (solid_type* solid : records_from(main_solids)) {
    solid->number = next_number(no_number, numbering.solids);
    for (face_type* face : faces_of(solid)) face->number = next_number(no_number, numbering.faces);
    for (vertex_type* vertex : vertices_of(solid)) vertex->number = next_number(no_number, numbering.vertices);
  }
}

}  // namespace sombrelk
