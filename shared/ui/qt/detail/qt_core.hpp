/*
 * Carries out the framework's window calls on Qt widgets. A widget is registered with `add`, and
 * the `window_id` it gets there is what later calls pass in; `widget` and `id_of` translate
 * between the two. What the user does travels the other way, as a `backend_event` through `send`.
 * Drawing, menus and printing are left to parts that this object owns and hands out. Dialogs add a
 * second path: their controls report to a `dialog_events` object, found by the dialog's id.
 */
#pragma once

// The Qt backend of the window framework: its windows, controls, dialogs, loop and system. What each part serves is
// in a file of its own beside this one.

#include <QApplication>
#include <QCursor>
#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "ui/backend.hpp"
#include "ui/qt/detail/drawing.hpp"
#include "ui/qt/detail/framework_window.hpp"
#include "ui/qt/detail/input.hpp"
#include "ui/qt/detail/menus.hpp"
#include "ui/qt/detail/printing.hpp"

class QPlainTextEdit;

namespace sombrelk::qt {

class area_tips;
class framework_dialog;

class qt_core final : public window_backend {
 public:
  qt_core();
  ~qt_core() override;

  void send(const backend_event& event);
  QWidget* widget(window_id id) const;
  window_id add(QWidget* widget);
  void window_surface_changed(surface_id id);
  surface_id surface_of(framework_window& window);
  // Surfaces may be drawn on from any thread, so the map from a surface to its window has a lock
  // of its own.
  std::mutex surface_map_lock_;
  std::unordered_map<surface_id, window_id> window_of_surface_;

  // The sink is borrowed and starts as null; a further call replaces the earlier one, so there is
  // one sink at a time.
  void set_event_sink(backend_event_sink* sink) override { sink_ = sink; }

  window_id create_window(const window_spec& spec) override;

  window_id create_control(window_id parent, const control_spec& spec) override;

  void destroy_window(window_id id) override;

  // Goes by whether a widget is still found. `widgets_` holds QPointers, which turn null when Qt
  // deletes the widget, so an id can outlast its window without dangling.
  bool is_window(window_id id) override { return widget(id) != nullptr; }

  pixel_rect frame_geometry(window_id id) override;
  pixel_rect client_geometry(window_id id) override;
  pixel_rect child_area(window_id id) override;
  void set_geometry(window_id id, pixel_rect client) override;
  void show(window_id id, window_show how) override;
  void enable(window_id id, bool enabled) override;
  bool is_enabled(window_id id) override;
  void set_title(window_id id, std::string_view title) override;
  void set_focus(window_id id) override;
  /// The control or window that holds the focus, also when the focus is on a part of it (a drop-down list's text).
  window_id focus() override {
    // Walks outwards from the focused widget to the first one with an id. The text field inside a
    // drop-down list has none, so its parent, the list, is the answer. Without a focused widget
    // the loop does not run.
    for (const QWidget* shown = QApplication::focusWidget(); shown; shown = shown->parentWidget())
      if (const window_id id = id_of(shown); id != window_id::none) return id;
    return window_id::none;
  }
  void activate(window_id id) override;
  window_id active_window() override { return id_of(QApplication::activeWindow()); }
  // Asks Qt and not the ids, so it is also true while a window without an id is active, such as
  // the box that `message_box` shows.
  bool program_active() override { return QApplication::activeWindow() != nullptr; }
  void cascade(window_id frame) override;
  void tile(window_id frame) override;
  void invalidate(window_id id, std::optional<pixel_rect> area) override;
  void update_now(window_id id) override;
  bool save_screenshot(window_id id, const std::string& path) override;

  void set_timer(window_id id, int timer, int milliseconds) override;
  void set_cursor(window_id id, std::uint8_t shape) override;
  pixel_point pointer_position() override;
  void set_pointer_position(pixel_point screen) override { QCursor::setPos(screen.x, screen.y); }
  void capture_pointer(window_id id, bool capture) override;
  // `queryKeyboardModifiers` reads the keys as they are at this moment, while `keyboardModifiers`
  // would give the state known from the last events Qt received.
  std::uint8_t modifiers() override { return modifier_bits_of(QApplication::queryKeyboardModifiers()); }
  void set_scroll_bar(window_id id, int bar, int minimum, int maximum, int page, int position) override;
  void show_caret(window_id id, pixel_rect caret, bool shown) override;
  bool is_minimised(window_id id) override;
  bool is_maximised(window_id id) override;
  pixel_rect normal_geometry(window_id id) override;
  pixel_point to_screen(window_id id, pixel_point client) override;

  window_id dialog_control(window_id dialog, int control) override;
  void set_control_text(window_id id, std::string_view text) override;
  std::string control_text(window_id id) override;
  void set_text_limit(window_id id, int characters) override;
  void select_text(window_id id, int from, int to) override;
  void set_checked(window_id id, bool checked) override;
  bool is_checked(window_id id) override;
  void add_item(window_id id, std::string_view text) override;
  void clear_items(window_id id) override;
  int item_count(window_id id) override;
  void set_selection(window_id id, int index) override;
  int selection(window_id id) override;
  void set_date(window_id id, std::optional<calendar_time> date) override;
  std::optional<calendar_time> date(window_id id) override;
  void set_range(window_id id, int minimum, int maximum) override;
  void set_position(window_id id, int value) override;
  int position(window_id id) override;
  void set_control_colours(window_id id, std::optional<Y_color> text, std::optional<Y_color> back) override;
  void set_tooltip(window_id id, std::string_view text) override;
  void set_area_tooltip(window_id id, int tool, pixel_rect area, std::string_view text) override;
  std::optional<std::pair<pixel_rect, std::string>> area_tooltip(window_id id, int tool) override;

  void insert_item(window_id id, int row, std::string_view text) override;
  void remove_item(window_id id, int row) override;
  void set_tab_stops(window_id id, std::span<const int> positions) override;
  std::vector<int> selected_rows(window_id id) override;
  void set_row_selected(window_id id, int row, bool selected) override;
  void scroll_to_row(window_id id, int row) override;
  std::pair<int, int> range(window_id id) override;
  void set_tick_interval(window_id id, int interval) override;
  void set_button_picture(window_id id, surface_id picture) override;

  tree_item insert_tree_item(window_id id, tree_item parent, tree_item after, std::string_view text) override;
  bool remove_tree_item(window_id id, tree_item item) override;
  bool clear_tree(window_id id) override;
  void set_tree_item(window_id id, tree_item item, std::string_view text, bool bold) override;
  std::string tree_item_text(window_id id, tree_item item) override;
  bool expand_tree_item(window_id id, tree_item item, bool expand) override;
  bool select_tree_item(window_id id, tree_item item) override;
  tree_item selected_tree_item(window_id id) override;
  bool show_tree_item(window_id id, tree_item item) override;
  int tree_item_count(window_id id) override;
  void set_tree_habits(window_id id, bool expand_on_double_click, bool search_by_typing) override;
  std::vector<tree_item> tree_children(window_id id, tree_item parent) override;

  // Returns only when the dialog is over, so `events` has to live just for the call.
  int run_modal_dialog(const dialog_spec& spec, dialog_events& events) override;
  // Returns while the dialog is still open, and the dialog keeps `events`, which must therefore
  // outlive it. Null is allowed; the dialog then closes as a plain QDialog does.
  window_id open_modeless_dialog(const dialog_spec& spec, dialog_events* events) override;
  // For a modal dialog `code` becomes the result of `run_modal_dialog`; for a modeless one it
  // reaches no caller, and the window is destroyed.
  void end_dialog(window_id id, int code) override;
  void message_box(window_id owner, std::string_view caption, std::string_view text, message_icon icon) override;
  bool yes_no_box(window_id owner, std::string_view caption, std::string_view text) override;
  std::optional<std::string> choose_file(window_id owner, std::string_view title, std::string_view start,
                                         std::span<const std::string> filters) override;
  std::optional<std::string> choose_file_to_save(window_id owner, std::string_view title, std::string_view start,
                                                 std::span<const std::string> filters) override;
  std::optional<Y_color> choose_colour(window_id owner, Y_color start, std::span<Y_color, 16> custom) override;
  std::optional<font_spec> choose_font(window_id owner, const font_spec& start) override;

  bool wait_and_dispatch() override;
  void dispatch_pending() override;
  void post(std::function<void()> job) override;
  void quit() override;
  // Qt's widgets may be used on this thread only; other threads hand their work over with `post`.
  bool on_gui_thread() override { return std::this_thread::get_id() == gui_thread_; }
  void watch_readable(int descriptor, std::function<void()> ready) override;
  // Erasing the entry destroys the notifier and so ends the watching; a descriptor that is not
  // watched is ignored.
  void unwatch(int descriptor) override { notifiers_.erase(descriptor); }

  system_metrics metrics() override;
  std::vector<monitor_entry> monitors() override;
  Y_color colour(system_colour which) override;
  void set_palette_scale(double factor) override;
  void set_clipboard(std::string_view text, std::string_view rtf, std::string_view own_format) override;
  void set_clipboard_picture(surface_id picture) override;
  std::optional<std::string> clipboard_text() override;
  std::optional<std::string> clipboard_own_format() override;

  // Points to a member, so it is never null and stays valid as long as this object.
  drawing_backend* drawing() override { return &drawing_; }
  menu_backend* menus() override { return &menus_; }
  /// The accelerator that a key press in `from` gives; sent as a command when there is one.
  bool send_accelerator(QWidget* from, int key, std::uint8_t modifiers);
  /// The command that `key` with `modifiers` gives in the dialog's own table; 0 for none.
  int dialog_accelerator(window_id dialog, int key, std::uint8_t modifiers) const;
  /// The same for a key pressed in a dialog, sent as a command when there is one.
  bool send_dialog_accelerator(window_id dialog, int key, std::uint8_t modifiers);
  print_backend* printing() override { return printing_.get(); }

  void raise_paint(window_id id);
  window_id id_of(const QWidget* shown) const;

 private:
  static inline const QString own_format_name = QStringLiteral("application/x-ruvo-extra");

  /// Pixels in 4 dialog units across and in 8 down, of the dialog font.
  std::pair<int, int> dialog_units(bool fixed_pitch) const;

  // Serves modal and modeless dialogs alike. The dialog comes back registered and filled but still
  // hidden, so that `initialise` can set its controls before the user sees them.
  framework_dialog* build_dialog(const dialog_spec& spec, dialog_events* events);
  dialog_events* events_of_dialog(window_id id);

  QWidget* make_control(QWidget* parent, const control_spec& spec, std::function<void(backend_event)> notify);

  void keep_text_limit(QPlainTextEdit* lines);

  void place(QWidget* shown, pixel_rect rect);
  void show_widget(QWidget* shown);
  void forget(QWidget* gone);

  // Must stay above `printing_`: members are initialised in the order of their declaration, and
  // `printing_` is built from this one. On destruction `printing_` goes first, while the drawing
  // it was given still exists.
  qt_drawing drawing_;
  std::unique_ptr<print_backend> printing_ = make_qt_printing(drawing_);
  qt_menus menus_;
  std::thread::id gui_thread_;
  backend_event_sink* sink_ = nullptr;
  std::uint64_t last_id_ = 0;
  std::unordered_map<window_id, QPointer<QWidget>> widgets_;
  // Leads from a dialog's id and a control's number to the control's own `window_id`.
  // `build_dialog` fills it; of two controls with the same number in one dialog, the later one
  // wins.
  std::map<std::pair<window_id, int>, window_id> dialog_controls_;
  // Borrowed pointers, entered by `build_dialog` after the controls are made. The value is null
  // for a dialog opened without events.
  std::unordered_map<window_id, dialog_events*> dialog_events_;
  // The window is part of the key, so two windows can each have a timer 1.
  std::map<std::pair<window_id, int>, QPointer<QTimer>> timers_;
  std::unordered_map<window_id, QRect> pending_paint_;
  // Keyed by bare address, which does not turn null when the editor is deleted, as a QPointer
  // would. An entry left behind would pass its limit to a new editor at the same address.
  std::unordered_map<QPlainTextEdit*, int> text_limits_;
  std::unordered_map<window_id, QPointer<area_tips>> area_tips_;
  std::unordered_map<int, std::unique_ptr<QSocketNotifier>> notifiers_;
  bool quit_requested_ = false;
  std::optional<QPalette> day_palette_;
};

/// The backend that runs on this process's GUI thread, if any.
extern qt_core* running_core;

}  // namespace sombrelk::qt
