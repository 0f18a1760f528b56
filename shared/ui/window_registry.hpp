#pragma once

// The tree of open windows. Records are linked in when their windows open and out when they close; the tree is
// changed on the GUI thread only. Walks visit a record, then the branch of its next sibling, then the branch of its
// first child.

#include <functional>
#include <memory>
#include <vector>

#include "ui/backend.hpp"
#include "ui/detail/window_record.hpp"

namespace sombrelk {

window_info_type* Y_root_window();

/// The window that was made current last (opened or activated); none when there is none.
window_id Y_active_hwnd();
void Y_set_active_hwnd(window_id window);

/// The top-level window that the framework counts active: the one opened or activated last, until another takes its
/// place, it closes, or the program loses the activity altogether. Kept from what the framework does and hears rather
/// than asked of the toolkit, so that it holds the same with or without a window manager.
window_id Y_foreground_window();
void Y_set_foreground_window(window_id window);
/// Whether the window counts active: a window of a multi-window frame (or a window inside one) while the frame is the
/// foreground window and that window is the frame's active child; any other window while it or its parent is the
/// foreground window.
bool Y_window_is_active(const window_info_type& window);

/// The window that the framework goes on with: the window opened last, or the graphic window that gained the focus
/// since; when a window closes, its parent. None when there is none.
window_info_type* Y_focus_window();
void Y_set_focus_window(window_info_type* window);

/// Links `window` in front of `parent`'s children; without a parent it becomes the root, or, when there is one, the
/// root's next sibling.
void Y_register_window(window_info_type& window, window_info_type* parent);
/// Unlinks `window`; its children must be gone first.
void Y_unregister_window(window_info_type& window);

/// Makes the window of `window` through the backend. Events that the window raises while it is made already reach
/// the record. The first window that the program makes starts hidden, until its opener shows it.
window_id Y_create_window(window_info_type& window, const window_spec& spec);

window_info_type* Y_find_window_by_handle(window_id window);
/// The last record met whose number matches, searching the root and its descendants (not the root's siblings).
window_info_type* Y_find_window_by_number(int number);
void Y_set_window_number(window_info_type& window, int number);
int Y_window_number(const window_info_type* window);  ///< -1 for none
void Y_for_each_window(const std::function<void(window_info_type&)>& visit);

/// A window of kind 2 or more whose parent is a frame (kind 0 or 1) is replaced by that parent.
void Y_frame_record(window_info_type*& window);

/// Sets `busy` on the window; with `following`, also on the siblings after it and on all their descendants.
void Y_set_input_blocked(window_info_type& window, bool blocked, bool following);

/// The window that owns boxes and dialogs opened on the GUI thread: the active window when it is alive, else the live
/// window found last at the greatest depth of the walk; none when no registered window lives.
window_id Y_owner_window();

/// Turned on once, when the window system starts; until then the program's windows are never disabled for a box.
void Y_set_window_disabling(bool on);

/// Disables the program's frame windows (kinds 0 and 1) while it lives, and then gives each back the state it had:
/// a window that an outer dialog had disabled stays disabled.
class program_windows_disabled {
 public:
  program_windows_disabled();
  program_windows_disabled(const program_windows_disabled&) = delete;
  program_windows_disabled& operator=(const program_windows_disabled&) = delete;
  ~program_windows_disabled();

 private:
  std::vector<std::pair<window_id, bool>> previous_;
};

/// False disables the program's frame windows, as `program_windows_disabled` does; true gives them back the state
/// they had before the matching false. Calls pair up, innermost first.
void Y_enable_program_windows(bool enable);

/// Whether the window's control, or the window when it has none, takes input; false for none.
bool Y_window_enabled(const window_info_type* window);

}  // namespace sombrelk
