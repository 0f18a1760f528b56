#include "ui/detail/diagnostics.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "base/system/developer_mode.hpp"
#include "ui/backend.hpp"
#include "ui/detail/window_record.hpp"

namespace sombrelk {
namespace {

std::optional<bool> diagnostics;
bool message_trace = false;

/// The window procedure that the class of a window of this kind has; none for the frame, whose messages are not
/// traced.
std::string_view procedure_of(Y_window_type kind) {
  switch (kind) {
    case Y_window_type::Y_mainwindow:
      return "ywincanvassysproc:";
    case Y_window_type::Y_mdiframe:
      return {};
    case Y_window_type::Y_singlegraphic:
    case Y_window_type::Y_scrollgraphic:
      return "Ywinchildsysproc:";
    default:
      // Controls stand in a client of their own that also holds their label.
      return "Ywinintermediateclientsysproc:";
  }
}

/// The number of the window message that an event stands for; 0 for none.
std::uint32_t message_number(const backend_event& event) {
  constexpr std::uint32_t button_messages[] = {0x0201, 0x0204,
                                               0x0207};  // left, right, middle down; up and double follow
  const auto button = [&](std::uint32_t step) -> std::uint32_t {
    if (event.button == mouse_button::none) return 0;
    return button_messages[static_cast<int>(event.button) - static_cast<int>(mouse_button::left)] + step;
  };
  switch (event.kind) {
    case event_kind::created:
      return 0x0001;
    case event_kind::destroyed:
      return 0x0002;
    case event_kind::resized:
      return 0x0005;
    case event_kind::activated:
    case event_kind::deactivated:
      return 0x0006;
    case event_kind::focus_in:
      return 0x0007;
    case event_kind::focus_out:
      return 0x0008;
    case event_kind::paint:
      return 0x000F;
    case event_kind::close_request:
      return 0x0010;
    case event_kind::key_down:
      return 0x0100;
    case event_kind::character:
      return 0x0102;
    case event_kind::command:
      return 0x0111;
    case event_kind::notification:
      // Tree views notify by a message of their own; the other controls by a command.
      return event.item != 0 ? 0x004E : 0x0111;
    case event_kind::timer:
      return 0x0113;
    case event_kind::scroll:
      return event.bar == 0 ? 0x0114 : 0x0115;
    case event_kind::mouse_move:
      return 0x0200;
    case event_kind::button_down:
      return button(0);
    case event_kind::button_up:
      return button(1);
    case event_kind::double_click:
      return button(2);
    case event_kind::wheel:
      return 0x020A;
    case event_kind::mdi_activated:
    case event_kind::mdi_deactivated:
      return 0x0222;
    case event_kind::interprogram:
      // The program's own message has a number only on the system that registers it.
      return 0;
  }
  return 0;
}

}  // namespace

bool Y_diagnostics_setting() {
  if (!diagnostics) diagnostics = is_developer_user();
  return *diagnostics;
}

void Y_set_diagnostics_setting(bool on) { diagnostics = on; }

bool Y_message_trace() { return message_trace; }

void Y_set_message_trace(bool on) { message_trace = on; }

std::string message_trace_line(const window_info_type& window, const backend_event& event) {
  const std::string_view procedure = procedure_of(window.window_kind);
  const std::uint32_t message = message_number(event);
  if (procedure.empty() || message == 0 || event.kind == event_kind::mouse_move) return {};
  return fmt::format("{:<40}{:>40}{:>10}", procedure, message, static_cast<std::uint64_t>(window.hwnd));
}

}  // namespace sombrelk
