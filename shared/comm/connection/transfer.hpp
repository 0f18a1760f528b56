#pragma once

// Sending and receiving over a connection.
//
// A client's exchange in text flow: `ipc_connect`, any number of `ipc_send_string`, `ipc_send_end_of_message`, and
// `ipc_receive_message` until `ipc_end_of_input`. The server's: `ipc_wait_for_client`, the same receiving and then the
// same sending, and `ipc_disconnect`.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "comm/connection/connection.hpp"

namespace sombrelk {

inline constexpr std::string_view ipc_textflow_init = "ruvo_ipc_textflow#init";
inline constexpr std::string_view ipc_textflow_end_of_message = "ruvo_ipc_textflow#endofmessage";
inline constexpr std::string_view ipc_textflow_kill_server = "ruvo_ipc_textflow#killserver";

/// A text-flow peer that announces more than this is not speaking text flow.
inline constexpr std::size_t ipc_longest_message = 64 << 20;

/// The link itself keeps messages apart, so they need no line ends.
inline bool ipc_carries_messages(const ipc_connection_info_type& link) {
  return link.kind == ipc_connection_type::shared_memory ||
         link.synchronisatie == ipc_connection_synchronisatie_type::textflow;
}

// Every send tells whether the link took all of it.

/// Puts the bytes on the link as they are; in a shared block they become one line.
bool ipc_write(ipc_connection_info_type& link, std::string_view bytes);

/// Sends one block in the link's framing. An empty block is not sent.
bool ipc_send_framed(ipc_connection_info_type& link, std::string_view bytes);

enum class ipc_line_end { no, yes };

/// Sends `text` as one block, and in line mode a line end if asked. A serial, shared-memory or file link that is not
/// open yet is opened first.
bool ipc_send_string(ipc_connection_info_type& link, std::string_view text, ipc_line_end line_end);

/// Opens a text-flow exchange. `ipc_connect` does this.
bool ipc_send_init(ipc_connection_info_type& link);

enum class ipc_server_fate { carries_on, stops };

/// Ends this side's message, in any framing. A file pair needs no such thing.
bool ipc_send_end_of_message(ipc_connection_info_type& link, ipc_server_fate server);

/// Receives at most `capacity` bytes: `wanted` of them from a raw stream, else one message or line. The rest of a
/// longer message comes with the next call; a longer line of a file or a shared block is cut.
std::string ipc_receive(ipc_connection_info_type& link, std::size_t wanted, std::size_t capacity);

/// One message or line of at most `maximum` bytes; nothing from a raw stream. Opens the link as `ipc_send_string` does.
std::string ipc_receive_string(ipc_connection_info_type& link, std::size_t maximum);

/// The same, but a control string sets its flag and gives an empty message.
std::string ipc_receive_message(ipc_connection_info_type& link, std::size_t maximum);

/// Waits for the next stretch of a text in any framing, and loses none of it: a message comes whole, with an LF
/// behind it. Control strings set their flags. Nothing at the end of the input.
std::optional<std::string> ipc_receive_text(ipc_connection_info_type& link);

/// The file or the shared block is exhausted, or a pipe or TCP peer has ended its text-flow message.
bool ipc_end_of_input(ipc_connection_info_type& link);

}  // namespace sombrelk
