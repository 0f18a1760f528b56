#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ipc/serial_line.hpp"

namespace sombrelk {

struct SER_serial_connection_type {
  std::string device;                           ///< empty for the port's own: number 1 is /dev/ttyS0
  std::shared_ptr<platform::serial_line> line;  ///< null when closed

  bool operator==(const SER_serial_connection_type&) const = default;
};

enum class serial_failures { in_message_box, on_console };

/// Opens port `number` and sets it up; a busy port is tried for five seconds.
bool serial_open_port(SER_serial_connection_type& port, std::int32_t number, platform::serial_settings settings,
                      serial_failures failures);

/// Up to `most` bytes: those that are waiting, or else that come within 25 milliseconds. Nothing on an error.
std::optional<std::string> serial_read(SER_serial_connection_type& port, std::size_t most);

struct serial_byte {
  char byte = 0;
  bool error = false;
  bool no_data = false;
};

serial_byte serial_read_byte(SER_serial_connection_type& port);

/// A failure is also shown to the user.
bool serial_write(SER_serial_connection_type& port, std::string_view bytes);

void serial_close_port(SER_serial_connection_type& port);

}  // namespace sombrelk
