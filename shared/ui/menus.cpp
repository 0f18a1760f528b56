/*
 * Keeps a record of each menu item of a frame beside the menus that the backend shows, and changes
 * the two together. Calls that append, find or change items first go from the given window to its
 * frame, whose records fill the slots from 1 to menu_item_count without gaps. The frame's bar is
 * made with its first item, and an item becomes a popup when it gets its first child. Beside the
 * frames' own bars stand three shared ones, made once for a backend, and a stack of accelerator
 * tables of which the backend knows only the top.
 */
#include "ui/menus.hpp"

#include <array>
#include <string>

#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "compat/errors.hpp"
#include "compat/text/utf8.hpp"
#include "ui/detail/child_layout.hpp"
#include "ui/detail/setup_menu.hpp"
#include "ui/detail/table_record.hpp"
#include "ui/detail/toolbar.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

// Null stands both for no backend and for a backend without menus, so callers need a single test.
menu_backend* menus() {
  window_backend* backend = ui_backend();
  return backend ? backend->menus() : nullptr;
}

/// A popup keeps this many characters of its item's text.
constexpr std::size_t longest_popup_text = 80;

// Y_frame_record changes the pointer it is given; here that is the local parameter, and the
// caller's own pointer stays put.
window_info_type* frame_of(window_info_type* window) {
  Y_frame_record(window);
  return window;
}

/// The slot of the last record with this identity among the first `count`; 0 for none.
int last_slot_of(const window_info_type& frame, std::int32_t id, int count) {
  int found = 0;
  for (int slot = 1; slot <= count; ++slot)
    if (frame.menu_items[slot]->id == id) found = slot;
  return found;
}

/// A toolbar button is enabled, checked or highlighted; nothing else changes it.
void set_button_state(window_info_type& frame, Y_menugegevens_type& button, menu_item_operation operation,
                      menu_backend& backend) {
  using op = menu_item_operation;
  switch (operation) {
    case op::disable:
    case op::enable:
      button.enabled = operation == op::enable;
      break;
    case op::check:
    case op::uncheck:
      button.checked = operation == op::check;
      break;
    case op::highlight:
    case op::unhighlight:
      button.highlighted = operation == op::highlight;
      break;
    case op::remove:
      return;
  }
  // The new state is kept in the record even while the frame has no toolbar window to show it.
  if (frame.toolbar_hwnd != window_id::none)
    backend.set_toolbar_button(frame.toolbar_hwnd, button.id, {.enabled = button.enabled, .checked = button.checked},
                               button.highlighted);
}

// Later records move down one slot to keep the list free of gaps: removing slot 2 of 4 moves 3 to
// 2 and 4 to 3, empties slot 4 and leaves a count of 3. Slot numbers from here on and pointers to
// the deleted record no longer hold.
void remove_record(window_info_type& frame, int slot) {
  delete frame.menu_items[slot];
  for (int later = slot; later < frame.menu_item_count; ++later) frame.menu_items[later] = frame.menu_items[later + 1];
  frame.menu_items[frame.menu_item_count] = nullptr;
  --frame.menu_item_count;
}

}  // namespace

// The record joins the list at once with only its help text set; the caller fills in the rest. It
// belongs to the window until remove_record or Y_free_menu_records deletes it. Counting starts at
// 1, so the highest slot used is maximum_menu_items itself. A full list gives a message and null.
Y_menugegevens_type* Y_new_menu_record(window_info_type* window, std::string_view help_text) {
  if (!window) return nullptr;
  if (window->menu_item_count >= maximum_menu_items) {
    Y_info_messagebox("Y_maximum_aantal_menus is te klein (YWIN.PAS)", translate("Programming Error"));
    return nullptr;
  }
  auto* record = new Y_menugegevens_type;
  window->menu_items[++window->menu_item_count] = record;
  if (!help_text.empty()) record->help_text = std::string(help_text);
  return record;
}

// A plain item cannot hold children, so it is taken out of its menu and appended again as a
// submenu with the same text. The is_popup flag makes this happen once, and later children reuse
// the same submenu.
void Y_make_menu_popup(Y_menugegevens_type& item) {
  menu_backend* backend = menus();
  if (item.is_popup || !backend) return;
  item.submenu = backend->create_popup_menu();
  item.is_popup = true;
  backend->remove_item(item.owner_menu, item.id);
  backend->append_submenu(item.owner_menu, item.submenu, first_characters(item.text, longest_popup_text));
}

void Y_append_menu_item_ex(window_info_type* window, window_info_type* command_window, std::int32_t& id,
                           std::int32_t popup_id, std::int32_t menu_number, std::uint32_t flags, std::string_view text,
                           std::string_view help_text, std::string_view bitmap_name) {
  window_info_type* frame = frame_of(window);
  menu_backend* backend = menus();
  if (!frame || !backend) return;
  // The record comes before any change in the backend, so a full list leaves the menus as they
  // were.
  Y_menugegevens_type* record = Y_new_menu_record(frame, help_text);
  if (!record) return;
  // The call may change `id`, which is the caller's variable; the record and the backend both use
  // the value it has afterwards.
  Y_new_command_id(*frame, id);
  menu_id target = menu_id::none;
  // Such a popup hangs from no bar, so adding it does not move the frame's windows.
  if (popup_id == free_standing_popup) {
    target = backend->create_popup_menu();
  } else {
    if (frame->menu_bar == menu_id::none) {
      frame->menu_bar = backend->create_menu_bar();
      backend->set_menu_bar(frame->hwnd, frame->menu_bar);
      frame->shown_menu_bar = Y_menu_bar_choice::own;
    }
    target = frame->menu_bar;
    // The search leaves out the last slot, which holds the record just made and not yet filled in.
    // When no parent is found, the item lands on the bar itself.
    if (popup_id != menu_bar_popup)
      if (const int parent = last_slot_of(*frame, popup_id, frame->menu_item_count - 1); parent != 0) {
        Y_menugegevens_type& item = *frame->menu_items[parent];
        Y_make_menu_popup(item);
        target = item.submenu;
      }
  }
  record->command_window = command_window;
  record->owner_menu = target;
  record->id = id;
  record->menu_number = menu_number;
  record->text = std::string(text);
  if (flags & menu_flag_separator)
    backend->append_separator(target);
  else
    backend->append_item(target, id, text, {});
  // An item whose bitmap cannot be had is still added, without a picture.
  if (const surface_id picture = bitmap_name.empty() ? surface_id::none : Y_menu_bitmap(bitmap_name, 0, 0);
      picture != surface_id::none)
    backend->set_item_picture(target, id, picture);
  // The bar takes the top of the frame, and more of it as it fills: the frame's windows move down under it.
  if (target == frame->menu_bar) Y_relayout_children(*frame);
}

void Y_append_menu_item(window_info_type* window, window_info_type* command_window, std::int32_t& id,
                        std::int32_t popup_id, std::string_view text, std::string_view help_text,
                        std::string_view bitmap_name) {
  Y_append_menu_item_ex(window, command_window, id, popup_id, 0, menu_flag_string, text, help_text, bitmap_name);
}

void Y_append_menu_separator(window_info_type* window, std::int32_t popup_id) {
  std::int32_t id = -1;
  Y_append_menu_item_ex(window, nullptr, id, popup_id, 0, menu_flag_separator, "", "", "");
}

const Y_menugegevens_type* Y_find_menu_item(window_info_type* window, std::int32_t id) {
  window_info_type* frame = frame_of(window);
  if (!frame) return nullptr;
  if (const int slot = last_slot_of(*frame, id, frame->menu_item_count); slot != 0) return frame->menu_items[slot];
  // The items that the table screens of the frame's windows keep while they show their own menus.
  for (const window_info_type* child = frame->first_child; child; child = child->next_sibling)
    for (const genmenu_info_type* table = child->genmenu; table; table = table->previous) {
      // The walk starts at the table that the window shows now and goes back through the earlier
      // ones, so the nearest table with a match wins. Within one table the last match counts, as
      // in last_slot_of, and empty entries are skipped.
      const Y_menugegevens_type* found = nullptr;
      for (const Y_menugegevens_type* item : table->saved_menu_items)
        if (item && item->id == id) found = item;
      if (found) return found;
    }
  return nullptr;
}

// Only the frame's present records are searched; an item that a table screen has saved away is not
// changed, though Y_find_menu_item would find it.
void Y_set_menu_item_state(window_info_type* window, std::int32_t id, menu_item_operation operation) {
  window_info_type* frame = frame_of(window);
  menu_backend* backend = menus();
  if (!frame || !backend) return;
  const int slot = last_slot_of(*frame, id, frame->menu_item_count);
  if (slot == 0) return;
  Y_menugegevens_type& item = *frame->menu_items[slot];
  using op = menu_item_operation;
  if (item.is_toolbar_button) {
    set_button_state(*frame, item, operation, *backend);
    return;
  }
  // Without an owner menu the backend has no item to change.
  if (item.owner_menu == menu_id::none) return;
  switch (operation) {
    case op::disable:
    case op::enable:
      item.enabled = operation == op::enable;
      break;
    case op::check:
    case op::uncheck:
      item.checked = operation == op::check;
      break;
    case op::remove:
      // The backend goes first because remove_record deletes the record that `item` refers to. For
      // the same reason this case returns at once and does not reach the call below the switch.
      backend->remove_item(item.owner_menu, item.id);
      remove_record(*frame, slot);
      return;
    // Highlighting exists only for toolbar buttons, which were dealt with above.
    default:
      return;
  }
  // Both states are sent each time, so checking an item that is disabled keeps it disabled.
  backend->change_item(item.owner_menu, item.id, "", {.enabled = item.enabled, .checked = item.checked});
}

void Y_set_menu_item_text(window_info_type* window, std::int32_t id, std::string_view text) {
  window_info_type* frame = frame_of(window);
  menu_backend* backend = menus();
  if (!frame || !backend) return;
  const int slot = last_slot_of(*frame, id, frame->menu_item_count);
  if (slot == 0 || frame->menu_items[slot]->owner_menu == menu_id::none) return;
  Y_menugegevens_type& item = *frame->menu_items[slot];
  item.text = std::string(text);
  backend->change_item(item.owner_menu, item.id, text, {.enabled = item.enabled, .checked = item.checked});
}

// True only when the user chose something: 0 and -1 both count as no choice. `command` is written
// only if the popup was really shown. `core` needs no test of its own, since menus() gives null
// when there is no window backend.
bool Y_track_popup_menu(window_info_type* window, std::int32_t popup_id, std::int32_t& command) {
  window_backend* core = ui_backend();
  menu_backend* backend = menus();
  if (!window || !backend) return false;
  const Y_menugegevens_type* item = Y_find_menu_item(window, popup_id);
  if (!item || item->submenu == menu_id::none) return false;
  command = backend->track_popup(item->submenu, window->hwnd, core->pointer_position());
  return command != 0 && command != -1;
}

namespace {

struct shared_bar_item {
  Y_menu_bar_choice bar;
  std::string_view text;
  std::int32_t command;
};
// Not translated: the bars are made before a language is chosen.
constexpr shared_bar_item shared_bar_items[] = {
    {Y_menu_bar_choice::continue_bar, "&Continue", shared_bar_command::continue_work},
    {Y_menu_bar_choice::editing, "&Copy", shared_bar_command::copy},
    {Y_menu_bar_choice::editing, "Cu&t", shared_bar_command::cut},
    {Y_menu_bar_choice::editing, "&Paste", shared_bar_command::paste},
    {Y_menu_bar_choice::editing, "&Enter", shared_bar_command::enter},
    {Y_menu_bar_choice::calculation, "&Stop calculation", setup_command::stop_calculation},
};

/// The shared bars by choice (continue, editing, calculation), and the backend that made them.
std::array<menu_id, 3> shared_bars{};
// Compared with the present backend, so the bars are made once for it and made anew after a change
// of backend, whose menus the old identities do not name.
menu_backend* shared_bars_made_by = nullptr;

// The index is the distance from continue_bar, which gets 0; the other two must follow it directly
// in the enumeration to get 1 and 2. The choice `own` has no place here.
menu_id& shared_bar(Y_menu_bar_choice which) {
  return shared_bars[static_cast<std::size_t>(which) - static_cast<std::size_t>(Y_menu_bar_choice::continue_bar)];
}

}  // namespace

void Y_create_shared_menu_bars() {
  menu_backend* backend = menus();
  if (!backend || backend == shared_bars_made_by) return;
  shared_bars_made_by = backend;
  for (const auto which : {Y_menu_bar_choice::continue_bar, Y_menu_bar_choice::editing, Y_menu_bar_choice::calculation})
    shared_bar(which) = backend->create_menu_bar();
  for (const shared_bar_item& item : shared_bar_items)
    backend->append_item(shared_bar(item.bar), item.command, item.text, {});
}

// For `own` the bar may be none, when the frame has no items yet, and the backend is told so. The
// choice is recorded in the frame even without a menu backend.
void Y_select_menu_bar(window_info_type* window, Y_menu_bar_choice which) {
  window_info_type* frame = frame_of(window);
  if (!frame) return;
  menu_id bar = menu_id::none;
  switch (which) {
    case Y_menu_bar_choice::own:
      bar = frame->menu_bar;
      break;
    case Y_menu_bar_choice::continue_bar:
    case Y_menu_bar_choice::editing:
    case Y_menu_bar_choice::calculation:
      // Returns at once when the bars exist, so no caller has to prepare them beforehand.
      Y_create_shared_menu_bars();
      bar = shared_bar(which);
      break;
    default:
      fail_assertion("No such menu bar");
  }
  frame->shown_menu_bar = which;
  if (menu_backend* backend = menus()) backend->set_menu_bar(frame->hwnd, bar);
}

// Deletes the records only; the backend's menus are not touched. With the count at zero, a second
// call does nothing.
void Y_free_menu_records(window_info_type& window) {
  for (int slot = 1; slot <= window.menu_item_count; ++slot) {
    delete window.menu_items[slot];
    window.menu_items[slot] = nullptr;
  }
  window.menu_item_count = 0;
}

namespace {

std::vector<acceleratorkeyclass> accelerator_stack;

/// The backend hears the table on top of the stack, and only that one.
void install_top(window_id previous) {
  menu_backend* backend = menus();
  if (!backend) return;
  // The old window is cleared before the new table is set. When both entries belong to the same
  // window, the other order would wipe the table just installed.
  if (previous != window_id::none) backend->set_accelerators(previous, {});
  if (!accelerator_stack.empty() && accelerator_stack.back().table)
    backend->set_accelerators(accelerator_stack.back().window, *accelerator_stack.back().table);
}

window_id top_window() { return accelerator_stack.empty() ? window_id::none : accelerator_stack.back().window; }

}  // namespace

// An empty table is what install_top sends to take accelerators away, so one with no entries is
// refused. The entries are copied into a constant vector that the entries on the stack share.
accelerator_table Y_create_accelerator_table(std::span<const accelerator> entries) {
  require(!entries.empty(), "An accelerator table without entries");
  return std::make_shared<const std::vector<accelerator>>(entries.begin(), entries.end());
}

void Y_push_accelerator(window_info_type* window, accelerator_table table) {
  // Read before the push, for afterwards top_window() would name the new entry and the old window
  // would keep its keys.
  const window_id previous = top_window();
  acceleratorkeyclass entry;
  // Without a window the entry stays empty and `table` is ignored. It still covers the entry
  // below, whose accelerators are off until the matching pop.
  if (window) entry = {window->hwnd, std::move(table)};
  accelerator_stack.push_back(std::move(entry));
  install_top(previous);
}

// A pop brings back the table underneath, if there is one; on an empty stack it does nothing.
void Y_pop_accelerator() {
  if (accelerator_stack.empty()) return;
  const window_id previous = top_window();
  accelerator_stack.pop_back();
  install_top(previous);
}

// On an empty stack `out` keeps its old value.
bool Y_current_accelerator(acceleratorkeyclass& out) {
  if (accelerator_stack.empty()) return false;
  out = accelerator_stack.back();
  return true;
}

void Y_drop_accelerator_of(window_id window) {
  // top_window() gives none both for an empty stack and for an entry pushed without a window; the
  // first test keeps such an entry from being popped. One call takes off one entry at most.
  if (window != window_id::none && top_window() == window) Y_pop_accelerator();
}

}  // namespace sombrelk
