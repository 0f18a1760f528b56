#pragma once

// What the table screens of the structural data share: the popups in which a stiffener's profile, its dimensions,
// a moulded-line side, the side of the ship and a rotation are chosen, the texts of planes in their cells, and the
// insertion and deletion of rows in their counted lists.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "layout/structure/structural_data.hpp"
#include "screens/table/table_model.hpp"

namespace sombrelk {

/// Popup "Choose profile type": one line a type. A chosen type re-forms the dimensions for its parts.
void choose_profile_type(profile_type& type, profile_dimensions_type& dimensions);
/// Popup "Choose profile dimensions": one edit line a dimension part of the type. An edited line must hold a number
/// above zero, a whole one where the type's part is whole; otherwise it is refused with a message and no dimension
/// changes. A line left as it was keeps its text.
void choose_profile_dimensions(profile_type type, profile_dimensions_type& dimensions);
/// A popup titled `title` with a line for each allowed value, in increasing order; nothing opens for none.
void choose_moulded_line(const std::vector<moulded_line_type>& allowed, std::string_view title,
                         moulded_line_type& line);
/// Popup "Select side": port, starboard or both. With no line chosen the side stays.
void choose_side(zijde_type& side);
/// Popup "Choose rotation": the rotation in degrees and whether it is relative to the plate's moulded line.
void choose_rotation(double& rotation, bool& relative);

/// "SB", "PS" or "Double"; empty for no specific side.
std::string structural_side_text(zijde_type side);

/// Columns 1 and 2 of a plane: abbreviation and name of a physical plane, empty for any other.
std::string physical_plane_column_text(const structural_plane& plane, int column);
/// The same, and "Shell" or "Tdeck" with their long names for the two pseudo-planes.
std::string structural_plane_column_text(const structural_plane& plane, int column);
/// " (or rather "Tdeck" or "Shell")", after the help texts of plane columns that take the pseudo-planes too.
std::string pseudo_plane_help_suffix();

/// The physical plane whose abbreviation the text is, ignoring case and blanks around it; null for none.
FV_physical_plane_class* physical_plane_by_abbreviation(std::string_view text);
/// 0 transverse, 1 longitudinal, 2 horizontal, 3 angled: how the physical plane lies.
int physical_plane_orientation(const FV_physical_plane_class& plane);
/// The shell or main-deck GUID for "Shell" or "Tdeck" in any case; the null GUID for another text.
GUID_type pseudo_plane_by_name(std::string_view text);

/// A column of a structural table: how it is headed, shown and edited.
struct structural_column {
  std::string_view header;
  int width = 11;  ///< characters
  cell_alignment alignment = cell_alignment::right;
  cell_input input = cell_input::value;  ///< `value` typed, `choice` chosen in a popup, `plain` not edited
  std::string_view help;
};
/// The translated heading of the column.
table_cell structural_heading(const structural_column& column);
/// A cell of the column with `text`.
table_cell structural_cell(const structural_column& column, std::string text);

/// The texts back, as Undo and a paste give them: the value whose text it is, among those offered; none for
/// another text.
std::optional<moulded_line_type> moulded_line_of_text(std::string_view text,
                                                      const std::vector<moulded_line_type>& among);
std::optional<zijde_type> side_of_text(std::string_view text);
std::optional<profile_type> profile_of_abbreviation(std::string_view text);
/// "45.0R": the rotation and whether it is relative.
std::optional<std::pair<double, bool>> rotation_of_text(std::string_view text);

/// A moulded-line cell's text taken back, among the lines offered: an empty text is no line.
entry_answer take_moulded_line_text(std::string_view text, const std::vector<moulded_line_type>& among,
                                    moulded_line_type& line);
/// A side cell's text taken back: an empty text is no specific side.
entry_answer take_side_text(std::string_view text, zijde_type& side);
/// A profile cell's text taken back; a new profile reforms the dimensions to its parts, and the row is drawn again.
entry_answer take_profile_text(std::string_view text, profile_type& type, profile_dimensions_type& dimensions,
                               table_requests& table);

/// "%4.3f" and the like: at least `width` characters, `decimals` of them decimals.
std::string fixed_text(double value, int width, int decimals);

/// A new element in a counted list of `list.hi` places: after or before the row `row` (0 in an empty list, where
/// both put it at place 1). False when the list is full.
template <typename List, typename Element>
bool insert_structural_row(std::int32_t& count, List& list, int row, bool after, const Element& made) {
  if (count >= List::hi) return false;
  row = std::clamp(row, 0, static_cast<int>(count));
  const int place = row == 0 ? 1 : after ? row + 1 : row;
  for (int i = count; i >= place; --i) list[i + 1] = list[i];
  list[place] = made;
  ++count;
  return true;
}

/// Removes the row `row`; those after it move up. False when there is no such row.
template <typename List>
bool delete_structural_row(std::int32_t& count, List& list, int row) {
  if (row < 1 || row > count) return false;
  for (int i = row; i < count; ++i) list[i] = list[i + 1];
  list[count] = typename List::value_type{};
  --count;
  return true;
}

}  // namespace sombrelk
