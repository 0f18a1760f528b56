/*
 * Shows and edits the plates of a specification record that the caller owns, one row per plate and
 * one column per property. Rows and columns count from 1, and a row number indexes the record's
 * plate array directly, so an edit lands in the record at once. The directions open to a plate's
 * thickness follow from its plane. Moving a plate to another plane therefore resets its direction,
 * and both the popup in enter and the text in set_text accept only what plate_thickness_directions
 * returns.
 */
#include "screens/layout/standard_plates.hpp"

#include <array>
#include <utility>

#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "layout/planes/extended_reals.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/structure/profile_texts.hpp"
#include "screens/layout/structural_choices.hpp"

namespace sombrelk {
namespace {

constexpr int entry_width = 10;  ///< characters of the field in which a value is typed
// The header of this column is empty in the table below, because heading fills in the text given
// to the constructor.
constexpr int direction_column = 6;

constexpr std::array<structural_column, poseidon_plates_table::columns> column_table{{
    {"Plane abr.", 10, cell_alignment::left, cell_input::value, "Abbreviation of the physical plane"},
    {"Plane name", 26, cell_alignment::left, cell_input::plain, "Name of the physical plane"},
    {"Length", 10, cell_alignment::right, cell_input::value, "Length of the standard plate"},
    {"Breadth", 10, cell_alignment::right, cell_input::value, "Breadth of the standard plate"},
    {"Thickness", 10, cell_alignment::right, cell_input::value, "Thickness of the standard plate"},
    {"", 10, cell_alignment::right, cell_input::value,
     "The chosen option is the direction of the thickness in relation to the moulded line"},
}};

// Takes a column from 1 to 6 and does no check itself, so callers must test the range first;
// column 0 would wrap to a huge index.
const structural_column& column_of(int column) { return column_table[static_cast<std::size_t>(column - 1)]; }

/// The plane that a typed text names: a pseudo-plane, or a physical plane of any orientation.
GUID_type plane_of_text(std::string_view text) {
  // The pseudo-planes go first, so "Shell" always means the shell, even if a physical plane had
  // that abbreviation. A text that names no plane gives the null GUID.
  if (const GUID_type pseudo = pseudo_plane_by_name(text); !GUID_is_null(pseudo)) return pseudo;
  const FV_physical_plane_class* plane = physical_plane_by_abbreviation(text);
  return plane ? plane->GUID : GUID_type{};
}

/// The plate lies in another plane: its thickness takes the first direction that the new plane allows.
void move_plate(poseidon_plate_type& plate, const GUID_type& plane) {
  // Retyping the abbreviation of the present plane must not reset a direction that the user chose.
  if (plane == plate.plate_id) return;
  const auto directions = plate_thickness_directions(plane);
  // A plate with thickness to top on a horizontal plane that moves to a transverse one gets fore.
  // Without allowed directions it becomes unset, so that no direction of the old plane lingers.
  plate.moulded_line = directions.empty() ? moulded_line_type::unset : directions.front();
  plate.plate_id = plane;
}

}  // namespace

// The order within each list matters, as move_plate takes the first direction as the default.
std::vector<moulded_line_type> plate_thickness_directions(const GUID_type& plane) {
  using enum moulded_line_type;
  if (GUID_is_null(plane)) return {};
  if (plane == shell_plane_GUID || plane == main_deck_plane_GUID) return {in, out};
  FV_physical_plane_class* found = FV_find_physical_plane_by_GUID(FV_physical_plane_list, plane, false);
  if (!found) return {};
  switch (RV_plane_orientation(RV_plane_equation(found->plane_definition))) {
    case 0:
      return {fore, aft};
    case 1:
      return {left, right};
    case 2:
      return {below, top};
    default:
      return {};
  }
}

// The record is kept by reference and must outlive the table; the two texts are the table's own.
poseidon_plates_table::poseidon_plates_table(poseidon_specification_type& data, std::string heading,
                                             std::string direction_header)
    : data_(data), heading_(std::move(heading)), direction_header_(std::move(direction_header)) {}

// Guards the access to data_.plates: with no plates, every row is invalid.
bool poseidon_plates_table::valid(int row, int column) const {
  return row >= 1 && row <= row_count() && column >= 1 && column <= columns;
}

std::optional<table_cell> poseidon_plates_table::heading(int column) const {
  if (column < 1 || column > columns) return std::nullopt;
  table_cell shown = structural_heading(column_of(column));
  if (column == direction_column) shown.text = translate(direction_header_);
  return shown;
}

table_cell poseidon_plates_table::cell(int row, int column) const {
  if (column < 1 || column > columns) return {};
  // A row outside the list still gets the width, alignment and input kind of its column, with an
  // empty text.
  if (!valid(row, column)) return structural_cell(column_of(column), {});
  const poseidon_plate_type& plate = data_.plates[row];
  switch (column) {
    case 1:
    case 2:
      return structural_cell(column_of(column),
                             structural_plane_column_text(resolve_structural_plane(plate.plate_id), column));
    case 3:
      // The width 4 is a minimum that three decimals already exceed: 6 shows as "6.000" and 12.5
      // as "12.500".
      return structural_cell(column_of(column), fixed_text(plate.standard_plate_dimensions.x, 4, 3));
    case 4:
      return structural_cell(column_of(column), fixed_text(plate.standard_plate_dimensions.y, 4, 3));
    case 5:
      return structural_cell(column_of(column), fixed_text(plate.standard_plate_dimensions.z, 4, 3));
    default:
      return structural_cell(column_of(column), moulded_line_text(plate.moulded_line));
  }
}

std::string poseidon_plates_table::hint(int /*row*/, int column) const {
  if (column < 1 || column > columns) return {};
  const std::string help = translate(column_of(column).help);
  return column <= 2 ? help + pseudo_plane_help_suffix() : help;
}

void poseidon_plates_table::enter(int row, int column, table_requests& table) {
  if (!valid(row, column) || column == 2) return;
  poseidon_plate_type& plate = data_.plates[row];
  if (column == direction_column) {
    // The popup writes straight into the plate, and does not open when the plane allows no
    // direction.
    choose_moulded_line(plate_thickness_directions(plate.plate_id), translate(direction_header_), plate.moulded_line);
    return;
  }
  const auto text = table.read_cell_value(entry_width);
  if (!text) return;
  // The dimensions of a plate cannot be negative.
  double real = 0;
  // Column 1 holds an abbreviation, so only the other columns are read as numbers. A text that
  // gives no dimension leaves the plate as it was.
  if (column != 1) {
    const auto dimension = typed_number_from(*text, 0);
    if (!dimension) return;
    real = *dimension;
  }
  switch (column) {
    case 1:
      move_plate(plate, plane_of_text(*text));
      // The new plane also changes the name in column 2 and perhaps the direction in column 6, not
      // just the cell that was typed in.
      table.redraw();
      break;
    case 3:
      plate.standard_plate_dimensions.x = real;
      break;
    case 4:
      plate.standard_plate_dimensions.y = real;
      break;
    // Only column 5 gets here, since columns 2 and 6 have returned above.
    default:
      plate.standard_plate_dimensions.z = real;
      break;
  }
}

entry_answer poseidon_plates_table::set_text(int row, int column, std::string_view text, table_requests& /*table*/) {
  if (!valid(row, column)) return entry_answer::refused;
  poseidon_plate_type& plate = data_.plates[row];
  if (column == 2) return entry_answer::taken;  // the name follows the abbreviation
  if (column != direction_column) return entry_answer::edit_by_action;
  // An empty text makes the direction unset; a direction that the plane does not allow is not
  // recognised.
  return take_moulded_line_text(text, plate_thickness_directions(plate.plate_id), plate.moulded_line);
}

bool poseidon_plates_table::insert_row(int row, bool after) {
  return insert_structural_row(data_.plate_count, data_.plates, row, after, poseidon_plate_type{});
}

bool poseidon_plates_table::delete_row(int row) { return delete_structural_row(data_.plate_count, data_.plates, row); }

}  // namespace sombrelk
