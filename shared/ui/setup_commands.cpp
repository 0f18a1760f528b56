/*
 * Carries out the commands of the Setup menu: the dialogs for processors and communication ports,
 * the fonts and the table colours. A dialog is built as an array of lines numbered from 1, shown,
 * and read back through the same line numbers unless it was cancelled. The screen and printer
 * fonts live in two shared records that are loaded from the store at first use; a change goes into
 * the record first, then to the open windows, then to the store. Colour commands alter the shared
 * colour scheme in place and then repaint the windows that show a table.
 */
#include "ui/detail/setup_commands.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/system/user_store.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "base/threads/processors.hpp"
#include "base/user_port.hpp"
#include "ui/colours.hpp"
#include "ui/detail/setup_menu.hpp"
#include "ui/drawing.hpp"
#include "ui/output_settings.hpp"
#include "ui/popup/popup_dialog.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

using kind = popup_menu_data_type;

// These names serve both reading and writing; under another name, fonts that users saved before
// would no longer be found.
constexpr std::string_view screen_font_name = "Screenfont";
constexpr std::string_view printer_font_name = "Printerfont";

/// The sizes that the screen font may take, in points.
constexpr int smallest_screen_points = 6;
constexpr int largest_screen_points = 14;
constexpr int points_per_inch = 72;

// The flag tells that the store has been asked, even when it held no font, so the fallback is not
// looked up again.
struct kept_font {
  Y_font_description font;
  bool read = false;
};
// References to these records are handed out, so an assignment through Y_screen_font() changes the
// font for later callers too, but reaches the store only through keep_font.
kept_font screen_font, printer_font;

Y_font_description& font_from_store(kept_font& kept, std::string_view name, const Y_font_description& fallback) {
  // The exchange sets the flag and yields its old value, so the body runs once. The fallback must
  // be in place before the read, because registry_value leaves the font as it is when nothing
  // usable is stored.
  if (!std::exchange(kept.read, true)) {
    kept.font = fallback;
    registry_value(kept.font, name, user_section::General, registry_mode::read);
  }
  return kept.font;
}

void keep_font(Y_font_description& font, std::string_view name) {
  registry_value(font, name, user_section::General, registry_mode::write);
}

int screen_dpi_y() {
  window_backend* backend = ui_backend();
  return backend ? backend->metrics().dpi_y : 96;
}

void invalidate_table_windows() {
  window_backend* backend = ui_backend();
  if (!backend) return;
  Y_for_each_window([backend](window_info_type& window) {
    if (window.genmenu) backend->invalidate(window.hwnd, std::nullopt);
  });
}

void apply_screen_font_everywhere() {
  Y_for_each_window([](window_info_type& window) { apply_screen_font(window); });
}

// The processors dialog: its lines.
constexpr int all_processors_line = 3, limited_line = 4, limit_line = 5;

// A setting of 0 or less means no limit. So 0 checks the first radio line and leaves the edit line
// empty, while 4 checks the second and shows "4".
popup_menu_schema processor_lines(int setting) {
  auto lines = ywin_new_array_1_to_n(limit_line);
  lines[1].data_type = kind::popup_text;
  lines[1].text = translate("Maximum number of processors of this computer is : ") +
                  std::to_string(std::max(1, number_of_processors_in_system()));
  lines[2].data_type = kind::popup_text;
  lines[2].text = translate("Maximum number of processors which are available for Ruvo is : ") +
                  std::to_string(number_of_processors_used());
  lines[all_processors_line].data_type = kind::popup_radio;
  lines[all_processors_line].text = translate("Use this maximum number of processors");
  lines[all_processors_line].checked = setting <= 0;
  lines[limited_line].data_type = kind::popup_radio;
  lines[limited_line].text = translate("Use a limited number of processors");
  lines[limited_line].checked = setting > 0;
  lines[limited_line].deze_regel_enables_andere_regel[1] = limit_line;
  lines[limit_line].data_type = kind::popup_edit;
  lines[limit_line].max_length = 4;
  lines[limit_line].text = translate("Maximum number of processors to be used by Ruvo");
  lines[limit_line].value = setting > 0 ? std::to_string(setting) : "";
  return lines;
}

// The interoperability dialog: its lines and the values it keeps.
constexpr int client_port_line = 1, server_port_line = 2, remote_line = 3, address_line = 4, remove_line = 6;
constexpr int interoperability_lines = 7;
constexpr std::string_view client_port = "xmlclientport";
constexpr std::string_view server_port = "xmlserverport";
constexpr std::string_view client_address = "xmlclientipaddress";
// Port numbers are 16 bits wide. The five digits of this one fit the max_length that
// interoperability_schema gives the port lines.
constexpr std::int32_t highest_port = 65535;

// An absent value and a stored empty text both come back empty, since a failed read leaves the
// fresh string alone.
std::string stored_text(std::string_view name) {
  std::string value;
  registry_value(value, name, user_section::General, registry_mode::read);
  return value;
}

// The text is taken by value because registry_value wants a modifiable string even when it writes.
void store_text(std::string_view name, std::string value) {
  registry_value(value, name, user_section::General, registry_mode::write);
}

void remove_text(std::string_view name) { registry_delete(name, user_section::General, registry_mode::delete_value); }

/// The text to keep for a typed port: its number in decimal, or empty for the default when nothing but blanks was
/// typed. None, after a message that names the text, for anything else.
std::optional<std::string> typed_port(std::string_view text) {
  // An empty string is a valid answer here and is stored as such; it must not be confused with
  // nullopt, on which the caller gives up.
  if (text.find_first_not_of(" \t") == std::string_view::npos) return std::string();
  const auto port = typed_whole_number_within(text, 1, highest_port);
  if (!port) return std::nullopt;
  return std::to_string(*port);
}

popup_menu_schema interoperability_schema() {
  auto lines = ywin_new_array_1_to_n(interoperability_lines);
  // Gives the lines a common start as edit fields of five characters. It has to come first, since
  // the statements below overrule it for the lines that are something else or longer.
  for (int i = 1; i <= interoperability_lines; ++i) {
    lines[i].data_type = kind::popup_edit;
    lines[i].max_length = 5;
  }
  lines[client_port_line].text = translate("TCP/IP port number from Ruvo as client");
  lines[client_port_line].value = stored_text(client_port);
  lines[server_port_line].text = translate("TCP/IP port number from Ruvo as server");
  lines[server_port_line].value = stored_text(server_port);
  const std::string address = stored_text(client_address);
  lines[remote_line].data_type = kind::popup_check;
  lines[remote_line].text = translate("Is the external server located on another computer");
  // The check itself is not stored; it follows from the presence of an address. That is why the
  // command removes the address when the box is left unchecked.
  lines[remote_line].checked = !address.empty();
  lines[remote_line].deze_regel_enables_andere_regel[1] = address_line;
  lines[address_line].text = translate("TCP/IP address of the computer where the server resides");
  // Four groups of three digits with three dots make 15 characters, the longest dotted IPv4
  // address.
  lines[address_line].max_length = 15;
  lines[address_line].value = address;
  lines[5].data_type = kind::popup_text;
  lines[remove_line].data_type = kind::popup_pushbutton;
  lines[remove_line].text = translate("&Remove these TCP/IP parameters");
  lines[remove_line].x = 5;
  lines[7].data_type = kind::popup_text;
  return lines;
}

}  // namespace

// An empty face or a height of 0 leaves the default of font_spec in place. The sign of the height
// is dropped, and width, orientation and character set are not carried over.
font_spec font_spec_of(const Y_font_description& font) {
  font_spec spec;
  if (!font.face_name.empty()) spec.face = font.face_name;
  if (font.height != 0) spec.height = std::abs(font.height);
  spec.weight = font.weight;
  spec.italic = font.italic != 0;
  spec.underline = font.underline != 0;
  spec.strike_out = font.strike_out != 0;
  spec.angle_tenths = font.escapement;
  return spec;
}

// The height is stored negative and font_spec_of takes it back as positive: 16 becomes -16 and
// then 16 again. The one angle fills both escapement and orientation.
Y_font_description font_description_of(const font_spec& font) {
  return {.height = -std::abs(font.height),
          .escapement = font.angle_tenths,
          .orientation = font.angle_tenths,
          .weight = font.weight,
          .italic = static_cast<std::uint8_t>(font.italic),
          .underline = static_cast<std::uint8_t>(font.underline),
          .strike_out = static_cast<std::uint8_t>(font.strike_out),
          .face_name = font.face};
}

Y_font_description Y_default_screen_font() { return font_description_of(font_spec{}); }

Y_font_description& Y_screen_font() { return font_from_store(screen_font, screen_font_name, Y_default_screen_font()); }

Y_font_description& Y_printer_font() { return font_from_store(printer_font, printer_font_name, {}); }

font_spec Y_screen_font_spec() { return font_spec_of(Y_screen_font()); }

void edit_processor_setting(window_info_type& window) {
  const int before = maximum_processors_setting();
  auto lines = processor_lines(before);
  // Starting from true, a dialog that returns without setting the flag counts as cancelled.
  bool cancelled = true;
  Y_popup_menu(translate("Maximum number of Ruvo processors"), lines, true, true, cancelled);
  if (cancelled) return;
  // An empty limit is no limit, as it is shown; a text that is no whole number is refused and the limit stays.
  const std::string& limit = lines[limit_line].value;
  const auto typed =
      lines[all_processors_line].checked || limit.empty() ? std::optional<std::int32_t>(0) : typed_whole_number(limit);
  if (!typed) return;
  // With 8 processors in use, a typed 12 becomes 8 and a typed -3 becomes 0, which means no limit.
  const int setting = std::clamp(*typed, 0, number_of_processors_used());
  if (setting != before) {
    // The next two calls take no argument, so the new setting must be in place before them.
    set_maximum_processors_setting(setting);
    initialise_threads();
    write_processor_limit_setting();
  }
  // This also rewrites the text of the processors item, which shows the limit.
  Y_update_menu_checks(&window);
}

void edit_interoperability_settings(window_info_type& window) {
  (void)window;
  auto lines = interoperability_schema();
  bool cancelled = true;
  Y_popup_menu(translate("Communication parameters interoperability"), lines, true, true, cancelled);
  if (cancelled) return;
  // The remove button goes before whatever was typed in the other lines, which are then not even
  // checked.
  if (lines[remove_line].checked) {
    for (const std::string_view name : {client_port, server_port, client_address}) remove_text(name);
  } else {
    // Both ports are read, so that each refusal is told, before anything is written: the settings belong together,
    // and a refused port keeps all three as they were, without the message that they were saved.
    const auto typed_client = typed_port(lines[client_port_line].value);
    const auto typed_server = typed_port(lines[server_port_line].value);
    if (!typed_client || !typed_server) return;
    store_text(client_port, *typed_client);
    store_text(server_port, *typed_server);
    if (lines[remote_line].checked)
      store_text(client_address, lines[address_line].value);
    else
      remove_text(client_address);
  }
  // Shown after a removal as well as after a save, as both wait for the next start.
  Y_messagebox(translate("First leave module, then restart"),
               translate("The modified settings have been saved. However, they will only become effective the next "
                         "time a Ruvo module is invoked."),
               message_icon::information);
}

void Y_choose_screen_font(window_info_type& window) {
  (void)window;
  window_backend* backend = ui_backend();
  if (!backend) return;
  const std::optional<font_spec> chosen = backend->choose_font(Y_owner_window(), Y_screen_font_spec());
  if (!chosen) return;
  const int dpi = screen_dpi_y();
  font_spec limited = *chosen;
  // Points become pixels by whole division: at 96 dots per inch the limits are 6 * 96 / 72 = 8 and
  // 14 * 96 / 72 = 18.
  limited.height = std::clamp(limited.height, smallest_screen_points * dpi / points_per_inch,
                              largest_screen_points * dpi / points_per_inch);
  // apply_screen_font is given no font, so the shared record must hold the new one before the
  // windows are visited.
  Y_screen_font() = font_description_of(limited);
  apply_screen_font_everywhere();
  keep_font(Y_screen_font(), screen_font_name);
}

void Y_default_font_types() {
  Y_screen_font() = Y_default_screen_font();
  apply_screen_font_everywhere();
  keep_font(Y_screen_font(), screen_font_name);
  // Just the face name is dropped; the printer font keeps its height, weight and other properties.
  Y_printer_font().face_name.clear();
  keep_font(Y_printer_font(), printer_font_name);
}

void apply_screen_font(window_info_type& window) {
  if (!window.genmenu) return;
  Y_table_fonts(window);
  window_backend* backend = ui_backend();
  // A minimised window hears of its size when it is shown again.
  if (!backend || !backend->is_minimised(window.hwnd)) {
    std::int32_t ignored = 0;
    // The size sent is the one the window already has. The event follows Y_table_fonts so that the
    // window's procedure runs with the new fonts.
    call_window_event_procedure(window, Y_event_type::Y_ev_resized, 0, 0, window.width_mm10, window.height_mm10,
                                ignored);
  }
  if (backend) backend->invalidate(window.hwnd, std::nullopt);
}

void Y_toggle_night_colours(window_info_type& window) {
  // This is a reference to the shared settings. Y_update_menu_checks reads the same field for its
  // check mark, so the change has to precede it.
  output_settings_type& settings = Y_output_settings();
  settings.night_colours = !settings.night_colours;
  Y_night_colors(settings.night_colours);
  write_general_setting("NIGHT_COLOR", settings.night_colours ? "YES" : "");
  Y_update_menu_checks(&window);
}

// The colour must be a reference into the shared scheme, because Y_write_table_colors gets no
// argument and would miss a change to a copy. When the components come back unchanged, nothing is
// assigned or written.
void Y_choose_menu_color(Y_color& colour) {
  Y_rgb_components components;
  Y_color_to_rgb(colour, components);
  const Y_rgb_components before = components;
  Y_choose_color(components);
  if (components == before) return;
  colour = Y_rgb(components.red, components.green, components.blue);
  Y_write_table_colors();
}

// False means that the command is no colour command and is left to the caller. True says that it
// was handled, even if the user kept the old colour.
bool Y_menu_colour_command(std::int32_t command) {
  using namespace setup_command;
  table_colour_scheme& scheme = Y_table_colors();
  switch (command) {
    case cell_option_colour:
      Y_choose_menu_color(scheme.celloptioncolor);
      break;
    case cursor_row_colour:
      Y_choose_menu_color(scheme.hbbcolor);
      break;
    case standard_colours:
      Y_default_table_colors();
      Y_write_table_colors();
      break;
    case cell_line_colour:
      Y_choose_menu_color(scheme.bbcolor);
      break;
    case background_colour:
      Y_choose_menu_color(scheme.bgcolor);
      break;
    default:
      if (command < first_text_colour || command > last_text_colour) return false;
      // Two commands belong to each text category, the even offset for its foreground and the odd
      // one for its background. Offset 5 gives category 5 / 2 = 2 and index 5 % 2 = 1, the
      // background of the third category.
      Y_choose_menu_color(scheme.fontcolors[(command - first_text_colour) / 2][(command - first_text_colour) % 2]);
      break;
  }
  invalidate_table_windows();
  return true;
}

}  // namespace sombrelk
