/*
 * Shows the stiffener groups as a table and edits them in place in the structural data, which the
 * screen holds by reference. Rows and columns count from 1, and one column table gives the
 * heading, layout and help of a cell while text_of supplies its text. Edits arrive by two paths:
 * enter asks for a value or opens a choice, and set_text takes a text that has already been typed.
 * Both check the row and column first, because the group is then reached by its bare index.
 * Inserting and deleting go through the shared helpers for structural rows.
 */
#include "screens/layout/web_plate_stiffeners.hpp"

#include <array>
#include <utility>

#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/structure/profile_texts.hpp"
#include "screens/layout/structural_choices.hpp"

namespace sombrelk {
namespace {

constexpr int entry_width = 10;  ///< characters of the field in which a value is typed
constexpr int transverse = 0;    ///< the orientation of a plane across the ship

constexpr cell_input typed = cell_input::value;
constexpr cell_input chosen = cell_input::choice;
constexpr cell_alignment left = cell_alignment::left;
constexpr cell_alignment right = cell_alignment::right;

// The place in this array is the column number less one, and the case numbers in text_of,
// store_typed, enter and set_text rely on that order. A new or moved entry means renumbering all
// four, besides the column count in the header.
constexpr std::array<structural_column, poseidon_web_plate_stiffeners_table::columns> column_table{{
    {"Plane abr.", 11, left, typed, "Abbreviation of the physical plane"},
    {"Plane name", 26, left, cell_input::plain, "Name of the physical plane"},
    {"Bgn. brdth", 11, right, typed, "Breadth of the beginpoint of the stiffener"},
    {"Bgn. hght", 11, right, typed, "Height of the beginpoint of the stiffener"},
    {"End brdth", 11, right, typed, "Breadth of the endpoint of the stiffener"},
    {"End hgth", 11, right, typed, "Height of the endpoint of the stiffener"},
    {"Number", 11, right, typed, "Number of stiffeners that are to be placed centre to centre distance"},
    {"HoH dist.", 11, right, typed, "The centre to centre distance between the stiffeners"},
    {"Plate ML", 11, right, chosen,
     "Position of the stiffener on the plate in relation to the moulded line of the plate"},
    {"Stfnr. ML", 11, right, chosen,
     "Postion of the thickness of the stiffener in relation to the moulded line of the stiffener"},
    {"Side", 11, right, chosen, "The side where the stiffener is to be positioned"},
    {"Type prof.", 11, right, typed, "The profile of the stiffener"},
    {"Dim. prof", 16, right, typed, "The dimensions of the stiffener (differs between profiles)"},
}};

// The column must have passed valid_column: the index is not checked, and column 0 would wrap to a
// huge one.
const structural_column& column_of(int column) { return column_table[static_cast<std::size_t>(column - 1)]; }

bool valid_column(int column) { return column >= 1 && column <= poseidon_web_plate_stiffeners_table::columns; }

std::string text_of(const poseidon_web_plate_stiffeners_type& group, int column) {
  switch (column) {
    case 1:
    case 2:
      // The group stores the plane's GUID and no texts, so abbreviation and name are both looked
      // up whenever the cell is drawn.
      return physical_plane_column_text(resolve_structural_plane(group.web_plate), column);
    case 3:
      return fixed_text(group.start_point.y, 4, 3);
    case 4:
      return fixed_text(group.start_point.z, 4, 3);
    case 5:
      return fixed_text(group.end_point.y, 4, 3);
    case 6:
      return fixed_text(group.end_point.z, 4, 3);
    case 7:
      return integer_to_text(group.number_of_stiffeners);
    case 8:
      return fixed_text(group.centre_to_centre_distance, 4, 3);
    case 9:
      return moulded_line_text(group.moulded_line_plate);
    case 10:
      return moulded_line_text(group.moulded_line_thickness_stiffener);
    case 11:
      return structural_side_text(group.side);
    case 12:
      return translate(profile_abbreviation(group.type_of_stiffener));
    case 13: {
      // A copy is handed over, so drawing the cell leaves the dimensions in the group as they are.
      profile_dimensions_type shown = group.dimensions_of_stiffener;
      return profile_dimensions_text(group.type_of_stiffener, shown);
    }
    default:
      return {};
  }
}

/// Stores a typed text in one of the columns 1 to 8.
void store_typed(poseidon_web_plate_stiffeners_type& group, int column, std::string_view text) {
  // The count is handled apart because it is a whole number, while the other numeric columns share
  // one real. A text that yields no number keeps the old count.
  if (column == 7) {
    if (const auto count = typed_whole_number_from(text, 0)) group.number_of_stiffeners = *count;
    return;
  }
  double real = 0;
  if (column != 1) {
    // A distance between stiffeners cannot be negative; a coordinate can.
    const auto number = column == 8 ? typed_number_from(text, 0) : typed_number(text);
    // Leaving here keeps the stored value when the text is not an acceptable number, so a mistyped
    // entry does not become 0.
    if (!number) return;
    real = *number;
  }
  switch (column) {
    case 1:
      // Unlike the numbers, an abbreviation that matches no transverse plane does not keep the old
      // value: the group gets the null GUID.
      group.web_plate = web_plate_by_abbreviation(text);
      break;
    case 3:
      group.start_point.y = real;
      break;
    case 4:
      group.start_point.z = real;
      break;
    case 5:
      group.end_point.y = real;
      break;
    case 6:
      group.end_point.z = real;
      break;
    case 8:
      group.centre_to_centre_distance = real;
      break;
    default:
      break;
  }
}

}  // namespace

GUID_type web_plate_by_abbreviation(std::string_view text) {
  const FV_physical_plane_class* plane = physical_plane_by_abbreviation(text);
  // The pointer is tested before the orientation is read. An unknown abbreviation and a plane of
  // another orientation give the same null GUID, so a caller cannot tell them apart.
  return plane && physical_plane_orientation(*plane) == transverse ? plane->GUID : GUID_type{};
}

// The data is kept by reference and must outlive the table; the heading and the pattern for new
// rows are the table's own.
poseidon_web_plate_stiffeners_table::poseidon_web_plate_stiffeners_table(poseidon_specification_type& data,
                                                                         std::string heading,
                                                                         poseidon_web_plate_stiffeners_type new_row)
    : data_(data), heading_(std::move(heading)), new_row_(std::move(new_row)) {}

std::optional<table_cell> poseidon_web_plate_stiffeners_table::heading(int column) const {
  if (!valid_column(column)) return std::nullopt;
  return structural_heading(column_of(column));
}

table_cell poseidon_web_plate_stiffeners_table::cell(int row, int column) const {
  if (!valid_column(column)) return {};
  // A row outside the list still gets the layout of its column, with an empty text. With no groups
  // at all, this holds for row 1 too.
  if (row < 1 || row > row_count()) return structural_cell(column_of(column), {});
  return structural_cell(column_of(column), text_of(group(row), column));
}

std::string poseidon_web_plate_stiffeners_table::hint(int /*row*/, int column) const {
  return valid_column(column) ? translate(column_of(column).help) : std::string();
}

void poseidon_web_plate_stiffeners_table::enter(int row, int column, table_requests& table) {
  if (row < 1 || row > row_count() || !valid_column(column)) return;
  poseidon_web_plate_stiffeners_type& edited = group(row);
  if (column <= 8) {
    // The name belongs to the plane chosen in column 1, so the method leaves before it asks for a
    // value.
    if (column == 2) return;
    const auto text = table.read_cell_value(entry_width);
    if (!text) return;
    store_typed(edited, column, *text);
  } else if (column == 9) {
    // The flag picks the list of choices: false for the plate, true for the thickness of the
    // stiffener. set_text passes the same values through column == 10, and the two must stay in
    // step.
    choose_moulded_line(moulded_line_choices(false), "", edited.moulded_line_plate);
  } else if (column == 10) {
    choose_moulded_line(moulded_line_choices(true), "", edited.moulded_line_thickness_stiffener);
  } else if (column == 11) {
    choose_side(edited.side);
  } else if (column == 12) {
    // The dimensions go along with the type because their meaning differs between profiles.
    choose_profile_type(edited.type_of_stiffener, edited.dimensions_of_stiffener);
  } else {
    choose_profile_dimensions(edited.type_of_stiffener, edited.dimensions_of_stiffener);
  }
  // These two edits affect a neighbouring cell as well: a new plane changes the name in column 2,
  // and a new profile type changes how column 13 is written.
  if (column == 1 || column == 12) table.redraw();
}

entry_answer poseidon_web_plate_stiffeners_table::set_text(int row, int column, std::string_view text,
                                                           table_requests& table) {
  if (row < 1 || row > row_count() || !valid_column(column)) return entry_answer::refused;
  poseidon_web_plate_stiffeners_type& edited = group(row);
  switch (column) {
    case 2:
      return entry_answer::taken;  // the name follows the abbreviation
    case 9:
    case 10: {
      // Bound by reference, so the accepted text lands directly in the field of the column
      // concerned.
      auto& line = column == 9 ? edited.moulded_line_plate : edited.moulded_line_thickness_stiffener;
      return take_moulded_line_text(text, moulded_line_choices(column == 10), line);
    }
    case 11:
      return take_side_text(text, edited.side);
    case 12:
      return take_profile_text(text, edited.type_of_stiffener, edited.dimensions_of_stiffener, table);
    case 13:
      // The text is split without looking at the profile type, and the result replaces all the
      // dimensions of the group.
      edited.dimensions_of_stiffener = split_profile_dimensions(text);
      return entry_answer::taken;
    default:
      // Columns 1 and 3 to 8 store nothing here; their values reach the group through enter and
      // store_typed.
      return entry_answer::edit_by_action;
  }
}

bool poseidon_web_plate_stiffeners_table::insert_row(int row, bool after) {
  // The count and the array are passed together because row_count reads the count: the two must
  // change as one.
  return insert_structural_row(data_.web_plate_stiffener_count, data_.web_plate_stiffeners, row, after, new_row_);
}

bool poseidon_web_plate_stiffeners_table::delete_row(int row) {
  return delete_structural_row(data_.web_plate_stiffener_count, data_.web_plate_stiffeners, row);
}

}  // namespace sombrelk
