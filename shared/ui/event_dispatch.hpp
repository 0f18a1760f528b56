#pragma once

// What the backend reports, turned into the events of the windows' event procedures, whose results are then carried
// out.

#include "ui/backend.hpp"

namespace sombrelk {

/// Pixels that an arrow key moves the pointer by in a window that lets the arrows move it (10 at the start).
int Y_cursor_key_step();

class framework_event_sink final : public backend_event_sink {
 public:
  void on_event(const backend_event& event) override;
};

}  // namespace sombrelk
