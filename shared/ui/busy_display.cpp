#include "ui/busy_display.hpp"

#include "ui/backend.hpp"
#include "ui/popup/popup_dialog.hpp"
#include "ui/window_services.hpp"

namespace sombrelk {
namespace {

window_id busy_box = window_id::none;

}  // namespace

void Y_busy_display(bool on, std::string_view caption, std::string_view text) {
  window_backend* backend = ui_backend();
  if (!backend) return;
  const bool was_shown = busy_box != window_id::none;
  Y_text_window(busy_box, false, {}, {});
  if (on) {
    Y_text_window(busy_box, true, caption, text);
    if (!was_shown) Y_set_cursor(nullptr, Y_cursortype::hourglass);
    // The box is drawn before the action takes the thread.
    backend->dispatch_pending();
  } else if (was_shown) {
    Y_set_cursor(nullptr, Y_cursortype::none);
  }
}

bool Y_busy_display_shown() { return busy_box != window_id::none; }

}  // namespace sombrelk
