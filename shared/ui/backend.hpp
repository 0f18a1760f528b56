#pragma once

// The window framework's view of the toolkit: operations down, events up. The framework's rules (the window tree,
// placement, loop levels, closing, menus, popup layout and logic, table screens) all stay above this line; a backend
// carries out operations and reports what the user did, and knows nothing of the rules. Sizes are pixels unless a
// member says otherwise; texts are UTF-8.
//
// A backend belongs to the thread that started it (the GUI thread). Only `post` and `on_gui_thread` may be called
// from other threads; everything else is for the GUI thread. Events arrive on the GUI thread, from within
// `wait_and_dispatch`, `dispatch_pending` or a modal dialog. Create, size and destroy arrive synchronously, from
// within the call that caused them; selection signals caused by the framework's own calls are not reported.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/system/monitors.hpp"
#include "base/user_port.hpp"
#include "ui/detail/handles.hpp"

namespace sombrelk {

// ---------------------------------------------------------------------------------------------------------------
// Windows

enum class window_role : std::uint8_t {
  top_level,     ///< a window of its own on the desktop
  mdi_frame,     ///< a top-level window with an area that holds child windows
  mdi_child,     ///< a window inside a frame's area
  child,         ///< a plain child of another window, drawn on by the program
  control_host,  ///< a child that holds one control and lays it out over its whole area
};

struct window_spec {
  window_role role = window_role::top_level;
  window_id parent = window_id::none;
  std::string title;
  pixel_rect geometry;    ///< in the parent's client area, or on the screen for top-level windows
  bool close_box = true;  ///< the window offers to be closed
  bool visible = true;
  bool caption_drags = true;  ///< a window inside a frame can be dragged by its caption
};

enum class window_show : std::uint8_t { hide, normal, minimised, maximised };

// ---------------------------------------------------------------------------------------------------------------
// Controls, in windows and in dialogs

enum class control_kind : std::uint8_t {
  label,           ///< static text
  edit,            ///< one line of text
  multiline_edit,  ///< lines of text with both scroll bars
  push_button,
  radio_button,  ///< not automatic: the framework sets the checks
  check_box,     ///< not automatic either
  group_box,
  list_box,
  combo_box,  ///< a drop-down list
  separator,  ///< an etched horizontal line
  icon,       ///< a picture named by its resource name
  date,       ///< a date picker with a box for "no date"
  progress_bar,
  tree_view,
  slider,
};

enum class text_alignment : std::uint8_t { left, centre, right };

struct control_spec {
  control_kind kind = control_kind::label;
  int id = 0;  ///< the control's identity within its dialog or window
  std::string text;
  int x = 0;  ///< dialog units in a dialog; pixels in a window
  int y = 0;
  int width = 0;
  int height = 0;
  bool group_start = false;
  bool tab_stop = false;
  bool default_button = false;
  bool password = false;
  bool read_only = false;
  bool vertical = false;            ///< a slider
  bool multiple_selection = false;  ///< a list box: several rows, extended with Shift and Ctrl
  bool editable = false;            ///< a combo box with a line to type in; a tree view whose labels can be edited
  text_alignment alignment = text_alignment::left;
  std::string date_format;  ///< empty: the toolkit's
};

/// What a control reports, with the control's identity.
enum class control_notification : std::uint8_t {
  clicked,            ///< a button, radio button or check box
  text_changed,       ///< by the user
  selection_changed,  ///< by the user
  double_clicked,     ///< a list item
  focus_in,
  focus_out,
  value_changed,  ///< a slider, a date
  value_settled,  ///< a slider: the user let go of it
  right_clicked,  ///< a tree item: `item`
  expanded,       ///< a tree item: `item`; `position` 0 when it opened, -1 when it closed
  item_deleted,   ///< a tree item went: `item`, and in `position` the items the tree held just before
  label_edited,   ///< a tree item: `item`, with its new `text`
  dropped,        ///< a tree item (`item`) was dragged onto another (`other_item`, 0 for none)
  key_pressed,    ///< a navigation or function key, Enter or Escape in a tree view: `key`
};

/// An item of a tree view: the backend's number for it, never 0.
using tree_item = std::intptr_t;

/// A date and time, without a time zone.
struct calendar_time {
  int year = 1601;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  friend bool operator==(const calendar_time&, const calendar_time&) = default;
};

// ---------------------------------------------------------------------------------------------------------------
// Dialogs

/// A dialog built from a list of controls. Its units are dialog units: a quarter of the average character width
/// across, an eighth of the character height down, of the dialog's font.
struct dialog_spec {
  std::string title;
  int x = -1;  ///< -1: centred on the owner
  int y = -1;
  int width = 0;
  int height = 0;
  bool fixed_pitch_font = false;
  bool close_box = true;
  std::optional<Y_color> background;  ///< none: the toolkit's
  window_id owner = window_id::none;
  std::vector<control_spec> controls;
};

/// What a running dialog tells the code that drives it. The calls come on the GUI thread, from within
/// `run_modal_dialog` or the event loop.
class dialog_events {
 public:
  virtual ~dialog_events() = default;
  /// The controls exist and are shown; `dialog` names the dialog in the control operations.
  virtual void initialise(window_id dialog) = 0;
  virtual void notify(window_id dialog, int control, control_notification what) = 0;
  /// The user asked to close the dialog by its close box or by Escape.
  virtual void close_requested(window_id dialog) = 0;
};

// ---------------------------------------------------------------------------------------------------------------
// Events

enum class event_kind : std::uint8_t {
  created,
  resized,        ///< `size`: the client area
  paint,          ///< `rect`: the area to paint
  close_request,  ///< the user asks to close the window
  destroyed,
  focus_in,
  focus_out,
  activated,      ///< the window's top-level window became the active one; its children hear it too
  deactivated,    ///< it no longer is
  mdi_activated,  ///< a window inside a multi-window frame became the frame's active child
  mdi_deactivated,
  key_down,    ///< `key`: a navigation or function key (`virtual_key`); `modifiers`
  character,   ///< `key`: a character, including 8, 9, 13, 27 and Ctrl+letter as 1 to 26
  mouse_move,  ///< `point`, `buttons`, `modifiers`
  button_down,
  button_up,
  double_click,
  wheel,         ///< `delta`: 120 to a notch, away from the user positive
  scroll,        ///< `bar` (0 horizontal, 1 vertical), `scroll_request`, `position`
  timer,         ///< `id`
  command,       ///< `id`: a menu item, an accelerator (`from_accelerator`) or a button
  notification,  ///< a control of the window: `id` and `notification`
  interprogram,  ///< a broadcast code arrived: `id`
};

enum class mouse_button : std::uint8_t { none, left, right, middle };
enum class scroll_request : std::uint8_t { line_up, line_down, page_up, page_down, thumb_track, thumb_position, end };

/// Modifier bits of key and mouse events.
enum modifier_bits : std::uint8_t { shift_held = 1, control_held = 2, alt_held = 4 };

/// Codes of the keys that `key_down` reports: the common virtual-key numbers of PC keyboards.
namespace virtual_key {
inline constexpr int back = 8, tab = 9, enter = 13, escape = 27, space = 32;
inline constexpr int page_up = 33, page_down = 34, end = 35, home = 36;
inline constexpr int left = 37, up = 38, right = 39, down = 40;
inline constexpr int insert = 45, del = 46;
inline constexpr int f1 = 112;  ///< F1 to F12 are 112 to 123
}  // namespace virtual_key

struct backend_event {
  event_kind kind = event_kind::created;
  window_id window = window_id::none;
  int key = 0;
  std::uint8_t modifiers = 0;
  mouse_button button = mouse_button::none;
  std::uint8_t buttons = 0;  ///< held: 1 left, 2 right, 4 middle
  pixel_point point;
  pixel_rect rect;
  pixel_point size;  ///< width in x, height in y
  int delta = 0;
  int bar = 0;
  scroll_request request = scroll_request::line_up;
  int position = 0;
  int id = 0;
  bool from_accelerator = false;
  control_notification notification = control_notification::clicked;
  tree_item item = 0;  ///< of a tree view's notification
  tree_item other_item = 0;
  std::string text;
};

/// Where the backend sends its events. The framework installs one.
class backend_event_sink {
 public:
  virtual ~backend_event_sink() = default;
  virtual void on_event(const backend_event& event) = 0;
};

// ---------------------------------------------------------------------------------------------------------------
// Drawing

enum class pen_style : std::uint8_t { solid, dash, dot, dash_dot, dash_dot_dot, invisible };
enum class raster_mode : std::uint8_t { copy, xor_pen, merge_pen, mask_not_pen };
enum class brush_kind : std::uint8_t { none, solid, hatch, checkerboard };

struct pen_spec {
  Y_color color = 0;
  int width = 1;
  pen_style style = pen_style::solid;
  raster_mode mode = raster_mode::copy;
};

struct brush_spec {
  brush_kind kind = brush_kind::none;
  Y_color color = 0;
  Y_color second_color = 0;  ///< the other squares of a checkerboard
  std::uint8_t hatch = 0;    ///< 1 vertical, 2 horizontal, 3 forward and 4 backward diagonal, 5 cross, 6 diagonal cross
};

struct font_spec {
  std::string face = "Arial";
  int height = 16;   ///< pixels, cell height
  int weight = 400;  ///< 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  bool fixed_pitch = false;
  int angle_tenths = 0;  ///< tenths of a degree, anticlockwise
};

struct font_metrics {
  int height = 0;
  int ascent = 0;
  int descent = 0;
  int external_leading = 0;
  int average_width = 0;
  int maximum_width = 0;
  bool fixed_pitch = false;
};

enum class text_anchor : std::uint8_t { baseline_left, baseline_centre, baseline_right, top_left };

/// Drawing on images: a window's own image (`window_surface`, which the window's paint only copies) or one made
/// with `create_surface`. These may be called from any thread; each surface has its own lock.
class drawing_backend {
 public:
  virtual ~drawing_backend() = default;
  virtual surface_id window_surface(window_id window) = 0;
  virtual surface_id create_surface(int width, int height) = 0;
  virtual void destroy_surface(surface_id surface) = 0;
  virtual pixel_point surface_size(surface_id surface) = 0;
  virtual void line(surface_id surface, const pen_spec& pen, pixel_point from, pixel_point to) = 0;
  virtual void polyline(surface_id surface, const pen_spec& pen, std::span<const pixel_point> points) = 0;
  virtual void polygon(surface_id surface, const pen_spec& pen, const brush_spec& brush,
                       std::span<const pixel_point> points) = 0;
  virtual void rectangle(surface_id surface, const pen_spec& pen, const brush_spec& brush, pixel_rect rect) = 0;
  virtual void rounded_rectangle(surface_id surface, const pen_spec& pen, const brush_spec& brush, pixel_rect rect,
                                 int corner_width, int corner_height) = 0;
  virtual void ellipse(surface_id surface, const pen_spec& pen, const brush_spec& brush, pixel_rect rect) = 0;
  virtual void set_pixel(surface_id surface, pixel_point point, Y_color color) = 0;
  virtual Y_color pixel(surface_id surface, pixel_point point) = 0;
  virtual void text(surface_id surface, const font_spec& font, Y_color color, pixel_point at, text_anchor anchor,
                    std::string_view text, raster_mode mode, std::optional<pixel_rect> clip) = 0;
  virtual pixel_point text_extent(const font_spec& font, std::string_view text) = 0;
  /// Where each character of `text` starts, from the start of the text.
  virtual std::vector<int> character_offsets(const font_spec& font, std::string_view text) = 0;
  virtual font_metrics metrics(const font_spec& font) = 0;
  /// Copies `from` in `source` onto `target` at `to`, stretched to the size of `to`; pixels of the `transparent`
  /// colour are left out.
  virtual void blit(surface_id source, pixel_rect from, surface_id target, pixel_rect to, raster_mode mode,
                    std::optional<Y_color> transparent = std::nullopt) = 0;
  /// A surface that holds the picture in `bytes` (a BMP or PNG); none when they hold none.
  virtual surface_id load_image(std::span<const char> bytes) = 0;
  /// Writes the surface as a PNG file; false when it cannot.
  virtual bool save_png(surface_id surface, const std::string& path) = 0;
};

// ---------------------------------------------------------------------------------------------------------------
// Menus

struct menu_item_state {
  bool enabled = true;
  bool checked = false;
};

/// One key combination that gives a command.
struct accelerator {
  int key = 0;  ///< a `virtual_key` or a capital letter
  std::uint8_t modifiers = 0;
  int command = 0;
};

class menu_backend {
 public:
  virtual ~menu_backend() = default;
  virtual menu_id create_menu_bar() = 0;
  virtual menu_id create_popup_menu() = 0;
  virtual void destroy_menu(menu_id menu) = 0;
  /// "&" marks the key letter; "\t" separates the shortcut text.
  virtual void append_item(menu_id menu, int command, std::string_view text, menu_item_state state) = 0;
  virtual void append_submenu(menu_id menu, menu_id submenu, std::string_view text) = 0;
  virtual void append_separator(menu_id menu) = 0;
  virtual void change_item(menu_id menu, int command, std::string_view text, menu_item_state state) = 0;
  virtual void remove_item(menu_id menu, int command) = 0;
  /// Shows `picture` (a drawing surface, copied now) beside the item; none takes the picture away.
  virtual void set_item_picture(menu_id menu, int command, surface_id picture) = 0;
  virtual void set_menu_bar(window_id window, menu_id bar) = 0;
  /// Shows the popup at a screen point and waits; the command chosen, or 0 when dismissed.
  virtual int track_popup(menu_id popup, window_id owner, pixel_point at) = 0;
  virtual void set_accelerators(window_id window, std::span<const accelerator> table) = 0;
  virtual void set_toolbar(window_id window, std::span<const int> commands, std::span<const std::string> pictures,
                           int icon_size, bool vertical) = 0;
  /// Enables, checks or highlights the toolbar button that gives `command`.
  virtual void set_toolbar_button(window_id window, int command, menu_item_state state, bool highlighted) = 0;
  virtual void set_status_parts(window_id window, std::span<const int> right_edges) = 0;
  virtual void set_status_text(window_id window, int part, std::string_view text) = 0;
};

// ---------------------------------------------------------------------------------------------------------------
// Printing

struct printer_page {
  int width_px = 0;  ///< the printable area
  int height_px = 0;
  int dpi_x = 0;
  int dpi_y = 0;
};

class print_backend {
 public:
  virtual ~print_backend() = default;
  virtual std::vector<std::string> printers() = 0;
  virtual std::string default_printer() = 0;
  /// A job on the named printer, or into a PDF file when `pdf_path` is not empty; none when it cannot start.
  virtual document_id begin_document(std::string_view printer, std::string_view title, std::string_view pdf_path) = 0;
  virtual printer_page page_size(document_id document) = 0;
  /// The surface on which the next page is drawn.
  virtual surface_id begin_page(document_id document) = 0;
  virtual bool end_page(document_id document) = 0;
  virtual bool end_document(document_id document) = 0;
  virtual void abort_document(document_id document) = 0;
  /// The toolkit's print dialog; the printer chosen, or none when cancelled.
  virtual std::optional<std::string> choose_printer(window_id owner, std::string_view current) = 0;
  /// The vertical resolution of the printer in dots per inch; -1 when it cannot be reached.
  virtual int printer_resolution(std::string_view printer) = 0;
  /// The toolkit's page set-up dialog for the page margins of the printer, in hundredths of a millimetre (left, top,
  /// right, bottom); the margins chosen, or none when cancelled.
  virtual std::optional<std::array<int, 4>> page_setup(window_id owner, std::string_view printer,
                                                       std::array<int, 4> margins) = 0;
};

// ---------------------------------------------------------------------------------------------------------------
// The core

/// Metrics of the screen and of the standard parts of windows.
struct system_metrics {
  pixel_rect work_area;
  int dpi_x = 96;
  int dpi_y = 96;
  int dialog_unit_x = 0;  ///< pixels in 4 dialog units across
  int dialog_unit_y = 0;  ///< pixels in 8 dialog units down
  int caption_height = 0;
  int frame_width = 0;
  int scroll_bar_width = 0;   ///< of a vertical scroll bar
  int scroll_bar_height = 0;  ///< of a horizontal one
};

enum class system_colour : std::uint8_t { window, window_text, button_face, button_text, highlight, highlight_text };

class window_backend {
 public:
  virtual ~window_backend() = default;

  virtual void set_event_sink(backend_event_sink* sink) = 0;

  // Windows
  virtual window_id create_window(const window_spec& spec) = 0;
  virtual window_id create_control(window_id parent, const control_spec& spec) = 0;
  virtual void destroy_window(window_id window) = 0;
  virtual bool is_window(window_id window) = 0;
  virtual pixel_rect frame_geometry(window_id window) = 0;   ///< on the screen, frame included
  virtual pixel_rect client_geometry(window_id window) = 0;  ///< in the parent's client area, or on the screen
  /// The area of a multi-window frame that holds its children, in the frame's client coordinates; the whole client
  /// area of other windows.
  virtual pixel_rect child_area(window_id window) = 0;
  virtual void set_geometry(window_id window, pixel_rect client) = 0;
  virtual void show(window_id window, window_show how) = 0;
  virtual void enable(window_id window, bool enabled) = 0;
  virtual bool is_enabled(window_id window) = 0;
  virtual void set_title(window_id window, std::string_view title) = 0;
  virtual void set_focus(window_id window) = 0;
  virtual window_id focus() = 0;
  virtual void activate(window_id window) = 0;
  virtual window_id active_window() = 0;
  /// Whether a window of the program, a box or dialog as well as a framework window, is the active one.
  virtual bool program_active() = 0;
  virtual void cascade(window_id frame) = 0;
  virtual void tile(window_id frame) = 0;
  virtual void invalidate(window_id window, std::optional<pixel_rect> area) = 0;
  virtual void update_now(window_id window) = 0;
  virtual bool save_screenshot(window_id window, const std::string& path) = 0;

  // Input
  virtual void set_timer(window_id window, int id, int milliseconds) = 0;  ///< 0 or less stops it
  virtual void set_cursor(window_id window, std::uint8_t shape) = 0;       ///< a `Y_cursortype`
  virtual pixel_point pointer_position() = 0;                              ///< on the screen
  virtual void set_pointer_position(pixel_point screen) = 0;               ///< not everywhere possible
  virtual void capture_pointer(window_id window, bool capture) = 0;
  virtual std::uint8_t modifiers() = 0;
  virtual void set_scroll_bar(window_id window, int bar, int minimum, int maximum, int page, int position) = 0;
  virtual void show_caret(window_id window, pixel_rect caret, bool shown) = 0;
  virtual pixel_point to_screen(window_id window, pixel_point client) = 0;
  virtual bool is_minimised(window_id window) = 0;
  virtual bool is_maximised(window_id window) = 0;
  /// The client area on the screen that a top-level window has when it is neither minimised nor maximised.
  virtual pixel_rect normal_geometry(window_id window) = 0;

  // Controls
  virtual window_id dialog_control(window_id dialog, int control) = 0;
  virtual void set_control_text(window_id control, std::string_view text) = 0;
  virtual std::string control_text(window_id control) = 0;
  virtual void set_text_limit(window_id control, int characters) = 0;
  virtual void select_text(window_id control, int from, int to) = 0;  ///< -1, -1 removes the selection
  virtual void set_checked(window_id control, bool checked) = 0;
  virtual bool is_checked(window_id control) = 0;
  virtual void add_item(window_id control, std::string_view text) = 0;
  virtual void clear_items(window_id control) = 0;
  virtual int item_count(window_id control) = 0;
  virtual void set_selection(window_id control, int index) = 0;  ///< from 0; -1 none
  virtual int selection(window_id control) = 0;                  ///< from 0; -1 none
  virtual void set_date(window_id control, std::optional<calendar_time> date) = 0;
  virtual std::optional<calendar_time> date(window_id control) = 0;
  virtual void set_range(window_id control, int minimum, int maximum) = 0;
  virtual void set_position(window_id control, int position) = 0;
  virtual int position(window_id control) = 0;
  /// The colours of a control's text and of its background; none gives back the toolkit's own.
  virtual void set_control_colours(window_id control, std::optional<Y_color> text, std::optional<Y_color> back) = 0;
  virtual void set_tooltip(window_id control, std::string_view text) = 0;
  /// A tip shown while the pointer rests on `area` of the window's client; `tool` names it within the window, and
  /// giving the same one again changes its area and text.
  virtual void set_area_tooltip(window_id window, int tool, pixel_rect area, std::string_view text) = 0;
  /// The area and text of a tip that `set_area_tooltip` gave; none when it gave none.
  virtual std::optional<std::pair<pixel_rect, std::string>> area_tooltip(window_id window, int tool) = 0;

  // Lists and combo boxes beyond adding and selecting; rows from 0
  virtual void insert_item(window_id control, int row, std::string_view text) = 0;  ///< at the end when out of range
  virtual void remove_item(window_id control, int row) = 0;
  virtual std::vector<int> selected_rows(window_id control) = 0;  ///< of a list with several selections, in order
  virtual void set_row_selected(window_id control, int row, bool selected) = 0;
  virtual void scroll_to_row(window_id control, int row) = 0;  ///< the row becomes the first one shown
  /// Where the text of a list's items goes on after each tab, in pixels from where the text starts. Lists that were
  /// given none lay out their tabs as the toolkit does.
  virtual void set_tab_stops(window_id control, std::span<const int> positions) = 0;
  virtual std::pair<int, int> range(window_id control) = 0;  ///< of a slider: minimum and maximum
  /// A button shows the picture of `picture` (copied), in place of its text; none takes the picture away.
  virtual void set_button_picture(window_id control, surface_id picture) = 0;
  virtual void set_tick_interval(window_id control, int interval) = 0;

  // Tree views. `after` is 0 for the last place, -1 for the first, or the sibling to follow.
  virtual tree_item insert_tree_item(window_id control, tree_item parent, tree_item after, std::string_view text) = 0;
  virtual bool remove_tree_item(window_id control, tree_item item) = 0;  ///< with its children
  virtual bool clear_tree(window_id control) = 0;
  virtual void set_tree_item(window_id control, tree_item item, std::string_view text, bool bold) = 0;
  virtual std::string tree_item_text(window_id control, tree_item item) = 0;
  virtual bool expand_tree_item(window_id control, tree_item item, bool expand) = 0;
  virtual bool select_tree_item(window_id control, tree_item item) = 0;
  virtual tree_item selected_tree_item(window_id control) = 0;  ///< 0 for none
  virtual bool show_tree_item(window_id control, tree_item item) = 0;
  virtual int tree_item_count(window_id control) = 0;
  /// The children of `parent` (0: the top level), in order.
  virtual std::vector<tree_item> tree_children(window_id control, tree_item parent) = 0;
  /// Whether a double click opens or closes an item, and whether typing looks for an item that starts so.
  virtual void set_tree_habits(window_id control, bool expand_on_double_click, bool search_by_typing) = 0;

  // Dialogs
  /// Runs the dialog until `end_dialog`, and answers the code given there.
  virtual int run_modal_dialog(const dialog_spec& spec, dialog_events& events) = 0;
  virtual window_id open_modeless_dialog(const dialog_spec& spec, dialog_events* events) = 0;
  virtual void end_dialog(window_id dialog, int code) = 0;
  virtual void message_box(window_id owner, std::string_view caption, std::string_view text, message_icon icon) = 0;
  virtual bool yes_no_box(window_id owner, std::string_view caption, std::string_view text) = 0;
  virtual std::optional<std::string> choose_file(window_id owner, std::string_view title, std::string_view start,
                                                 std::span<const std::string> filters) = 0;
  /// The same for a file to be written; the user confirms before an existing file is replaced.
  virtual std::optional<std::string> choose_file_to_save(window_id owner, std::string_view title,
                                                         std::string_view start,
                                                         std::span<const std::string> filters) = 0;
  virtual std::optional<Y_color> choose_colour(window_id owner, Y_color start, std::span<Y_color, 16> custom) = 0;
  virtual std::optional<font_spec> choose_font(window_id owner, const font_spec& start) = 0;

  // Loop
  /// Waits for one event and dispatches it; false when the loop was told to quit (the quit is consumed).
  virtual bool wait_and_dispatch() = 0;
  /// Dispatches what is waiting, and returns at once.
  virtual void dispatch_pending() = 0;
  /// Runs `job` on the GUI thread, soon. Safe from any thread.
  virtual void post(std::function<void()> job) = 0;
  /// Makes the next `wait_and_dispatch` answer false.
  virtual void quit() = 0;
  virtual bool on_gui_thread() = 0;
  /// Calls `ready` on the GUI thread whenever `descriptor` has something to read, until `unwatch`.
  virtual void watch_readable(int descriptor, std::function<void()> ready) = 0;
  virtual void unwatch(int descriptor) = 0;

  // System
  virtual system_metrics metrics() = 0;
  virtual std::vector<monitor_entry> monitors() = 0;
  virtual Y_color colour(system_colour which) = 0;
  /// Shows this program's own colours scaled by `factor` (night colours); 1 gives them back as they were.
  virtual void set_palette_scale(double factor) = 0;
  virtual void set_clipboard(std::string_view text, std::string_view rtf, std::string_view own_format) = 0;
  /// Puts the picture of a surface on the clipboard, in the place of what was there.
  virtual void set_clipboard_picture(surface_id /*picture*/) {}
  virtual std::optional<std::string> clipboard_text() = 0;
  virtual std::optional<std::string> clipboard_own_format() = 0;

  // The other groups, or null where this backend has none yet.
  virtual drawing_backend* drawing() = 0;
  virtual menu_backend* menus() = 0;
  virtual print_backend* printing() = 0;
};

/// The backend that the framework uses; null until an interactive program starts one.
window_backend* ui_backend();
/// Installs `backend` (null: none) and gives the one it replaces. The caller keeps it alive.
window_backend* install_ui_backend(window_backend* backend);

}  // namespace sombrelk
