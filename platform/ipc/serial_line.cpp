/*
 * Drives a serial port through termios on a descriptor that does not block. Waiting is left to
 * wait_until_ready, and a read or write that still comes at a bad moment is no error. Configuring
 * starts from the port's present state, translates the settings into flags and applies them in one
 * call. Failures are thrown through fail.
 */
#include "platform/ipc/serial_line.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "platform/detail/system_call.hpp"

namespace sombrelk::platform {
namespace {

[[noreturn]] void fail(int error) { throw_system_error(error, "Serial port"); }

speed_t speed_code(std::int32_t baud_rate) {
  static constexpr std::pair<std::int32_t, speed_t> speeds[] = {
      {110, B110},       {300, B300},       {600, B600},       {1200, B1200},    {2400, B2400},
      {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},  {57600, B57600},
      {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600}};
  // The rate must match exactly: 9600 gives B9600, while 14400 ends in EINVAL.
  for (const auto& [rate, code] : speeds)
    if (rate == baud_rate) return code;
  fail(EINVAL);
}

tcflag_t control_flags(const serial_settings& settings) {
  static constexpr tcflag_t byte_sizes[] = {CS5, CS6, CS7, CS8};
  if (settings.data_bits < 5 || settings.data_bits > 8 || settings.parity > serial_parity::even ||
      settings.stop_bits > serial_stop_bits::two)
    fail(EINVAL);
  // CLOCAL ignores the modem's control lines and CREAD lets bytes in. Eight data bits pick index
  // 3, CS8.
  tcflag_t flags = CLOCAL | CREAD | byte_sizes[settings.data_bits - 5];
  // PARENB alone means even parity; PARODD turns it to odd.
  if (settings.parity != serial_parity::none) flags |= PARENB;
  if (settings.parity == serial_parity::odd) flags |= PARODD;
  if (settings.stop_bits != serial_stop_bits::one) flags |= CSTOPB;  // one and a half, for a byte of five bits
  if (settings.handshaking == serial_handshaking::rts_cts) flags |= CRTSCTS;
  return flags;
}

termios state_of(const descriptor& file) {
  termios state{};
  if (tcgetattr(file.number(), &state) != 0) fail(errno);
  return state;
}

}  // namespace

serial_line::serial_line(const std::string& device)
    : file_(open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
  if (!file_) fail(errno);
  // The lock keeps out those who ask for it as well. If this throws, file_ is already built and
  // closes the port.
  if (flock(file_.number(), LOCK_EX | LOCK_NB) != 0) fail(errno == EWOULDBLOCK ? EBUSY : errno);
}

void serial_line::check_state() const { state_of(file_); }

void serial_line::configure(const serial_settings& settings) {
  termios state = state_of(file_);
  cfmakeraw(&state);
  // Of the old control flags HUPCL alone survives, so whether closing hangs up the line stays as
  // it was.
  state.c_cflag = control_flags(settings) | (state.c_cflag & HUPCL);
  state.c_iflag = settings.handshaking == serial_handshaking::xon_xoff ? IXON | IXOFF : 0;
  // Values are translated before tcsetattr, so an unknown one throws and leaves the port
  // unchanged.
  if (cfsetspeed(&state, speed_code(settings.baud_rate)) != 0 || tcsetattr(file_.number(), TCSANOW, &state) != 0)
    fail(errno);
}

void serial_line::write(std::string_view bytes) {
  while (!bytes.empty()) {
    wait_until_ready(file_, POLLOUT, {});
    // It may take fewer bytes than offered: 60 of 100 leave 40 for the next round. After close the
    // number is -1, and this fails with EBADF.
    const ssize_t count = ::write(file_.number(), bytes.data(), bytes.size());
    if (count >= 0)
      bytes.remove_prefix(count);
    else if (!worth_retrying())
      fail(errno);
  }
}

std::string serial_line::read(std::size_t most, std::chrono::milliseconds patience) {
  // Without this, a closed port would look like a timeout.
  if (!file_) fail(EBADF);
  if (!wait_until_ready(file_, POLLIN, std::chrono::steady_clock::now() + patience)) return {};
  char block[4096];
  // One read per call, so at most 4096 bytes come back however large most is.
  const ssize_t count = ::read(file_.number(), block, std::min(most, sizeof block));
  if (count > 0) return {block, static_cast<std::size_t>(count)};
  if (count == 0) fail(EIO);  // the line was hung up
  if (!worth_retrying()) fail(errno);
  return {};
}

}  // namespace sombrelk::platform
