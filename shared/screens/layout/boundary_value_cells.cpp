/*
 * Turns one coordinate of a boundary into a table cell and takes edits of it back. It has two text
 * forms: a rounded one for reading, and an exact one that carries kind, reference and full
 * precision through undo and paste. Edits come in as typed text or as a measurement and are
 * applied to the value in place. The index 0, 1 or 2 stands for length, breadth or height
 * throughout.
 */
#include "screens/layout/boundary_value_cells.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "base/text/letter_case.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "layout/planes/plane_names.hpp"
#include "screens/layout/plane_position_dialogs.hpp"
#include "screens/layout/plane_texts.hpp"

namespace sombrelk {
namespace {

/// The orientations of `RV_plane_orientation` that decide a position cell's functions.
constexpr int transverse_orientation = 0;
constexpr int angled_orientation = 3;

// Fills up on the left; a text that is already wide enough is returned whole, not cut.
std::string padded(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

}  // namespace

table_cell numeric_position_cell(int orientation, bool allow_infinite) {
  table_cell cell{.width = 12, .alignment = cell_alignment::right, .input = cell_input::value};
  // The same characters as in `is_number_character`; keep the two in step.
  cell.characters = allow_infinite ? "0123456789+-.IiOo" : "0123456789+-.";
  unsigned functions = modify_function;
  // The functions build up by orientation: an angled plane can just be modified, the others can
  // also refer to a plane, and a transverse one gets frames and locations as well.
  if (orientation != angled_orientation) functions |= reference_function;
  if (orientation == transverse_orientation) functions |= frame_function | location_function;
  cell.functions = functions;
  return cell;
}

table_cell boundary_value_cell(bool allow_infinite, int index, const RV_extended_real_type& value) {
  // The coordinate's index serves as the orientation, so length (0) gets the transverse functions.
  // A value with a reference of 1 or higher does not accept infinity.
  return numeric_position_cell(index, allow_infinite && value.reference < 1);
}

bool is_number_character(char c, bool allow_infinite) {
  if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') return true;
  return allow_infinite && (c == 'I' || c == 'i' || c == 'O' || c == 'o');
}

boundary_value_texts boundary_value_text(int width, RV_extended_real_type& value) {
  const extended_real_description described = RV_describe_extended_real(value);
  boundary_value_texts texts;
  // The width is at least 1 to keep the format valid. With width 14, a position of 12.5 becomes
  // eight spaces and 12.500.
  const std::string format = "%" + std::to_string(std::max(width, 1)) + ".3f";
  texts.cell = c_format(format.c_str(), described.absolute);
  if (value.kind != RV_oneindig_type::finite && described.compact.empty()) {
    texts.cell = padded((value.kind == RV_oneindig_type::minus_infinite ? "-" : "") + translate("Infinite"), width);
    texts.value = texts.cell;
  } else {
    texts.value = texts.cell + " m";
  }
  // Comes last, so that `texts.value` keeps the absolute position while the cell shows the shorter
  // reference text.
  if (!described.compact.empty()) {
    texts.reference = described.long_text;
    texts.cell = padded(described.compact, width);
  }
  return texts;
}

std::string exact_number_text(double number) {
  // Ample for the shortest text that reads back as the same double. `to_chars` adds no terminating
  // zero, hence the string made from two pointers.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, number).ptr;
  return {text, end};
}

std::optional<double> exact_number(std::string_view text) {
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text has to be the number: "1.5 m" and an empty text are both refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// Five words: index, kind, value, reference and absolute position. The order must match
// `read_exact_boundary_value`; the absolute position is there for a paste into another axis.
std::string exact_boundary_value(int index, RV_extended_real_type& value) {
  return std::to_string(index) + ' ' + std::to_string(static_cast<int>(value.kind)) + ' ' +
         exact_number_text(value.value) + ' ' + std::to_string(value.reference) + ' ' +
         exact_number_text(RV_absolute_value(value, -1));
}

std::optional<exact_boundary> read_exact_boundary_value(std::string_view text) {
  std::istringstream words{std::string(text)};
  int index = -1;
  int kind = -1;
  std::string value;
  std::int32_t reference = 0;
  std::string absolute;
  // The two numbers are read as words and converted by `exact_number`, the counterpart of the
  // function that wrote them.
  if (!(words >> index >> kind >> value >> reference >> absolute) || index < 0 || index > 2) return std::nullopt;
  const auto entered = exact_number(value);
  const auto resolved = exact_number(absolute);
  // Relies on `not_set` being the first kind and `minus_infinite` the last, so a new kind has to
  // go between them.
  if (!entered || !resolved || kind < static_cast<int>(RV_oneindig_type::not_set) ||
      kind > static_cast<int>(RV_oneindig_type::minus_infinite))
    return std::nullopt;
  exact_boundary read{.index = index, .absolute = *resolved};
  read.value.kind = static_cast<RV_oneindig_type>(kind);
  read.value.value = *entered;
  read.value.reference = reference;
  return read;
}

boundary_edit boundary_edit_of_key(char key) {
  return is_number_character(key, true) ? boundary_edit::typed : boundary_edit::measure;
}

bool edit_boundary_value(boundary_edit how, std::optional<std::string_view> typed, std::string_view title,
                         bool angled_references, bool allow_infinite, bool breadth_not_negative, int index,
                         RV_extended_real_type& value) {
  bool changed = true;
  if (how == boundary_edit::measure) {
    changed = measure_point(value, index, title.empty() ? translate("Point measurement") : std::string(title),
                            angled_references);
  } else if (typed && !typed->empty()) {
    // In capitals, so that small letters for infinity are found too.
    const std::string text = to_upper(typed->substr(0, 40));
    const double limit = index == 0 ? typed_length_limit : typed_breadth_limit;
    RV_oneindig_type kind = RV_oneindig_type::finite;
    const bool infinite_text =
        allow_infinite && (text.find('I') != std::string::npos || text.find('O') != std::string::npos);
    double number = 0;
    if (!infinite_text) {
      const auto read = typed_number(*typed);
      // Unreadable text leaves the value and its partner untouched.
      if (!read) return false;
      number = *read;
    }
    // A number at or beyond the limit becomes infinite too, whatever `allow_infinite` says.
    if (infinite_text || std::fabs(number) >= limit) {
      // The sign is taken from the text, because a text for infinity has no number to take it
      // from.
      const bool minus = text.find('-') != std::string::npos;
      number = minus ? -limit : limit;
      kind = minus ? RV_oneindig_type::minus_infinite : RV_oneindig_type::plus_infinite;
    }
    value.kind = kind;
    RV_set_absolute_position(value, number, -1);
  }
  // Applies to typed and measured breadths alike: -2 and minus infinity both become 0.
  if (changed && breadth_not_negative && index == 1 &&
      (value.kind == RV_oneindig_type::minus_infinite || RV_absolute_value(value, -1) < 0)) {
    value.kind = RV_oneindig_type::finite;
    RV_set_absolute_position(value, 0, -1);
  }
  // The edit of a coordinate gives its point's partner value (the first coordinate) a kind when it had none yet.
  if (RV_extended_real_type* partner = RV_partner_value(value);
      changed && partner && partner->kind == RV_oneindig_type::not_set)
    partner->kind = RV_oneindig_type::finite;
  return changed;
}

}  // namespace sombrelk
