/*
 * Runs nested event loops and turns the results of event procedures into closed windows or ended
 * levels. Each running loop watches one flag in a shared array, indexed by its level number; a
 * handler inside the loop clears the innermost flag, and the loop notices once the dispatch
 * returns. A level is also counted on the window that was current when it started, and that count
 * helps decide whether a close result takes a window down or just ends the level.
 */
#include "ui/message_loop.hpp"

#include "base/program/internal_error.hpp"
#include "base/user_port.hpp"
#include "compat/errors.hpp"
#include "compat/values/arrays.hpp"
#include "ui/backend.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"

#include <vector>

namespace sombrelk {
namespace {

int global_callback_nest_niveau = -1;
StaticArray<bool, 0, max_aantal_callback_nest> callback_level_active;
window_info_type* current_window = nullptr;

// Compares addresses without reading through `wanted`, so it can be asked about a window that may
// already be gone.
bool is_registered(const window_info_type* wanted) {
  bool found = false;
  Y_for_each_window([&](window_info_type& window) { found = found || &window == wanted; });
  return found;
}

/// Windows made while no level ran are told that they are open when the next level starts.
void open_new_windows() {
  Y_for_each_window([](window_info_type& window) {
    // The mark is set before the event goes out, so a handler that starts a level of its own does
    // not get the same window reported as open again.
    if (window.opened) return;
    window.opened = true;
    std::int32_t result = 0;
    call_window_event_procedure(window, Y_event_type::Y_ev_opened, 0, 0, window.width_mm10, window.height_mm10, result);
    if (window_backend* backend = ui_backend()) backend->invalidate(window.hwnd, std::nullopt);
  });
}

/// The multi-window frame that `window` belongs to, if any.
window_info_type* frame_window_of(window_info_type& window) {
  if (window.parent && window.parent->window_kind == Y_window_type::Y_mdiframe) return window.parent;
  if (window.parent && window.parent->parent && window.parent->parent->window_kind == Y_window_type::Y_mdiframe)
    return window.parent->parent;
  return nullptr;
}

// For a window directly in the frame its own `is_mdi_child` counts; for one a step deeper, that of
// its parent.
bool counts_as_frame_child(window_info_type& window) {
  window_info_type* frame = frame_window_of(window);
  if (!frame) return false;
  return frame == window.parent ? window.is_mdi_child : window.parent->is_mdi_child;
}

// The answer starts at 1, so a procedure that leaves it alone agrees to the close; any other value
// refuses.
bool asks_to_close(window_info_type& window) {
  std::int32_t answer = 1;
  call_window_event_procedure(window, Y_event_type::Y_ev_close_query, 0, 0, 0, 0, answer);
  return answer == 1;
}

}  // namespace

int Y_loop_level() { return global_callback_nest_niveau; }
window_info_type* Y_current_window() { return current_window; }
void Y_set_current_window(window_info_type* window) { current_window = window; }

void Y_message_loop(bool& quit) {
  window_backend* backend = ui_backend();
  require(backend != nullptr, "A message loop without a window system");
  window_info_type* remembered = current_window;
  if (remembered) ++remembered->modal_level_count;
  if (global_callback_nest_niveau + 1 > max_aantal_callback_nest) {
    Y_message("global_callback_nest_niveau > max_aantal_callback_nest", message_kind::error);
    halt_with_message("global_callback_nest_niveau > max_aantal_callback_nest");
  }
  const int level = ++global_callback_nest_niveau;
  // The flag goes up before the new windows hear that they are open. A handler of that event may
  // then end this level, and the loop below does not wait even once.
  callback_level_active[level] = true;
  open_new_windows();
  bool quit_arrived = false;
  while (callback_level_active[level])
    if (!backend->wait_and_dispatch()) {
      quit_arrived = true;
      break;
    }
  quit = quit_arrived;
  --global_callback_nest_niveau;
  // The count goes back down on the window that it went up on, even when another window has become current since.
  if (remembered && is_registered(remembered)) --remembered->modal_level_count;
}

void Y_end_innermost_level() {
  if (global_callback_nest_niveau >= 0) callback_level_active[global_callback_nest_niveau] = false;
}

void Y_close_window_on_request(window_info_type& window) {
  if (!asks_to_close(window)) return;
  // Children that agree to close go in a multi-window frame; one that refuses keeps the window that holds it open.
  std::vector<window_info_type*> children;
  // The list is copied first, because closing a child inside the loop below can change the sibling
  // links.
  for (auto* child = window.first_child; child; child = child->next_sibling) children.push_back(child);
  bool all_agree = true;
  for (window_info_type* child : children) {
    if (!asks_to_close(*child))
      all_agree = false;
    else if (window.window_kind == Y_window_type::Y_mdiframe)
      Y_close_window(*child);
  }
  if (all_agree) Y_close_window(window);
}

void Y_apply_window_result(window_info_type& window, std::int32_t result) {
  if (result == Y_result_end_level) {
    Y_end_innermost_level();
    return;
  }
  if (result != Y_result_close_after_asking && result != Y_result_close && result != Y_result_close_frame_after_asking)
    return;
  bool consent = true;
  if (result == Y_result_close_after_asking) {
    consent = asks_to_close(window);
  } else if (result == Y_result_close_frame_after_asking) {
    window_info_type* frame = &window;
    Y_frame_record(frame);
    consent = asks_to_close(*frame);
    // Every child is asked, even after a refusal, and none is closed at this stage.
    for (auto* child = frame->first_child; child; child = child->next_sibling)
      if (!asks_to_close(*child)) consent = false;
  }
  if (!consent) return;
  const int levels = current_window ? current_window->modal_level_count : 0;
  // With no level on the current window the close can go ahead. One level is still allowed for a
  // child of a multi-window frame; with two, the result just ends the innermost level.
  if (levels == 0 || (levels == 1 && counts_as_frame_child(window))) {
    window_info_type* frame = frame_window_of(window);
    if (frame && frame->close_on_request) {
      Y_close_window_on_request(*frame);
      return;
    }
    if (window.close_on_request) Y_close_window_on_request(window);
  }
  Y_end_innermost_level();
}

}  // namespace sombrelk
