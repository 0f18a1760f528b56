#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/descriptor.hpp"

namespace sombrelk::platform {

enum class serial_parity : std::uint8_t { none, odd, even };
enum class serial_stop_bits : std::uint8_t { one, one_and_a_half, two };
enum class serial_handshaking : std::uint8_t { none, xon_xoff, rts_cts };

struct serial_settings {
  std::int32_t baud_rate = 9600;
  std::int32_t data_bits = 8;
  serial_parity parity = serial_parity::none;
  serial_stop_bits stop_bits = serial_stop_bits::one;
  serial_handshaking handshaking = serial_handshaking::none;
};

/// A serial port that this process has to itself. Every failure is a `std::system_error`.
class serial_line {
 public:
  /// The error is EBUSY while another has the port.
  explicit serial_line(const std::string& device);

  /// Throws when the device is no serial port.
  void check_state() const;
  /// Also makes the port pass every byte as it is.
  void configure(const serial_settings& settings);

  void write(std::string_view bytes);
  /// Up to `most` bytes; empty when none comes within `patience`.
  std::string read(std::size_t most, std::chrono::milliseconds patience);

  /// Every later operation fails.
  void close() { file_ = {}; }

 private:
  descriptor file_;
};

}  // namespace sombrelk::platform
