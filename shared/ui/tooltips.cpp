/*
 * Attaches tip texts to rectangles of a window or its control through the backend. Creation hands
 * out an id and records the owner under it; an update takes effect only when id and owner still
 * match that record.
 */
#include "ui/detail/tooltips.hpp"

#include <map>

#include "ui/backend.hpp"

namespace sombrelk {
namespace {

/// Each tip is a tool of its owner, numbered apart from all the others.
std::map<object_id, window_id> tooltip_owners;
std::uint64_t last_tooltip = 0;

// A window that hosts a control gets its tips on the control, not on the host around it.
window_id owner_of(const window_info_type& window) {
  return window.control_hwnd != window_id::none ? window.control_hwnd : window.hwnd;
}

int tool_of(object_id tooltip) { return static_cast<int>(static_cast<std::uint64_t>(tooltip)); }

}  // namespace

object_id Y_create_tooltip(window_info_type& window, std::string_view text, bool use_client_rect, pixel_rect rect) {
  window_backend* backend = ui_backend();
  if (!backend) return object_id::none;
  const window_id owner = owner_of(window);
  if (use_client_rect) {
    const pixel_rect client = backend->client_geometry(owner);
    rect = {0, 0, client.width(), client.height()};
  }
  // Incremented before use, so the first id is 1.
  const auto tooltip = static_cast<object_id>(++last_tooltip);
  tooltip_owners[tooltip] = owner;
  backend->set_area_tooltip(owner, tool_of(tooltip), rect, text);
  return tooltip;
}

void Y_update_tooltip(window_info_type& window, object_id tooltip, std::string_view text, pixel_rect rect) {
  window_backend* backend = ui_backend();
  const auto found = tooltip_owners.find(tooltip);
  if (!backend || found == tooltip_owners.end() || found->second != owner_of(window)) return;
  // A tip that the backend no longer has is not made anew by an update.
  if (!backend->area_tooltip(found->second, tool_of(tooltip))) return;
  backend->set_area_tooltip(found->second, tool_of(tooltip), rect, text);
}

}  // namespace sombrelk
