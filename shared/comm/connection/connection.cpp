/*
 * Opens, serves and closes links of several kinds through one set of calls, which branch on the
 * link's kind. A link is initialised first and then given its addresses; a server opens once and
 * then waits for and disconnects clients in turn, while a client connects. The state lives in the
 * link, except for a process-wide list of TCP connections that closing sets aside and a later
 * connect picks up again.
 */
#include "comm/connection/connection.hpp"

#include <chrono>
#include <thread>
#include <vector>

#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "comm/connection/transfer.hpp"
#include "compat/errors.hpp"
#include "platform/ipc/shared_memory.hpp"

namespace sombrelk {
namespace {

using enum ipc_connection_type;
using enum ipc_connection_synchronisatie_type;

constexpr const char* this_computer = "127.0.0.1";
constexpr std::size_t longest_first_message = 512;
constexpr std::int32_t default_block_size = 1000;
constexpr std::chrono::milliseconds watchdog_interval(100);

struct openstaande_tcpip_connectie_type {
  std::string host;
  std::int32_t port;
  std::shared_ptr<platform::socket> socket;
};

// Entries are not removed: a broken connection only loses its socket, and its place is filled
// again by the next one kept for that address and port.
std::vector<openstaande_tcpip_connectie_type>& kept_tcp_connections() {
  static std::vector<openstaande_tcpip_connectie_type> connections;
  return connections;
}

template <class Handle>
void close_and_forget(std::shared_ptr<Handle>& handle) {
  // The handle is emptied before the close, so the link no longer holds it even if closing throws.
  // A null handle is passed over.
  if (const auto closing = std::move(handle)) closing->close();
}

void start_exchange(ipc_connection_info_type& link) {
  link.end_of_message = link.kill_server = link.link_lost = false;
  // Otherwise the remains of one peer's message would be read as the start of the next peer's.
  link.partial_frame.clear();
}

bool mark_open_if(ipc_connection_info_type& link, bool opened) {
  if (opened) link.open = link.connected = true;
  return opened;
}

bool open_serial_port(ipc_connection_info_type& link) {
  // `ipc_receive_string` comes through here before each receive, so an open port must be left as
  // it is.
  if (link.open) return true;
  link.serial_error = link.link_lost = false;
  const platform::serial_settings settings{link.baud_rate, link.data_bits, link.parity, link.stop_bits,
                                           link.handshaking};
  return mark_open_if(link,
                      serial_open_port(link.serial_port, link.com_port, settings, serial_failures::in_message_box));
}

bool open_blocks(ipc_connection_info_type& link) {
  // This also keeps `ipc_connect` from sending the text-flow init string over a block.
  link.synchronisatie = raw_stream;
  if (link.open) return false;
  link.open = shmem_open_block(link.shm_in, link.shm_in_prefix + link.shm_name, {.info_size = link.shm_in_size});
  // The result rests on the input block alone: without an output block the link is open but not
  // connected.
  if (link.open && !link.shm_out_prefix.empty())
    link.connected =
        shmem_open_block(link.shm_out, link.shm_out_prefix + link.shm_name, {.info_size = link.shm_out_size});
  return link.open;
}

bool open_file(std::shared_ptr<file_stream>& file, const std::string& name, open_mode mode) {
  if (name.empty()) return false;
  try {
    file = std::make_shared<file_stream>(name, mode);
    return true;
  } catch (const recoverable_error&) {
    return false;
  }
}

bool open_files(ipc_connection_info_type& link) {
  // The two sides open independently, and a side already open is left alone. With only an input
  // name, the link becomes open but not connected and the call succeeds; repeating it opens
  // nothing and gives false.
  const bool input = !link.open && open_file(link.input_file, link.input_file_name, open_mode::read);
  const bool output = !link.connected && open_file(link.output_file, link.output_file_name, open_mode::create);
  if (input) link.link_lost = false;
  link.open |= input;
  link.connected |= output;
  return input || output;
}

bool close_files(ipc_connection_info_type& link) {
  // The line end has to be written while the output file is still there.
  const bool line_ended = !link.output_line_unfinished || ipc_write(link, "\r\n");
  link.output_line_unfinished = false;
  link.input_file.reset();
  try {
    // Closed explicitly, not just released like the input, because a failure here must reach the
    // caller as false.
    close_and_forget(link.output_file);
    return line_ended;
  } catch (const recoverable_error&) {
    return false;
  }
}

bool accept_client(ipc_connection_info_type& link) {
  while (link.listen_socket && (link.socket = link.listen_socket->accept())) {
    // In text flow this is where a client proves itself with the init string. In a raw stream
    // nothing is read, because `ipc_receive_string` asks for 0 bytes.
    const std::string first_message = ipc_receive_string(link, longest_first_message);
    if (link.synchronisatie != textflow || first_message == ipc_textflow_init) return true;
    ipc_disconnect(link);
    // Clears what the rejected client left in the flags and the partial frame before the next one
    // is accepted.
    start_exchange(link);
  }
  return false;
}

// Blocks the calling thread, looking every 100 ms and handling pending messages in between. A
// watchdog that has moved wins over a peer found dead in the same round.
bool wait_for_watchdog(ipc_connection_info_type& link, const std::function<bool()>& given_up) {
  while (link.open) {
    // Asked first: a peer may well advance its watchdog and be gone at once.
    const bool hopeless = (given_up && given_up()) || link.shm_in.mutex->notice_killed_peer();
    if (shmem_watchdog_changed(link.shm_in)) return true;
    if (hopeless) break;
    Y_process_pending_messages();
    std::this_thread::sleep_for(watchdog_interval);
  }
  return false;
}

std::shared_ptr<platform::socket> connect_pipe(const ipc_connection_info_type& link) {
  if (link.pipe_host.empty() || link.pipe_host == ".") return platform::socket::connect_pipe(link.pipe_name);
  Y_message(translate_sentence("A pipe on another computer ($s) can not be opened", {link.pipe_host}),
            message_kind::error);
  return nullptr;
}

std::shared_ptr<platform::socket> kept_socket(const ipc_connection_info_type& link) {
  const std::int32_t place = ipc_find_open_tcp_connection(link.tcp_address, link.tcp_port);
  if (place == 0) return nullptr;
  auto& socket = kept_tcp_connections()[place - 1].socket;
  // A connection that the peer has ended is dropped from the list too, so the null returned makes
  // `connect_tcp` set up a new one. Otherwise the list keeps its share of the socket while the
  // link uses it.
  if (socket && socket->peer_has_stopped_sending()) socket.reset();
  return socket;
}

std::shared_ptr<platform::socket> connect_tcp(ipc_connection_info_type& link) {
  // The search goes by `tcp_address` as it stands, before the host name is resolved.
  if (link.keep_open)
    if (auto socket = kept_socket(link)) return socket;
  if (const std::string host(strip_text(link.tcp_host_name)); !host.empty())
    link.tcp_address = platform::resolve_host(host).value_or(this_computer);
  // The cast keeps the low 16 bits: 65616 becomes port 80.
  return platform::socket::connect_tcp(platform::is_host_address(link.tcp_address) ? link.tcp_address : this_computer,
                                       static_cast<std::uint16_t>(link.tcp_port), link.tcp_deadline);
}

// Moves the socket out of the link, so the closing that follows in `ipc_close` finds nothing to
// close. An address and port have at most one entry.
void keep_for_reuse(ipc_connection_info_type& link) {
  auto& kept = kept_tcp_connections();
  if (const std::int32_t place = ipc_find_open_tcp_connection(link.tcp_address, link.tcp_port))
    kept[place - 1].socket = std::move(link.socket);
  else
    kept.push_back({link.tcp_address, link.tcp_port, std::move(link.socket)});
}

}  // namespace

void ipc_init_connection(ipc_connection_info_type& link, ipc_connection_type kind) {
  require(kind <= file_pair, "Unknown kind of connection");
  link.kind = kind;
  link.open = link.connected = link.serial_error = false;
  start_exchange(link);
  link.synchronisatie = kind == shared_memory || kind == file_pair ? crlf_lines : raw_stream;
  // Goes by the new kind, set above. The handles are released, not closed, so a copy of the link
  // can go on using them.
  if (ipc_uses_socket(link)) {
    link.listen_socket.reset();
    link.socket.reset();
  }
  switch (kind) {
    case none:
      break;
    case named_pipe:
      link.pipe_host = link.pipe_name = "";
      break;
    case tcpip:
      link.tcp_address.clear();
      link.tcp_port = 0;
      link.keep_open = false;
      link.reconnect = true;
      break;
    case serial_port: {
      constexpr platform::serial_settings defaults;
      link.com_port = 1;
      link.baud_rate = defaults.baud_rate;
      link.data_bits = defaults.data_bits;
      link.handshaking = defaults.handshaking;
      link.parity = defaults.parity;
      link.stop_bits = defaults.stop_bits;
      break;
    }
    case shared_memory:
      link.shm_name = link.shm_in_prefix = link.shm_out_prefix = "";
      link.shm_in_size = link.shm_out_size = default_block_size;
      break;
    case file_pair:
      link.input_file_name = link.output_file_name = "";
      break;
  }
}

// Gives false without touching the link for pipes and TCP, which `ipc_receive_string` also passes
// in here.
bool ipc_open_other(ipc_connection_info_type& link) {
  switch (link.kind) {
    case serial_port:
      return open_serial_port(link);
    case shared_memory:
      return open_blocks(link);
    case file_pair:
      return open_files(link);
    default:
      return false;
  }
}

bool ipc_open_server(ipc_connection_info_type& link) {
  if (!ipc_uses_socket(link)) return ipc_open_other(link);
  if (link.open) return false;
  link.listen_socket = link.kind == tcpip ? platform::listener::on_tcp_port(static_cast<std::uint16_t>(link.tcp_port))
                                          : platform::listener::on_pipe(link.pipe_name);
  return mark_open_if(link, link.listen_socket != nullptr);
}

bool ipc_wait_for_client(ipc_connection_info_type& link, const std::function<bool()>& given_up) {
  start_exchange(link);
  if (ipc_uses_socket(link)) return accept_client(link);
  if (link.kind == shared_memory) return wait_for_watchdog(link, given_up);
  return link.open || link.connected;
}

void ipc_disconnect(ipc_connection_info_type& link) {
  if (ipc_uses_socket(link)) {
    // Only the client's socket goes; the listener stays for the next `ipc_wait_for_client`.
    close_and_forget(link.socket);
  } else if (link.kind == shared_memory && link.connected) {
    const shmem_hold hold(link.shm_out);
    shmem_update_watchdog(link.shm_out);
  }
}

bool ipc_connect(ipc_connection_info_type& link) {
  start_exchange(link);
  if (ipc_uses_socket(link)) {
    link.socket = link.kind == tcpip ? connect_tcp(link) : connect_pipe(link);
    if (!mark_open_if(link, link.socket != nullptr)) return false;
  } else if (!ipc_open_other(link)) {
    return false;
  }
  // This must be the first message, since a text-flow server drops a client that opens with
  // anything else.
  if (link.synchronisatie == textflow) ipc_send_init(link);
  return true;
}

bool ipc_close(ipc_connection_info_type& link) {
  require(link.kind <= file_pair, "Unknown kind of connection");
  // Must come before the sockets are closed, or there would be no live connection left to keep.
  if (link.kind == tcpip && link.keep_open && link.socket) keep_for_reuse(link);
  close_and_forget(link.listen_socket);
  close_and_forget(link.socket);
  serial_close_port(link.serial_port);
  shmem_close_block(link.shm_out);
  shmem_close_block(link.shm_in);
  const bool all_written = close_files(link);
  link.open = link.connected = link.link_lost = false;
  link.partial_frame.clear();
  return all_written;
}

std::int32_t ipc_find_open_tcp_connection(const std::string& address, std::int32_t port) {
  const auto& kept = kept_tcp_connections();
  // Searching from the end makes 0 the natural result for no match. With three entries and a match
  // in the second, the place goes from 3 to 2 and stops, so callers subtract 1 to index the list.
  auto place = static_cast<std::int32_t>(kept.size());
  while (place > 0 && (kept[place - 1].host != address || kept[place - 1].port != port)) --place;
  return place;
}

}  // namespace sombrelk
