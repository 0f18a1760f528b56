#pragma once

// The record of one open window. It lives in memory only, from the window's creation to its destruction, and is never
// stored. Every field starts at its default; the window layer links the record into the window tree and fills in what
// the opener gives.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "base/types/menu_color.hpp"
#include "compat/values/arrays.hpp"
#include "ui/detail/handles.hpp"
#include "ui/detail/menu_record.hpp"

namespace sombrelk {

struct window_info_type;
struct genmenu_info_type;
struct Y_winopstart_opties_type;
struct Y_bitmap_type;
struct regelcopie_type;
struct pseudo_toolbar_info_type;

/// What a window holds (field `window_kind`).
enum class Y_window_type : std::uint8_t {
  Y_mainwindow,     ///< the program's main window, a frame for windows of kind 2 and up
  Y_mdiframe,       ///< the multi-window frame; its children are its windows
  Y_singlegraphic,  ///< a graphic window; the only kind that can show a table screen
  Y_button,
  Y_bitmapbutton,
  Y_listbox,
  Y_combobox,
  Y_editbox,
  Y_treeview,
  Y_hslider,
  Y_vslider,
  Y_scrollgraphic,  ///< a graphic window whose scrolling the framework does itself
};

/// How the requested rectangle becomes a position and a size (the placement rule of the window registry).
enum class Y_window_layout_type : std::uint8_t {
  as_requested,
  whole_area,
  system_position,
  system_size,
  system_position_and_size,
  centred,
  whole_area_of_parent,
};

/// How drawing combines with what is there.
enum class Y_writing_mode_type : std::uint8_t { copy_pen, xor_pen, merge_pen, mask_not_pen };

/// Mouse cursor shapes; `none` asks for the previous one again.
enum class Y_cursortype : std::uint8_t {
  none,
  arrow,
  hand,
  hourglass,
  not_allowed,
  help_arrow,
  text_beam,
  west_east,  ///< the west-east sizing arrow, over a column border
  cross
};

/// Fill patterns of areas.
enum class Y_hatching_type : std::uint8_t {
  no_fill,
  vertical,
  horizontal,
  forward_diagonal,
  backward_diagonal,
  cross,
  diagonal_cross,
  solid,
  checkerboard,  ///< the thread's colour and the window's background colour
};

/// The event codes that a window's event procedure receives.
enum class Y_event_type : std::uint8_t {
  Y_ev_none,
  Y_ev_mouse_move,
  Y_ev_char,  ///< a character of code 32 or more
  Y_ev_key,   ///< a key, or a control character below 32 (Tab is 9, Enter 13, Escape 27, Ctrl+A to Ctrl+Z 1 to 26)
  Y_ev_left_down,
  Y_ev_right_down,
  Y_ev_middle_down,
  Y_ev_left_up,
  Y_ev_right_up,
  Y_ev_middle_up,
  Y_ev_left_double,
  Y_ev_right_double,
  Y_ev_wheel,  ///< whole notches in p4
  Y_ev_vscroll,
  Y_ev_hscroll,
  Y_ev_opened,
  Y_ev_resized,
  Y_ev_close_query,  ///< the result starts at 1, which allows the close
  Y_ev_destroying,
  Y_ev_destroyed,
  Y_ev_paint,
  Y_ev_focus_in,
  Y_ev_focus_out,
  Y_ev_timer,
  Y_ev_select,
  Y_ev_list_double,
  Y_ev_text,
  Y_ev_tree_select,
  Y_ev_tree_click,
  Y_ev_tree_right_click,
  Y_ev_tree_double,
  Y_ev_tree_drop,
  Y_ev_tree_label,  ///< p2 points to the new text
  Y_ev_tree_expand,
  Y_ev_slider,
  Y_ev_35,
  Y_ev_framework_command,
  Y_ev_accelerator,
  Y_ev_button,
  Y_ev_framework_39,
  Y_ev_framework_40,
  Y_ev_interprogram,
  Y_ev_template_chosen,
  Y_ev_print,
};

/// Results that an event procedure leaves for the loop and the window layer.
enum Y_window_result : std::int32_t {
  Y_result_close_after_asking = -1,
  Y_result_close = -2,
  Y_result_end_level = -3,
  Y_result_close_frame_after_asking = -4,
};

/// A window's event procedure: the record, the event, four parameters and the result that it may change. A parameter
/// is as wide as a pointer, since some events pass one. An empty procedure means that the window gets no calls.
using window_event_procedure =
    std::function<void(window_info_type& window, Y_event_type event, std::intptr_t p1, std::intptr_t p2,
                       std::intptr_t p3, std::intptr_t p4, std::int32_t& result)>;

/// Calls the window's event procedure, when it has one, and leaves `result` alone when it has none.
void call_window_event_procedure(window_info_type& window, Y_event_type event, std::intptr_t p1, std::intptr_t p2,
                                 std::intptr_t p3, std::intptr_t p4, std::int32_t& result);

/// The drawing state of one thread in one window.
struct threaddependent_window_info_type {
  std::uint32_t thread = 0;  ///< the system's number for the thread (`current_thread_id`)
  object_id pen = object_id::none;
  Y_color color = 0;           ///< already night-scaled
  std::uint8_t pen_style = 0;  ///< 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 invisible
  int pen_width = 1;           ///< pixels
};

/// The state of a scroll bar.
struct scroll_state {
  int minimum = 0;
  int maximum = 0;
  int page = 0;
  int position = 0;
  int track_position = 0;
};

/// A rectangle in the placement's own terms: x1, y1 the lower left corner, x2, y2 the upper right, y counted upwards
/// from the bottom of the available area.
struct requested_rect {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

inline constexpr std::uint32_t window_info_magic = 16904432;  // 0x0101F0F0
inline constexpr int maximum_drawing_threads = 30;
inline constexpr int maximum_menu_items = 300;
inline constexpr int maximum_tooltips = 100;
inline constexpr int maximum_line_copies = 512;

struct window_info_type {
  window_event_procedure event_procedure;
  window_id hwnd = window_id::none;             ///< the window itself
  window_id control_hwnd = window_id::none;     ///< the control that makes up the window, for kinds 3 to 10
  window_id mdi_client_hwnd = window_id::none;  ///< the area of a multi-window frame that holds its windows
  window_id statusbar_hwnd = window_id::none;
  window_id toolbar_hwnd = window_id::none;
  window_id frame_hwnd = window_id::none;  ///< the frame that carries the window; none when it has no frame
  std::uint32_t magic = window_info_magic;
  std::string name;  ///< used in error texts about the window
  Y_window_type window_kind = Y_window_type::Y_mainwindow;
  Y_window_layout_type window_layout = Y_window_layout_type::as_requested;
  std::uint8_t label_placement = 0;
  surface_id window_dc = surface_id::none;  ///< the window's own image, which the toolkit's paint copies
  surface_id memory_dc = surface_id::none;  ///< where drawing goes while `double_buffered` is set
  object_id memory_bitmap = object_id::none;
  object_id memory_object = object_id::none;
  surface_id snapshot_brush = surface_id::none;  ///< a copy of the memory image, to put the picture back later
  bool double_buffered = false;
  StaticArray<threaddependent_window_info_type, 1, maximum_drawing_threads> thread_data;
  int thread_count = 0;
  object_id text_object = object_id::none;
  object_id background_brush = object_id::none;
  object_id fill_brush = object_id::none;
  Y_hatching_type hatching = Y_hatching_type::no_fill;
  object_id font = object_id::none;
  int font_height = 0;  ///< pixels
  int font_width = 0;
  int font_angle = 0;  ///< degrees
  Y_bitmap_type* background_bitmap = nullptr;
  Y_bitmap_type* bitmap = nullptr;
  genmenu_info_type* genmenu = nullptr;  ///< the active table screen, owned by the table screen
  Y_color background_color = 0;
  Y_color text_color = 0;
  Y_color background_rgb = 0;  ///< the background colour as requested
  Y_color control_colour = 0;
  std::uint8_t current_color_pair = 0;
  menu_color_type menu_color = menu_color_type::menucolor_normal;
  int window_values_a = 0;
  StaticArray<int, 1, 2> window_values_b;
  StaticArray<int, 1, 2> window_values_c;
  int mouse_x = 0;  ///< the last mouse position, tenths of a millimetre (a table window: pixel and row)
  int mouse_y = 0;
  pixel_point last_mouse_pixels;
  int wheel_rest = 0;  ///< wheel deltas not yet a whole notch
  int selected_item = 0;
  std::intptr_t tree_item = 0;
  std::uint32_t style = 0;            ///< window options given at creation
  std::uint32_t toolbar_options = 0;  ///< bit 0: the toolbar stands on the left
  std::intptr_t creation_parameter = 0;
  Y_cursortype cursor_index = Y_cursortype::arrow;
  Y_cursortype previous_cursor = Y_cursortype::arrow;
  object_id spare_object = object_id::none;
  Y_writing_mode_type writing_mode = Y_writing_mode_type::copy_pen;
  menu_id menu_bar = menu_id::none;
  Y_menu_bar_choice shown_menu_bar = Y_menu_bar_choice::own;
  menu_id popup_menu = menu_id::none;  ///< destroyed with the window
  int width_mm10 = 0;                  ///< usable size
  int height_mm10 = 0;
  int width_px = 0;
  int height_px = 0;
  int bitmap_width = 0;
  int bitmap_height = 0;
  int text_x = 0;  ///< text position, pixels from the left and from the top
  int text_y = 0;
  std::uint8_t text_alignment = 0;  ///< 0 baseline left, 1 baseline centre, 2 baseline right
  window_info_type* parent = nullptr;
  window_info_type* first_child = nullptr;
  window_info_type* next_sibling = nullptr;
  int window_number = 0;
  requested_rect requested;
  int position_unit = 0;  ///< 0 pixels, 100 per cent, 1000 per mille
  int origin_x = 0;
  int origin_y = 0;
  StaticArray<int, 1, 4> placement_values;
  int label_band_height = 0;
  int bar_height_6 = 0;
  int bar_height_7 = 0;
  double aspect_ratio = std::numeric_limits<double>::max();  ///< height / width; the largest double: not set
  double scale = std::numeric_limits<double>::max();         ///< drawing scale; the largest double: not set
  bool busy = false;  ///< takes no input, command or close; set on the window and its children together
  void* attached_chain = nullptr;
  std::string title;
  std::string subtitle;
  std::string min_label;
  std::string max_label;
  int h_scroll_pos = 0;
  int v_scroll_pos = 0;
  scroll_state horizontal_scroll;
  scroll_state vertical_scroll;
  int modal_level_count = 0;  ///< loop levels started while this window was current and not yet returned
  bool scale_with_frame = false;
  bool close_allowed = false;
  bool paint_suspended = false;
  bool paint_pending = false;
  bool opened = false;  ///< the window has had its opened event
  bool unstacked = false;
  bool wheel_only = false;
  bool is_mdi_child = false;
  window_id active_mdi_child = window_id::none;  ///< of a multi-window frame: the child that it shows active
  bool suppress_tree_double_click = false;
  bool suppress_tree_typing = false;
  bool tree_dragging = false;
  std::uint8_t refresh_mode = 0;
  // These four start true.
  bool arrow_keys_move_cursor = true;
  bool close_on_request = true;
  bool quit_on_destroy = true;
  bool pixel_paint = true;
  bool table_hook_on = true;          ///< a table loop's hook sees the window's events
  bool table_leave_ends_loop = true;  ///< leaving a table ends its loop level; off: the window closes
  window_id child_hwnd = window_id::none;
  object_id image_list = object_id::none;
  Y_winopstart_opties_type* start_options = nullptr;  ///< not owned
  pixel_rect client_rect;
  pixel_rect previous_client_rect;
  window_info_type* input_child = nullptr;
  StaticArray<Y_menugegevens_type*, 1, maximum_menu_items> menu_items;
  int menu_item_count = 0;
  StaticArray<std::string, 1, maximum_tooltips> tooltips;
  int tooltip_count = 0;
  StaticArray<regelcopie_type*, 1, maximum_line_copies> line_copies;
  std::string statusbar_text;
  window_info_type* related_window = nullptr;
  pseudo_toolbar_info_type* toolbar = nullptr;
  void* creation_context = nullptr;
};

/// A record that is not null and holds the magic number.
inline bool is_valid_window_record(const window_info_type* window) {
  return window != nullptr && window->magic == window_info_magic;
}

}  // namespace sombrelk
