#include "ui/detail/broadcast.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/ipc/notices.hpp"
#include "ui/backend.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

std::unique_ptr<platform::notice_socket> notices;
window_backend* listening_backend = nullptr;
std::vector<std::int32_t> kept_codes;

constexpr std::size_t notice_size = 8;

std::string encoded(std::int32_t a, std::int32_t b) {
  std::string bytes(notice_size, '\0');
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<char>(static_cast<std::uint32_t>(a) >> (8 * i));
    bytes[4 + i] = static_cast<char>(static_cast<std::uint32_t>(b) >> (8 * i));
  }
  return bytes;
}

std::int32_t decoded(std::string_view bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= std::uint32_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  return static_cast<std::int32_t>(value);
}

void deliver(std::int32_t a, std::int32_t b) {
  bool handled = false;
  Y_for_each_window([&](window_info_type& window) {
    if (window.window_kind != Y_window_type::Y_mainwindow && window.window_kind != Y_window_type::Y_mdiframe) return;
    std::int32_t result = 1;
    call_window_event_procedure(window, Y_event_type::Y_ev_interprogram, a, b, 0, 0, result);
    handled = handled || result != 1;
  });
  if (!handled) Y_remember_broadcast_code(b);
}

}  // namespace

bool start_broadcasts(window_backend& backend) {
  if (notices) return true;
  notices = platform::notice_socket::open();
  if (!notices) return false;
  listening_backend = &backend;
  backend.watch_readable(notices->descriptor_number(), Y_receive_broadcasts);
  return true;
}

void stop_broadcasts() {
  if (!notices) return;
  if (listening_backend) listening_backend->unwatch(notices->descriptor_number());
  listening_backend = nullptr;
  notices.reset();
}

void Y_broadcast_message(std::int32_t a, std::int32_t b) {
  if (notices) notices->send_to_all(encoded(a, b));
}

void Y_receive_broadcasts() {
  while (notices)
    if (const auto notice = notices->receive()) {
      if (notice->size() == notice_size) deliver(decoded(*notice), decoded(std::string_view(*notice).substr(4)));
    } else {
      break;
    }
}

void Y_remember_broadcast_code(std::int32_t code) {
  if (std::ranges::find(kept_codes, code) != kept_codes.end()) return;
  if (kept_codes.size() < maximum_remembered_codes) kept_codes.push_back(code);
}

void Y_drop_broadcast_code(std::int32_t code) { std::erase(kept_codes, code); }

bool Y_broadcast_code_kept(std::int32_t code, bool consume) {
  const auto found = std::ranges::find(kept_codes, code);
  if (found == kept_codes.end()) return false;
  if (consume) kept_codes.erase(found);
  return true;
}

}  // namespace sombrelk
