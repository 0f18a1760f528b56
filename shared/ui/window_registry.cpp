/*
 * Keeps the open windows as a tree of records joined by parent, first-child and next-sibling
 * links, and answers questions from it, such as which window is active or which record has a given
 * handle. The root, the focus and the active and foreground handles are variables that the
 * functions here share without a lock. Creation goes through the backend, and handle lookups made
 * meanwhile can be answered with the record being created. Disabling the program's windows walks
 * the same tree and remembers earlier states so that they can be given back.
 */
#include "ui/window_registry.hpp"

#include "ui/backend.hpp"

namespace sombrelk {
namespace {

window_info_type* root_window = nullptr;
window_info_type* focus_window = nullptr;
window_info_type* window_being_created = nullptr;
bool start_hidden = true;
window_id active_hwnd = window_id::none;
window_id foreground_window = window_id::none;
bool window_disabling = false;

// The links are read after `visit` returns, so a visitor must not unlink or destroy the record it
// is given. A visitor cannot end the walk early either.
void walk(window_info_type* window, const std::function<void(window_info_type&)>& visit) {
  if (!window) return;
  visit(*window);
  walk(window->next_sibling, visit);
  walk(window->first_child, visit);
}

bool is_frame(const window_info_type& window) {
  return window.window_kind == Y_window_type::Y_mainwindow || window.window_kind == Y_window_type::Y_mdiframe;
}

bool is_live(window_id window) {
  window_backend* backend = ui_backend();
  return window != window_id::none && backend && backend->is_window(window);
}

}  // namespace

window_info_type* Y_root_window() { return root_window; }
window_id Y_active_hwnd() { return active_hwnd; }
void Y_set_active_hwnd(window_id window) { active_hwnd = window; }
window_id Y_foreground_window() { return foreground_window; }
void Y_set_foreground_window(window_id window) { foreground_window = window; }

bool Y_window_is_active(const window_info_type& window) {
  const window_info_type* parent = window.parent;
  const auto is_multi_window_frame = [](const window_info_type* frame) {
    return frame && frame->window_kind == Y_window_type::Y_mdiframe;
  };
  // The window itself is tried first and then its parent, so a window inside a child of the frame
  // follows the state of that child.
  const window_info_type* child = nullptr;
  if (is_multi_window_frame(parent) && window.is_mdi_child)
    child = &window;
  else if (parent && is_multi_window_frame(parent->parent) && parent->is_mdi_child)
    child = parent;
  if (child)
    return foreground_window != window_id::none && child->parent->hwnd == foreground_window &&
           child->parent->active_mdi_child == child->hwnd;
  return foreground_window != window_id::none &&
         (window.hwnd == foreground_window || (parent && parent->hwnd == foreground_window));
}

void Y_register_window(window_info_type& window, window_info_type* parent) {
  window.parent = parent;
  if (parent) {
    window.next_sibling = parent->first_child;
    parent->first_child = &window;
  } else if (root_window) {
    // A second window without a parent joins the root's siblings; the root stays.
    window.next_sibling = root_window->next_sibling;
    root_window->next_sibling = &window;
  } else {
    root_window = &window;
  }
}

window_info_type* Y_focus_window() { return focus_window; }
void Y_set_focus_window(window_info_type* window) { focus_window = window; }

void Y_unregister_window(window_info_type& window) {
  // The framework goes on with the parent of a window that goes; the root leaves none behind.
  if (&window != root_window || focus_window == &window) focus_window = window.parent;
  // `link` points at the pointer that leads to the window, so a first child or the root is taken
  // out in the same way as a later sibling. A record that is not in the list leaves `*link` null
  // and the list unchanged.
  window_info_type** link = window.parent ? &window.parent->first_child : &root_window;
  while (*link && *link != &window) link = &(*link)->next_sibling;
  if (*link) *link = window.next_sibling;
  window.parent = nullptr;
  window.next_sibling = nullptr;
}

window_id Y_create_window(window_info_type& window, const window_spec& spec) {
  window_backend* backend = ui_backend();
  if (!backend) return window_id::none;
  window_spec made = spec;
  if (start_hidden) made.visible = false;
  // The handle is known here only when `create_window` returns, so events raised before that find
  // their record through this pointer.
  window_being_created = &window;
  window.hwnd = backend->create_window(made);
  window_being_created = nullptr;
  // Cleared after the first attempt that reaches a backend, whatever handle it gave; a call
  // without a backend returns earlier and leaves the flag on.
  start_hidden = false;
  return window.hwnd;
}

window_info_type* Y_find_window_by_handle(window_id handle) {
  // While a window is being made and has no handle yet, the first handle asked for is taken as its
  // own and stored. Later lookups of that handle match it directly, and other handles go on to the
  // tree.
  if (window_being_created && (window_being_created->hwnd == window_id::none || window_being_created->hwnd == handle)) {
    window_being_created->hwnd = handle;
    return window_being_created;
  }
  window_info_type* found = nullptr;
  // The walk runs to its end, so the test on `found` is what makes the first match win.
  walk(root_window, [&](window_info_type& window) {
    if (!found && window.hwnd == handle) found = &window;
  });
  return found;
}

namespace {

// Each match in a later child's branch replaces the earlier result, and a match below a record
// replaces the record itself. If the root and its second child both have number 5, the child is
// returned.
window_info_type* find_by_number(window_info_type* window, int number) {
  window_info_type* found = window->window_number == number ? window : nullptr;
  for (auto* child = window->first_child; child; child = child->next_sibling)
    if (auto* deeper = find_by_number(child, number)) found = deeper;
  return found;
}

}  // namespace

window_info_type* Y_find_window_by_number(int number) {
  return root_window ? find_by_number(root_window, number) : nullptr;
}

void Y_set_window_number(window_info_type& window, int number) { window.window_number = number; }
int Y_window_number(const window_info_type* window) { return window ? window->window_number : -1; }

void Y_for_each_window(const std::function<void(window_info_type&)>& visit) { walk(root_window, visit); }

void Y_frame_record(window_info_type*& window) {
  if (window && static_cast<int>(window->window_kind) >= 2 && window->parent && is_frame(*window->parent))
    window = window->parent;
}

void Y_set_input_blocked(window_info_type& window, bool blocked, bool following) {
  window.busy = blocked;
  if (!following) return;
  // A new child is linked in front, so under a parent the siblings after this window are the ones
  // registered before it; those registered later keep their state.
  for (auto* sibling = window.next_sibling; sibling; sibling = sibling->next_sibling) {
    sibling->busy = blocked;
    walk(sibling->first_child, [blocked](window_info_type& descendant) { descendant.busy = blocked; });
  }
  walk(window.first_child, [blocked](window_info_type& descendant) { descendant.busy = blocked; });
}

namespace {

// The level rises by one for a step to a sibling as well as for a step to a child. With a root and
// two children the levels are 0, 1 and 2, so the second child in the list wins if it is alive.
void find_owner(window_info_type* window, int level, int& best_level, window_id& best) {
  if (!window) return;
  if (is_live(window->hwnd) && level >= best_level) {
    best_level = level;
    best = window->hwnd;
  }
  find_owner(window->next_sibling, level + 1, best_level, best);
  find_owner(window->first_child, level + 1, best_level, best);
}

}  // namespace

window_id Y_owner_window() {
  if (is_live(active_hwnd)) return active_hwnd;
  int best_level = 0;
  window_id best = window_id::none;
  find_owner(root_window, 0, best_level, best);
  return best;
}

void Y_set_window_disabling(bool on) { window_disabling = on; }

program_windows_disabled::program_windows_disabled() {
  window_backend* backend = ui_backend();
  if (!window_disabling || !backend) return;
  Y_for_each_window([&](window_info_type& window) {
    if (!is_frame(window)) return;
    // A frame with a separate outer window is disabled through that window, otherwise through its
    // own handle.
    const window_id shown = window.frame_hwnd != window_id::none ? window.frame_hwnd : window.hwnd;
    if (!backend->is_window(shown)) return;
    // The state must be read before the window is disabled, or the destructor would give back
    // false for every entry.
    previous_.emplace_back(shown, backend->is_enabled(shown));
    backend->enable(shown, false);
  });
}

program_windows_disabled::~program_windows_disabled() {
  window_backend* backend = ui_backend();
  if (!backend) return;
  // Going backwards lets the oldest entry for a handle have the last word: recorded as true and
  // then as false, it ends enabled. Windows closed in the meantime are skipped.
  for (auto entry = previous_.rbegin(); entry != previous_.rend(); ++entry)
    if (backend->is_window(entry->first)) backend->enable(entry->first, entry->second);
}

namespace {

std::vector<std::unique_ptr<program_windows_disabled>> disabled_by_calls;

}  // namespace

// Each false adds a guard and each true destroys the newest one, whose destructor restores the
// states. A true without a matching false does nothing.
void Y_enable_program_windows(bool enable) {
  if (!enable)
    disabled_by_calls.push_back(std::make_unique<program_windows_disabled>());
  else if (!disabled_by_calls.empty())
    disabled_by_calls.pop_back();
}

bool Y_window_enabled(const window_info_type* window) {
  window_backend* backend = ui_backend();
  if (!window || !backend) return false;
  return backend->is_enabled(window->control_hwnd != window_id::none ? window->control_hwnd : window->hwnd);
}

}  // namespace sombrelk
