#include "ui/window_open.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "base/program/stop_flag.hpp"
#include "base/user_port.hpp"
#include "settings/store.hpp"
#include "ui/backend.hpp"
#include "ui/colours.hpp"
#include "ui/detail/diagnostics.hpp"
#include "ui/detail/placement.hpp"
#include "ui/detail/registry_values.hpp"
#include "ui/detail/setup_menu.hpp"
#include "ui/detail/status_bar.hpp"
#include "ui/detail/table_record.hpp"
#include "ui/detail/toolbar.hpp"
#include "ui/detail/window_menu.hpp"
#include "ui/menus.hpp"
#include "ui/message_loop.hpp"
#include "ui/output_settings.hpp"
#include "ui/units.hpp"
#include "ui/window_registry.hpp"
#include "ui/window_services.hpp"

namespace sombrelk {
namespace {

std::vector<std::unique_ptr<window_info_type>> opened_records;
std::vector<std::unique_ptr<window_info_type>> released_records;
int dispatch_depth = 0;

/// Frees the records given back, with the tables that their windows closed on.
void free_released_records() {
  for (const auto& record : released_records) genmenu_free_tables(*record);
  released_records.clear();
}

bool is_frame_kind(Y_window_type kind) {
  return kind == Y_window_type::Y_mainwindow || kind == Y_window_type::Y_mdiframe;
}

bool is_graphic_kind(Y_window_type kind) {
  return kind == Y_window_type::Y_singlegraphic || kind == Y_window_type::Y_scrollgraphic;
}

/// The parent that a window opened without one gets: the current window, or the frame around it.
window_info_type* default_parent() {
  window_info_type* parent = Y_current_window();
  while (parent && !is_frame_kind(parent->window_kind) && parent->parent) parent = parent->parent;
  return parent;
}

/// Window options of controls: a list with several selections, a combo box without a line to type in; and the
/// labels of a tree view can be edited.
constexpr std::uint32_t kind_specific_option = 0x80000000;
constexpr std::uint32_t editable_labels = 0x08000000;

/// What the user's store keeps of the main window between runs: whether a main window or a multi-window frame was
/// maximised when it closed, and where the program's first window stood.
constexpr std::string_view canvas_maximised_value = "YWIN_CANVAS_MAXIMIZED";
constexpr std::string_view frame_maximised_value = "YWIN_MULTIWINDOW_MAXIMIZED";
constexpr std::string_view placement_value = "YWIN_CANVAS_PLACEMENT";
/// The label placement that asks a top-level window to open maximised.
constexpr std::uint8_t maximised_label_placement = 1;

std::string_view maximised_value_of(Y_window_type kind) {
  return kind == Y_window_type::Y_mdiframe ? frame_maximised_value : canvas_maximised_value;
}

/// Whether a top-level window opens maximised: when it asks for it, or as the last of its kind closed, unless its
/// kind's option says not to look.
bool opens_maximised(const window_info_type& window) {
  if (window.label_placement == maximised_label_placement) return true;
  if ((window.style & kind_specific_option) != 0) return false;
  std::int32_t stored = 0;
  return registry_value(stored, maximised_value_of(window.window_kind), user_section::General, registry_mode::read) >
             0 &&
         stored == 1;
}

/// Where the program's first window stood when it last closed: anywhere on a system of several monitors, and on one
/// only when its left edge is on the screen.
std::optional<pixel_rect> stored_placement() {
  registry_rectangle stored{};
  if (registry_value(stored, placement_value, user_section::General, registry_mode::read) < 0) return std::nullopt;
  const pixel_rect rect{stored[0], stored[1], stored[2], stored[3]};
  if (rect.width() <= 0 || rect.height() <= 0) return std::nullopt;
  window_backend* backend = ui_backend();
  const bool several_monitors = backend && backend->monitors().size() > 1;
  if (!several_monitors && rect.left < 0) return std::nullopt;
  return rect;
}

/// What a closing window leaves for the next start: whether the main window or a frame was maximised, and where the
/// root window stood; another window clears its parent's status text.
void remember_on_close(window_info_type& window, window_backend& backend) {
  const bool root = Y_root_window() == &window;
  if (is_frame_kind(window.window_kind) && (root || window.window_kind == Y_window_type::Y_mdiframe)) {
    std::int32_t maximised = backend.is_maximised(window.hwnd) ? 1 : 0;
    registry_value(maximised, maximised_value_of(window.window_kind), user_section::General, registry_mode::write);
  }
  if (root) {
    const pixel_rect normal = backend.normal_geometry(window.hwnd);
    registry_rectangle placement{normal.left, normal.top, normal.right, normal.bottom};
    if (normal.width() > 0 && normal.height() > 0)
      registry_value(placement, placement_value, user_section::General, registry_mode::write);
  } else if (window.parent) {
    Y_set_statusbar_text(window.parent, " ");
  }
}

/// The canvases and frames that have been opened and not closed, the last on top.
constexpr int maximum_window_stack = 100;
StaticArray<window_info_type*, 1, maximum_window_stack> window_stack;
int window_stack_depth = 0;

void push_on_window_stack(window_info_type& window) {
  if (window_stack_depth >= maximum_window_stack) {
    Y_message("nr_of_active_canvas_or_multiwindow_stack > 100", message_kind::informative);
    window.unstacked = true;
    return;
  }
  window_stack[++window_stack_depth] = &window;
}

/// Takes a closing canvas or frame off the stack; the one below it becomes current and takes the focus.
void reactivate_after_close(window_info_type& window) {
  int slot = window_stack_depth;
  while (slot >= 1 && window_stack[slot] != &window) --slot;
  if (slot >= 1) {
    for (int later = slot; later < window_stack_depth; ++later) window_stack[later] = window_stack[later + 1];
    window_stack[window_stack_depth--] = nullptr;
  }
  // A window that was current when it closed leaves the top of the stack current, stacked or not.
  const bool was_top = slot >= 1 && slot > window_stack_depth;
  if (window_stack_depth == 0 || !(was_top || Y_current_window() == &window)) return;
  window_info_type& below = *window_stack[window_stack_depth];
  Y_set_current_window(&below);
  if (window_backend* backend = ui_backend()) backend->set_focus(below.hwnd);
}

control_kind control_of(Y_window_type kind) {
  switch (kind) {
    case Y_window_type::Y_listbox:
      return control_kind::list_box;
    case Y_window_type::Y_combobox:
      return control_kind::combo_box;
    case Y_window_type::Y_editbox:
      return control_kind::edit;
    case Y_window_type::Y_treeview:
      return control_kind::tree_view;
    case Y_window_type::Y_hslider:
    case Y_window_type::Y_vslider:
      return control_kind::slider;
    default:
      return control_kind::push_button;
  }
}

/// A top-level window: mm10 from the left and up from the bottom of the work area.
pixel_rect top_level_geometry(int x, int y, int width, int height) {
  const pixel_rect work = Y_work_area();
  const screen_resolution screen = Y_screen_resolution();
  const pixel_point corner = Y_mm10_to_pixels(x, y, screen);
  const pixel_point size = Y_mm10_to_pixels(width, height, screen);
  if (size.x <= 0 || size.y <= 0) return {};
  const int left = work.left + corner.x;
  const int bottom = work.bottom - corner.y;
  return {left, bottom - size.y, left + size.x, bottom};
}

void open_top_level(window_info_type& window, int x, int y, int width, int height, bool first_window) {
  const window_role role =
      window.window_kind == Y_window_type::Y_mdiframe ? window_role::mdi_frame : window_role::top_level;
  const std::optional<pixel_rect> kept = first_window ? stored_placement() : std::nullopt;
  Y_create_window(window, {.role = role,
                           .title = window.title,
                           .geometry = kept ? *kept : top_level_geometry(x, y, width, height),
                           .close_box = (window.style & window_option::no_close_box) == 0,
                           .visible = false});
  if (window.window_kind == Y_window_type::Y_mdiframe && window.start_options && window.start_options->window_menu)
    Y_append_window_menu(window, *window.start_options);
  if ((window.style & window_option::setup_menus) != 0) {
    Y_append_setup_menu(window);
    Y_append_column_layout_menu(window);
  }
  Y_create_bars(window);
}

void open_child(window_info_type& window, window_info_type& parent) {
  window_backend* backend = ui_backend();
  if (!is_frame_kind(parent.window_kind)) Y_message("First open a canvas or multiwindowbox", message_kind::informative);
  const bool mdi = parent.window_kind == Y_window_type::Y_mdiframe && is_graphic_kind(window.window_kind);
  window.is_mdi_child = mdi;
  const pixel_rect area = backend ? backend->child_area(parent.hwnd) : pixel_rect{};
  const window_place place = Y_window_placement(window, false, {0, 0, area.width(), area.height()});
  // A window inside a frame is placed in the frame's area; another child in its parent's client, below its bars.
  const pixel_point origin = mdi ? pixel_point{} : pixel_point{area.left, area.top};
  const window_role role = mdi                                   ? window_role::mdi_child
                           : is_graphic_kind(window.window_kind) ? window_role::child
                                                                 : window_role::control_host;
  Y_create_window(window, {.role = role,
                           .parent = parent.hwnd,
                           .title = window.title,
                           .geometry = {origin.x + place.x, origin.y + place.y, origin.x + place.x + place.width,
                                        origin.y + place.y + place.height},
                           .close_box = (window.style & window_option::no_close_box) == 0,
                           .visible = false,
                           .caption_drags = !(window.start_options && window.start_options->fixed_position)});
  if (!backend) return;
  if (role == window_role::control_host) {
    const bool kind_option = (window.style & kind_specific_option) != 0;
    window.control_hwnd = backend->create_control(
        window.hwnd,
        {.kind = control_of(window.window_kind),
         .text = window.title,
         .width = place.width,
         .height = place.height,
         .vertical = window.window_kind == Y_window_type::Y_vslider,
         .multiple_selection = window.window_kind == Y_window_type::Y_listbox && kind_option,
         .editable = (window.window_kind == Y_window_type::Y_combobox && !kind_option) ||
                     (window.window_kind == Y_window_type::Y_treeview && (window.style & editable_labels) != 0)});
    // Black, the colour at the start, leaves the control in the toolkit's own colours.
    if (window.background_color != 0)
      backend->set_control_colours(window.control_hwnd, std::nullopt, window.background_color);
  }
  if (window.window_kind == Y_window_type::Y_singlegraphic) {
    constexpr int whole_range = 100;
    constexpr int first_page = 10;
    Y_set_scrollbar(&window, false, 0, 0, whole_range, first_page);
    Y_set_scrollbar(&window, true, 0, 0, whole_range, first_page);
  }
}

/// The start of the window system, once, before its first window: the shared menu bars and the palette are made, the
/// user's output choices are read back and give the output its destination, the message trace follows the
/// diagnostics, and from then on the flag that said it had not started is the flag that asks a calculation to stop.
void start_window_system() {
  static bool start_pending = true;
  if (!start_pending) return;
  start_pending = false;
  Y_create_shared_menu_bars();
  Y_build_palette();
  Y_read_output_settings();
  Y_select_output_destination(Ruvoinstellingen.uitvoermedium);
  Y_set_message_trace(Y_diagnostics_setting());
  Y_set_windows_started();
}

}  // namespace

requested_rect Y_child_per_mille(int x, int y, int width, int height, std::uint32_t options, pixel_point parent_mm10) {
  if ((options & window_option::per_mille) == 0) {
    if ((options & window_option::percentages) != 0) {
      x *= 10;
      y *= 10;
      width *= 10;
      height *= 10;
    } else {
      x = mul_div(x, 1000, parent_mm10.x);
      width = mul_div(width, 1000, parent_mm10.x);
      y = mul_div(y, 1000, parent_mm10.y);
      height = mul_div(height, 1000, parent_mm10.y);
    }
  }
  return {x, y, x + width, y + height};
}

void Y_open_window(Y_window_type kind, window_info_type* parent, std::uint8_t label_placement, int x, int y, int width,
                   int height, std::uint32_t options, std::uint32_t toolbar_options, std::string_view title,
                   Y_winopstart_opties_type* start_options, window_info_type*& window,
                   window_event_procedure event_procedure) {
  start_window_system();
  if (!parent && !is_frame_kind(kind)) parent = default_parent();
  if (is_frame_kind(kind) && parent && !is_frame_kind(parent->window_kind)) parent = nullptr;
  opened_records.push_back(std::make_unique<window_info_type>());
  window_info_type& made = *opened_records.back();
  made.window_kind = kind;
  made.label_placement = label_placement;
  made.toolbar_options = toolbar_options;
  made.start_options = start_options;
  made.title = std::string(title);
  made.name = made.title;  // what reports about the window call it
  if ((options & style_program_caption) != 0) made.title = std::string(window_title_prefix) + made.title;
  made.event_procedure = start_options && start_options->use_parent_event_procedure && parent
                             ? parent->event_procedure
                             : std::move(event_procedure);
  if (!is_frame_kind(kind)) {
    const pixel_point parent_mm10 = parent ? pixel_point{parent->width_mm10, parent->height_mm10} : pixel_point{};
    made.requested = Y_child_per_mille(x, y, width, height, options, parent_mm10);
    options |= window_option::per_mille;
    made.position_unit = 1000;
  }
  made.style = options;
  made.background_color = Y_background_color();
  made.double_buffered = (options & window_option::double_buffered) != 0;
  const bool first_window = Y_root_window() == nullptr;
  Y_register_window(made, is_frame_kind(kind) ? nullptr : parent);
  if (is_frame_kind(kind))
    open_top_level(made, x, y, width, height, first_window);
  else if (parent)
    open_child(made, *parent);
  if (is_frame_kind(kind) && !(start_options && start_options->use_parent_event_procedure)) {
    Y_set_current_window(&made);
    const bool inside_frame = parent && parent->window_kind == Y_window_type::Y_mdiframe;
    if (!inside_frame)
      push_on_window_stack(made);
    else
      made.unstacked = true;
  }
  Y_set_active_hwnd(made.hwnd);
  Y_set_focus_window(&made);
  if (window_backend* backend = ui_backend(); backend && (options & window_option::start_hidden) == 0) {
    backend->show(made.hwnd,
                  is_frame_kind(kind) && opens_maximised(made) ? window_show::maximised : window_show::normal);
    // A top-level window that opens becomes the active one, whether or not a window manager says so.
    if (!made.parent && made.hwnd != window_id::none) Y_set_foreground_window(made.hwnd);
  }
  window = &made;
}

void Y_release_window_record(window_info_type* window) {
  const auto found = std::find_if(opened_records.begin(), opened_records.end(),
                                  [window](const auto& record) { return record.get() == window; });
  if (found == opened_records.end()) return;
  if (Y_current_window() == window) Y_set_current_window(nullptr);
  released_records.push_back(std::move(*found));
  opened_records.erase(found);
  if (dispatch_depth == 0) free_released_records();
}

dispatch_scope::dispatch_scope() { ++dispatch_depth; }

dispatch_scope::~dispatch_scope() {
  if (--dispatch_depth == 0) free_released_records();
}

void Y_close_window(window_info_type& window) {
  while (window.first_child) Y_close_window(*window.first_child);
  std::int32_t ignored = 0;
  call_window_event_procedure(window, Y_event_type::Y_ev_destroying, 0, 0, 0, 0, ignored);
  const window_id shown = window.hwnd;
  // A shared menu bar outlives the frame that shows it.
  if (window.shown_menu_bar != Y_menu_bar_choice::own) Y_select_menu_bar(&window, Y_menu_bar_choice::own);
  Y_drop_accelerator_of(shown);
  if (window_backend* backend = ui_backend(); backend && shown != window_id::none) remember_on_close(window, *backend);
  if (window.parent && window.parent->active_mdi_child == shown) window.parent->active_mdi_child = window_id::none;
  Y_unregister_window(window);
  if (is_frame_kind(window.window_kind)) reactivate_after_close(window);
  // The canvas or frame that becomes current when the active one closes becomes the active one.
  if (Y_foreground_window() == shown) {
    const window_info_type* next = Y_current_window();
    Y_set_foreground_window(next && next != &window && !next->parent ? next->hwnd : window_id::none);
  }
  if (window_backend* backend = ui_backend()) backend->destroy_window(shown);
  Y_free_menu_records(window);
  if (Y_active_hwnd() == shown) Y_set_active_hwnd(window_id::none);
  Y_release_window_record(&window);
}

}  // namespace sombrelk
