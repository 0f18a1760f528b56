#pragma once

// What a remote system holds of the subdivision: its physical planes with their contours, the planes that it has
// removed, and its change log, fetched over TCP. The remote system answers layout requests in field-dictionary XML,
// each message preceded by its length; its change log travels as the Base64 form of UTF-16 log XML.

#include <cstdint>
#include <string>
#include <vector>

#include "layout/exchange/change_log.hpp"
#include "layout/planes/physical_planes.hpp"

namespace sombrelk {

/// Where the remote system listens: the address (empty for this computer) and the TCP port.
struct layout_server_address {
  std::string address;
  std::int32_t port = -1;
};

/// The address that `set_layout_server_address` gave, else the user's interoperability settings "xmlclientipaddress"
/// and "xmlclientport" (an empty address and port -1 when they are not set).
layout_server_address layout_server();
void set_layout_server_address(layout_server_address server);
/// Goes back to the user's settings.
void forget_layout_server_address();

/// What the remote system sent, in this model's numbering.
struct remote_subdivision {
  /// New planes in no list of the model: one with a local plane's GUID has that plane's ID; any other an ID above every
  /// local one. Their contour vertices name planes by those IDs, or keep a GUID that names no plane of either.
  FV_plane_list planes;
  std::vector<FV_removed_physical_plane_type> removed_planes;  ///< GUIDs, with unset time stamps
  owned_change_log change_log;                                 ///< null when the reply carried none
};

enum class remote_fetch_result : std::uint8_t {
  fetched,
  no_connection,   ///< told to the user
  malformed_reply  ///< told on the console; nothing of the reply is kept
};

/// Asks the remote system for its subdivision and its change log, and appends what it sends to `into`. The model's
/// highest plane ID rises past the remote IDs; nothing else of the model changes.
remote_fetch_result fetch_remote_subdivision(remote_subdivision& into);

}  // namespace sombrelk
