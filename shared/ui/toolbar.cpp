/*
 * Keeps a window's toolbar buttons as menu records, in the same slots as its other menu items, and
 * builds the visible toolbar from them. `Y_create_bars` marks the bars as present, adds the
 * declared buttons and then lays the toolbar out once. A button added later can ask for a new
 * layout itself. Because the records hold the state, `Y_autosize_toolbar` can rebuild everything
 * from them at any time.
 */
#include "ui/detail/toolbar.hpp"

#include <vector>

#include "compat/errors.hpp"
#include "ui/backend.hpp"
#include "ui/detail/child_layout.hpp"
#include "ui/detail/menu_record.hpp"
#include "ui/output_settings.hpp"
#include "ui/window_open.hpp"

namespace sombrelk {
namespace {

/// Identities of a window inside a frame start this much further on, apart from the frame's own.
constexpr std::int32_t inside_frame_offset = 796;

// True for a direct child of a frame and for a child of such a child; deeper windows do not count.
bool is_inside_frame(const window_info_type& window) {
  const auto in_frame = [](const window_info_type* record) {
    return record && record->parent && record->parent->window_kind == Y_window_type::Y_mdiframe;
  };
  return in_frame(&window) || in_frame(window.parent);
}

// Relies on slots 1 up to the item count being filled.
bool identity_in_use(const window_info_type& window, std::int32_t id) {
  for (int slot = 1; slot <= window.menu_item_count; ++slot)
    if (window.menu_items[slot]->id == id) return true;
  return false;
}

/// The buttons of the toolbar in order, as the menu records keep them; 0 stands for a separator.
struct toolbar_content {
  // Both lists grow together, so the same index means the same button.
  std::vector<int> commands;
  std::vector<std::string> pictures;
};

// An empty picture name makes a separator, whatever identity its record has.
toolbar_content content_of(const window_info_type& window) {
  toolbar_content content;
  for (int slot = 1; slot <= window.menu_item_count; ++slot) {
    const Y_menugegevens_type& item = *window.menu_items[slot];
    if (!item.is_toolbar_button) continue;
    content.commands.push_back(item.text.empty() ? 0 : item.id);
    content.pictures.push_back(item.text);
  }
  return content;
}

}  // namespace

int Y_toolbar_icon_size() { return Y_output_settings().toolbar_bitmap_size; }
void Y_set_toolbar_icon_size(int pixels) { Y_output_settings().toolbar_bitmap_size = pixels; }

// An identity of 0 or more is kept. For a negative one, the first try goes by the item count; if
// that is taken, the search starts again at the lowest candidate and goes up to the first gap.
// Only this window's items are compared.
void Y_new_command_id(const window_info_type& window, std::int32_t& id) {
  if (id >= 0) return;
  const std::int32_t offset = is_inside_frame(window) ? inside_frame_offset : 0;
  id = first_free_menu_identity + window.menu_item_count + offset;
  if (!identity_in_use(window, id)) return;
  id = first_free_menu_identity + 1 + offset;
  while (identity_in_use(window, id)) ++id;
}

// For size 20 the order is the name with 20, the bare name, then 32, 24 and 16. The bare name is
// also the answer when nothing exists.
std::string Y_toolbar_picture_name(std::string_view base, int size,
                                   const std::function<bool(std::string_view)>& exists) {
  const std::string name(base);
  for (const std::string& candidate : {name + std::to_string(size), name, name + "32", name + "24", name + "16"})
    if (exists(candidate)) return candidate;
  return name;
}

void Y_create_bars(window_info_type& window) {
  window_backend* backend = ui_backend();
  menu_backend* menus = backend ? backend->menus() : nullptr;
  if (!menus) return;
  if ((window.style & window_option::no_status_bar) == 0) {
    const int whole_width[] = {-1};
    menus->set_status_parts(window.hwnd, whole_width);
    window.statusbar_hwnd = window.hwnd;
  }
  if ((window.style & window_option::toolbar) == 0) return;
  // Must be set before the buttons are added, since `Y_add_toolbar_button` does nothing without
  // it. Both bars carry the window's own handle, as a sign that they are there.
  window.toolbar_hwnd = window.hwnd;
  const Y_winopstart_opties_type* options = window.start_options;
  const int count = options ? options->toolbar_button_count : 0;
  for (int index = 1; index <= count; ++index)
    Y_add_toolbar_button(options->toolbar_buttons[index], window, index == count, false);
  Y_autosize_toolbar(window);
}

// The new record belongs to the window's item list. Without `lay_out_again` the button stays
// unseen until the next `Y_autosize_toolbar`, which spares a rebuild per button when several are
// added.
void Y_add_toolbar_button(const toolbar_button_declaration& button, window_info_type& window, bool last,
                          bool lay_out_again) {
  if (window.toolbar_hwnd == window_id::none) return;
  require(window.menu_item_count < maximum_menu_items, "More than 300 menu items in one window");
  auto* record = new Y_menugegevens_type;
  if (button.help_text) record->help_text = *button.help_text;
  std::int32_t id = button.command;
  // The identity is chosen before the record enters the list, so the record cannot clash with
  // itself.
  Y_new_command_id(window, id);
  record->id = id;
  record->is_toolbar_button = true;
  // The record keeps the button's picture; a button without one is a separator.
  record->text = button.has_bitmap ? Y_toolbar_picture_name(button.bitmap_name, Y_toolbar_icon_size(),
                                                            [](std::string_view) { return false; })
                                   : std::string();
  window.menu_items[++window.menu_item_count] = record;
  // A vertical toolbar stacks its buttons one below the other by itself; the last needs no mark of its own.
  (void)last;
  if (!lay_out_again) return;
  Y_autosize_toolbar(window);
  // The toolbar takes room from the canvas's children.
  if (window.window_kind == Y_window_type::Y_mainwindow) Y_relayout_children(window);
}

void Y_autosize_toolbar(window_info_type& window) {
  window_backend* backend = ui_backend();
  menu_backend* menus = backend ? backend->menus() : nullptr;
  if (!menus || window.toolbar_hwnd == window_id::none) return;
  const toolbar_content content = content_of(window);
  menus->set_toolbar(window.hwnd, content.commands, content.pictures, Y_toolbar_icon_size(),
                     (window.toolbar_options & toolbar_option::vertical) != 0);
  // The buttons made anew keep the states that their records hold.
  for (int slot = 1; slot <= window.menu_item_count; ++slot) {
    const Y_menugegevens_type& item = *window.menu_items[slot];
    // Only buttons that differ from enabled, unchecked and not highlighted are sent again;
    // separators have no state to restore.
    if (item.is_toolbar_button && !item.text.empty() && (!item.enabled || item.checked || item.highlighted))
      menus->set_toolbar_button(window.hwnd, item.id, {.enabled = item.enabled, .checked = item.checked},
                                item.highlighted);
  }
}

}  // namespace sombrelk
