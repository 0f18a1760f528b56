#include "base/system/monitors.hpp"

#include <algorithm>

#include "base/user_port.hpp"

namespace sombrelk {
namespace {

screen_rectangle enclosing(const screen_rectangle& a, const screen_rectangle& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

monitor_table enumerate_monitors() {
  monitor_table table{current_user_port().monitors()};
  for (int number = 1; const auto& monitor : table.monitors) {
    table.virtual_screen = number == 1 ? monitor.monitor_rect : enclosing(table.virtual_screen, monitor.monitor_rect);
    if (monitor.is_primary) table.primary_monitor = number;
    ++number;
  }
  return table;
}

}  // namespace sombrelk
