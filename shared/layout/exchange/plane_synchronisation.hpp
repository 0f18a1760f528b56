#pragma once

// The synchronisation of the physical planes with a remote system: one row for each local plane, remote plane or pair
// of the two with one GUID, classified, with a proposal of what to take over. The local model takes over the remote
// state of the rows that stay selected; the remote system is never changed. A row that the user declines is not
// proposed again until the remote plane changes after the decline.
//
// A screen shows `exchange_state::table`, lets the user tick `synchronize`, and calls `build_sync_table` after it
// changed the equality settings and `synchronise_with_remote` to apply. Everything runs on the thread that owns the
// layout model.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "layout/exchange/remote_exchange.hpp"
#include "layout/planes/physical_planes.hpp"

namespace sombrelk {

enum class status_type : std::uint8_t {
  unchanged,        ///< local and remote plane, found equal
  local_modified,   ///< not equal, the local plane modified later
  remote_modified,  ///< not equal, the remote plane modified at the same time or later
  local_new,        ///< a local plane only
  local_removed,    ///< a remote plane only, which was removed here
  remote_new,       ///< a remote plane only, in every other case
  remote_removed,   ///< a local plane only, which the remote system has removed
  buddy,            ///< no row gets it: equal new planes are linked by `exchangevlakken_type::buddy`
};

/// "Unchanged", "Local modified" and so on, untranslated.
const char* status_display_name(status_type status);

/// A row of the table.
struct exchangevlakken_type {
  bool synchronize = false;      ///< take the remote state over when the changes are applied; the user may change it
  bool proposed = false;         ///< what the table build proposed for `synchronize`
  bool identical = false;        ///< the local and the remote plane were found equal
  std::string remote_name_text;  ///< the remote plane's name, or the translated "The same"
  status_type status = status_type::local_new;
  FV_physical_plane_class* local_plane = nullptr;   ///< of the layout model
  FV_physical_plane_class* remote_plane = nullptr;  ///< of `exchange_state::remote`
  exchangevlakken_type* buddy = nullptr;            ///< the row of an equal plane that is new on the other side
};

struct exchange_state {
  remote_subdivision remote;
  bool name_in_equality_test = true;
  bool contour_in_equality_test = true;
  std::vector<std::unique_ptr<exchangevlakken_type>> table;  ///< rows 1..n held from index 0
  std::function<void()> refresh_callback;                    ///< after the model has changed
};

/// Fetches what the remote system holds and builds the table: a row for each plane inside the ship (the six extreme
/// planes, which every model has alike, are left out) and for each remote plane that matches none.
remote_fetch_result start_synchronisation(exchange_state& state);

/// Whether the equations coincide, and as the state says the contours and the names (without spaces, in any case).
bool planes_equal_for_sync(const exchange_state& state, FV_physical_plane_class& local, FV_physical_plane_class& remote,
                           bool consider_contour);

/// Whether every vertex of `a` that is wanted in the contour has a vertex of `b` in the same state between the same
/// two planes, told by GUID. The planes of a vertex are looked up by ID in the list of its contour (and the model's).
bool contour_vertices_covered(const FV_physical_plane_class& a, const FV_plane_list& list_of_a,
                              const FV_physical_plane_class& b, const FV_plane_list& list_of_b);

/// The first record with the GUID, or null.
FV_removed_physical_plane_type* find_removed_plane_record(std::vector<FV_removed_physical_plane_type>& list,
                                                          const GUID_type& guid);

/// A row whose local plane was declined after the remote plane's last change is not proposed.
void apply_declined_time(exchangevlakken_type& row);

/// Classifies the rows anew; with `add_new_rows` the rows of remote planes alone are made again.
void build_sync_table(exchange_state& state, bool add_new_rows);

struct sync_outcome {
  std::int32_t log_entries_added = 0;
  bool local_log_unreadable = false;  ///< so the remote entries were not merged, and the file was left alone
  bool local_log_not_written = false;
};

/// Applies the selected rows to the model, records the declined ones, merges the remote change-log entries about the
/// synchronised planes into the project's change log, and builds the table again.
sync_outcome synchronise_with_remote(exchange_state& state);

}  // namespace sombrelk
