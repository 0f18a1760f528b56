#pragma once

// What the compartments hold of the piping: the air-pipe openings that a network brings into their point tables, and
// the networks that serve as their sounding pipes. A point-table entry knows its opening by `first_GUID`, and a
// sounding pipe its network by its `GUID`; an all-zero GUID stands for an entry made otherwise.

#include "base/types/guid.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/piping/piping_messages.hpp"
#include "layout/piping/records.hpp"

namespace sombrelk {

/// The connection from which a point-table entry was copied.
inline GUID_type& connection_GUID(point_table_entry& entry) { return entry.first_GUID; }

/// Takes out of every point table the entries whose opening is gone, and with a network those of that network too.
void remove_stale_air_pipe_points(const PipingNetwork_type* network);

enum class message_box { none, show };

/// Copies the openings of the network into the point tables of the compartments that they de-aerate: the way from an
/// opening through open valves to a compartment, where a closing device on the way that closes against the air makes
/// it an opening with a closing device. A table that is full is reported. With `show` the report is shown, and the
/// messages are then emptied.
void copy_air_pipe_openings(const PipingNetwork_type& network, piping_messages& messages, message_box box);

/// Makes a network of a sounding-pipe system the sounding pipe of its compartment, or says why it cannot be one.
void make_sounding_pipe(const PipingNetwork_type& network, piping_messages& messages);

/// The letter codes of a sounding pipe: bit 7 keeps it from being replaced.
inline constexpr std::int32_t sounding_pipe_kept_bit = letter_active_bit;

enum class sounding_pipe_unlinking { keep_names, rename };

/// Clears every sounding pipe's link to a network that is gone or no longer a sounding-pipe network. Renaming also
/// makes it "---", with one point and only letter bit 0.
void unlink_sounding_pipes(sounding_pipe_unlinking how);

/// Clears the links of the sounding pipes to this one network, names and all else left as they are.
void unlink_sounding_pipes_of(const GUID_type& network_GUID);

}  // namespace sombrelk
