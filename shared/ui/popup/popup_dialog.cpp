/*
 * Runs modal popup dialogs over an array of lines counted from 1, along with choices from a list
 * or menu, text boxes and modeless notices. Y_popup_menu_execute first lays the page out, which
 * gives the lines their control ids, and run_popup then passes the lines to a popup_procedure that
 * handles the backend's events until the dialog ends. The lines are the state that layout, dialog
 * and callbacks share: controls are filled from them, clicks update them at once, and
 * collect_values reads texts, selections and dates back before the dialog ends with 1. Cancel and
 * Undo both go back to a copy taken before the first fill, so that copy must exist before
 * callbacks run.
 */
#include "ui/popup/popup_dialog.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "base/text/code_pages.hpp"
#include "compat/errors.hpp"
#include "compat/text/utf8.hpp"
#include "ui/colours.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

using kind = popup_menu_data_type;

// Splits a moment into calendar fields without applying a time zone; whatever is finer than a
// millisecond is dropped.
calendar_time calendar_of(const FILETIME& moment) {
  using namespace std::chrono;
  // The signed type lets moments before 1970 come out as negative counts instead of huge positive
  // ones.
  const auto ticks = static_cast<std::int64_t>(moment.ticks() - FILETIME::ticks_before_1970);
  const sys_time<FILETIME::tick_count> when{FILETIME::tick_count(ticks)};
  // Rounding down, not towards zero, keeps the time of day from going negative: one hour before
  // 1970 becomes 31 December 1969 at 23:00.
  const auto day = floor<days>(when);
  const year_month_day date{day};
  const hh_mm_ss time{floor<milliseconds>(when - day)};
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()),
          static_cast<int>(time.seconds().count()),
          static_cast<int>(time.subseconds().count())};
}

// The inverse of calendar_of, also without a time zone, so a date that goes out to a control and
// comes back is the same to the millisecond.
FILETIME file_time_of(const calendar_time& when) {
  using namespace std::chrono;
  const sys_days day{year{when.year} / month{static_cast<unsigned>(when.month)} /
                     std::chrono::day{static_cast<unsigned>(when.day)}};
  const auto moment =
      day + hours{when.hour} + minutes{when.minute} + seconds{when.second} + milliseconds{when.millisecond};
  // For a date before 1970 the count is negative and wraps when made unsigned; adding the offset
  // wraps it back to the right tick.
  return FILETIME::from_ticks(
      FILETIME::ticks_before_1970 +
      static_cast<std::uint64_t>(duration_cast<FILETIME::tick_count>(moment.time_since_epoch()).count()));
}

/// The dialogs now running, innermost last.
int running_popups = 0;

/// The lines whose controls are drawn in the line's own colours: texts, the boxes that hold a value, and the buttons
/// that carry their label beside them. Push buttons, lists and date pickers keep the toolkit's.
bool takes_colours(popup_menu_data_type type) {
  switch (type) {
    case kind::popup_edit:
    case kind::popup_multiline:
    case kind::popup_text:
    case kind::popup_radio:
    case kind::popup_check:
    case kind::popup_groupbox:
    case kind::popup_icon:
    case kind::popup_separator:
      return true;
    default:
      return false;
  }
}

bool has_colours(const popup_menu_regel_type& line) { return line.text_colour != -1 || line.background_colour != -1; }

// Handles the -1 marker before the cast, so that it is never taken for a colour.
std::optional<Y_color> screen_colour(std::int32_t colour) {
  if (colour == -1) return std::nullopt;
  return Y_night_color(static_cast<Y_color>(colour));
}

/// Shows the line's colours on its control (of an edit line, on the box, not its label), in night colours when they
/// are on; -1 gives the toolkit's own.
void show_colours(window_backend& backend, window_id dialog, const popup_menu_regel_type& line) {
  if (!takes_colours(line.data_type)) return;
  backend.set_control_colours(backend.dialog_control(dialog, line.control_id), screen_colour(line.text_colour),
                              screen_colour(line.background_colour));
}

/// Drives one running popup dialog: fills its controls from the lines, follows the user, enables lines by their
/// rules, and supports Undo and Cancel with a copy of the lines taken at the start.
class popup_procedure final : public dialog_events {
 public:
  // Holds references to the backend and the lines, so both must outlive the dialog. The lines must
  // already be laid out, since their control ids are used from the first fill on.
  popup_procedure(window_backend& backend, popup_menu_schema& lines, int count, int focus_line)
      : backend_(backend), lines_(lines), count_(count), focus_line_(focus_line) {}

  // The undo copy is taken before fill_controls, because filling resets the changed marks and may
  // run callbacks that alter lines. The enabling rules come last, when the checked states that
  // they depend on are final.
  void initialise(window_id dialog) override {
    dialog_ = dialog;
    disabled_.emplace();
    enable_undo(false);
    take_undo_copy();
    fill_controls(false);
    update_enabling();
  }

  // Sends the three fixed buttons to their own branches and anything else to the line that owns
  // the control. Once the dialog has ended, notifications are dropped, because the undo copy is
  // gone and the controls may be going too.
  void notify(window_id, int id, control_notification what) override {
    if (ended_) return;
    if (id == popup_ok_button && what == control_notification::clicked) {
      // The controls have to be read while the dialog still exists, so this precedes end.
      collect_values();
      end(1);
    } else if (id == popup_cancel_button && what == control_notification::clicked) {
      // The controls need no refill here, since the dialog closes at once.
      restore_undo_copy();
      end(0);
    } else if (id == popup_undo_button && what == control_notification::clicked) {
      // The lines go back first, because the refill and the enabling rules both read them. The
      // button is disabled after the refill, so it ends disabled even if setting the controls
      // brought in change notifications.
      restore_undo_copy();
      fill_controls(true);
      enable_undo(false);
      update_enabling();
    } else {
      // An action can end the dialog, and the loop then stops instead of touching further lines.
      for (int i = 1; i <= count_ && !ended_; ++i)
        if (lines_[i].control_id == id) line_action(i, id, what);
    }
  }

  /// The close box confirms, as OK does, with the values that the user gave.
  void close_requested(window_id) override {
    if (ended_) return;
    collect_values();
    end(1);
  }

 private:
  window_id control(int id) { return backend_.dialog_control(dialog_, id); }
  window_id control_of(int line) { return control(lines_[line].control_id); }
  void enable_undo(bool enabled) { backend_.enable(control(popup_undo_button), enabled); }

  // Sets ended_ first, so that notifications arriving during end_dialog are ignored. The undo copy
  // is emptied here, so restore_undo_copy must run before this and not after.
  void end(int code) {
    ended_ = true;
    undo_lines_ = {};
    backend_.end_dialog(dialog_, code);
    disabled_.reset();
  }

  // Runs the line's callback before or after the built-in action. Without one the answer is 0,
  // which line_action takes as leave to go on. The callback gets the address of the whole array
  // and so may change other lines too.
  std::int32_t call_back(int line, bool first, const popup_action& action) {
    const auto& callbacks = lines_[line].callbacks;
    if (!callbacks) return 0;
    const popup_callback& procedure = first ? callbacks->before_action : callbacks->after_action;
    return procedure ? procedure(line, &lines_, action) : 0;
  }

  // Copying the lines copies only the shared pointers to their text buffers, and the user's edits
  // would show through both copies. The texts are therefore kept apart, at the same index as their
  // line; entry 0 stays unused.
  void take_undo_copy() {
    undo_lines_ = lines_;
    undo_buffers_.assign(count_ + 1, std::nullopt);
    for (int i = 1; i <= count_; ++i)
      if (lines_[i].buffer) undo_buffers_[i] = std::string(lines_[i].buffer->text());
  }

  /// The lines as they were at the start, and the texts that their buffers held.
  void restore_undo_copy() {
    lines_.assign(undo_lines_);
    for (int i = 1; i <= count_; ++i) {
      auto& buffer = lines_[i].buffer;
      if (!buffer || !undo_buffers_[i]) continue;
      // Clearing the whole buffer first leaves no tail of a longer text behind the restored one.
      std::ranges::fill(buffer->characters(), '\0');
      buffer->put_text(*undo_buffers_[i]);
    }
  }

  // Fills the controls from the lines, with `refresh` false when the dialog opens and true on
  // Undo. Callbacks that asked for it run around each line with `filling` set; unlike in
  // line_action, a result of -1 does not stop the built-in step here.
  void fill_controls(bool refresh) {
    for (int i = 1; i <= count_; ++i) {
      auto& line = lines_[i];
      line.changed = false;
      const bool fill_calls = line.callbacks && line.callbacks->also_on_fill;
      const popup_action filling{.dialog = dialog_, .control = line.control_id, .filling = true};
      if (fill_calls) call_back(i, true, filling);
      fill_line(line, refresh);
      if (fill_calls) call_back(i, false, filling);
    }
    set_focus(refresh);
    if (refresh) start_callbacks();
  }

  void fill_line(popup_menu_regel_type& line, bool refresh) {
    const window_id shown = control(line.control_id);
    // Undo may take colours away as well as give them back.
    if (refresh || has_colours(line)) show_colours(backend_, dialog_, line);
    switch (line.data_type) {
      case kind::popup_edit:
        // The layout already gave the edit box its text when the control was created, so the first
        // fill sets only the limit, and Undo only the text. A max_length of 0 or less sets no
        // limit.
        if (!refresh) {
          if (line.max_length > 0) backend_.set_text_limit(shown, line.max_length);
        } else {
          backend_.set_control_text(shown, line.value);
        }
        break;
      case kind::popup_radio:
      case kind::popup_check:
        backend_.set_checked(shown, line.checked);
        break;
      case kind::popup_listbox:
      case kind::popup_combobox: {
        if (!line.items) break;
        int selection = -1;
        int j = 1;
        // Items end at the end_of_items mark or at the end of the collection. They are added once,
        // on the first fill, and Undo only selects among them.
        for (const auto& item : *line.items) {
          if (item == end_of_items) break;
          if (!refresh) backend_.add_item(shown, item);
          if (line.selected_item == j) selection = j - 1;
          ++j;
        }
        // Lines count items from 1 and the backend from 0, so a selected_item of 3 selects index
        // 2. On Undo, -1 is passed on as well, to clear a choice that the user made where there
        // was none.
        if (selection >= 0 || refresh) backend_.set_selection(shown, selection);
        break;
      }
      case kind::popup_separator:
        backend_.enable(shown, false);
        break;
      case kind::popup_multiline:
        if (!line.buffer) {
          backend_.set_text_limit(shown, 1);
        } else {
          // One place of the capacity stays free; collect_values keeps to the same limit when it
          // writes the text back.
          backend_.set_text_limit(shown, line.buffer->capacity() - 1);
          backend_.set_control_text(shown, line.buffer->text());
          line.checked = true;
        }
        break;
      case kind::popup_date:
        // On a date line, `checked` tells whether there is a date at all; without it the picker is
        // shown empty.
        backend_.set_date(shown, line.checked ? std::optional(calendar_of(line.date)) : std::nullopt);
        break;
      default:
        break;
    }
  }

  void set_focus(bool refresh) {
    if (focus_line_ == focus_ok_button) {
      backend_.set_focus(control(popup_ok_button));
    } else if (focus_line_ == focus_dialog_default) {
      // On opening, the default leaves the focus to the backend. After Undo the focus is on the
      // button just used, so it is moved to the first line.
      if (refresh && count_ >= 1) backend_.set_focus(control_of(1));
    } else {
      // resolved_focus in the layout has already turned automatic and out-of-range values into a
      // line or one of the two special values, so only a caller that bypasses it can fail here.
      require(focus_line_ >= 1 && focus_line_ <= count_, "focus_line of a popup dialog is no line");
      backend_.set_focus(control_of(focus_line_));
    }
  }

  // Calls at most one before_action and one after_action, each from the first line that asks for
  // it, and these may be different lines. They receive line -1 and a null array, so such a
  // callback must test for that before it indexes the lines.
  void start_callbacks() {
    bool first_done = false;
    bool second_done = false;
    const popup_action start{.dialog = dialog_};
    for (int i = 1; i <= count_; ++i) {
      const auto callbacks = lines_[i].callbacks;
      if (!callbacks) continue;
      if (!first_done && callbacks->before_at_start && callbacks->before_action) {
        callbacks->before_action(-1, nullptr, start);
        first_done = true;
      }
      if (!second_done && callbacks->after_at_start && callbacks->after_action) {
        callbacks->after_action(-1, nullptr, start);
        second_done = true;
      }
    }
  }

  // Runs the callbacks round the built-in action. A before_action that returns -1 suppresses the
  // built-in step, but after_action still runs. When the built-in step closed the dialog,
  // after_action is skipped.
  void line_action(int i, int id, control_notification what) {
    const popup_action action{.dialog = dialog_, .control = id, .what = what};
    if (call_back(i, true, action) != -1) builtin_action(i, what);
    if (!ended_) call_back(i, false, action);
  }

  void builtin_action(int i, control_notification what) {
    auto& line = lines_[i];
    switch (line.data_type) {
      case kind::popup_edit:
      case kind::popup_multiline:
        if (what == control_notification::text_changed) {
          line.changed = true;
          // Compares with the value in the line, which stays as it was until collect_values runs.
          // If "10" is changed to "12" and back to "10", `changed` stays true while value_differs
          // returns to false.
          line.value_differs = line_differs(line);
          enable_undo(true);
        }
        break;
      case kind::popup_check:
      case kind::popup_radio:
        // A click on a radio button that is already on does nothing; otherwise the toggle below
        // would switch it off and leave its group without a choice.
        if (what != control_notification::clicked || (line.data_type == kind::popup_radio && line.checked)) break;
        enable_undo(true);
        line.changed = true;
        // The line holds the state and the control follows it. This is why collect_values does not
        // read check boxes and radio buttons.
        line.checked = !line.checked;
        backend_.set_checked(control_of(i), line.checked);
        // Radio buttons exclude each other by the group_number that the layout gave them, so
        // switching one on clears just the others of its own group.
        if (line.data_type == kind::popup_radio && line.checked)
          for (int j = 1; j <= count_; ++j)
            if (j != i && lines_[j].data_type == kind::popup_radio && lines_[j].group_number == line.group_number) {
              lines_[j].checked = false;
              backend_.set_checked(control_of(j), false);
            }
        // The rules depend on `checked`, so a toggle may enable or disable other lines.
        update_enabling();
        break;
      case kind::popup_listbox:
      case kind::popup_combobox:
        if (what == control_notification::selection_changed) {
          line.changed = true;
          enable_undo(true);
        }
        break;
      case kind::popup_pushbutton:
        if (what != control_notification::clicked) break;
        // Values are collected first, so that an after_action on the button sees what the user has
        // entered so far. `checked` then records that this button was pressed, also for the caller
        // after the dialog has closed. A closing button counts as a confirmation, like OK.
        collect_values();
        line.checked = true;
        if (line.closes_dialog) end(1);
        break;
      case kind::popup_date:
        if (what == control_notification::value_changed) {
          line.changed = true;
          enable_undo(true);
        }
        break;
      default:
        break;
    }
  }

  bool line_differs(const popup_menu_regel_type& line) {
    const std::string shown = backend_.control_text(control(line.control_id));
    if (line.data_type == kind::popup_edit) return shown != line.value;
    if (line.data_type == kind::popup_multiline && line.buffer) return shown != line.buffer->text();
    return false;
  }

  // Writes the controls' present contents into the lines. It may run several times in one dialog,
  // since push buttons call it too.
  void collect_values() {
    for (int i = 1; i <= count_; ++i) {
      auto& line = lines_[i];
      const window_id shown = control_of(i);
      switch (line.data_type) {
        case kind::popup_edit: {
          const std::string text = backend_.control_text(shown);
          // The text is cut to max_length here as well, so the rule holds for the stored value
          // whatever the control let through. With no limit the text is kept whole.
          line.value = line.max_length > 0 ? std::string(first_characters(text, line.max_length)) : text;
          break;
        }
        case kind::popup_listbox:
          // A list disabled by set_line_enabled shows no selection, and its choice waits in
          // saved_selection. A saved index of 2 thus still gives item 3, and -1 gives 0, no item.
          line.selected_item = backend_.is_enabled(shown) ? backend_.selection(shown) + 1 : line.saved_selection + 1;
          break;
        case kind::popup_combobox:
          // Combo boxes keep their selection while disabled, so the control can be asked directly.
          line.selected_item = backend_.selection(shown) + 1;
          break;
        case kind::popup_multiline:
          if (line.buffer) {
            // With a capacity of 0, the limit of capacity - 1 below would be negative.
            require(line.buffer->capacity() > 0,
                    "The text buffer of a popup line has capacity 0, because it was never initialised");
            const std::string text = backend_.control_text(shown);
            const auto kept = first_characters(text, line.buffer->capacity() - 1);
            std::ranges::fill(line.buffer->characters(), '\0');
            // first_characters has applied the limit once; substr applies it again in bytes, so
            // the text fits the buffer with one byte to spare.
            line.buffer->put_text(kept.substr(0, std::min<std::size_t>(kept.size(), line.buffer->capacity() - 1)));
          }
          break;
        case kind::popup_date: {
          const auto chosen = backend_.date(shown);
          // When the user clears the date, only `checked` changes, and line.date keeps its earlier
          // moment.
          line.checked = chosen.has_value();
          if (chosen) line.date = file_time_of(*chosen);
          break;
        }
        default:
          break;
      }
    }
  }

  void update_enabling() {
    for (int target = 1; target <= count_; ++target) {
      bool found = false;
      bool enabled = false;
      for (int j = 1; j <= count_; ++j)
        for (const auto entry : lines_[j].deze_regel_enables_andere_regel) {
          if (entry == 0 || std::abs(entry) != target) continue;
          const bool source_enabled = backend_.is_enabled(control_of(j));
          const bool checked = lines_[j].checked;
          if (!found)
            enabled = source_enabled && ((checked && entry > 0) || (!checked && entry < 0));
          else
            enabled = enabled || (source_enabled && checked && entry > 0);
          found = true;
        }
      if (found) set_line_enabled(target, enabled);
    }
  }

  void set_line_enabled(int i, bool enabled) {
    auto& line = lines_[i];
    const window_id shown = control_of(i);
    if (line.data_type == kind::popup_listbox) {
      // The selection is put aside only when the list goes from enabled to disabled. Without the
      // test of the present state, a second pass over a disabled list could save its cleared
      // selection. A saved_selection of -1 means that nothing is put aside.
      if (!enabled && line.saved_selection == -1 && backend_.is_enabled(shown)) {
        line.saved_selection = backend_.selection(shown);
        backend_.set_selection(shown, -1);
      } else if (enabled && line.saved_selection != -1) {
        backend_.set_selection(shown, line.saved_selection);
        line.saved_selection = -1;
      }
    }
    backend_.enable(shown, enabled);
    // The label of an edit line is a control of its own and has to follow the box.
    if (line.data_type == kind::popup_edit) backend_.enable(control(line.control_id + popup_label_offset), enabled);
  }

  window_backend& backend_;
  popup_menu_schema& lines_;
  // The lines before popup_end, as the layout counted them; the array itself may be longer.
  int count_;
  int focus_line_;
  window_id dialog_ = window_id::none;
  bool ended_ = false;
  // Valid from initialise until end empties it.
  popup_menu_schema undo_lines_;
  std::vector<std::optional<std::string>> undo_buffers_;
  std::optional<program_windows_disabled> disabled_;
};

/// Counts a running dialog for as long as it lives.
class popup_nesting {
 public:
  popup_nesting() {
    // The check comes before the increment because the destructor does not run for an object whose
    // constructor fails, and the count would then never come down again.
    require(running_popups < maximum_popup_nesting, "Popup dialogs are nested too deep");
    ++running_popups;
  }
  popup_nesting(const popup_nesting&) = delete;
  popup_nesting& operator=(const popup_nesting&) = delete;
  ~popup_nesting() { --running_popups; }
};

// Expects lines that lay_out_popup has just placed. The procedure lives on this stack frame, so
// the backend must not use it after run_modal_dialog returns; the result is 0 only for a dialog
// that was not confirmed.
bool run_popup(popup_menu_schema& lines, const popup_page_layout& layout, window_id owner) {
  window_backend* backend = ui_backend();
  if (!backend) return false;
  const popup_nesting counted;
  dialog_spec dialog = layout.dialog;
  dialog.owner = owner != window_id::none ? owner : Y_owner_window();
  popup_procedure procedure(*backend, lines, layout.line_count, layout.focus_line);
  return backend->run_modal_dialog(dialog, procedure) != 0;
}

// Builds a page with one multiline box. Sizes are 4 units for a character and 8 for a row, so 80
// by 20 gives a box of 320 by 160. There is no Cancel button, because cancel_allowed keeps its
// default of false.
void show_text_buffer(std::string_view titel, std::shared_ptr<char_buffer> buffer, int width, int height,
                      bool read_only) {
  auto lines = ywin_new_array_1_to_n(2);
  auto& line = lines[1];
  line.data_type = kind::popup_multiline;
  line.buffer = std::move(buffer);
  line.read_only = read_only;
  line.width = 4 * width;
  line.height = 8 * height;
  Y_popup_parameters_type parameters{
      .lines = &lines, .titel = std::string(titel), .focus_line = read_only ? focus_ok_button : focus_dialog_default};
  Y_popup_menu_execute(parameters);
}

/// Runs the list dialog of a choice.
class choice_list_procedure final : public dialog_events {
 public:
  choice_list_procedure(window_backend& backend, std::span<const std::string> lines, int preselected)
      : backend_(backend), lines_(lines), chosen_(preselected) {}
  // `ok` and `ignore` serve both as control ids and as the codes with which the dialog ends; the
  // close box ends it with 0.
  static constexpr int list = 1, ok = 999, ignore = 998;

  void initialise(window_id dialog) override {
    const window_id shown = backend_.dialog_control(dialog, list);
    for (const auto& line : lines_) backend_.add_item(shown, line);
    if (chosen_ >= 1) backend_.set_selection(shown, chosen_ - 1);
    backend_.set_focus(shown);
  }
  void notify(window_id dialog, int id, control_notification what) override {
    if ((id == list && what == control_notification::double_clicked) ||
        (id == ok && what == control_notification::clicked)) {
      // The backend counts from 0 and the answer from 1, so a selection of -1 becomes 0, no line.
      // The selection is read before end_dialog, while the list still exists.
      chosen_ = backend_.selection(backend_.dialog_control(dialog, list)) + 1;
      backend_.end_dialog(dialog, ok);
    } else if (id == ignore && what == control_notification::clicked) {
      backend_.end_dialog(dialog, ignore);
    }
  }
  void close_requested(window_id dialog) override { backend_.end_dialog(dialog, 0); }
  int chosen() const { return chosen_; }

 private:
  window_backend& backend_;
  // A view of the caller's lines, which must stay alive while the dialog runs.
  std::span<const std::string> lines_;
  int chosen_;
};

// The longest choice that is still offered as a menu, and also the number of rows that a list
// shows before it has to scroll.
constexpr std::size_t most_menu_lines = 20;

popup_choice_result choose_from_list(window_backend& backend, std::string_view titel,
                                     std::span<const std::string> lines, int preselected) {
  int widest = 12;
  for (const auto& line : lines) widest = std::max(widest, display_width(line));
  // With 25 lines, 20 rows are shown: the dialog is 180 high, the list covers 1 to 163, and the
  // buttons stand from 167 to 179.
  const int rows = static_cast<int>(std::min(lines.size(), most_menu_lines));
  dialog_spec dialog{.title = std::string(titel), .owner = Y_owner_window()};
  dialog.width = std::max(4 * widest + 20, 60);
  dialog.height = 8 * rows + 20;
  dialog.controls = {
      {.kind = control_kind::list_box,
       .id = choice_list_procedure::list,
       .x = 5,
       .y = 1,
       .width = dialog.width - 5,
       .height = 8 * rows + 2,
       .tab_stop = true},
      {.kind = control_kind::push_button,
       .id = choice_list_procedure::ok,
       .text = "&OK",
       .x = 5,
       .y = dialog.height - 13,
       .width = 20,
       .height = 12,
       .tab_stop = true,
       .default_button = true},
      {.kind = control_kind::push_button,
       .id = choice_list_procedure::ignore,
       .text = "&IGNORE",
       .x = dialog.width - 35,
       .y = dialog.height - 13,
       .width = 30,
       .height = 12,
       .tab_stop = true},
  };
  choice_list_procedure procedure(backend, lines, preselected);
  const popup_nesting counted;
  if (backend.run_modal_dialog(dialog, procedure) == choice_list_procedure::ok) return {procedure.chosen(), 0};
  return {0, 3};
}

popup_choice_result choose_from_menu(window_backend& backend, menu_backend& menus, std::string_view titel,
                                     std::span<const std::string> lines, int preselected) {
  const window_id owner = Y_owner_window();
  pixel_point anchor;
  // The menu opens where the mouse last was in the owner window; without a record of that window
  // the default point is used.
  if (const auto* record = Y_find_window_by_handle(owner)) anchor = record->last_mouse_pixels;
  const menu_id menu = menus.create_popup_menu();
  // The title is a disabled item with id -1, so it cannot be mistaken for a line, whose ids start
  // at 1.
  menus.append_item(menu, -1, titel, {.enabled = false});
  menus.append_separator(menu);
  const auto texts = choice_menu_texts(lines);
  for (std::size_t i = 0; i < texts.size(); ++i)
    menus.append_item(menu, static_cast<int>(i) + 1, texts[i], {.checked = static_cast<int>(i) + 1 == preselected});
  const int chosen = menus.track_popup(menu, owner, backend.to_screen(owner, anchor));
  menus.destroy_menu(menu);
  return {chosen > 0 ? chosen : 0, 0};
}

}  // namespace

// The layout writes into the lines even with measure_only: positions, sizes, control ids and
// trimmed values stay in them. Only negative positions and sizes are filled in, so a second call
// keeps the places that the first one chose.
bool Y_popup_menu_execute(Y_popup_parameters_type& parameters) {
  require(parameters.lines != nullptr, "A popup dialog without lines");
  const popup_page_layout layout =
      lay_out_popup(*parameters.lines, {.titel = parameters.titel,
                                        .cancel_allowed = parameters.cancel_allowed,
                                        .with_buttons = parameters.with_buttons,
                                        .proportional_font = parameters.proportional_font,
                                        .focus_line = parameters.focus_line,
                                        .background_colour = parameters.background_colour});
  if (parameters.measure_only) {
    parameters.result_width = layout.dialog.width;
    parameters.result_height = layout.dialog.height;
    return true;
  }
  return run_popup(*parameters.lines, layout, parameters.owner);
}

void Y_popup_menu(std::string_view titel, popup_menu_schema& lines, bool cancel_allowed, bool proportional_font,
                  bool& cancelled) {
  // While the dialog runs, callbacks get the address of this copy and not of the caller's array.
  // The copy goes back after a cancel too, and then carries the restored values together with what
  // the layout filled in.
  popup_menu_schema copy = lines;
  Y_popup_parameters_type parameters{.lines = &copy,
                                     .titel = std::string(titel),
                                     .cancel_allowed = cancel_allowed,
                                     .proportional_font = proportional_font};
  const bool confirmed = Y_popup_menu_execute(parameters);
  lines.assign(copy);
  cancelled = !confirmed;
}

void Y_popup_text_list(std::string_view titel, std::string_view text, int width, int height) {
  if (text.empty()) return;
  // The extra byte offsets the one that fill_line and collect_values leave free, so the whole text
  // fits.
  auto buffer = std::make_shared<char_buffer>(char_buffer::zeroed(static_cast<int32_t>(text.size()) + 1));
  buffer->put_text(text);
  show_text_buffer(titel, std::move(buffer), width, height, true);
}

// The shared pointer gets a deleter that does nothing: the caller keeps ownership, and the buffer
// must live until the dialog has closed.
void Y_popup_text_buffer(std::string_view titel, char_buffer* buffer, int width, int height) {
  if (!buffer) return;
  // The dialog works on the caller's buffer in place.
  show_text_buffer(titel, std::shared_ptr<char_buffer>(buffer, [](char_buffer*) {}), width, height, false);
}

// Ownership stays with the caller here as well. Closing the dialog still clears the buffer and
// writes the box's text back, because collect_values does not look at read_only, so the buffer
// must be writable.
void Y_popup_text_buffer_readonly(std::string_view titel, char_buffer* buffer, int width, int height) {
  if (!buffer) return;
  show_text_buffer(titel, std::shared_ptr<char_buffer>(buffer, [](char_buffer*) {}), width, height, true);
}

popup_choice_result Y_popup_choice_among(std::string_view titel, std::span<const std::string> lines, int preselected,
                                         bool force_list) {
  window_backend* backend = ui_backend();
  if (!backend || lines.empty()) return {};
  // Without menus in the backend, every choice is a list.
  if (force_list || lines.size() > most_menu_lines || !backend->menus())
    return choose_from_list(*backend, titel, lines, preselected);
  return choose_from_menu(*backend, *backend->menus(), titel, lines, preselected);
}

// Works in two steps: first the button letters, then the key letters. The order matters, because
// the test for a button letter looks at the first two characters, which an inserted "&" would
// shift.
std::vector<std::string> choice_menu_texts(std::span<const std::string> lines) {
  std::vector<std::string> texts(lines.begin(), lines.end());
  const auto has_button_letter = [](const std::string& line) {
    return line.size() >= 2 && (line[0] == ' ' || line[0] == 'L' || line[0] == 'R') && line[1] == ' ';
  };
  // One line without the prefix leaves all of them untouched, so an ordinary text that happens to
  // begin with "L " is not cut. Empty lines do not count against the rest.
  if (std::ranges::all_of(texts, [&](const std::string& line) { return line.empty() || has_button_letter(line); })) {
    for (auto& line : texts) {
      if (line.empty()) continue;
      const char letter = line[0];
      // Removes the letter and the blanks after it: "L  Zoom" becomes "Zoom" and then "Zoom
      // (Lbutton)", while "  Move" becomes just "Move".
      line.erase(0, line.find_first_not_of(' ', 1));
      if (line.find_first_not_of(' ') == std::string::npos) line.clear();
      if (letter == 'L' || letter == 'R') line += std::string(" (") + letter + "button)";
    }
  }
  for (auto& line : texts) {
    // The search finds "F1" anywhere, so lines that mention F10 or F12 get no key letter either.
    if (line.empty() || line.find("F1") != std::string::npos) continue;
    const char first = line[0];
    // The first range runs from '!' to '/' and includes '&', so a line that already starts with
    // its own mark is not given a second one. Digits lie between the two ranges and do get one: "3
    // layers" becomes "&3 layers".
    if ((first >= '!' && first <= '/') || (first >= ':' && first <= '?')) continue;
    line.insert(0, "&");
  }
  return texts;
}

// Changes the control only, not line.text, so a later layout shows the old caption again. Lists,
// combo boxes, multiline boxes and separators have no caption to replace and are skipped.
void Y_set_popup_line_text(window_id dialog, popup_menu_regel_type& line, std::string_view text) {
  window_backend* backend = ui_backend();
  if (!backend) return;
  switch (line.data_type) {
    case kind::popup_edit:
      backend->set_control_text(backend->dialog_control(dialog, line.control_id + popup_label_offset), text);
      break;
    case kind::popup_radio:
    case kind::popup_check:
    case kind::popup_text:
    case kind::popup_pushbutton:
    case kind::popup_icon:
    case kind::popup_groupbox:
    case kind::popup_date:
      backend->set_control_text(backend->dialog_control(dialog, line.control_id), text);
      break;
    default:
      break;
  }
}

void Y_popup_refresh_line(window_id dialog, const popup_menu_regel_type& line) {
  if (window_backend* backend = ui_backend()) show_colours(*backend, dialog, line);
}

void Y_text_window(window_id& notice, bool show, std::string_view title, std::string_view text) {
  window_backend* backend = ui_backend();
  if (!backend) return;
  if (!show) {
    // Closing a notice that is not open does nothing, and resetting the handle makes a repeated
    // close harmless.
    if (notice != window_id::none) backend->end_dialog(notice, 0);
    notice = window_id::none;
    return;
  }
  // Without a close box the user cannot dismiss the notice that way; the program closes it through
  // a call with `show` false.
  dialog_spec dialog{.title = std::string(title), .x = 20, .y = 20, .close_box = false};
  int widest = 0;
  int row = 0;
  std::string_view rest = text;
  // Takes one row per pass. A newline at the very end adds no row, while an empty line in the
  // middle does: "a\n\nb" gives three rows.
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    widest = std::max(widest, display_width(line));
    dialog.controls.push_back({.kind = control_kind::label,
                               .id = 100 + row,
                               .text = std::string(line),
                               .x = 5,
                               .y = 5 + 8 * row,
                               .width = 4 * std::max(1, display_width(line)) + 4,
                               .height = 8});
    ++row;
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  // Two rows whose widest has 10 characters give a box of 54 by 26.
  dialog.width = 4 * widest + 14;
  dialog.height = 8 * row + 10;
  notice = backend->open_modeless_dialog(dialog, nullptr);
}

}  // namespace sombrelk
