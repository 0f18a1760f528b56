/*
 * Opens, reads, writes and closes a serial line held in port.line, where null means closed. A
 * std::system_error from opening, reading or writing the line stops here and becomes a message, a
 * false result or an empty optional. Opening waits for a busy device, then checks and configures
 * the line before the port gets it.
 */
#include "comm/connection/detail/serial_port.hpp"

#include <chrono>
#include <system_error>
#include <thread>

#include "base/system/console.hpp"
#include "base/user_port.hpp"

namespace sombrelk {
namespace {

using namespace std::chrono_literals;

// With 100 ms between attempts, 50 attempts pause 49 times, so a device that stays busy is given
// up after about 4.9 seconds.
constexpr int attempts_while_busy = 50;
constexpr auto pause_while_busy = 100ms;
constexpr auto read_patience = 25ms;

void show(serial_failures failures, const std::string& text, message_kind kind) {
  if (failures == serial_failures::on_console)
    console_writeln(text);
  else
    Y_message(text, kind);
}

std::shared_ptr<platform::serial_line> open_when_free(const std::string& device) {
  for (int attempt = 1;; ++attempt) {
    try {
      return std::make_shared<platform::serial_line>(device);
    } catch (const std::system_error& error) {
      if (error.code() != std::errc::device_or_resource_busy || attempt == attempts_while_busy) throw;
    }
    std::this_thread::sleep_for(pause_while_busy);
  }
}

}  // namespace

bool serial_open_port(SER_serial_connection_type& port, std::int32_t number, platform::serial_settings settings,
                      serial_failures failures) {
  // The old line goes first, so a failed opening leaves the port closed.
  serial_close_port(port);
  // Ports count from 1 and devices from 0: number 1 gives /dev/ttyS0. The 64-bit subtraction
  // cannot overflow, even for the lowest number.
  const std::string device = port.device.empty() ? "/dev/ttyS" + std::to_string(std::int64_t{number} - 1) : port.device;
  // Rewritten before each step, so that the one handler below names the step that threw.
  std::string failure = "Error opening serial port \"" + device + "\" error=";
  try {
    auto line = open_when_free(device);
    failure = "Getcomstate failed, error=";
    line->check_state();
    if (settings.handshaking > platform::serial_handshaking::rts_cts) {
      show(failures, "Gekozen handshaking type niet geimplementeerd", message_kind::error);
      settings.handshaking = platform::serial_handshaking::none;
    }
    failure = "Setcomstate failed, error=";
    line->configure(settings);
    port.line = std::move(line);
    return true;
  } catch (const std::system_error& error) {
    show(failures, failure + std::to_string(error.code().value()), message_kind::informative);
    return false;
  }
}

std::optional<std::string> serial_read(SER_serial_connection_type& port, std::size_t most) {
  if (!port.line) return std::nullopt;
  try {
    return port.line->read(most, read_patience);
  } catch (const std::system_error&) {
    return std::nullopt;
  }
}

serial_byte serial_read_byte(SER_serial_connection_type& port) {
  const auto bytes = serial_read(port, 1);
  // A failed read sets both flags; a read that brings no bytes sets only no_data.
  if (!bytes || bytes->empty()) return {.error = !bytes, .no_data = true};
  return {.byte = bytes->front()};
}

bool serial_write(SER_serial_connection_type& port, std::string_view bytes) {
  try {
    // A closed port takes the same road as a failed write, message included.
    if (!port.line) throw std::system_error(std::make_error_code(std::errc::bad_file_descriptor));
    port.line->write(bytes);
    return true;
  } catch (const std::system_error& error) {
    Y_message("Error writing serial port, errno = " + std::to_string(error.code().value()), message_kind::informative);
    return false;
  }
}

void serial_close_port(SER_serial_connection_type& port) {
  if (port.line) port.line->close();
  port.line.reset();
}

}  // namespace sombrelk
