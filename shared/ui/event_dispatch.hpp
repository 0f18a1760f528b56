#pragma once

// What the backend reports, turned into the events of the windows' event procedures, whose results are then carried
// out.

#include "ui/backend.hpp"

namespace sombrelk {

struct window_info_type;

/// Pixels that an arrow key moves the pointer by in a window that lets the arrows move it (10 at the start).
int Y_cursor_key_step();

/// Opens the manual at the topic of the table that `window` shows, when it is a graphic window whose table has one;
/// else, and for none, at the innermost topic of the screens open.
void Y_show_context_help(const window_info_type* window);

class framework_event_sink final : public backend_event_sink {
 public:
  void on_event(const backend_event& event) override;
};

}  // namespace sombrelk
