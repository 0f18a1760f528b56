#pragma once

// What the backend reports, turned into the events of the windows' event procedures, whose results are then carried
// out.

#include "ui/backend.hpp"

namespace sombrelk {

class framework_event_sink final : public backend_event_sink {
 public:
  void on_event(const backend_event& event) override;
};

}  // namespace sombrelk
