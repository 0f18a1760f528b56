#pragma once

// The reply of a remote system to the export requests, as read, before its planes are taken into this model's
// numbering.

#include <string>
#include <vector>

#include "layout/exchange/change_log.hpp"
#include "layout/planes/physical_planes.hpp"

namespace sombrelk {

struct ipc_connection_info_type;

struct remote_reply {
  FV_plane_list planes;  ///< with the IDs and GUID references of the reply
  std::vector<FV_removed_physical_plane_type> removed;
  std::string base64;  ///< the change log: every `log_layout` value, joined
  bool whole = false;  ///< the reply ended where it should, and the reader found nothing wrong in it
};

/// Reads one reply from the link.
remote_reply read_remote_reply(ipc_connection_info_type& link);

/// The log whose UTF-16 XML the text is in Base64, up to its first zero unit; a log that the library cannot read is
/// told on the console and gives an empty list.
owned_change_log decoded_log(const std::string& base64);

}  // namespace sombrelk
