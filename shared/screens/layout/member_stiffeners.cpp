/*
 * Shows groups of stiffeners as a table and edits them in place in the caller's list. field_of
 * turns a column into a field number, and that number selects the heading, text, hint and way of
 * editing, so the wide and the narrow table share the same switches. Which coordinates of a point
 * appear depends on the interpolation dimension, which the member's plane may fix, so naming
 * another member can change other cells of the row. enter takes what the user types or chooses,
 * while set_text takes a text in the form the cell shows and answers edit_by_action for the typed
 * fields.
 */
#include "screens/layout/member_stiffeners.hpp"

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
constexpr int longitudinal_plane = 1;
constexpr int horizontal_plane = 2;
constexpr auto transverse_dimension = static_cast<std::uint8_t>(group_orientation_type::transverse);
constexpr auto vertical_dimension = static_cast<std::uint8_t>(group_orientation_type::vertical);
constexpr std::string_view no_value = "-";

constexpr cell_input typed = cell_input::value;
constexpr cell_input chosen = cell_input::choice;
constexpr cell_alignment left = cell_alignment::left;
constexpr cell_alignment right = cell_alignment::right;

// Entry n - 1 describes field n. The order must agree with the field numbers in the switches below
// and with the gaps in field_of; moving an entry would put a heading above another field's values.
constexpr std::array<structural_column, poseidon_member_stiffeners_table::all_fields> field_table{{
    {"Plane abr.", 11, left, typed, "Abbreviation of the physical plane"},
    {"Plane name", 26, left, cell_input::plain, "Name of the physical plane"},
    {"[Strt] lngth", 11, right, typed, "Longitudinal postion of the stiffener"},
    {"Bgn brdth", 11, right, typed, "Breadth of the beginpoint of the stiffener"},
    {"Bgn hgth", 11, right, typed, "Height of the beginpoint of the stiffener"},
    {"End brdth", 11, right, typed, "Breadth of the endpoint of the stiffener"},
    {"End hgth", 11, right, typed, "Height of the endpoint of the stiffener"},
    {"[Strt] dim", 11, right, typed, "The interpolation dimension for finding a point on the plate"},
    {"[End] lngth", 11, right, typed, "Longitudinal postion of the stiffener"},
    {"Bgn brdth", 11, right, typed, "Breadth of the beginpoint of the stiffener"},
    {"Bgn hgth", 11, right, typed, "Height of the beginpoint of the stiffener"},
    {"End brdth", 11, right, typed, "Breadth of the endpoint of the stiffener"},
    {"End hgth", 11, right, typed, "Height of the endpoint of the stiffener"},
    {"[End] dim", 11, right, typed, "The interpolation dimension for finding a point on the plate"},
    {"Number", 11, right, typed, "Number of stiffeners that are to be placed centre to centre distance"},
    {"HoH dist.", 11, right, typed, "The centre to centre distance between the stiffeners"},
    {"Plate ML", 11, right, chosen,
     "Position of the stiffener on the plate in relation to the moulded line of the plate"},
    {"Stfnr. ML", 11, right, chosen,
     "Postion of the thickness of the stiffener in relation to the moulded line of the stiffener"},
    {"Rotation", 11, right, chosen, "Rotation of the stiffener in relation to the moulded line of the plate"},
    {"Side", 11, right, chosen, "The side where the stiffener is to be positioned"},
    {"Type prof.", 11, right, chosen, "The profile of the stiffener"},
    {"Dim. prof", 16, right, typed, "The dimensions of the stiffener (differs between profiles)"},
}};

// Fields count from 1 and there is no range check here, so callers test the column before they
// convert it to a field.
const structural_column& column_of(int field) { return field_table[static_cast<std::size_t>(field - 1)]; }

enum class coordinate { breadth, height };

/// The breadth or height of a point, or "-" when the interpolation dimension gives the other coordinate.
std::optional<double> point_coordinate(coordinate kind, const vector_type0& point, bool start,
                                       const poseidon_member_stiffeners_type& group) {
  // A group without a member has no dimension, and 0 matches neither test below, so both its
  // coordinates read "-". Otherwise the start and the end of the group each follow their own
  // dimension.
  const std::uint8_t dimension = GUID_is_null(group.stiffened_member) ? 0
                                 : start                              ? group.start_interpolation
                                                                      : group.end_interpolation;
  // Only one coordinate is free at a time. On a longitudinal plane, for example, member_of_text
  // sets the vertical dimension, so the height is shown and the breadth reads "-"; on a horizontal
  // plane it is the other way round.
  if (kind == coordinate::breadth && dimension == transverse_dimension) return point.y;
  if (kind == coordinate::height && dimension == vertical_dimension) return point.z;
  return std::nullopt;
}

// Ties a field to one coordinate of one of the four points. The pointer to member lets text_of
// read and store_typed write through the same mapping, and `start` tells which of the two
// interpolation dimensions governs the point.
struct field_point {
  coordinate kind;
  vector_type0 poseidon_member_stiffeners_type::*point;
  bool start;
};

/// The coordinate that fields 4 to 7 and 10 to 13 show.
std::optional<field_point> point_of_field(int field) {
  using group = poseidon_member_stiffeners_type;
  // Points 1 and 2 follow the start dimension, points 3 and 4 the end dimension. The lengths,
  // fields 3 and 9, are left out because they do not depend on a dimension.
  switch (field) {
    case 4:
      return field_point{coordinate::breadth, &group::point_1, true};
    case 5:
      return field_point{coordinate::height, &group::point_1, true};
    case 6:
      return field_point{coordinate::breadth, &group::point_2, true};
    case 7:
      return field_point{coordinate::height, &group::point_2, true};
    case 10:
      return field_point{coordinate::breadth, &group::point_3, false};
    case 11:
      return field_point{coordinate::height, &group::point_3, false};
    case 12:
      return field_point{coordinate::breadth, &group::point_4, false};
    case 13:
      return field_point{coordinate::height, &group::point_4, false};
    default:
      return std::nullopt;
  }
}

/// Whether the field of the group is shown as a value that may be edited, rather than as "-".
bool shows_value(const poseidon_member_stiffeners_type& group, int field) {
  // With a count above 0 the fields for the end, 10 to 14, are closed; with a count of 0 they can
  // be filled in. Field 9, the length, stays open in both cases. text_of repeats this test and the
  // two must agree.
  if (field >= 10 && field <= 14 && group.number_of_stiffeners > 0) return false;
  // On other members the cell still shows its dimension but cannot be edited, since the member's
  // plane sets it in store_typed.
  if (field == 8 || field == 14) return is_shell_or_main_deck(group.stiffened_member);
  if (const auto point = point_of_field(field))
    return point_coordinate(point->kind, group.*(point->point), point->start, group).has_value();
  return true;
}

// Gives the text of a field from the stored group. The tests for "-" come before the switch, so
// the switch handles just the fields that are not a breadth or a height.
std::string text_of(const poseidon_member_stiffeners_type& group, int field) {
  if (field >= 10 && field <= 14 && group.number_of_stiffeners > 0) return std::string(no_value);
  if (const auto point = point_of_field(field)) {
    const auto value = point_coordinate(point->kind, group.*(point->point), point->start, group);
    return value ? fixed_text(*value, 4, 3) : std::string(no_value);
  }
  switch (field) {
    case 1:
    case 2:
      return structural_plane_column_text(resolve_structural_plane(group.stiffened_member), field);
    // The length is kept in more than one point. Field 3 reads point 1 and field 9 reads point 4,
    // which store_typed keeps equal to points 3 and 2 respectively.
    case 3:
      return fixed_text(group.point_1.x, 4, 3);
    case 8:
      return orientation_text(static_cast<group_orientation_type>(group.start_interpolation));
    case 9:
      return fixed_text(group.point_4.x, 4, 3);
    case 14:
      return orientation_text(static_cast<group_orientation_type>(group.end_interpolation));
    case 15:
      return integer_to_text(group.number_of_stiffeners);
    case 16:
      return fixed_text(group.centre_to_centre_distance, 4, 3);
    case 17:
      return moulded_line_text(group.moulded_line_plate);
    case 18:
      return moulded_line_text(group.moulded_line_thickness_stiffener);
    case 19:
      return rotation_text(group.rotation_of_stiffener, group.relative_rotation);
    case 20:
      return structural_side_text(group.side);
    case 21:
      return translate(profile_abbreviation(group.type_of_stiffener));
    case 22: {
      // A copy is handed over, because the group is const here.
      profile_dimensions_type shown = group.dimensions_of_stiffener;
      return profile_dimensions_text(group.type_of_stiffener, shown);
    }
    default:
      return {};
  }
}

/// The member that a typed text names, and the interpolation dimension that its plane gives (0 for none).
std::pair<GUID_type, std::uint8_t> member_of_text(std::string_view text) {
  // Names of pseudo planes are tried first, so such a name wins over an equal abbreviation of a
  // physical plane. The 0 leaves the group's dimensions as they were.
  if (const GUID_type pseudo = pseudo_plane_by_name(text); !GUID_is_null(pseudo)) return {pseudo, 0};
  const FV_physical_plane_class* plane = physical_plane_by_abbreviation(text);
  if (!plane) return {};
  // A plane that is neither longitudinal nor horizontal is not accepted as a member and gives the
  // same null GUID as an unknown abbreviation.
  const int orientation = physical_plane_orientation(*plane);
  if (orientation == longitudinal_plane) return {plane->GUID, vertical_dimension};
  if (orientation == horizontal_plane) return {plane->GUID, transverse_dimension};
  return {};
}

/// Stores a typed text in one of the typed fields. A number field refuses, with a message, a text that is no number
/// (or no whole number, for the count) and keeps its value. The count and the distance between stiffeners cannot be
/// negative; a coordinate can.
void store_typed(poseidon_member_stiffeners_type& group, int field, std::string_view text) {
  if (field == 1) {
    const auto [member, dimension] = member_of_text(text);
    // A text that names no usable plane clears the member, after which the breadth and height
    // cells read "-". The stored points keep their values.
    group.stiffened_member = member;
    // Start and end get the same dimension, since one plane carries both. With 0 they stay as they
    // are, and on the shell or the main deck the user can toggle each of them separately.
    if (dimension != 0) group.start_interpolation = group.end_interpolation = dimension;
    return;
  }
  if (field == 15) {
    if (const auto count = typed_whole_number_from(text, 0)) group.number_of_stiffeners = *count;
    return;
  }
  // Only the centre to centre distance has the lower limit of 0; lengths, breadths and heights may
  // lie on the negative side.
  const auto real = field == 16 ? typed_number_from(text, 0) : typed_number(text);
  if (!real) return;
  if (const auto point = point_of_field(field)) {
    (point->kind == coordinate::breadth ? (group.*(point->point)).y : (group.*(point->point)).z) = *real;
    return;
  }
  switch (field) {
    // Points 1 and 3 share one length and points 2 and 4 the other. Writing only the point that
    // the cell shows would leave its partner behind: typing 12.5 in field 3 sets both point_1.x
    // and point_3.x to 12.5.
    case 3:
      group.point_1.x = group.point_3.x = *real;
      break;
    case 9:
      group.point_2.x = group.point_4.x = *real;
      break;
    case 16:
      group.centre_to_centre_distance = *real;
      break;
    default:
      break;
  }
}

// Separates the fields that enter reads as text from those it toggles or offers as a choice. Field
// 22 belongs to the second kind, although its column is marked as typed, because
// choose_profile_dimensions edits it.
bool is_typed(int field) { return field != 2 && field != 8 && field != 14 && (field < 17 || field > 22); }

/// Fields after which other cells show a value or "-" afresh.
bool reshapes(int field) { return field == 1 || field == 8 || field == 14 || field == 15 || field == 21; }

}  // namespace

bool is_shell_or_main_deck(const GUID_type& guid) { return guid == shell_plane_GUID || guid == main_deck_plane_GUID; }

void toggle_interpolation(std::uint8_t& interpolation, const GUID_type& member) {
  // Maps 1 to 2 and 2 to 1; a dimension still at 0 becomes 1. On any other member nothing changes.
  if (is_shell_or_main_deck(member)) interpolation = static_cast<std::uint8_t>((interpolation & 1) + 1);
}

// The list holds references, so the caller's count and groups must outlive the table. The heading
// and the pattern for new rows are the table's own.
poseidon_member_stiffeners_table::poseidon_member_stiffeners_table(member_stiffener_list list, bool all_columns,
                                                                   std::string heading,
                                                                   poseidon_member_stiffeners_type new_row)
    : list_(list), all_columns_(all_columns), heading_(std::move(heading)), new_row_(std::move(new_row)) {}

// The narrow table leaves out fields 6, 7, 10, 11, 15 and 19, and each term steps over one gap.
// Column 6 becomes 6 + 2 = 8, column 8 becomes 8 + 2 + 2 = 12, column 11 becomes 16, and the last
// column, 16, becomes 16 + 6 = 22. The columns must be in range, as no check is made here.
int poseidon_member_stiffeners_table::field_of(int column) const {
  if (all_columns_) return column;
  return column + (column >= 6 ? 2 : 0) + (column >= 8 ? 2 : 0) + (column >= 11 ? 1 : 0) + (column >= 14 ? 1 : 0);
}

// Rows and columns count from 1, and an empty list has no valid row.
bool poseidon_member_stiffeners_table::valid(int row, int column) const {
  return row >= 1 && row <= row_count() && column >= 1 && column <= column_count();
}

std::optional<table_cell> poseidon_member_stiffeners_table::heading(int column) const {
  if (column < 1 || column > column_count()) return std::nullopt;
  return structural_heading(column_of(field_of(column)));
}

table_cell poseidon_member_stiffeners_table::cell(int row, int column) const {
  if (column < 1 || column > column_count()) return {};
  const int field = field_of(column);
  // A row outside the list still gets a cell with the layout of its column, only without text.
  if (!valid(row, column)) return structural_cell(column_of(field), {});
  const poseidon_member_stiffeners_type& group = list_.groups[row];
  table_cell shown = structural_cell(column_of(field), text_of(group, field));
  // The column's usual way of input is taken away where enter would ignore the cell, so that the
  // cell does not look editable.
  if (!shows_value(group, field)) shown.input = cell_input::plain;
  return shown;
}

std::string poseidon_member_stiffeners_table::hint(int /*row*/, int column) const {
  if (column < 1 || column > column_count()) return {};
  const int field = field_of(column);
  const std::string help = translate(column_of(field).help);
  // The first two fields concern the member, so their help also mentions the pseudo planes. Fields
  // 3 to 14 are positions and dimensions and get the prefix for start and end.
  if (field <= 2) return help + pseudo_plane_help_suffix();
  if (field <= 14) return translate("[Strt/End] ") + help;
  return help;
}

void poseidon_member_stiffeners_table::enter(int row, int column, table_requests& table) {
  if (!valid(row, column)) return;
  const int field = field_of(column);
  poseidon_member_stiffeners_type& group = list_.groups[row];
  // The same test as in cell, made again here because the group must not be changed through a cell
  // that offers no editing.
  if (field == 2 || !shows_value(group, field)) return;
  if (is_typed(field)) {
    const auto text = table.read_cell_value(entry_width);
    // Without a text nothing is stored and nothing is redrawn.
    if (!text) return;
    store_typed(group, field, *text);
  } else {
    // The helpers receive the group's own members. Profile type and dimensions go together, as the
    // dimensions mean something only for their type.
    switch (field) {
      case 8:
        toggle_interpolation(group.start_interpolation, group.stiffened_member);
        break;
      case 14:
        toggle_interpolation(group.end_interpolation, group.stiffened_member);
        break;
      case 17:
        choose_moulded_line(moulded_line_choices(false), "", group.moulded_line_plate);
        break;
      case 18:
        choose_moulded_line(moulded_line_choices(true), "", group.moulded_line_thickness_stiffener);
        break;
      case 19:
        choose_rotation(group.rotation_of_stiffener, group.relative_rotation);
        break;
      case 20:
        choose_side(group.side);
        break;
      case 21:
        choose_profile_type(group.type_of_stiffener, group.dimensions_of_stiffener);
        break;
      default:
        choose_profile_dimensions(group.type_of_stiffener, group.dimensions_of_stiffener);
        break;
    }
  }
  // Redraws after a change that can reach further than its own cell: a count above 0, for example,
  // turns fields 10 to 14 into "-".
  if (reshapes(field)) table.redraw();
}

entry_answer poseidon_member_stiffeners_table::set_text(int row, int column, std::string_view text,
                                                        table_requests& table) {
  if (!valid(row, column)) return entry_answer::refused;
  const int field = field_of(column);
  poseidon_member_stiffeners_type& group = list_.groups[row];
  // A cell that shows no value of its own follows from the others.
  if (field == 2 || text == no_value || !shows_value(group, field)) return entry_answer::taken;
  // Texts are compared in the form in which text_of shows them. The typed fields end in the
  // default, because their shown numbers are rounded or, for the member, need the lookup in
  // store_typed.
  switch (field) {
    case 8:
    case 14: {
      auto& interpolation = field == 8 ? group.start_interpolation : group.end_interpolation;
      for (const auto dimension : {transverse_dimension, vertical_dimension})
        if (text == orientation_text(static_cast<group_orientation_type>(dimension))) interpolation = dimension;
      table.redraw();
      return entry_answer::taken;
    }
    case 17:
    case 18: {
      // The flag for the choices must match the one in enter: false for the plate and true for the
      // thickness of the stiffener, otherwise a text offered there might not be found here.
      auto& line = field == 17 ? group.moulded_line_plate : group.moulded_line_thickness_stiffener;
      return take_moulded_line_text(text, moulded_line_choices(field == 18), line);
    }
    case 19: {
      const auto rotation = rotation_of_text(text);
      if (!rotation) return entry_answer::not_recognised;
      // Both values are replaced together, because rotation_text builds the shown text from the
      // pair.
      std::tie(group.rotation_of_stiffener, group.relative_rotation) = *rotation;
      return entry_answer::taken;
    }
    case 20:
      return take_side_text(text, group.side);
    case 21:
      return take_profile_text(text, group.type_of_stiffener, group.dimensions_of_stiffener, table);
    case 22:
      group.dimensions_of_stiffener = split_profile_dimensions(text);
      return entry_answer::taken;
    default:
      return entry_answer::edit_by_action;
  }
}

// The shared helper receives the count and the places together, so both can be kept in step; the
// new row starts as new_row_.
bool poseidon_member_stiffeners_table::insert_row(int row, bool after) {
  return insert_structural_row(list_.count, list_.groups, row, after, new_row_);
}

bool poseidon_member_stiffeners_table::delete_row(int row) {
  return delete_structural_row(list_.count, list_.groups, row);
}

}  // namespace sombrelk
