#include "output/formatting/detail/formatting.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "base/system/developer_mode.hpp"
#include "base/text/code_pages.hpp"
#include "base/user_port.hpp"
#include "compat/errors.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

constexpr int bold_weight = 700;
constexpr int normal_weight = 400;
constexpr int twips_at_80_characters = 10465;
constexpr double emu_per_twip = 635;

/// The colours of the window framework's colour table, 0 to 18; 18 is the user's own.
constexpr std::array<rgb_colour, 19> palette{{
    {0, 0, 0},       {255, 0, 0},     {0, 128, 0},     {0, 0, 255},  {255, 128, 0}, {128, 0, 128}, {0, 128, 128},
    {128, 128, 128}, {192, 192, 192}, {128, 0, 0},     {0, 255, 0},  {0, 0, 128},   {255, 255, 0}, {255, 0, 255},
    {0, 255, 255},   {0, 0, 0},       {255, 255, 255}, {64, 64, 64}, {0, 0, 0},
}};

bool output_language_is_chinese() { return Ruvoinstellingen.algemeen.ISO639_uitvoertaalcode == "zh"; }

page_colour colour_ref(const rgb_colour& colour) {
  return static_cast<page_colour>(colour.red | colour.green << 8 | colour.blue << 16);
}

/// Writes a control word while output is not suspended.
void control(std::string_view text) { PRS_write_rtf_control(text); }

void set_underline(int value) {
  if (output_language_is_chinese()) return;
  control(value == 2 ? "\\uldb2" : value == 3 ? "\\ulth3" : "\\ul" + std::to_string(value));
  PRS_job().working_font.underline = value != 0;
  wijzig_dcfont();
}

void set_font_size(int characters_per_line) {
  auto& job = PRS_job();
  if (!is_developer_user()) characters_per_line = std::max(characters_per_line, default_characters_per_line);
  if (characters_per_line == job.font_size) return;
  job.working_font.height = job.base_character_height != 2147483647
                                ? -mul_div(default_characters_per_line, job.base_character_height, characters_per_line)
                                : -mul_div(job.font_size, PRS_character_height(), characters_per_line);
  job.font_size = characters_per_line;
  job.rtf_font_size = characters_per_line == default_characters_per_line
                          ? default_rtf_font_size
                          : mul_div(default_rtf_font_size, default_characters_per_line, characters_per_line);
  control("\\fs" + std::to_string(job.rtf_font_size));
  wijzig_dcfont();
  PRS_measure_font();
}

void set_colour(int colour_code) {
  auto& job = PRS_job();
  const int code = std::clamp(colour_code, 0, 18);
  job.text_colour = colour_ref(palette[static_cast<size_t>(code)]);
  if (Y_output_settings().printer_black_white != 0) return;
  if (code != 18) return control("\\cf" + std::to_string(code + 1));
  const rgb_colour own = palette[18];
  auto found = std::ranges::find(job.custom_colours, own);
  if (found == job.custom_colours.end() && job.custom_colours.size() < most_custom_colours) {
    job.custom_colours.push_back(own);
    found = job.custom_colours.end() - 1;
  }
  const int position = found == job.custom_colours.end() ? most_custom_colours
                                                         : static_cast<int>(found - job.custom_colours.begin()) + 1;
  control("\\cf" + std::to_string(palette_colours_in_rtf + position));
}

void add_tab_stop(int code, int position) {
  static constexpr std::array<std::string_view, 4> kinds{"", "\\tqc", "\\tqr", "\\tqdec"};
  const int kind = code - static_cast<int>(PRS_attribute_kind::tab_left);
  control(std::string(kinds[static_cast<size_t>(kind)]) + "\\tx" +
          std::to_string(std::max(1, PRS_column_twips(position))));
  auto& stops = PRS_job().tab_stops;
  if (stops.size() < most_tab_stops) stops.push_back({position, static_cast<tab_kind>(kind)});
}

int digit_count(int number) { return number < 10 ? 1 : static_cast<int>(std::log10(number)) + 1; }

void print_page_number(int value) {
  auto& job = PRS_job();
  const std::string digits = std::to_string(job.page_number);
  if (value != 0) PRS_next_tab(digits, false, false);
  PRS_draw(drawn_text{.x = job.left_margin + job.current_x,
                      .y = job.top_margin + static_cast<int>(std::lround(job.current_y)),
                      .text = digits,
                      .font = job.working_font,
                      .colour = job.text_colour});
  Y_write_text_rtf_aware(digits, text_output::ascii, false);
  Y_write_text_rtf_aware(digits, text_output::tabbed, false);
  PRS_write_raw_rtf("\\chpgn", true);
  const int digits_printed = digit_count(job.page_number);
  job.current_x += job.character_width * digits_printed;
  job.current_column += digits_printed;
}

void print_infinity() {
  auto& job = PRS_job();
  const std::string sign = "\u221E";
  PRS_draw(drawn_text{.x = job.left_margin + job.current_x,
                      .y = job.top_margin + static_cast<int>(std::lround(job.current_y)),
                      .text = sign,
                      .font = job.working_font,
                      .colour = job.text_colour});
  PRS_write_unicode_text(u"\u221E");
  Y_write_text_rtf_aware("\xBB", text_output::ascii, false);
  Y_write_text_rtf_aware("\xBB", text_output::tabbed, false);
  job.current_x += job.character_width;
  job.current_column += 1;
}

std::string line_width_text(double twips) {
  std::string text = fmt::format("{:.6g}", twips);
  return text;
}

}  // namespace

int PRS_column_twips(int column) { return mul_div(column, twips_at_80_characters, PRS_job().font_size); }

rgb_colour PRS_palette_colour(int colour_code) { return palette[static_cast<size_t>(std::clamp(colour_code, 0, 18))]; }

void PRS_attribute(int code, int value) {
  Y_process_pending_messages();
  using enum PRS_attribute_kind;
  switch (static_cast<PRS_attribute_kind>(code)) {
    case underline:
      set_underline(value);
      break;
    case bold:
      control("\\b" + std::to_string(value));
      PRS_job().working_font.weight = value != 0 ? bold_weight : normal_weight;
      wijzig_dcfont();
      break;
    case italic:
      control("\\i" + std::to_string(value));
      PRS_job().working_font.italic = value != 0;
      wijzig_dcfont();
      break;
    case superscript_char:
    case subscript_char: {
      const std::u16string unit(1, static_cast<char16_t>(value));
      const std::string text = wide_to_utf8(unit);
      superscript_teken(code == static_cast<int>(superscript_char), text);
      break;
    }
    case degree_sign:
      superscript_teken(true, "O");
      break;
    case squared_sign:
      superscript_teken(true, "2");
      break;
    case cubed_sign:
      superscript_teken(true, "3");
      break;
    case infinity_sign:
      print_infinity();
      break;
    case page_number:
      print_page_number(value);
      break;
    case tab_left:
    case tab_centre:
    case tab_right:
    case tab_decimal:
      add_tab_stop(code, value);
      break;
    case paragraph_reset:
      control("\\pard");
      PRS_job().tab_stops.clear();
      break;
    case suspend_output:
      PRS_job().output_suspended = value == 1;
      break;
    case font_size:
      set_font_size(value);
      break;
    case colour:
      set_colour(value);
      break;
    case tab_char:
      control("\\tab");
      break;
    default:
      break;
  }
  Y_process_pending_messages();
}

void PRS_bold(bool on) { PRS_attribute(PRS_attribute_kind::bold, on ? 1 : 0); }
void PRS_italic(bool on) { PRS_attribute(PRS_attribute_kind::italic, on ? 1 : 0); }

void PRS_underline(bool on, int kind) {
  if (kind < 1 || kind > 3) throw ExcepUser(0, "Programmeerfout. Alleen 1..3 gebruiken");
  PRS_attribute(PRS_attribute_kind::underline, on ? kind : 0);
}

void PRS_font_size(int characters_per_line) { PRS_attribute(PRS_attribute_kind::font_size, characters_per_line); }
void PRS_colour(int colour_code) { PRS_attribute(PRS_attribute_kind::colour, colour_code); }
void PRS_reset_paragraph() { PRS_attribute(PRS_attribute_kind::paragraph_reset, 0); }

void PRS_set_tab(tab_kind kind, int position, bool relative) {
  require(static_cast<int>(kind) <= 3, "A tab kind above 3");
  const auto& stops = PRS_job().tab_stops;
  if (relative && !stops.empty()) position += stops.back().position;
  PRS_attribute(static_cast<int>(PRS_attribute_kind::tab_left) + static_cast<int>(kind), position);
}

std::size_t decimal_tab_split(std::string_view text) {
  // As readers of the RTF stream place a decimal tab: what stands before the decimal point lies left of the stop,
  // and a number without one ends at the stop.
  if (const auto dot = text.find('.'); dot != std::string_view::npos) return dot;
  const auto first_digit = text.find_first_of("0123456789");
  if (first_digit == std::string_view::npos) return text.size();
  std::size_t end = first_digit;
  while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == ',')) ++end;
  return end;
}

void PRS_next_tab(std::string_view text, bool underline, bool print) {
  auto& job = PRS_job();
  if (job.output_suspended) return;
  PRS_attribute(PRS_attribute_kind::tab_char, 0);
  if (print && underline) PRS_attribute(PRS_attribute_kind::underline, 1);
  const int field = ++job.current_tab_field;
  const int stop_count = static_cast<int>(job.tab_stops.size());
  // Each field is a column of the tab-separated copy, as it is a cell of the sheet. Left of the first stop there is
  // a column for the text before it, empty or not, so that every line of the same stops keeps its fields in the same
  // columns; only a stop at the margin, before which nothing can stand, and a table row, whose first field is its
  // first column, have none.
  const bool room_before_first_stop = stop_count > 0 && job.tab_stops.front().position > 0 && !job.line_of_fields;
  if (field >= 2 || job.current_column > 0 || room_before_first_stop)
    Y_write_text_rtf_aware("\t", text_output::tabbed, false);
  if (field <= stop_count) {
    const tab_stop stop = job.tab_stops[static_cast<size_t>(field - 1)];
    int x = stop.position * job.character_width;
    int column = stop.position;
    const int width = PRS_text_width(text);
    const int length = character_count(text);
    switch (stop.kind) {
      case tab_kind::left:
        break;
      case tab_kind::centre:
        x -= width / 2;
        column -= length / 2;
        break;
      case tab_kind::right:
        x -= width;
        column -= length;
        break;
      case tab_kind::decimal: {
        const std::string_view left = text.substr(0, decimal_tab_split(text));
        x -= PRS_text_width(left);
        column -= character_count(left);
        break;
      }
    }
    // A text that does not fit before its stop follows the text before it, on the page as in the ASCII copy.
    job.pending_pad = std::max(column - job.current_column, 0);
    job.current_x = std::max(x, job.current_x);
  }
  if (print) {
    PRS_print_text(text);
    if (underline) PRS_attribute(PRS_attribute_kind::underline, 0);
  }
}

void PRS_print_at_tab(std::string_view text) { PRS_next_tab(text, false, true); }
void PRS_print_at_tab_underlined(std::string_view text, bool underline) { PRS_next_tab(text, underline, true); }

void PRS_print_scripted(std::string_view text, bool subscript) {
  // By character, so that a letter of more than one byte stays whole.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t next = at + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    superscript_teken(!subscript, text.substr(at, next - at));
    at = next;
  }
}

void superscript_teken(bool superscript, std::string_view text) {
  auto& job = PRS_job();
  if (job.output_suspended || text.empty()) return;
  const int h = PRS_character_height();
  page_font small = job.working_font;
  small.height = -static_cast<int>(std::lround(h * 0.667));
  const int base_y = job.top_margin + static_cast<int>(std::lround(job.current_y));
  const int y = superscript ? base_y - mul_div(85, h, 1000) : base_y + mul_div(55, h, 100);
  std::size_t first = 1;
  while (first < text.size() && (static_cast<unsigned char>(text[first]) & 0xC0) == 0x80) ++first;
  const std::string character(text.substr(0, first));
  PRS_draw(drawn_text{
      .x = job.left_margin + job.current_x, .y = y, .text = character, .font = small, .colour = job.text_colour});
  const int width = job.device ? job.device->text_width(small, character) : 0;
  Y_write_text_rtf_aware(text, text_output::ascii, false);
  Y_write_text_rtf_aware(text, text_output::tabbed, false);
  job.current_x += width;
  job.current_column += 1;
  // Escaped, so that the braces of the group stay balanced whatever the character.
  std::string escaped;
  for (const char16_t unit : ansi_to_text(text)) {
    if (unit == '\\' || unit == '{' || unit == '}') escaped += '\\';
    if (unit >= 32 && unit <= 126)
      escaped += static_cast<char>(unit);
    else
      escaped += "\\u" + std::to_string(unit > 32767 ? unit - 65536 : unit) + "  ";
  }
  PRS_write_rtf_control((superscript ? "{\\super " : "{\\sub ") + escaped + "\\nosupersub}");
}

void wijzig_dcfont() {
  // The device font is the working font: every later drawing takes it.
}

void PRS_line(int from_column, int to_column, int thickness, bool below_text, PRS_line_style style) {
  auto& job = PRS_job();
  if (job.output_suspended) return;
  static constexpr std::array<std::string_view, 6> styles{"solid", "dash", "dot", "dado", "dadodo", "hollow"};
  const int x1 = PRS_column_twips(from_column);
  const int x2 = PRS_column_twips(to_column);
  const double w = thickness * 1440.0 / 254;
  const int top = below_text ? job.rtf_font_size * 10 + 20 : 0;
  const auto style_index = static_cast<size_t>(style);
  const std::string_view style_word = style_index < styles.size() ? styles[style_index] : styles[0];
  control(
      fmt::format("{{\\shp{{\\*\\shpinst\\shpleft{}\\shptop{}\\shpright{}\\shpbottom{}\\shpfhdr0\\shpbxignore"
                  "\\shpbyignore\\shpwr3\\shpz13",
                  x1, top, x2, top));
  control(
      fmt::format("{{\\sp{{\\sn shapeType}}{{\\sv 20}}}}{{\\sp{{\\sn lineWidth}}{{\\sv {}}}}}{{\\sp{{\\sn "
                  "posrelh}}{{\\sv 0}}}}}}",
                  std::lround(w * emu_per_twip)));
  control(
      fmt::format("{{\\shprslt{{\\*\\do\\dobxmargin\\dobypara\\dodhgt13\\dpline\\dpptx0\\dppty0\\dpptx{}\\dppty0"
                  "\\dpx{}\\dpy0\\dpxsize0\\dpysize0\\dpline{}\\dplinew{}\\dplinecor0\\dplinecog0\\dplinecob0}}}}}}",
                  x2 - x1, x1, style_word, line_width_text(w)));

  int lw = mul_div(thickness, job.dpi_y, 254);
  if (lw == 1) lw = 0;
  int y = job.top_margin + static_cast<int>(std::lround(job.current_y)) + lw / 2 - 1;
  if (below_text) y += static_cast<int>(std::lround(job.line_height));
  job.current_y += lw;
  require(style_index <= 5, "A line style above 5");
  PRS_draw(drawn_line{.x1 = from_column * job.character_width + job.left_margin,
                      .y1 = y,
                      .x2 = to_column * job.character_width + job.left_margin,
                      .y2 = y,
                      .width = mul_div(thickness, job.dpi_x, 254),
                      .style = style});
}

}  // namespace sombrelk
