#pragma once

// The links over which the family's programs exchange text, and how they are opened and closed.
// transfer.hpp sends and receives.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "comm/connection/detail/serial_port.hpp"
#include "comm/shared_memory/block.hpp"
#include "compat/files/file_stream.hpp"
#include "platform/ipc/socket.hpp"

namespace sombrelk {

enum class ipc_connection_type : std::uint8_t { none, named_pipe, tcpip, serial_port, shared_memory, file_pair };

/// How messages are told apart. A shared-memory link carries one message a line, whatever this says.
enum class ipc_connection_synchronisatie_type : std::uint8_t {
  raw_stream,  ///< not at all: the receiver asks for a number of bytes
  crlf_lines,  ///< a receive gives one line, or on a pipe or TCP link whatever has arrived
  textflow,    ///< each has its 4-byte length in front, and control strings frame the exchange
};

/// What the XML readers of a connection have received and not yet consumed.
struct ipc_pending_text {
  std::string text;
  std::size_t consumed = 0;
  bool complete = false;  ///< the input has ended

  bool operator==(const ipc_pending_text&) const = default;
};

/// One end of a link, used by one thread at a time. Call `ipc_init_connection`, fill in the addressing members of the
/// kind, and open it. Copies share what is open, and the last of them releases it.
struct ipc_connection_info_type {
  bool open = false;            ///< the link, or its input side
  bool connected = false;       ///< the link, or its output side
  bool end_of_message = false;  ///< the peer has ended its message, or the stream has ended
  bool kill_server = false;     ///< the peer has asked the serving side to stop
  bool serial_error = false;
  bool link_lost = false;  ///< nothing more can arrive: the peer is gone, or it broke the framing
  ipc_connection_synchronisatie_type synchronisatie = ipc_connection_synchronisatie_type::raw_stream;
  ipc_connection_type kind = ipc_connection_type::none;

  std::string partial_frame;  ///< what has arrived of the next text-flow message, with its length
  ipc_pending_text reader_text;
  std::int32_t reader_count = 0;  ///< XML readers at work: a reader's callback may start another

  // Pipes and TCP
  std::shared_ptr<platform::listener> listen_socket;  ///< of a serving end
  std::shared_ptr<platform::socket> socket;
  std::string pipe_host;  ///< must be empty or ".": pipes do not reach other computers
  std::string pipe_name;
  std::string tcp_address;    ///< dotted IPv4; anything else stands for this computer
  std::string tcp_host_name;  ///< resolved into `tcp_address` unless blank; an unknown host is this computer
  std::int32_t tcp_port = 0;  ///< only its low 16 bits count
  bool keep_open = false;     ///< closing keeps the connection for the next `ipc_connect` to that address and port
  bool reconnect = false;     ///< a client whose send fails connects anew and sends once more
  platform::deadline tcp_deadline;  ///< ends every wait of a client

  // Serial ports
  SER_serial_connection_type serial_port;
  std::int32_t com_port = 0;
  std::int32_t baud_rate = 0;
  std::int32_t data_bits = 0;
  platform::serial_handshaking handshaking{};
  platform::serial_parity parity{};
  platform::serial_stop_bits stop_bits{};

  // Shared memory: each block is named by its prefix and `shm_name`, and the two ends swap the prefixes.
  std::string shm_name;
  std::string shm_in_prefix;
  std::string shm_out_prefix;  ///< empty for no output block
  std::int32_t shm_in_size = 0;
  std::int32_t shm_out_size = 0;
  shared_memory_blok_type shm_in;
  shared_memory_blok_type shm_out;

  // File pairs
  std::string input_file_name;   ///< empty for none
  std::string output_file_name;  ///< empty for none
  std::shared_ptr<file_stream> input_file;
  std::shared_ptr<file_stream> output_file;
  bool output_line_unfinished = false;

  bool operator==(const ipc_connection_info_type&) const = default;
};

inline bool ipc_uses_socket(const ipc_connection_info_type& link) {
  return link.kind == ipc_connection_type::named_pipe || link.kind == ipc_connection_type::tcpip;
}

/// Clears the flags and sets the kind with its defaults. The members of other kinds keep their values.
void ipc_init_connection(ipc_connection_info_type& link, ipc_connection_type kind);

/// Opens a serial, shared-memory or file-pair link, whose two ends are alike.
bool ipc_open_other(ipc_connection_info_type& link);

/// Opens the serving end. For TCP that listens on every address of this computer.
bool ipc_open_server(ipc_connection_info_type& link);

/// Waits until a client is there, and on a pipe or TCP link takes its first message, which in text flow must be the
/// init string. On a shared-memory link a client is there when it advances its watchdog, and the wait also ends once
/// `given_up` says so or the peer is found killed. False when there is no client.
bool ipc_wait_for_client(ipc_connection_info_type& link, const std::function<bool()>& given_up = {});

/// Drops the client of a serving end. On a shared-memory link this ends the peer's `ipc_wait_for_client`.
void ipc_disconnect(ipc_connection_info_type& link);

/// Opens the client end, and in text flow sends the init string.
bool ipc_connect(ipc_connection_info_type& link);

/// False when the end of an output file could not be written.
bool ipc_close(ipc_connection_info_type& link);

/// The place, from 1, of the kept connection to that address and port, broken or not; 0 when there is none.
/// The kept connections belong to the process, and to one thread at a time.
std::int32_t ipc_find_open_tcp_connection(const std::string& address, std::int32_t port);

}  // namespace sombrelk
