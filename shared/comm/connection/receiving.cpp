#include <algorithm>
#include <cstdint>
#include <cstring>

#include "comm/connection/transfer.hpp"
#include "compat/errors.hpp"
#include "compat/records/bytes.hpp"

namespace sombrelk {
namespace {

using enum ipc_connection_type;
using enum ipc_connection_synchronisatie_type;

constexpr std::size_t length_size = sizeof(std::int32_t);
constexpr std::size_t file_block_size = 16 * 1024;
constexpr std::size_t unlimited = std::string::npos;

/// What `read` gets from the input file; a file that cannot be read has ended.
template <class Read>
std::string from_file(ipc_connection_info_type& link, Read read) {
  std::string bytes;
  try {
    if (link.input_file) bytes = read(*link.input_file);
  } catch (const recoverable_error&) {
    bytes.clear();
  }
  link.link_lost |= bytes.empty();
  return bytes;
}

/// Up to `most` bytes, as soon as there are any. None when the link is lost, or a serial port stays quiet.
std::string read_some(ipc_connection_info_type& link, std::size_t most) {
  require(link.kind <= file_pair, "Unknown kind of connection");
  if (link.kind == file_pair) return from_file(link, [&](file_stream& file) { return file.read(most); });
  if (link.kind == serial_port) {
    const auto bytes = serial_read(link.serial_port, most);
    if (!bytes) link.serial_error = link.link_lost = true;
    return bytes.value_or("");
  }
  std::string bytes = ipc_uses_socket(link) && link.socket ? link.socket->receive(most) : "";
  link.link_lost |= bytes.empty();
  return bytes;
}

/// Reads until `bytes` has `size` of them; false when the link stops delivering first.
bool fill_up(ipc_connection_info_type& link, std::string& bytes, std::size_t size) {
  while (bytes.size() < size) {
    const std::string more = read_some(link, size - bytes.size());
    if (more.empty()) return false;
    bytes += more;
  }
  return true;
}

/// The next text-flow message, or its first `capacity` bytes. What has come of an incomplete one is kept, since on a
/// serial port the rest may follow.
std::optional<std::string> read_frame(ipc_connection_info_type& link, std::size_t capacity) {
  std::string& frame = link.partial_frame;
  if (!fill_up(link, frame, length_size)) return std::nullopt;
  const auto length = ByteSlice(frame).take_number<std::uint32_t>();
  if (length > ipc_longest_message) {
    // There is no telling where the next message starts, so this length stays in front for good.
    link.link_lost = true;
    return std::nullopt;
  }
  if (!fill_up(link, frame, length_size + length)) return std::nullopt;

  std::string message = frame.substr(length_size, capacity);
  const auto rest = static_cast<std::uint32_t>(length - message.size());
  frame.erase(0, rest == 0 ? unlimited : message.size());
  if (rest != 0) std::memcpy(frame.data(), &rest, length_size);
  return message;
}

std::string read_block_line(ipc_connection_info_type& link) {
  if (!link.open) return "";
  const shmem_hold hold(link.shm_in);
  // Reading the end mark would move the cursor into the line that the peer writes next.
  return shmem_end_of_data(link.shm_in) ? "" : shmem_read_info_line(link.shm_in);
}

std::string read_file_line(ipc_connection_info_type& link) {
  std::string line = from_file(link, [](file_stream& file) { return file.read_line(); });
  if (line.ends_with('\n')) line.pop_back();
  if (line.ends_with('\r')) line.pop_back();
  return line;
}

std::string read_serial_line(ipc_connection_info_type& link, std::size_t capacity) {
  std::string line;
  while (line.size() < capacity) {
    const std::string byte = read_some(link, 1);
    if (byte.empty() || byte == "\n") break;
    if (byte != "\r") line += byte;
  }
  return line;
}

std::string read_line(ipc_connection_info_type& link, std::size_t capacity) {
  if (link.kind == file_pair) return read_file_line(link).substr(0, capacity);
  if (link.kind == serial_port) return read_serial_line(link, capacity);
  return read_some(link, capacity);
}

std::string read_stretch(ipc_connection_info_type& link) {
  if (link.kind == shared_memory) return read_block_line(link);
  if (link.synchronisatie == textflow) return read_frame(link, unlimited).value_or("");
  return read_some(link, link.kind == file_pair ? file_block_size : unlimited);
}

/// Acts on a control string, and tells whether `message` was one.
bool take_control_string(ipc_connection_info_type& link, std::string_view message) {
  if (message == ipc_textflow_end_of_message)
    link.end_of_message = true;
  else if (message == ipc_textflow_kill_server)
    link.kill_server = true;
  else
    return message == ipc_textflow_init;
  return true;
}

}  // namespace

std::string ipc_receive(ipc_connection_info_type& link, std::size_t wanted, std::size_t capacity) {
  if (capacity == 0) return "";
  if (link.kind == shared_memory) return read_block_line(link).substr(0, capacity);
  switch (link.synchronisatie) {
    case raw_stream: {
      std::string bytes;
      link.end_of_message |= !fill_up(link, bytes, std::min(wanted, capacity));
      return bytes;
    }
    case crlf_lines: {
      std::string line = read_line(link, capacity);
      link.end_of_message |= link.link_lost;
      return line;
    }
    case textflow: {
      auto message = read_frame(link, capacity);
      link.end_of_message |= !message;
      return std::move(message).value_or("");
    }
  }
  fail_assertion("Unknown framing");
}

std::string ipc_receive_string(ipc_connection_info_type& link, std::size_t maximum) {
  require(maximum >= 1, "No room for a message");
  ipc_open_other(link);
  return ipc_receive(link, 0, maximum);
}

std::string ipc_receive_message(ipc_connection_info_type& link, std::size_t maximum) {
  std::string message = ipc_receive_string(link, maximum);
  return take_control_string(link, message) ? "" : message;
}

std::optional<std::string> ipc_receive_text(ipc_connection_info_type& link) {
  while (!ipc_end_of_input(link) && !link.link_lost) {
    std::string text = read_stretch(link);
    if (text.empty()) continue;
    if (!take_control_string(link, text)) return ipc_carries_messages(link) ? text + '\n' : text;
    if (text == ipc_textflow_end_of_message && link.kind != shared_memory) break;
  }
  link.end_of_message |= link.link_lost;
  return std::nullopt;
}

bool ipc_end_of_input(ipc_connection_info_type& link) {
  if (ipc_uses_socket(link)) return link.synchronisatie == textflow && link.end_of_message;
  if (link.kind == shared_memory) {
    if (!link.open) return true;
    const shmem_hold hold(link.shm_in);
    return shmem_end_of_data(link.shm_in);
  }
  if (link.kind != file_pair || !link.open) return false;
  try {
    return link.link_lost || (link.partial_frame.empty() && link.input_file->at_end());
  } catch (const recoverable_error&) {
    return true;
  }
}

}  // namespace sombrelk
