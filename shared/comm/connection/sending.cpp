/*
 * Sends bytes over a connection, whatever kind of link lies beneath. Text goes from
 * ipc_send_string, which may first open the link, to ipc_send_framed, which adds the framing, and
 * on to ipc_write, which picks the transport by link.kind. A connected TCP link with reconnect set
 * takes a detour that connects afresh when a write fails. Failures come back as false.
 */
#include <cstdint>

#include "base/user_port.hpp"
#include "comm/connection/transfer.hpp"
#include "compat/errors.hpp"
#include "compat/records/bytes.hpp"

namespace sombrelk {
namespace {

using enum ipc_connection_type;
using enum ipc_connection_synchronisatie_type;

bool write_to_block(ipc_connection_info_type& link, std::string_view line) {
  const shmem_hold hold(link.shm_out);
  return shmem_write_info_line(link.shm_out, line);
}

bool write_to_file(ipc_connection_info_type& link, std::string_view bytes) {
  try {
    link.output_file->write(bytes);
    link.output_line_unfinished = link.synchronisatie != textflow && !bytes.ends_with('\n');
    return true;
  } catch (const recoverable_error&) {
    return false;
  }
}

std::string framed(const ipc_connection_info_type& link, std::string_view bytes) {
  require(link.synchronisatie <= textflow, "Unknown framing");
  ByteSink frame;
  // Text flow puts the length before the bytes, so that the receiver knows where the message ends.
  // A shared block keeps messages apart as lines and gets no length.
  if (link.synchronisatie == textflow && link.kind != shared_memory)
    frame.append_number(static_cast<std::int32_t>(bytes.size()));
  frame.append(bytes);
  return std::move(frame).contents();
}

bool write_or_reconnect(ipc_connection_info_type& link, std::string_view bytes) {
  if (link.synchronisatie == textflow) Y_message("Zie IPC, noot 27a", message_kind::informative);
  // A send to a peer that has left succeeds, and only the refusal that comes back tells.
  if (ipc_write(link, bytes) && !link.socket->has_failed()) return true;
  ipc_disconnect(link);
  if (link.listen_socket) {
    // A serving end has nobody to connect to but itself.
    Y_message("Zie IPC, noot 27b", message_kind::informative);
    return false;
  }
  // The whole frame goes again, because a new connection carries over nothing of the earlier
  // attempt.
  return ipc_connect(link) && ipc_write(link, bytes);
}

}  // namespace

bool ipc_write(ipc_connection_info_type& link, std::string_view bytes) {
  if (!link.connected) return false;
  switch (link.kind) {
    case none:
      return false;
    case named_pipe:
    case tcpip:
      return link.socket && link.socket->send(bytes);
    case serial_port:
      return serial_write(link.serial_port, bytes);
    case shared_memory:
      return write_to_block(link, bytes);
    case file_pair:
      return write_to_file(link, bytes);
  }
  fail_assertion("Unknown kind of connection");
}

bool ipc_send_framed(ipc_connection_info_type& link, std::string_view bytes) {
  if (bytes.empty()) return true;
  // The limit of 64 << 20 is 67,108,864 bytes, so the cast to a 32-bit length in framed cannot
  // overflow.
  if (link.synchronisatie == textflow && bytes.size() > ipc_longest_message) return false;
  const std::string frame = framed(link, bytes);
  return link.kind == tcpip && link.reconnect && link.connected ? write_or_reconnect(link, frame)
                                                                : ipc_write(link, frame);
}

bool ipc_send_string(ipc_connection_info_type& link, std::string_view text, ipc_line_end line_end) {
  // Asked anew at each use, because opening the link can turn crlf_lines on or off between the
  // first answer and the later ones.
  const auto ends_line = [&] { return line_end == ipc_line_end::yes && link.synchronisatie == crlf_lines; };
  if (!text.empty() || ends_line()) ipc_open_other(link);  // this may change the framing
  return ipc_send_framed(link, text) && (!ends_line() || ipc_send_framed(link, "\r\n"));
}

// Goes past ipc_send_framed, whose reconnection calls ipc_connect, which sends this very text: a
// failure here must not start another round.
bool ipc_send_init(ipc_connection_info_type& link) { return ipc_write(link, framed(link, ipc_textflow_init)); }

bool ipc_send_end_of_message(ipc_connection_info_type& link, ipc_server_fate server) {
  if (link.kind == file_pair) return true;
  // The stop request goes ahead of the end mark, which closes the message; if it fails, no end
  // mark follows.
  if (server == ipc_server_fate::stops && !ipc_send_string(link, ipc_textflow_kill_server, ipc_line_end::no))
    return false;
  return ipc_send_string(link, ipc_textflow_end_of_message, ipc_line_end::no);
}

}  // namespace sombrelk
