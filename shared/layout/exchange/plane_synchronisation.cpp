/*
 * Compares the local planes with those fetched from a remote system and takes over what the user
 * selects. The table is built from the local planes first, and the remote planes are then matched
 * to it by GUID; status, proposal and links between equal new planes follow from modification
 * times and removal records. Applying walks the rows once, changing the model or recording a
 * decline, then regenerates the subdivision if needed, merges the change logs and classifies the
 * rows again. Rows point into the local plane list and into the fetched data, so both must outlive
 * the table's use of them.
 */
#include "layout/exchange/plane_synchronisation.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <span>
#include <tuple>

#include "base/text/letter_case.hpp"
#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "base/time/time_stamps.hpp"
#include "base/user_port.hpp"
#include "geom/plane.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "layout/subdivision/detail/tree.hpp"
#include "layout/subdivision/regeneration.hpp"
#include "tessovex/tessovex.h"

namespace sombrelk {
namespace {

using enum status_type;

bool is_interior(FV_physical_plane_class& plane) { return FV_plane_position_kind(plane) == plane_position::interior; }

std::pair<const FV_physical_plane_class*, const FV_physical_plane_class*> planes_of(
    const FV_boundary_contour_vertex_class& v, const FV_plane_list& list) {
  return {FV_find_physical_plane_by_ID(list, v.plane_ID_1, true),
          FV_find_physical_plane_by_ID(list, v.plane_ID_2, true)};
}

std::string without_spaces(std::string text) {
  remove_spaces(text);
  return text;
}

// The order of the two planes does not matter: a vertex between 3 and 7 is the same corner as one
// between 7 and 3.
bool same_ID_pair(const FV_boundary_contour_vertex_class& a, const FV_boundary_contour_vertex_class& b) {
  return (a.plane_ID_1 == b.plane_ID_1 && a.plane_ID_2 == b.plane_ID_2) ||
         (a.plane_ID_1 == b.plane_ID_2 && a.plane_ID_2 == b.plane_ID_1);
}

/// Whether the contours name the same corners, by the IDs of their planes and their states.
bool contours_differ(const FV_physical_plane_class& local, const FV_physical_plane_class& remote) {
  const auto matched = [](const auto& v, const auto& ring) {
    return std::ranges::any_of(
        ring, [&](const auto& w) { return same_ID_pair(*v, *w) && v->vertex_state == w->vertex_state; });
  };
  // Both directions are needed: if the remote contour has all the local corners and one more, only
  // the second loop finds the difference. The order of the corners round the contour is not
  // compared.
  for (const auto& v : local.boundary_contour_vertices)
    if (!matched(v, remote.boundary_contour_vertices)) return true;
  for (const auto& w : remote.boundary_contour_vertices)
    if (!matched(w, local.boundary_contour_vertices)) return true;
  return false;
}

tessovex_guid to_log_GUID(const GUID_type& g) {
  tessovex_guid t{g.data1, g.data2, g.data3, {}};
  std::copy(g.data4.begin(), g.data4.end(), t.data4);
  return t;
}

/// A log GUID as a value that sorts.
using log_id_key = std::tuple<std::uint32_t, std::uint16_t, std::uint16_t, std::array<std::uint8_t, 8>>;

// The raw array in the GUID has no value comparison, so its eight bytes go into a std::array,
// which the tuple can order for use in a set.
log_id_key key_of(const tessovex_guid& g) {
  std::array<std::uint8_t, 8> tail{};
  std::copy(g.data4, g.data4 + 8, tail.begin());
  return {g.data1, g.data2, g.data3, tail};
}

bool same_log_GUID(const tessovex_guid& a, const tessovex_guid& b) {
  return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 && std::equal(a.data4, a.data4 + 8, b.data4);
}

/// The plane made in the model from a remote plane: its definition made absolute, its contour, GUID, name and the ID by
/// which the other remote planes name it. The subdivision takes it in when it is regenerated.
FV_physical_plane_class& plane_from_remote(FV_physical_plane_class& remote) {
  std::unique_ptr<FV_physical_plane_class> made = FV_new_physical_plane(false);
  FV_set_plane_definition(*made, RV_make_plane_equation(RV_plane_equation(remote.plane_definition)));
  made->boundary_contour_vertices = FV_copy_boundary_contour_vertices(remote.boundary_contour_vertices);
  made->GUID = remote.GUID;
  made->name = remote.name;
  // The fetch gave the remote plane either the ID of its local twin or a new one, and rewrote the
  // remote contours to match. Keeping that ID lets contours copied from other remote planes find
  // this one.
  made->ID = remote.ID;
  FV_register_plane_ID(*made);
  // Places count from 1, so with 12 planes the new one becomes number 13. Ownership passes to the
  // list, and the caller keeps only the reference.
  return FV_insert_physical_plane(std::move(made), FV_number_of_physical_planes() + 1);
}

/// A record with a time stamp is a decline. The plane may have been removed here too, before or after.
bool declined_before(const GUID_type& guid) {
  return std::ranges::any_of(FV_removed_physical_planes, [&](const FV_removed_physical_plane_type& r) {
    return r.GUID == guid && !time_stamp_is_unset(r.time);
  });
}

void decline_in_removed_list(const GUID_type& guid) {
  auto& list = FV_removed_physical_planes;
  // The last decline of this plane gets a new time instead of a second record. Records without a
  // time are passed over, because they stand for a removal here and build_sync_table must go on
  // reading them so.
  const auto last = std::find_if(list.rbegin(), list.rend(), [&](const FV_removed_physical_plane_type& r) {
    return r.GUID == guid && !time_stamp_is_unset(r.time);
  });
  FV_removed_physical_plane_type& record =
      last != list.rend() ? *last : list.emplace_back(FV_removed_physical_plane_type{.GUID = guid});
  record.time = now_utc_time_stamp();
}

/// Applies one selected row; false when the row is gone from the table.
bool apply_row(exchange_state& state, std::size_t i, bool& contour_changed) {
  exchangevlakken_type& row = *state.table[i];
  if (row.status == remote_removed && row.local_plane) {
    // The user is at the table, and is asked before compartments that lost all their spaces go.
    FV_remove_physical_plane(FV_index_of_physical_plane(row.local_plane), true, true, true,
                             [](std::string_view, int) {});
    // This destroys the row that `row` refers to and moves the later ones down. The false tells
    // the caller to stay at the same index: after row 3 goes, the former row 4 is the next row 3.
    state.table.erase(state.table.begin() + static_cast<std::ptrdiff_t>(i));
    return false;
  }
  // A selected row without a remote plane has nothing to take over and counts as handled.
  if (!row.remote_plane) return true;
  FV_physical_plane_class& remote = *row.remote_plane;
  // A remote plane that cannot be cut exactly beside the others stays out, or where it was, and its row unapplied.
  const vector_type0 wanted = RV_plane_equation(remote.plane_definition);
  if (const std::optional<std::string> refusal =
          FV_plane_too_near_another(wanted, FV_physical_plane_list, row.local_plane)) {
    Y_message(translate("Plane") + " " + std::string(remote.name) + ": " + *refusal, message_kind::error);
    return true;
  }
  if (!row.local_plane) {
    // With the local plane filled in, the rebuild after applying matches this row by GUID like any
    // other pair. The flag is needed because the new plane enters the subdivision only at the
    // regeneration.
    row.local_plane = &plane_from_remote(remote);
    contour_changed = true;
  } else {
    FV_physical_plane_class& local = *row.local_plane;
    {
      // A move that the subdivision cannot take leaves the plane where it was, and its row unapplied.
      FV_held_plane_refusals refused;
      FV_redefine_physical_plane(local, RV_make_plane_equation(RV_plane_equation(remote.plane_definition)), false,
                                 false);
      if (!refused.texts.empty()) {
        Y_message(translate("Plane") + " " + std::string(remote.name) + ": " + refused.texts.front(),
                  message_kind::error);
        // Leaving before the rename and the stamps below keeps a refused change from being marked
        // as synchronised.
        return true;
      }
    }
    FV_rename_physical_plane(local, remote.name);
    // Where this stamp is later than the remote plane's, a difference that remains is classed as a
    // local modification and not proposed again.
    local.last_modification_time = now_local_time_stamp();
    // The contour is replaced only when its corners differ, which spares a regeneration when
    // merely the name or a stamp changed.
    if (contours_differ(local, remote)) {
      local.boundary_contour_vertices = FV_copy_boundary_contour_vertices(remote.boundary_contour_vertices);
      contour_changed = true;
    }
  }
  row.local_plane->last_synchronization_time = now_local_time_stamp();
  // Taking the remote state over ends an earlier decline, which apply_declined_time reads from
  // this stamp.
  time_stamp_clear(row.local_plane->remote_time_stamp);
  return true;
}

// Runs for each row that is not selected. The stamp on the local plane is set only if the table
// had proposed the row, so a local modification that was never offered does not count as declined.
// Planes that exist on one side only have no pair to compare, so their decline goes into the
// removal list instead.
void decline_row(exchangevlakken_type& row) {
  if (row.proposed && row.local_plane) row.local_plane->remote_time_stamp = now_local_time_stamp();
  if (row.status == remote_removed && row.local_plane) decline_in_removed_list(row.local_plane->GUID);
  if (row.status == remote_new && row.remote_plane) decline_in_removed_list(row.remote_plane->GUID);
}

// One part of the entry that belongs to a selected row is enough. Either plane's GUID counts, so
// that rows with only a local or only a remote plane are covered too.
bool concerns_synchronised_plane(const exchange_state& state, const log_entry_t& entry) {
  const std::span<const tessovex_guid> parts(entry.parts, entry.part_count);
  return std::ranges::any_of(state.table, [&](const auto& row) {
    if (!row->synchronize) return false;
    return std::ranges::any_of(parts, [&](const tessovex_guid& part) {
      return (row->local_plane && same_log_GUID(part, to_log_GUID(row->local_plane->GUID))) ||
             (row->remote_plane && same_log_GUID(part, to_log_GUID(row->remote_plane->GUID)));
    });
  });
}

void merge_change_logs(const exchange_state& state, sync_outcome& outcome) {
  tessovex_codec* remote = state.remote.change_log.get();
  if (!remote) return;
  change_log_reading local = read_change_log_file();
  if (!local.read || !local.log) {
    outcome.local_log_unreadable = true;
    return;
  }
  // The entries added go in too: a reply may hold one twice.
  std::set<log_id_key> known;
  for (std::int32_t k = 0; k < tessovex_get_entry_count(local.log.get()); ++k)
    if (const log_entry_t* entry = tessovex_get_entry(local.log.get(), k)) known.insert(key_of(entry->id));
  for (std::int32_t i = 0; i < tessovex_get_entry_count(remote); ++i) {
    const log_entry_t* entry = tessovex_get_entry(remote, i);
    if (!entry || known.contains(key_of(entry->id)) || !concerns_synchronised_plane(state, *entry)) continue;
    // An entry that cannot be added is skipped and stays out of `known` and the count, so a second
    // copy in the reply gets another try.
    if (tessovex_add_entry(local.log.get(), entry) != TESSOVEX_SUCCESS) continue;
    known.insert(key_of(entry->id));
    ++outcome.log_entries_added;
  }
  // The file is written only when something was added.
  if (outcome.log_entries_added > 0 && !write_change_log_file(local.log.get())) outcome.local_log_not_written = true;
}

}  // namespace

const char* status_display_name(status_type status) {
  // The names stand in the order of status_type, which indexes them: remote_new is 5 and gives
  // "Remote new". A new status needs its name at the same place; a value past the end gives an
  // empty text.
  static constexpr const char* names[] = {"Unchanged",     "Local modified", "Remote modified", "Local new",
                                          "Local removed", "Remote new",     "Remote removed",  "Buddy"};
  const auto index = static_cast<std::size_t>(status);
  return index < std::size(names) ? names[index] : "";
}

// Works in one direction only: extra vertices of `b` go unnoticed, so a full comparison calls it
// twice with the sides exchanged. GUIDs are compared because an ID has meaning only within its own
// list.
bool contour_vertices_covered(const FV_physical_plane_class& a, const FV_plane_list& list_of_a,
                              const FV_physical_plane_class& b, const FV_plane_list& list_of_b) {
  for (const auto& v : a.boundary_contour_vertices) {
    if (v->vertex_state != 2) continue;
    const auto [v1, v2] = planes_of(*v, list_of_a);
    // A vertex whose planes cannot both be found counts as not covered, which makes the two
    // contours unequal.
    const bool covered = v1 && v2 && std::ranges::any_of(b.boundary_contour_vertices, [&](const auto& w) {
                           if (w->vertex_state != v->vertex_state) return false;
                           const auto [w1, w2] = planes_of(*w, list_of_b);
                           return w1 && w2 && same_unordered_GUID_pair(v1->GUID, v2->GUID, w1->GUID, w2->GUID);
                         });
    if (!covered) return false;
  }
  return true;
}

bool planes_equal_for_sync(const exchange_state& state, FV_physical_plane_class& local, FV_physical_plane_class& remote,
                           bool consider_contour) {
  bool equal = planes_coincide(RV_plane_equation(local.plane_definition), RV_plane_equation(remote.plane_definition));
  // The contours are searched only when the equations already coincide, as the names are below
  // only when everything before agreed.
  if (equal && consider_contour) {
    equal = contour_vertices_covered(local, FV_physical_plane_list, remote, state.remote.planes) &&
            contour_vertices_covered(remote, state.remote.planes, local, FV_physical_plane_list);
  }
  if (equal && state.name_in_equality_test)
    equal = equal_ignoring_case(without_spaces(local.name), without_spaces(remote.name));
  return equal;
}

FV_removed_physical_plane_type* find_removed_plane_record(std::vector<FV_removed_physical_plane_type>& list,
                                                          const GUID_type& guid) {
  const auto found = std::ranges::find_if(list, [&](const auto& r) { return r.GUID == guid; });
  // The pointer goes into the vector and holds only until records are added or removed.
  return found == list.end() ? nullptr : &*found;
}

// With a decline at 11:00, a remote change of 10:00 is held back and one of 12:00 is proposed.
// Call it after `synchronize` has its first value, since `proposed` copies the result; a row with
// one plane only gets that copy.
void apply_declined_time(exchangevlakken_type& row) {
  if (row.local_plane && row.remote_plane &&
      compare_time_stamps(row.local_plane->remote_time_stamp, row.remote_plane->last_modification_time) > 0)
    row.synchronize = false;
  row.proposed = row.synchronize;
}

void build_sync_table(exchange_state& state, bool add_new_rows) {
  auto& table = state.table;
  // Goes backwards so that erasing a row does not shift those still to be visited. Rows with a
  // local plane start as local_new and keep that status unless a later step finds better. Buddy
  // links are cleared first because the rows they point to may be erased or change status.
  for (std::size_t i = table.size(); i-- > 0;) {
    table[i]->buddy = nullptr;
    if (table[i]->local_plane)
      table[i]->status = local_new;
    else if (add_new_rows)
      table.erase(table.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (const auto& r : state.remote.planes) {
    if (!is_interior(*r)) continue;
    bool matched = false;
    for (const auto& row : table) {
      if (!row->local_plane || row->local_plane->GUID != r->GUID) continue;
      matched = true;
      FV_physical_plane_class& local = *row->local_plane;
      row->remote_plane = r.get();
      row->synchronize = false;
      row->identical = planes_equal_for_sync(state, local, *r, state.contour_in_equality_test);
      if (row->identical) {
        row->status = unchanged;
      } else if (compare_time_stamps(local.last_modification_time, r->last_modification_time) > 0) {
        row->status = local_modified;
      } else {
        row->status = remote_modified;
        row->synchronize = true;
      }
      apply_declined_time(*row);
      row->remote_name_text = r->name != local.name ? r->name : translate("The same");
    }
    if (matched || !add_new_rows) continue;
    auto row = std::make_unique<exchangevlakken_type>();
    row->remote_plane = r.get();
    row->remote_name_text = r->name;
    // A record without a time means the plane was removed here, so it is not proposed. A record
    // with a time is a decline: the row stays remote_new, and the last pass below takes its
    // proposal away.
    const FV_removed_physical_plane_type* removed = find_removed_plane_record(FV_removed_physical_planes, r->GUID);
    row->status = removed && time_stamp_is_unset(removed->time) ? local_removed : remote_new;
    row->synchronize = row->status == remote_new;
    apply_declined_time(*row);
    table.push_back(std::move(row));
  }
  // A second pass, because a buddy may be any remote_new row and all of those must exist first.
  for (const auto& row : table) {
    if (row->status == local_new) {
      if (find_removed_plane_record(state.remote.removed_planes, row->local_plane->GUID)) {
        row->status = remote_removed;
        row->synchronize = !declined_before(row->local_plane->GUID);
        row->proposed = row->synchronize;
      } else {
        for (const auto& other : table) {
          if (other->status != remote_new || !other->remote_plane) continue;
          // The contour is left out here, so two new planes are linked on equation and, if the
          // state asks for it, name. If several match, the last one found stays in `buddy`.
          if (!planes_equal_for_sync(state, *row->local_plane, *other->remote_plane, false)) continue;
          row->buddy = other.get();
          other->buddy = row.get();
        }
      }
    } else if (row->status == remote_new &&
               find_removed_plane_record(FV_removed_physical_planes, row->remote_plane->GUID)) {
      // Any record of the plane withdraws the proposal, whether it was removed here or declined.
      row->synchronize = false;
      row->proposed = false;
    }
  }
}

remote_fetch_result start_synchronisation(exchange_state& state) {
  const remote_fetch_result fetched = fetch_remote_subdivision(state.remote);
  // A failed fetch returns before the table is cleared, so the rows of an earlier start remain.
  if (fetched != remote_fetch_result::fetched) return fetched;
  state.table.clear();
  for (const auto& plane : FV_physical_plane_list) {
    if (!is_interior(*plane)) continue;
    auto row = std::make_unique<exchangevlakken_type>();
    row->local_plane = plane.get();
    state.table.push_back(std::move(row));
  }
  build_sync_table(state, true);
  return fetched;
}

sync_outcome synchronise_with_remote(exchange_state& state) {
  sync_outcome outcome;
  bool contour_changed = false;
  // The index moves on only when the row is still there, as apply_row may have erased it.
  for (std::size_t i = 0; i < state.table.size();) {
    exchangevlakken_type& row = *state.table[i];
    if (!row.synchronize) {
      decline_row(row);
      ++i;
    } else if (apply_row(state, i, contour_changed)) {
      ++i;
    }
  }
  // Regenerated once, after all rows, because a contour taken over early may name a plane that a
  // later row adds.
  if (contour_changed) {
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::keep, false, nullptr);
    FV_flag_lost_contour_vertices_all();
  }
  // Must run before the table is rebuilt, since it picks log entries by the `synchronize` marks
  // that the user set and the rebuild overwrites.
  merge_change_logs(state, outcome);
  // Without new rows, the rows of remote planes that were declined or refused stay in the table;
  // those just declined lose their proposal through the record made above.
  build_sync_table(state, false);
  if (state.refresh_callback) state.refresh_callback();
  return outcome;
}

}  // namespace sombrelk
