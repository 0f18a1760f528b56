/*
 * Holds the popups, text readings and cell builders that tables of structural parts share. A value
 * can be changed in two ways: the choose functions ask for it in a popup, and the take functions
 * read it from a text; both write into the caller's variables, and leave them alone on cancel or
 * on a text they cannot use. Directions, sides and profile types are matched with the translated
 * texts, ignoring case, so that what a cell shows can be entered again.
 */
#include "screens/layout/structural_choices.hpp"

#include <fmt/format.h>

#include <array>

#include "base/text/letter_case.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "layout/planes/extended_reals.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/planes/reference_planes.hpp"
#include "layout/structure/profile_texts.hpp"
#include "ui/popup/popup_dialog.hpp"

namespace sombrelk {
namespace {

constexpr int value_width = 10;  ///< characters of an edit line
constexpr std::int32_t shell_plane_ID = -1;
constexpr std::int32_t main_deck_plane_ID = -2;

/// A popup of radio lines, the line `selected` (from 0; -1 none) checked; the checked line after it, -1 for none.
int choose_line(std::string_view title, const std::vector<std::string>& texts, int selected) {
  // Lines count from 1 while texts count from 0, hence the shifts by one. The array gets one
  // element more than there are texts, and that last one is not filled here.
  auto lines = ywin_new_array_1_to_n(static_cast<int>(texts.size()) + 1);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    auto& line = lines[static_cast<int>(i) + 1];
    line.data_type = popup_menu_data_type::popup_radio;
    line.text = texts[i];
    // Only the first line starts a group, so all radio lines belong together and one choice
    // excludes the others.
    line.group_start = i == 0;
    line.checked = static_cast<int>(i) == selected;
  }
  bool cancelled = false;
  Y_popup_menu(title, lines, true, true, cancelled);
  // Cancelling and confirming without a checked line both give -1, which callers take as no
  // change.
  if (cancelled) return -1;
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (lines[static_cast<int>(i) + 1].checked) return static_cast<int>(i);
  return -1;
}

/// The text to keep for the dimension `part` (from 1) of a profile of `type`, typed as `text`: the number, written so
/// that it reads back the same. None, after a message that names the text, for a text that is no number above zero,
/// or no whole number where the type's part is one.
std::optional<std::string> typed_dimension(profile_type type, int part, std::string_view text) {
  // Whether a part must be whole depends on both the type and the part, so the same text can be
  // accepted for one part and refused for another.
  const bool whole = profile_part_is_whole(type, part);
  std::optional<double> number;
  if (!whole)
    number = typed_number(text);
  else if (const auto count = typed_whole_number(text))
    number = *count;
  if (!number) return std::nullopt;
  // Zero is refused as well as negative numbers.
  if (*number <= 0) {
    refuse_typed_value(text, translate("it must be above zero"));
    return std::nullopt;
  }
  // The format "{}" gives the shortest text that reads back as the same double: 7.25 is kept as
  // "7.25", where std::to_string would give "7.250000".
  return whole ? std::to_string(static_cast<std::int32_t>(*number)) : fmt::format("{}", *number);
}

}  // namespace

void choose_profile_type(profile_type& type, profile_dimensions_type& dimensions) {
  std::vector<std::string> texts;
  // The lines follow the numeric values of the types from 0 without gaps, so the chosen index can
  // be cast back to a type. Leaving out or reordering a line here would break that.
  for (std::uint8_t t = 0; t <= last_profile_type; ++t) {
    const auto kind = static_cast<profile_type>(t);
    texts.push_back(profile_type_name(kind) + translate(" (") + translate(profile_abbreviation(kind)) + translate(")"));
  }
  const int chosen = choose_line(translate("Choose profile type"), texts, static_cast<int>(type));
  if (chosen < 0) return;
  type = static_cast<profile_type>(chosen);
  reform_profile_dimensions(type, dimensions);
}

void choose_profile_dimensions(profile_type type, profile_dimensions_type& dimensions) {
  const auto names = profile_part_names(type);
  auto lines = ywin_new_array_1_to_n(static_cast<int>(names.size()) + 1);
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto& line = lines[static_cast<int>(i) + 1];
    line.data_type = popup_menu_data_type::popup_edit;
    line.text = names[i];
    // Popup lines and profile dimensions both count from 1, so line n holds part n; the reading
    // loop below relies on it.
    line.value = dimensions[static_cast<int>(i) + 1];
    line.max_length = value_width;
  }
  bool cancelled = false;
  Y_popup_menu(translate("Choose profile dimensions"), lines, true, true, cancelled);
  if (cancelled) return;
  // Only a line that was edited is read: a text that the record held before stays as it was. Every edited line is
  // read, so that each refusal is told, before any is kept: a refused line keeps the whole profile as it was.
  profile_dimensions_type typed = dimensions;
  bool refused = false;
  for (int part = 1; part <= static_cast<int>(names.size()); ++part) {
    // The comparison is of texts, not numbers: "10" changed to "10.0" counts as edited and is
    // checked and rewritten.
    if (lines[part].value == dimensions[part]) continue;
    const auto dimension = typed_dimension(type, part, lines[part].value);
    if (dimension)
      typed[part] = *dimension;
    else
      refused = true;
  }
  // If part 1 is changed to "120" and part 3 to "0", the zero is refused and the new part 1 is
  // dropped with it.
  if (!refused) dimensions = typed;
}

void choose_moulded_line(const std::vector<moulded_line_type>& allowed, std::string_view title,
                         moulded_line_type& line) {
  // With nothing to choose from no popup appears, and the present direction stays.
  if (allowed.empty()) return;
  std::vector<moulded_line_type> values = allowed;
  // The popup lists directions in the order of their enumeration values, whatever order the caller
  // uses. The sorting is done on a copy, as the caller's order may carry meaning: the first
  // thickness direction of a plane is its default.
  std::sort(values.begin(), values.end());
  std::vector<std::string> texts;
  // When the present direction is unset or not allowed, the first line is checked, so confirming
  // at once sets that direction.
  int selected = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    texts.push_back(moulded_line_text(values[i]));
    if (values[i] == line) selected = static_cast<int>(i);
  }
  const int chosen = choose_line(title, texts, selected);
  if (chosen >= 0) line = values[static_cast<std::size_t>(chosen)];
}

void choose_side(zijde_type& side) {
  // The order must match that of the texts below, as the chosen line's index picks the side.
  constexpr std::array<zijde_type, 3> sides{zijde_type::ps_only, zijde_type::sb_only, zijde_type::sb_and_ps};
  const std::vector<std::string> texts{translate("Portside"), translate("Starboard"), translate("Double (PS+SB)")};
  const auto current = std::find(sides.begin(), sides.end(), side);
  // A side that is none of the three leaves all lines unchecked, and confirming without a choice
  // then keeps it.
  const int chosen =
      choose_line(translate("Select side"), texts, current == sides.end() ? -1 : int(current - sides.begin()));
  if (chosen >= 0) side = sides[static_cast<std::size_t>(chosen)];
}

void choose_rotation(double& rotation, bool& relative) {
  auto lines = ywin_new_array_1_to_n(3);
  lines[1].data_type = popup_menu_data_type::popup_edit;
  lines[1].text = translate("Rotation");
  lines[1].value = real_to_text(rotation, 1);
  lines[1].max_length = value_width;
  lines[2].data_type = popup_menu_data_type::popup_check;
  lines[2].text = translate("Relative");
  lines[2].checked = relative;
  bool cancelled = false;
  Y_popup_menu(translate("Choose rotation"), lines, true, true, cancelled);
  if (cancelled) return;
  const auto typed = typed_number(lines[1].value);
  // Rotation and flag change together or not at all: a text that is no number also discards a
  // changed "Relative" check.
  if (!typed) return;
  rotation = *typed;
  relative = lines[2].checked;
}

// A side other than these three shows as an empty text, which take_side_text turns back into
// no_specific_side.
std::string structural_side_text(zijde_type side) {
  switch (side) {
    case zijde_type::sb_only:
      return translate("SB");
    case zijde_type::ps_only:
      return translate("PS");
    case zijde_type::sb_and_ps:
      return translate("Double");
    default:
      return {};
  }
}

// Column 1 is the abbreviation and column 2 the name; another column, or a plane that is not
// physical, gives an empty text.
std::string physical_plane_column_text(const structural_plane& plane, int column) {
  if (!plane.physical) return {};
  return column == 1 ? plane.physical->abbreviation : column == 2 ? plane.physical->name : std::string();
}

// A physical plane takes precedence. Otherwise only the shell and the main deck have texts,
// recognised by the ID of their reference plane; another reference plane shows as empty.
std::string structural_plane_column_text(const structural_plane& plane, int column) {
  if (plane.physical) return physical_plane_column_text(plane, column);
  if (!plane.reference || (column != 1 && column != 2)) return {};
  // The abbreviation stays untranslated because pseudo_plane_by_name compares with the literal
  // "Shell" and "Tdeck"; translating it here would show a text that cannot be typed back.
  if (plane.reference->ID == shell_plane_ID) return column == 1 ? "Shell" : translate("Shell or bottom");
  if (plane.reference->ID == main_deck_plane_ID) return column == 1 ? "Tdeck" : translate("Main deck");
  return {};
}

std::string pseudo_plane_help_suffix() {
  return translate(" (or rather \"") + translate("Tdeck") + translate("\" or \"") + translate("Shell") +
         translate("\")");
}

// Gives null when no plane matches, so callers must test the result.
FV_physical_plane_class* physical_plane_by_abbreviation(std::string_view text) {
  return FV_find_physical_plane_by_name(FV_physical_plane_list, strip_text(text));
}

int physical_plane_orientation(const FV_physical_plane_class& plane) {
  return RV_reference_plane_orientation(plane.plane_definition);
}

// The null GUID means that the text names no pseudo-plane, after which a caller can go on to
// search the physical planes.
GUID_type pseudo_plane_by_name(std::string_view text) {
  const std::string_view name = strip_text(text);
  if (equal_ignoring_case(name, "Shell")) return shell_plane_GUID;
  if (equal_ignoring_case(name, "Tdeck")) return main_deck_plane_GUID;
  return {};
}

// Headers are translated here, at each call, so column tables can be compile-time constants with
// untranslated texts.
table_cell structural_heading(const structural_column& column) {
  table_cell heading;
  heading.text = translate(column.header);
  heading.width = column.width;
  heading.alignment = column.alignment;
  return heading;
}

table_cell structural_cell(const structural_column& column, std::string text) {
  table_cell cell;
  cell.text = std::move(text);
  cell.width = column.width;
  cell.alignment = column.alignment;
  cell.input = column.input;
  return cell;
}

// Only the directions in `among` are tried: the text for top is not found when the list holds just
// fore and aft.
std::optional<moulded_line_type> moulded_line_of_text(std::string_view text,
                                                      const std::vector<moulded_line_type>& among) {
  const std::string_view name = strip_text(text);
  for (const moulded_line_type line : among)
    if (equal_ignoring_case(name, moulded_line_text(line))) return line;
  return std::nullopt;
}

std::optional<zijde_type> side_of_text(std::string_view text) {
  const std::string_view name = strip_text(text);
  for (const zijde_type side : {zijde_type::sb_only, zijde_type::ps_only, zijde_type::sb_and_ps})
    if (equal_ignoring_case(name, structural_side_text(side))) return side;
  return std::nullopt;
}

// An empty text clears the direction to unset, whereas a text that matches nothing leaves it as it
// was.
entry_answer take_moulded_line_text(std::string_view text, const std::vector<moulded_line_type>& among,
                                    moulded_line_type& line) {
  const auto found = moulded_line_of_text(text, among);
  if (!found && !text.empty()) return entry_answer::not_recognised;
  line = found.value_or(moulded_line_type::unset);
  return entry_answer::taken;
}

// Works as take_moulded_line_text does, with no_specific_side as the cleared value.
entry_answer take_side_text(std::string_view text, zijde_type& side) {
  const auto found = side_of_text(text);
  if (!found && !text.empty()) return entry_answer::not_recognised;
  side = found.value_or(zijde_type::no_specific_side);
  return entry_answer::taken;
}

// There is no cleared value for a profile type: a text that matches no abbreviation leaves type
// and dimensions unchanged.
entry_answer take_profile_text(std::string_view text, profile_type& type, profile_dimensions_type& dimensions,
                               table_requests& table) {
  const auto found = profile_of_abbreviation(text);
  if (!found) return entry_answer::not_recognised;
  // The dimensions are reformed only for another type, so entering the present abbreviation again
  // leaves them untouched.
  if (*found != type) {
    type = *found;
    reform_profile_dimensions(*found, dimensions);
  }
  table.redraw();
  return entry_answer::taken;
}

// Types are tried in ascending order, so if two abbreviations had the same translation the lower
// type would win.
std::optional<profile_type> profile_of_abbreviation(std::string_view text) {
  const std::string_view name = strip_text(text);
  for (std::uint8_t t = 0; t <= last_profile_type; ++t)
    if (equal_ignoring_case(name, translate(profile_abbreviation(static_cast<profile_type>(t)))))
      return static_cast<profile_type>(t);
  return std::nullopt;
}

// Reads a rotation with an optional final R for relative: "45R" gives 45 and true, "45" gives 45
// and false.
std::optional<std::pair<double, bool>> rotation_of_text(std::string_view text) {
  std::string_view value = strip_text(text);
  const bool relative = !value.empty() && (value.back() == 'R' || value.back() == 'r');
  // The letter has to go before the conversion, which expects just the number.
  if (relative) value.remove_suffix(1);
  const auto rotation = number_of_text(value);
  if (!rotation) return std::nullopt;
  return std::pair{*rotation, relative};
}

// The width is a minimum, filled with spaces on the left: 3.14159 with width 8 and 2 decimals
// gives four spaces and "3.14". A longer number is not cut off.
std::string fixed_text(double value, int width, int decimals) {
  return fmt::format("{:{}.{}f}", value, width, decimals);
}

}  // namespace sombrelk
