/*
 * Shows the reported messages in a three-column table and lets the user hide warnings and change
 * the colours. The caller's rows stay untouched; the screen keeps a list of pointers to those that
 * pass the warning filter, and row numbers count from 1 in that list. Column widths are measured
 * once, in the constructor, while the filter can be applied again later. The settings dialog keeps
 * its working colours in its own sample lines, and edit_settings copies them to the screen and the
 * shared message settings after the dialog is accepted. Installing the table registers the
 * function that builds and runs such a screen.
 */
#include "screens/messages/message_table.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "base/messages/small_dialogs.hpp"
#include "base/program/manual_topics.hpp"
#include "base/text/translation.hpp"
#include "screens/table/table_runner.hpp"
#include "ui/backend.hpp"
#include "ui/popup/popup_dialog.hpp"
#include "ui/popup/popup_layout.hpp"

namespace sombrelk {
namespace {

// Limit for window_height: from 25 rows on the window no longer grows, as 25 + 5 = 30.
constexpr int tallest_window = 30;
/// The narrowest the count column gets when the table would be too wide.
constexpr int narrow_count_column = 10;

int length(const std::string& text) { return static_cast<int>(text.size()); }

// Whatever is not a warning is treated as an error: it stays visible when warnings are hidden, and
// it gets the error colours.
bool is_warning(const show_message_type& row) { return row.message->nature == CER_nature_of_message_type::Warning; }

/// The lone extra text that may stand for the description.
const std::string* lone_extra_text(const show_message_type& row) {
  // Extra text starts at index 2, so exactly three lines means one extra text. A message given
  // more than once, or with more lines, has no single text that could stand for it. The pointer
  // returned points into the row and lives as long as the row does.
  if (!row.message->message_body_can_be_description || row.times != 1 || row.lines.size() != 3) return nullptr;
  return &row.lines[2];
}

std::string heading_text(int column) {
  switch (column) {
    case 1:
      return translate("Description");
    case 2:
      return translate("Extra info");
    case 3:
      return translate("No. of times given");
    default:
      return {};
  }
}

/// The settings dialog's lines: the check box, then for each nature a sample and its three buttons.
enum settings_line : int {
  // The values are indexes into the dialog's lines, which count from 1. The order matters:
  // settings_dialog and place_buttons step from a sample or "Text" button to the lines after it,
  // and the error group has to follow the warning group as one block.
  warnings_box = 1,
  spacer,
  warning_sample,
  warning_text_button,
  warning_background_button,
  warning_default_button,
  error_sample,
  error_text_button,
  error_background_button,
  error_default_button,
  settings_lines = error_default_button
};

// The counterpart of sample_colours: what is written here is read back there, and the casts
// between signed and unsigned keep the colour's bits.
void paint_samples(popup_menu_schema& lines, const CER_message_colours& colours) {
  lines[warning_sample].text_colour = static_cast<std::int32_t>(colours.warning_text);
  lines[warning_sample].background_colour = static_cast<std::int32_t>(colours.warning_background);
  lines[error_sample].text_colour = static_cast<std::int32_t>(colours.error_text);
  lines[error_sample].background_colour = static_cast<std::int32_t>(colours.error_background);
}

/// The colours that the samples show.
CER_message_colours sample_colours(const popup_menu_schema& lines) {
  return {.warning_text = static_cast<std::uint32_t>(lines[warning_sample].text_colour),
          .warning_background = static_cast<std::uint32_t>(lines[warning_sample].background_colour),
          .error_text = static_cast<std::uint32_t>(lines[error_sample].text_colour),
          .error_background = static_cast<std::uint32_t>(lines[error_sample].background_colour)};
}

/// Whether one of the colour buttons was pressed; Undo forgets it with the colours it gave.
bool colour_button_used(const popup_menu_schema& lines) {
  // The buttons' marks are tested, not the colours, so a pressed button counts even when the
  // colour ended up the same.
  for (const int button : {warning_text_button, warning_background_button, warning_default_button, error_text_button,
                           error_background_button, error_default_button})
    if (lines[button].checked) return true;
  return false;
}

/// Asks the user for a colour, starting from `colour`.
void choose(std::uint32_t& colour, window_id dialog) {
  // Static, so the array of custom colours lasts from one call to the next.
  static std::array<Y_color, 16> custom{};
  if (auto* backend = ui_backend())
    if (const auto chosen = backend->choose_colour(dialog, colour, custom)) colour = *chosen;
}

/// What a button of the dialog does to the colours that the samples show.
void press(int line, CER_message_colours& colours, window_id dialog) {
  // A default-constructed value carries the standard colours. Each Default button takes just the
  // pair of its own nature from it and leaves the other pair alone.
  const CER_message_colours defaults;
  switch (line) {
    case warning_text_button:
      choose(colours.warning_text, dialog);
      break;
    case warning_background_button:
      choose(colours.warning_background, dialog);
      break;
    case warning_default_button:
      colours.warning_text = defaults.warning_text;
      colours.warning_background = defaults.warning_background;
      break;
    case error_text_button:
      choose(colours.error_text, dialog);
      break;
    case error_background_button:
      choose(colours.error_background, dialog);
      break;
    case error_default_button:
      colours.error_text = defaults.error_text;
      colours.error_background = defaults.error_background;
      break;
    default:
      break;
  }
}

/// Dialog units between the buttons of a group.
constexpr int button_gap = 5;

/// Lays the dialog out once, then puts the buttons of each group side by side on the row of "Text" and moves the
/// second group up into the room that this frees.
void place_buttons(popup_menu_schema& lines) {
  // This has to come first: the steps below compute from the positions, widths and heights that it
  // fills in.
  lay_out_popup(lines, {.titel = translate("Settings"), .cancel_allowed = true});
  for (const int text_button : {warning_text_button, error_text_button}) {
    for (int button = text_button + 1; button <= text_button + 2; ++button) {
      // Each button starts from its left neighbour, so they must be placed from left to right.
      // With "Text" at x 10 and 40 wide, "Background" starts at 10 + 40 + 5 = 55; if that is 60
      // wide, "Default" starts at 120.
      lines[button].x = lines[button - 1].x + lines[button - 1].width + button_gap;
      lines[button].y = lines[text_button].y;
    }
  }
  // Background and Default of the first group have left their own rows, which frees two button
  // heights: 28 units for a height of 14. The whole second group moves by this one amount, so its
  // buttons stay level with each other.
  const int freed = 2 * lines[warning_text_button].height;
  for (int line = error_sample; line <= error_default_button; ++line) lines[line].y -= freed;
}

popup_menu_schema settings_dialog(bool shows_warnings, const CER_message_colours& colours) {
  auto lines = ywin_new_array_1_to_n(settings_lines + 1);
  lines[warnings_box].data_type = popup_menu_data_type::popup_check;
  lines[warnings_box].text = translate("Display well-intentioned warnings");
  lines[warnings_box].checked = shows_warnings;
  lines[spacer].data_type = popup_menu_data_type::popup_text;
  lines[warning_sample].text = translate("Colours warnings");
  lines[error_sample].text = translate("Colour error messages");
  // One callback object serves all six buttons; the line number passed to it tells which was
  // pressed.
  auto callbacks = std::make_shared<popup_menu_callbacks_class>();
  // Captures nothing, so it does not depend on this function's parameters once the function has
  // returned. It reads the current colours from the samples, lets the button change them and
  // writes them back, so successive presses build on each other.
  callbacks->after_action = [](int line, popup_menu_schema* shown, const popup_action& action) {
    if (!shown) return 0;
    auto colours = sample_colours(*shown);
    press(line, colours, action.dialog);
    paint_samples(*shown, colours);
    for (const int sample : {warning_sample, error_sample}) Y_popup_refresh_line(action.dialog, (*shown)[sample]);
    return 0;
  };
  for (const int sample : {warning_sample, error_sample}) {
    lines[sample].data_type = popup_menu_data_type::popup_text;
    int button = sample;
    for (const char* label : {"Text", "Background", "Default"}) {
      auto& line = lines[++button];
      line.data_type = popup_menu_data_type::popup_pushbutton;
      line.text = translate(label);
      // The dialog stays open after a press, so several colours can be set before it is accepted
      // or cancelled.
      line.closes_dialog = false;
      line.callbacks = callbacks;
    }
  }
  // The samples need their colours even if no button is ever pressed, as the first press starts
  // from them.
  paint_samples(lines, colours);
  place_buttons(lines);
  return lines;
}

}  // namespace

// The filter and the colours start from the shared settings, so a choice made in an earlier table
// carries over.
message_table_screen::message_table_screen(const std::vector<show_message_type>& rows)
    : rows_(rows), shows_warnings_(CER_shows_warnings()), colours_(CER_colours()) {
  for (int column = 1; column <= 3; ++column) widths_[column - 1] = length(heading_text(column));
  for (const auto& row : rows_) {
    // All rows are measured, hidden warnings included, so showing them later needs no new widths.
    if (row.message->message_body_can_be_description && row.lines.size() > 2)
      widths_[0] = std::max(widths_[0], length(row.lines[2]));
    widths_[0] = std::max(widths_[0], length(row.message->description));
  }
  // The count column shrinks first and the description takes what remains. Widths of 130, 10 and
  // 18 come to 158, above 120, so the count gets 10 and the description 120 - 10 - 10 = 100.
  if (widths_[0] + widths_[1] + widths_[2] > widest_message_table) {
    widths_[2] = narrow_count_column;
    widths_[0] = widest_message_table - widths_[1] - narrow_count_column;
  }
  count_visible_rows();
}

// Must run again whenever the warning filter changes. The pointers refer to elements of the
// caller's vector, so that vector may not grow or shrink while the screen is in use.
void message_table_screen::count_visible_rows() {
  visible_.clear();
  for (const auto& row : rows_)
    if (shows_warnings_ || !is_warning(row)) visible_.push_back(&row);
}

int message_table_screen::window_height() const { return std::min(tallest_window, row_count() + 5); }

std::vector<std::string> message_table_screen::title_lines() const {
  if (rows_.empty()) return {};
  // Taken from the first of all rows, even if the filter hides that one; the title thus stays the
  // same when warnings are switched off.
  return {rows_.front().message->title};
}

std::optional<table_cell> message_table_screen::heading(int column) const {
  if (column < 1 || column > 3) return std::nullopt;
  return table_cell{.text = heading_text(column), .width = width(column)};
}

bool message_table_screen::has_more_text(const show_message_type& row) const {
  // The second test can succeed only after the constructor has cut the column down, since
  // otherwise the column is at least as wide as the longest description.
  return row.lines.size() > 2 || length(row.message->description) > widths_[0];
}

table_cell message_table_screen::cell(int number, int column) const {
  // The number must lie within the visible rows: row() uses at(), which throws for any other.
  const auto& shown = row(number);
  table_cell cell{.width = width(column)};
  cell.colours = is_warning(shown) ? cell_colours{colours_.warning_text, colours_.warning_background}
                                   : cell_colours{colours_.error_text, colours_.error_background};
  switch (column) {
    case 1: {
      const auto* extra = lone_extra_text(shown);
      cell.text = extra && length(*extra) < widths_[0] ? *extra : shown.message->description;
      cell.input = cell_input::choice;
      cell.more_text = has_more_text(shown);
      break;
    }
    case 2:
      cell.text = yes_no_text(has_more_text(shown));
      break;
    default:
      cell.text = std::to_string(shown.times);
      cell.alignment = cell_alignment::right;
      break;
  }
  return cell;
}

void message_table_screen::enter(int number, int column, table_requests&) {
  // The range is tested before row() is called, so an empty table does nothing here.
  if (column == 1 && number >= 1 && number <= row_count()) CER_show_row_text(row(number));
}

// The keys "S", "L" and "O" are compared literally in command and command_enabled, so they have to
// be changed in all three places.
std::vector<table_command> message_table_screen::commands() const {
  const std::string title = translate("Error messages and well-intentioned warnings");
  return {{"S", translate("Settings of \"") + title + "\"", translate("Settings", "menu item")},
          {"L", translate("Open the manual relating to the currently selected line"), translate("Link to manual")},
          {"O", translate("Open the written log file of all current messages"), translate("Open log")}};
}

bool message_table_screen::command_enabled(std::string_view key, int number) const {
  if (key != "L") return true;
  return number >= 1 && number <= row_count() && !row(number).message->manual.empty();
}

void message_table_screen::command(std::string_view key, int number, int, table_requests& table) {
  if (key == "S") edit_settings(table);
  if (key == "O") CER_open_log();
  // The condition is tested again here, so the key does nothing when no valid row is selected or
  // the message has no manual page.
  if (key == "L" && command_enabled(key, number)) open_manual_page(row(number).message->manual);
}

void message_table_screen::show_warnings(bool shown, table_requests& table) {
  // The flag must be set before the rows are counted, because count_visible_rows reads it. The
  // number of rows may differ afterwards, hence a rebuild and not just a redraw.
  shows_warnings_ = shown;
  CER_set_shows_warnings(shown);
  count_visible_rows();
  table.rebuild();
}

void message_table_screen::set_colours(const CER_message_colours& colours, table_requests& table) {
  colours_ = colours;
  CER_set_colours(colours);
  // Redrawing is enough, as colours alter neither the rows nor the widths.
  table.redraw();
}

void message_table_screen::edit_settings(table_requests& table) {
  // The dialog works on its own lines, so cancelling leaves the screen and the shared settings as
  // they were.
  auto lines = settings_dialog(shows_warnings_, colours_);
  bool cancelled = false;
  Y_popup_menu(translate("Settings"), lines, true, true, cancelled);
  if (cancelled) return;
  // The two settings are applied separately: an unchanged check box avoids rebuilding the table,
  // and unused colour buttons avoid storing colours.
  if (lines[warnings_box].checked != shows_warnings_) show_warnings(lines[warnings_box].checked, table);
  if (colour_button_used(lines)) set_colours(sample_colours(lines), table);
}

void show_message_table(const std::vector<show_message_type>& rows) {
  // The screen lives for this one call. Its window size is computed before the table runs, from
  // the rows visible at that moment.
  message_table_screen screen(rows);
  run_table_screen_in_window(screen, translate("Error messages and well-intentioned warnings"), screen.window_width(),
                             screen.window_height());
}

// Hands over the function and no screen, so each display builds a new one from the rows and
// settings of that moment.
void install_message_table() { CER_install_message_window(show_message_table); }

}  // namespace sombrelk
