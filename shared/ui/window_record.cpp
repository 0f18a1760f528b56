/*
 * Passes an event and its four parameters to the window's own procedure; without one, result keeps
 * its value.
 */
#include "ui/detail/window_record.hpp"

namespace sombrelk {

void call_window_event_procedure(window_info_type& window, Y_event_type event, std::intptr_t p1, std::intptr_t p2,
                                 std::intptr_t p3, std::intptr_t p4, std::int32_t& result) {
  if (window.event_procedure) window.event_procedure(window, event, p1, p2, p3, p4, result);
}

}  // namespace sombrelk
