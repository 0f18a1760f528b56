/*
 * Turns an array of popup lines and the page options into a dialog description with positions in
 * dialog units. lay_out_popup makes several passes: measure_lines counts the lines and finds the
 * widest, place_lines gives them positions and group numbers, and add_line_controls turns each
 * into one or two controls, with the button row added last. The passes pass their results on
 * through the caller's lines, so their order matters. A negative position or size in a line asks
 * for a default, and values that are already set are kept.
 */
#include "ui/popup/popup_layout.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/system/developer_mode.hpp"
#include "base/text/code_pages.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"

namespace sombrelk {
namespace {

using kind = popup_menu_data_type;

constexpr int first_control_id = 51;
constexpr int minimum_line_width = 75;
/// Dialog units of a date picker that shows a day, a month, a year and a time, with the button of its calendar.
constexpr int date_picker_width = 90;
constexpr int button_width = 30;
constexpr int button_height = 12;
// These three go only into template_size; no position or size on the page depends on them.
constexpr int template_header_bytes = 24;
constexpr int template_item_bytes = 18;
constexpr int template_tail_bytes = 584;

// A text of nothing but white space comes back empty.
std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Decides through has_input whether the page gets an Undo button and the wider minimum that goes
// with it.
bool takes_input(kind type) {
  return type == kind::popup_edit || type == kind::popup_radio || type == kind::popup_check ||
         type == kind::popup_listbox || type == kind::popup_combobox || type == kind::popup_multiline;
}

// Counts 4 units for a character of text: a check box with 20 characters gets 92, and one with 10
// would need 52 and gets the minimum of 75.
int default_width(const popup_menu_regel_type& line, int widest) {
  switch (line.data_type) {
    case kind::popup_edit:
    case kind::popup_separator:
      // Edit lines all take the widest width, so their value boxes, which are set from the right,
      // line up in one column.
      return std::max(widest, minimum_line_width);
    case kind::popup_radio:
    case kind::popup_check:
    case kind::popup_text:
      return std::max(4 * line.text_length + 12, minimum_line_width);
    case kind::popup_date:
      // The label stands beside its box, and the date with its time beside that.
      return std::max(4 * line.text_length + 12, minimum_line_width) + date_picker_width;
    case kind::popup_listbox:
    case kind::popup_combobox:
      return 100;
    case kind::popup_pushbutton:
      return 4 * line.text_length + 4;
    case kind::popup_multiline:
      return 280;
    default:
      return -1;  // an icon keeps its own size, and a group box is sized round its lines
  }
}

int default_height(kind type) {
  switch (type) {
    case kind::popup_edit:
      return 9;
    case kind::popup_radio:
    case kind::popup_check:
    case kind::popup_text:
      return 8;
    case kind::popup_listbox:
      return 28;
    case kind::popup_combobox:
      return 38;
    case kind::popup_pushbutton:
      return 10;
    case kind::popup_icon:
      return 20;
    case kind::popup_separator:
      return 1;
    case kind::popup_multiline:
      return 88;
    case kind::popup_date:
      return 14;
    default:
      return -1;
  }
}

// Any alignment other than left or centre puts the value at the right, whereas static_alignment
// falls back to the left.
text_alignment edit_alignment(popup_text_align align) {
  switch (align) {
    case popup_text_align::align_left:
      return text_alignment::left;
    case popup_text_align::align_centre:
      return text_alignment::centre;
    default:
      return text_alignment::right;
  }
}

text_alignment static_alignment(popup_text_align align) {
  switch (align) {
    case popup_text_align::align_centre:
      return text_alignment::centre;
    case popup_text_align::align_right:
      return text_alignment::right;
    default:
      return text_alignment::left;
  }
}

/// The widths that the texts ask for, and the lines that take part.
struct first_pass {
  int count = 0;
  int widest = 0;
  bool any_group_start = false;
  std::size_t template_size = 0;
};

// Besides measuring, this prepares the lines: it stores text_length, fills in a missing
// value_width and trims edit values. default_width and add_line_controls rely on those fields, so
// it has to run first.
first_pass measure_lines(popup_menu_schema& lines, const popup_page_options& options, int title_width) {
  first_pass pass{.widest = title_width};
  pass.template_size = template_header_bytes + 2 * options.titel.size();
  for (int i = 1; i <= lines.rows().hi; ++i) {
    auto& line = lines[i];
    // popup_end stops the count early, but it is not required; the end of the array does as well.
    if (line.data_type == kind::popup_end) break;
    ++pass.count;
    pass.any_group_start = pass.any_group_start || line.group_start;
    line.text_length = display_width(line.text);
    // The template is measured from the texts as they are, however long.
    pass.template_size += template_item_bytes + 2 * (line.text.size() + 6);
    switch (line.data_type) {
      case kind::popup_edit:
        if (line.value_width == -1) line.value_width = 4 * line.max_length;
        line.value = trimmed(line.value);
        // Label and value share one row: an 8-character label with a value of 10 characters needs
        // 40 + 32 + 12 = 84 units.
        pass.widest = std::max(pass.widest, line.value_width + 4 * line.text_length + 12);
        // An edit line becomes two controls, a label and a box, so it is counted as a second item.
        pass.template_size += template_item_bytes + 2 * (std::max<std::size_t>(line.max_length, line.value.size()) + 6);
        break;
      case kind::popup_radio:
      case kind::popup_check:
        pass.widest = std::max(pass.widest, 4 * line.text_length + 12);
        break;
      case kind::popup_pushbutton:
        // The button is reported but still measured and placed like any other line.
        if (options.has_tabs)
          Y_message(translate("Programming Error") + ": een pushbutton mag niet op een tabblad staan",
                    message_kind::informative);
        pass.widest = std::max(pass.widest, 4 * line.text_length + 4);
        break;
      case kind::popup_groupbox:
        pass.widest = std::max(pass.widest, 4 * line.text_length + 8);
        break;
      default:
        break;
    }
  }
  return pass;
}

/// Tells the developer of lines whose enabling rules disagree about a target.
void report_conflicting_rules(const popup_menu_schema& lines, int count, const popup_page_options& options) {
  // Looks for targets that are named with both signs, such as 4 in one line and -4 in another. It
  // only writes a message; the rules stay as they are and update_enabling applies them. An entry
  // of 0 matches no target, since targets start at 1.
  for (int target = 1; target <= count; ++target) {
    int sign = 0;
    bool conflict = false;
    for (int j = 1; j <= count; ++j)
      for (const auto entry : lines[j].deze_regel_enables_andere_regel) {
        if (std::abs(entry) != target) continue;
        const int entry_sign = entry > 0 ? 1 : -1;
        if (sign != 0 && sign != entry_sign) conflict = true;
        sign = entry_sign;
      }
    if (!conflict) continue;
    auto text = fmt::format(
        "Notify Tulm programmer: Conflicting deze_regel_enables_andere_regel's programmed! Conflicts found for popup "
        "line number = {}",
        target);
    if (options.has_tabs) text += fmt::format(" on sheet \"{}\"", options.titel);
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

// Settles the focus before the dialog runs: automatic becomes the first radio button or check box
// that is on, and a number outside the lines becomes the default.
int resolved_focus(const popup_menu_schema& lines, int count, int focus) {
  if (focus == focus_ok_button || focus == focus_dialog_default) return focus;
  if (focus == focus_automatic) {
    for (int i = 1; i <= count; ++i)
      if ((lines[i].data_type == kind::popup_radio || lines[i].data_type == kind::popup_check) && lines[i].checked)
        return i;
    return focus_dialog_default;
  }
  return focus >= 1 && focus <= count ? focus : focus_dialog_default;
}

/// Places the lines, sizes the group boxes, and answers the right and bottom edges.
std::pair<int, int> place_lines(popup_menu_schema& lines, const first_pass& pass, int title_width, bool& has_input) {
  // `y` is where the next line goes unless it brings its own position; a given y also moves the
  // lines after it.
  int y = 5;
  int bottom = 5;
  int right = title_width;
  int group_right = 0;
  popup_menu_regel_type* group_box = nullptr;
  bool group_box_x_given = false;
  int group_starts = 0;
  for (int i = 1; i <= pass.count; ++i) {
    auto& line = lines[i];
    has_input = has_input || takes_input(line.data_type);
    if (i == 1 && !pass.any_group_start) line.group_start = true;
    if (line.group_start) ++group_starts;
    line.group_number = group_starts;
    if (line.data_type == kind::popup_groupbox) {
      // Only one group box is open at a time; a new one takes the place of the one before.
      group_box = &line;
      group_right = 0;
      group_box_x_given = line.x >= 0;
    }
    if (line.x < 0) line.x = line.data_type == kind::popup_groupbox ? 1 : 2;
    if (line.y < 0) line.y = y;
    if (line.width < 0) line.width = default_width(line, pass.widest);
    if (line.height < 0) line.height = default_height(line.data_type);
    // An edit box is placed one unit above its line, so directly under a group box's caption it
    // gets one unit more room.
    const bool next_is_edit = i < pass.count && lines[i + 1].data_type == kind::popup_edit;
    // A combo box moves on by 12 and not by its default height of 38, so that the next line
    // follows close below its closed part.
    if (line.data_type == kind::popup_combobox)
      y = line.y + 12;
    else if (line.data_type == kind::popup_groupbox)
      y = line.y + (next_is_edit ? 10 : 9);
    else
      y = line.y + line.height + 1;
    group_right = std::max(group_right, line.x + line.width);
    right = std::max(right, line.x + line.width);
    if (line.closes_group_box && group_box) {
      if (group_box->width < 0) {
        // Runs one unit past the widest line. A box at its default x of 1 round lines that reach
        // 77 gets width 77; with x given as 10 and lines that reach 90 it gets 81, because the
        // distance to its own left edge is taken off. A long caption can make it wider.
        group_box->width =
            std::max(group_right, 4 * group_box->text_length) - (group_box_x_given ? group_box->x - 1 : 0);
        right = std::max(right, group_box->width);
      }
      if (group_box->height < 0) {
        // A box at y 5 with one text line of height 8 has `y` at 23 after that line, and gets
        // height 19.
        group_box->height = y - group_box->y + 1;
        if (i < pass.count) {
          y += 1;
          const auto& next = lines[i + 1];
          // An empty text line after the box already serves as the gap, so the 6 extra units are
          // left out.
          if (!(next.data_type == kind::popup_text && next.text.empty())) y += 6;
        }
      }
    }
    // A line with its own y may jump back up the page, so the lowest point reached is kept.
    bottom = std::max(bottom, y);
  }
  return {right, bottom};
}

// The line needs its control id and its final position before this call, since both are copied
// into the control.
void add_line_controls(popup_menu_regel_type& line, std::vector<control_spec>& controls) {
  control_spec control{.id = line.control_id,
                       .text = line.text,
                       .x = line.x,
                       .y = line.y,
                       .width = line.width,
                       .height = line.height,
                       .group_start = line.group_start,
                       .tab_stop = true};
  switch (line.data_type) {
    case kind::popup_edit: {
      controls.push_back({.kind = control_kind::label,
                          .id = line.control_id + popup_label_offset,
                          .text = line.text,
                          .x = line.x,
                          .y = line.y,
                          .width = 4 * line.text_length,
                          .height = line.height});
      // Sets the value box against the right edge of the line: with width 84 and value_width 40 it
      // starts 38 units in and ends at 81. When value_at_label is set and there is no label text,
      // it starts at the line's left edge instead.
      const int shift = line.value_at_label && line.text.empty() ? 0 : line.width - 6 - line.value_width;
      control.kind = control_kind::edit;
      control.text = line.value;
      control.x = line.x + shift;
      control.y = line.y - 1;
      control.width = line.value_width + 3;
      control.height = line.height + 1;
      control.password = line.password;
      control.alignment = edit_alignment(line.align);
      break;
    }
    case kind::popup_radio:
      control.kind = control_kind::radio_button;
      break;
    case kind::popup_check:
      control.kind = control_kind::check_box;
      break;
    case kind::popup_listbox:
      control.kind = control_kind::list_box;
      // The items are added when the dialog fills its controls; the line's text is not shown.
      control.text.clear();
      break;
    case kind::popup_combobox:
      control.kind = control_kind::combo_box;
      control.text.clear();
      break;
    case kind::popup_text:
      control.kind = control_kind::label;
      control.tab_stop = false;
      control.alignment = static_alignment(line.align);
      break;
    case kind::popup_pushbutton:
      control.kind = control_kind::push_button;
      break;
    case kind::popup_icon:
      control.kind = control_kind::icon;
      control.tab_stop = false;
      if (!(line.icon_sized && line.width > 0 && line.height > 0)) {
        control.width = 20;  // an icon at its own size
        control.height = 20;
      }
      break;
    case kind::popup_groupbox:
      control.kind = control_kind::group_box;
      control.tab_stop = false;
      // A group box that no line closed still has its -1 sizes here, and they become 0.
      control.width = std::max(0, line.width);
      control.height = std::max(0, line.height);
      break;
    case kind::popup_separator:
      control.kind = control_kind::separator;
      control.text.clear();
      break;
    case kind::popup_multiline:
      control.kind = control_kind::multiline_edit;
      // The content comes from the line's buffer when the dialog is filled.
      control.text.clear();
      control.read_only = line.read_only;
      break;
    case kind::popup_date:
      control.kind = control_kind::date;
      // On a date line `value` holds the display format, not a date.
      control.date_format = line.value;
      break;
    case kind::popup_end:
      return;
  }
  controls.push_back(std::move(control));
}

// Uses the strip at the bottom that lay_out_popup leaves free, so the dialog's final width and
// height must be set before.
void add_button_row(popup_page_layout& layout, bool cancel_allowed) {
  auto& dialog = layout.dialog;
  const int y = dialog.height - 13;
  dialog.controls.push_back({.kind = control_kind::push_button,
                             .id = popup_ok_button,
                             .text = "&OK",
                             .x = 5,
                             .y = y,
                             .width = button_width,
                             .height = button_height,
                             .group_start = true,
                             .tab_stop = true,
                             .default_button = true});
  int cancel_x = dialog.width - 35;
  if (layout.has_input) {
    dialog.controls.push_back({.kind = control_kind::push_button,
                               .id = popup_undo_button,
                               .text = "&UNDO",
                               .x = dialog.width - 35,
                               .y = y,
                               .width = button_width,
                               .height = button_height,
                               .tab_stop = true});
    // Undo takes the right-hand place and Cancel moves to the middle. At the minimum width of 120,
    // OK covers 5 to 35, Cancel 45 to 75 and Undo 85 to 115.
    cancel_x = dialog.width / 2 - 15;
  }
  if (cancel_allowed)
    dialog.controls.push_back({.kind = control_kind::push_button,
                               .id = popup_cancel_button,
                               .text = "&CANCEL",
                               .x = cancel_x,
                               .y = y,
                               .width = button_width,
                               .height = button_height,
                               .tab_stop = true});
}

}  // namespace

popup_page_layout lay_out_popup(popup_menu_schema& lines, const popup_page_options& options) {
  popup_page_layout layout;
  // A title character counts as 5 units where line text counts as 4, and the result is the least
  // width that the page gets by default.
  const int title_width = std::max(3, 5 * display_width(options.titel));
  const first_pass pass = measure_lines(lines, options, title_width);
  layout.line_count = pass.count;
  if (is_developer_user()) report_conflicting_rules(lines, pass.count, options);
  layout.focus_line = resolved_focus(lines, pass.count, options.focus_line);

  const auto [right, bottom] = place_lines(lines, pass, title_width, layout.has_input);
  auto& dialog = layout.dialog;
  dialog.title = options.titel;
  dialog.fixed_pitch_font = !options.proportional_font;
  if (options.background_colour >= 0) dialog.background = static_cast<Y_color>(options.background_colour);
  dialog.width = options.width >= 0 ? options.width : right + 3;
  // The 14 units for the button row are kept free on any page without tabs, even when with_buttons
  // is off. A height given in the options is used as it is.
  dialog.height = options.height >= 0 ? options.height : bottom + 1 + (options.has_tabs ? 0 : 14);
  const bool button_row = !options.has_tabs && options.with_buttons;
  // At 80 units, OK ends at 35 and Cancel starts at 45, so the two do not overlap.
  if (button_row && options.cancel_allowed) dialog.width = std::max(dialog.width, 80);
  if (button_row && options.cancel_allowed && layout.has_input) dialog.width = std::max(dialog.width, 120);

  for (int i = 1; i <= pass.count; ++i) {
    lines[i].control_id = first_control_id + i - 1;
    add_line_controls(lines[i], dialog.controls);
  }
  if (button_row) add_button_row(layout, options.cancel_allowed);
  layout.template_size = pass.template_size + template_tail_bytes;
  return layout;
}

popup_menu_schema ywin_new_array_1_to_n(int count) { return popup_menu_schema(index_range{1, count}); }

// Stops at the same place as measure_lines, so it agrees with the line_count of a layout.
int popup_line_count(const popup_menu_schema& lines) {
  int count = 0;
  for (int i = 1; i <= lines.rows().hi && lines[i].data_type != popup_menu_data_type::popup_end; ++i) ++count;
  return count;
}

}  // namespace sombrelk
