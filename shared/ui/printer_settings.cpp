/*
 * Runs the dialog in which the user picks an output target, a printer and page sizes, and copies
 * the accepted choices to the shared settings and the registry. Printers are listed first; then
 * the dialog's lines are filled, measured in one pass, rearranged into two columns and shown in a
 * second pass. One state object carries the lines, the printer list and the line number of each
 * group box through these steps, and group members are addressed by fixed offsets from their box.
 * The two push buttons act through callbacks on that state and save at once, even when the dialog
 * is cancelled later.
 */
#include "ui/detail/printer_settings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/system/user_store.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "ui/backend.hpp"
#include "ui/detail/floating_point_state.hpp"
#include "ui/detail/registry_values.hpp"
#include "ui/detail/setup_commands.hpp"
#include "ui/output_settings.hpp"
#include "ui/units.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

using kind = popup_menu_data_type;

/// The page height that the dialog shows as 100 per cent.
constexpr int default_page_height = 3600;
// In page heights this range is 1800 to 5400, since 100 per cent is 3600.
constexpr int lowest_page_percentage = 50, highest_page_percentage = 150;
constexpr int narrowest_preview = 10, widest_preview = 100;
constexpr int printer_list_height = 120;
/// The dialog's columns lie this far apart, in dialog units.
constexpr int column_gap = 10;
/// Font heights in the dialog are at the screen's nominal resolution.
constexpr int nominal_dpi = 96;

// Null without a window backend, so callers test the result before use.
print_backend* printing() {
  window_backend* backend = ui_backend();
  return backend ? backend->printing() : nullptr;
}

/// The printer that the combo box of the running dialog shows; null when none is listed.
const printer_entry* printer_chosen(const printer_settings_state& state, const popup_menu_schema& lines,
                                    const popup_action& action) {
  // With no printers the combo box still holds one item, a message, which must not be taken for a
  // printer.
  if (state.printer_count < 1) return nullptr;
  const popup_menu_regel_type& combo = lines[state.choose_printer_line + 1];
  int item = combo.selected_item;
  // While the dialog runs, the control itself is asked for the current selection. Its answer
  // counts from 0 and the list from 1, so an answer of 2 means `printers[3]`. Without a backend or
  // a dialog the line's own selection serves.
  if (window_backend* backend = ui_backend(); backend && action.dialog != window_id::none)
    item = backend->selection(backend->dialog_control(action.dialog, combo.control_id)) + 1;
  return item >= 1 && item <= state.printer_count ? &state.printers[item] : nullptr;
}

// Keeps a button's procedure from running while the controls are being filled, or on notifications
// other than a click.
bool is_button_press(const popup_action& action) {
  return !action.filling && action.what == control_notification::clicked;
}

// Needs both a print backend and a chosen printer, and does nothing otherwise. Accepted margins go
// to the settings and the registry here, without waiting for the main dialog to be confirmed.
void page_setup_button(const printer_settings_state& state, const popup_menu_schema& lines,
                       const popup_action& action) {
  print_backend* printers = printing();
  const printer_entry* printer = printer_chosen(state, lines, action);
  if (!printers || !printer) return;
  output_settings_type& settings = Y_output_settings();
  const auto margins = printers->page_setup(action.dialog, printer->name, settings.printer_margins);
  if (!margins) return;
  settings.printer_margins = *margins;
  registry_value(settings.printer_margins, "Printermarges", user_section::General, registry_mode::write);
}

/// Heights in the font dialog are at the nominal resolution; the printer font keeps them at the printer's.
void printer_font_button(const printer_settings_state& state, const popup_menu_schema& lines,
                         const popup_action& action) {
  window_backend* backend = ui_backend();
  if (!backend) return;
  const printer_entry* printer = printer_chosen(state, lines, action);
  const int dpi = printer ? Y_printer_resolution(printer->name) : -1;
  Y_font_description& font = Y_printer_font();
  // `font` refers to the shared printer font, so putting in the default face below changes it
  // before the user has agreed. This copy restores it on cancel.
  const Y_font_description before = font;
  if (font.face_name.empty()) font = Y_default_screen_font();
  font_spec shown = font_spec_of(font);
  // At 600 dpi a stored height of -100 is shown as 100 * 96 / 600 = 16, rounded; a chosen 16 goes
  // back as -100. When the resolution is not known, the height passes unscaled in both directions.
  if (dpi > 0) shown.height = mul_div(std::abs(font.height), nominal_dpi, dpi);
  const std::optional<font_spec> chosen = backend->choose_font(action.dialog, shown);
  if (!chosen) {
    font = before;
    return;
  }
  Y_font_description made = font_description_of(*chosen);
  if (dpi > 0) made.height = -mul_div(std::abs(made.height), dpi, nominal_dpi);
  font = made;
  registry_value(font, "Printerfont", user_section::General, registry_mode::write);
}

using button_procedure = void (*)(const printer_settings_state&, const popup_menu_schema&, const popup_action&);

// The callback holds `state` by reference, so the state must outlive every run of the dialog that
// uses these lines.
std::shared_ptr<popup_menu_callbacks_class> button_callbacks(const printer_settings_state& state,
                                                             button_procedure procedure) {
  auto callbacks = std::make_shared<popup_menu_callbacks_class>();
  callbacks->before_action = [&state, procedure](int, popup_menu_schema* lines, const popup_action& action) {
    if (lines && is_button_press(action)) procedure(state, *lines, action);
    // Only -1 would keep the dialog from handling the click itself.
    return 0;
  };
  return callbacks;
}

/// Appends a line and answers its number.
popup_menu_regel_type& next_line(printer_settings_state& state, kind type, std::string text) {
  // Raising the counter first makes the numbers start at 1 and leaves the counter on the line last
  // added, which `begin_group` and `close_group` rely on.
  popup_menu_regel_type& line = state.lines[++state.line_counter];
  line.data_type = type;
  line.text = std::move(text);
  return line;
}

// The number returned is that of the box itself; its members follow at +1, +2 and so on. Other
// functions use those offsets, so adding or reordering members means changing them too.
int begin_group(printer_settings_state& state, std::string_view title) {
  popup_menu_regel_type& box = next_line(state, kind::popup_groupbox, translate(title));
  box.group_start = true;
  return state.line_counter;
}

void radio(printer_settings_state& state, std::string text, bool checked) {
  next_line(state, kind::popup_radio, std::move(text)).checked = checked;
}

// Marks the line last added, so it must be called after the group's final member and before the
// next group begins.
void close_group(printer_settings_state& state) { state.lines[state.line_counter].closes_group_box = true; }

/// The first of the lines `first` to `last` that is checked, from 0, the last one winning; none when none is.
std::optional<std::uint8_t> checked_among(const popup_menu_schema& lines, int first, int last) {
  std::optional<std::uint8_t> found;
  for (int line = first; line <= last; ++line)
    if (lines[line].checked) found = static_cast<std::uint8_t>(line - first);
  return found;
}

// Puts the target in the first free slot; 0 marks a free one, as line numbers start at 1. A
// negative target reverses the rule.
void add_rule(popup_menu_regel_type& line, int target) {
  for (auto& entry : line.deze_regel_enables_andere_regel)
    if (entry == 0) {
      entry = target;
      return;
    }
}

}  // namespace

void Y_list_printers(printer_settings_state& state, std::span<const std::string> names, std::string_view default_name) {
  const std::string& configured = Y_output_settings().named_printer;
  state.printer_count = 0;
  state.selected_printer = -1;
  int default_entry = 0;
  for (const std::string& name : names) {
    // Names past the limit are dropped, so a default or configured printer among them is not
    // marked.
    if (state.printer_count >= most_listed_printers) break;
    printer_entry& entry = state.printers[++state.printer_count];
    entry = {.name = name};
    if (name == configured) {
      entry.is_configured = true;
      state.selected_printer = state.printer_count;
    }
    if (!default_name.empty() && name == default_name) {
      entry.is_default = true;
      default_entry = state.printer_count;
    }
  }
  if (default_entry <= 0) return;
  // The default printer moves to the front, and the selection must follow the swap. With the
  // default at 3 and the configured printer at 1, the selection becomes 3; if both were at 3, it
  // becomes 1.
  std::swap(state.printers[1], state.printers[default_entry]);
  if (state.selected_printer == 1)
    state.selected_printer = default_entry;
  else if (state.selected_printer == default_entry)
    state.selected_printer = 1;
}

void Y_fill_printer_lines(printer_settings_state& state) {
  const output_settings_type& settings = Y_output_settings();
  const bool listed = state.printer_count > 0;
  state.line_counter = 0;
  state.output_to_line = begin_group(state, "Output to");
  // A stored choice of printer falls back to the preview when no printer is listed, so one button
  // of the group is still checked.
  radio(state, settings.preview_printer_name, settings.output_choice == 0 || (settings.output_choice == 1 && !listed));
  radio(state, translate("Printer"), settings.output_choice == 1 && listed);
  radio(state, translate("File"), settings.output_choice == 2);
  close_group(state);

  state.output_as_line = begin_group(state, "Output as");
  radio(state, translate("Page"), settings.output_mode == 0);
  radio(state, translate("Roll"), settings.output_mode == 1);
  close_group(state);

  state.choose_printer_line = begin_group(state, "Choose printer");
  popup_menu_regel_type& combo = next_line(state, kind::popup_combobox, "");
  // At least one item is made, to leave room for the message that there are no printers.
  combo.items = std::make_shared<listbox_strings_array>(index_range{1, std::max(1, state.printer_count)});
  for (int entry = 1; entry <= state.printer_count; ++entry) (*combo.items)[entry] = state.printers[entry].name;
  if (!listed) (*combo.items)[1] = translate("There are no printers available");
  // Without a configured printer the selection is -1, which becomes item 1: the default printer,
  // if one was found.
  combo.selected_item = std::max(1, state.selected_printer);
  combo.height = printer_list_height;
  close_group(state);

  state.output_settings_line = begin_group(state, "Output settings");
  popup_menu_regel_type& page_setup = next_line(state, kind::popup_pushbutton, translate("Page setup"));
  // A push button ends the dialog as confirmed unless this is cleared.
  page_setup.closes_dialog = false;
  page_setup.callbacks = button_callbacks(state, page_setup_button);
  popup_menu_regel_type& font = next_line(state, kind::popup_pushbutton, translate("Font"));
  font.closes_dialog = false;
  font.callbacks = button_callbacks(state, printer_font_button);
  next_line(state, kind::popup_check, translate("Black/White")).checked = settings.printer_black_white == 1;
  close_group(state);

  state.miscellaneous_line = begin_group(state, "Output miscellaneous");
  popup_menu_regel_type& height = next_line(state, kind::popup_edit, translate("Page height (% default)"));
  height.max_length = 8;
  // A height of 1800 is shown as 50, and 3600 as 100.
  height.value = std::to_string(std::lround(settings.page_height * 100.0 / default_page_height));
  popup_menu_regel_type& breadth = next_line(state, kind::popup_edit, translate("Preview width (% window)"));
  breadth.max_length = 8;
  breadth.value = std::to_string(settings.preview_window_breadth);
  close_group(state);
}

void Y_shift_lines(popup_menu_schema& lines, int first, int last, int dx, int new_y) {
  // Read before the loop, which overwrites the first line's own position. With the first line at
  // 80, a member at 90 and `new_y` 5, they land at 5 and 15.
  const int old_y = lines[first].y;
  for (int line = first; line <= last; ++line) {
    lines[line].x += dx;
    lines[line].y = lines[line].y - old_y + new_y;
  }
}

// Works on measured positions and sizes, so it must follow the measuring pass. The target and mode
// boxes stay on the left, the settings and miscellaneous boxes move to their right, and the
// printer box spans both columns.
void Y_arrange_output_lines(printer_settings_state& state) {
  popup_menu_schema& lines = state.lines;
  const int t = state.output_to_line, f = state.output_as_line, p = state.choose_printer_line;
  const int s = state.output_settings_line, m = state.miscellaneous_line;
  // Each radio button moves one unit further down than the one before, and the box grows to hold
  // the extra spacing.
  for (int member = 1; member <= 3; ++member) lines[t + member].y += member;
  lines[t].height += 4;
  for (int member = 1; member <= 2; ++member) lines[f + member].y += member;
  lines[f].height += 3;
  // Widths are made equal before `dx` is taken from them; otherwise the right column could overlap
  // the wider of the left boxes.
  for (auto [one, other] : {std::pair{t, f}, std::pair{m, s}, std::pair{s + 1, s + 2}})
    lines[one].width = lines[other].width = std::max(lines[one].width, lines[other].width);
  const int dx = lines[t].width + column_gap;
  Y_shift_lines(lines, s, m - 1, dx, lines[t].y);
  Y_shift_lines(lines, m, state.line_counter, dx, lines[f].y);
  lines[p].width = lines[s].width + dx;
  lines[p + 1].width = lines[s].width + dx - 2;
  // Choosing the preview enables the preview width field.
  add_rule(lines[t + 1], m + 2);
  for (const int target : {p, p + 1, s + 1}) add_rule(lines[t + 2], target);
  // With no printers the Printer button is enabled only while it is checked, and it starts
  // unchecked, so it cannot be chosen.
  if (state.printer_count < 1) add_rule(lines[t + 2], t + 2);
  // The negative targets disable the whole "Output as" group while File is checked.
  for (const int target : {f, f + 1, f + 2}) add_rule(lines[t + 3], -target);
}

void Y_take_output_settings(printer_settings_state& state) {
  const popup_menu_schema& lines = state.lines;
  output_settings_type& settings = Y_output_settings();
  // The offsets become the stored choice: 0 preview, 1 printer, 2 file. With nothing checked the
  // old choice stays.
  if (const auto to = checked_among(lines, state.output_to_line + 1, state.output_to_line + 3))
    settings.output_choice = *to;
  if (const auto as = checked_among(lines, state.output_as_line + 1, state.output_as_line + 2))
    settings.output_mode = *as;
  const int m = state.miscellaneous_line;
  // A field that holds no whole number is refused with a message, and its setting stays as it was.
  if (const auto percentage = typed_whole_number(lines[m + 1].value))
    settings.page_height = static_cast<int>(std::lround(
        std::clamp(*percentage, lowest_page_percentage, highest_page_percentage) / 100.0 * default_page_height));
  // An entry outside 10 to 100 is brought to the nearer limit, so 250 is kept as 100.
  if (const auto breadth = typed_whole_number(lines[m + 2].value))
    settings.preview_window_breadth = std::clamp(*breadth, narrowest_preview, widest_preview);
  if (state.printer_count >= 1) {
    const int item = std::clamp(lines[state.choose_printer_line + 1].selected_item, 1, state.printer_count);
    settings.named_printer = state.printers[item].name;
    // `selected_printer` still holds the entry from before the dialog ran, so a difference means
    // that the user changed printers. Going from 600 to 300 dpi turns a font height of -100 into
    // -50; if either resolution is unknown, the height is left alone.
    if (state.selected_printer > 0 && state.selected_printer != item) {
      const int old_dpi = Y_printer_resolution(state.printers[state.selected_printer].name);
      const int new_dpi = Y_printer_resolution(state.printers[item].name);
      Y_font_description& font = Y_printer_font();
      if (old_dpi > 0 && new_dpi > 0) font.height = -mul_div(std::abs(font.height), new_dpi, old_dpi);
    }
  }
  settings.printer_black_white = lines[state.output_settings_line + 3].checked ? 1 : 0;
}

// Answers -1 when there is no print backend; callers scale only with results above 0.
std::int32_t Y_printer_resolution(std::string_view device) {
  print_backend* printers = printing();
  return printers ? printers->printer_resolution(device) : -1;
}

void Y_store_output_settings() {
  const output_settings_type& settings = Y_output_settings();
  std::string printer = settings.named_printer;
  registry_value(printer, "Printername", user_section::General, registry_mode::write);
  // The numbers are all converted to one type because the elements of the loop's list must share
  // it.
  for (auto [name, number] : {std::pair{"Ruvo_output_to", std::int32_t{settings.output_choice}},
                              std::pair{"Ruvo_output_as", std::int32_t{settings.output_mode}},
                              std::pair{"RUVO_PAGE_HEIGHT", std::int32_t{settings.page_height}},
                              std::pair{"PREVIEW_WINDOW_BREADTH", std::int32_t{settings.preview_window_breadth}}})
    registry_value(number, name, user_section::General, registry_mode::write);
  std::string colour = settings.printer_black_white == 1 ? "BLACK_WHITE" : "";
  registry_value(colour, "PRINTER_COLOR", user_section::General, registry_mode::write);
}

// The state lives here for both runs of the dialog, as the callbacks and parameters point into it.
void Y_printer_settings(window_info_type& window) {
  printer_settings_state state;
  state.owner = &window;
  if (print_backend* printers = printing()) {
    const auto names = printers->printers();
    Y_list_printers(state, names, printers->default_printer());
  }
  Y_fill_printer_lines(state);
  state.parameters = {
      .lines = &state.lines, .titel = translate("Ruvo printer settings"), .cancel_allowed = true, .measure_only = true};
  Y_popup_menu_execute(state.parameters);
  // Must stand between the two runs: the first only measures, the second shows the rearranged
  // lines.
  Y_arrange_output_lines(state);
  state.parameters.measure_only = false;
  if (Y_popup_menu_execute(state.parameters)) {
    Y_take_output_settings(state);
    output_settings_type& settings = Y_output_settings();
    // Comes after the choices are taken, as it reads the new target and printer name. File output
    // also gets the preview's name.
    settings.current_printer_name =
        settings.output_choice == 1 ? settings.named_printer : settings.preview_printer_name;
    Y_store_output_settings();
  }
  // Reached on cancel as well as on confirmation.
  restore_fpu_control_word();
}

}  // namespace sombrelk
