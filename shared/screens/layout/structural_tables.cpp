/*
 * Backs four editable grids over structural data: deck loads, a flag per compartment, groups of
 * webs or girders, and the property sheet of a single group. Cell texts are built from the stored
 * data when asked for, with planes and compartments held as GUIDs and looked up at that moment.
 * Edits arrive by action, where enter and alter open a popup, toggle a value or read a typed one
 * through table_requests, or as a finished text given to set_text, which answers edit_by_action
 * for cells it leaves to the first route. An accepted edit is written straight into the data,
 * after which the grid is redrawn where other cells may change, or rebuilt where the rows
 * themselves do. Rows and columns count from 1, so they are checked before a list is indexed and
 * lowered by one for the constant arrays.
 */
#include "screens/layout/structural_tables.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/messages/small_dialogs.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "base/user_port.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/planes/reference_planes.hpp"
#include "layout/structure/profile_texts.hpp"
#include "screens/layout/boundary_value_cells.hpp"
#include "screens/layout/structural_choices.hpp"
#include "screens/table/table_runner.hpp"
#include "ui/popup/popup_dialog.hpp"

namespace sombrelk {
namespace {

constexpr int entry_width = 10;  ///< characters of the field in which a value is typed
// Reference planes with these two IDs are the pseudo-planes; plane_reference_text shows them under
// fixed names instead of their own abbreviation and name.
constexpr std::int32_t shell_plane_ID = -1;
constexpr std::int32_t main_deck_plane_ID = -2;

constexpr cell_alignment left = cell_alignment::left;
constexpr cell_alignment right = cell_alignment::right;
// Some functions below have a local variable or parameter called typed that hides this constant;
// the column tables and the cell method of the groups mean this one.
constexpr cell_input typed = cell_input::value;
constexpr cell_input chosen = cell_input::choice;

// The order matters: column n is entry n - 1, and deck_load_text, alter, enter, hint and set_text
// test for these numbers. A column put in between shifts the later ones, so those tests have to
// move along with it.
constexpr std::array<structural_column, poseidon_deckloads_table::columns> deck_load_columns{{
    {"No.", 6, left, typed, ""},
    {"Deck", 15, left, chosen, "Name of the physical plane"},
    {"Abbrev.", 7, left, typed, "Abbreviation of the physical plane"},
    {"Compartment", 15, left, chosen, "Name of the compartment"},
    {"Abbrev.", 7, left, typed, "Abbreviation of the compartment"},
    {"Subcompartment", 15, left, chosen, "Name of the subcompartment"},
    {"Static", 8, right, typed, "Static load in KN/m^2"},
    {"Wheel sea", 8, right, typed, "Wheel load sea (KN)"},
    {"Area sea", 8, right, typed, "Area over which the wheel load sea acts (m^2)"},
    {"Wheel harbour", 12, right, typed, "Wheel load harbour (KN)"},
    {"Area harbour", 12, right, typed, "Area over which the wheel load harbour acts (m^2)"},
}};

// Does no range check, so callers must have made sure that the column lies between 1 and the
// number of columns; column 11 reads entry 10.
const structural_column& deck_load_column(int column) {
  return deck_load_columns[static_cast<std::size_t>(column - 1)];
}

/// The subcompartment's name is that of its shape.
std::string subcompartment_name(const CP_subcompartment_class& subcompartment) {
  return subcompartment.shape ? std::string(subcompartment.shape->name) : std::string();
}

// The names are not stored in the load but found through its GUIDs, so a renamed deck or
// compartment shows its new name at the next drawing.
std::string deck_load_text(const poseidon_deckload_type& load, int column) {
  CP_compartment_class* compartment = CP_find_compartment_by_GUID(load.compartment);
  switch (column) {
    case 1:
      return integer_to_text(load.poseidon_ID);
    case 2:
    case 3: {
      // A null GUID is itself a meaningful value here, the main deck, and differs from a GUID for
      // which no plane is found: that one gives an empty text.
      if (GUID_is_null(load.deck_plane)) return "Tdeck";
      const FV_physical_plane_class* deck =
          FV_find_physical_plane_by_GUID(FV_physical_plane_list, load.deck_plane, false);
      return !deck ? std::string() : column == 2 ? deck->name : deck->abbreviation;
    }
    case 4:
      return compartment ? std::string(compartment->name) : std::string();
    case 5:
      return compartment ? std::string(compartment->abbreviation) : std::string();
    case 6: {
      // The search runs within the load's compartment, so once the compartment is cleared the name
      // is empty, even if a subcompartment GUID is still stored.
      const CP_subcompartment_class* subcompartment =
          compartment ? CP_find_subcompartment_by_GUID(*compartment, load.subcompartment) : nullptr;
      return subcompartment ? subcompartment_name(*subcompartment) : std::string();
    }
    case 7:
      // Five characters at least, two of them decimals: 2.5 becomes " 2.50" and 1250 becomes
      // "1250.00", which is wider than the minimum.
      return fixed_text(load.static_load, 5, 2);
    case 8:
      return fixed_text(load.wheel_load_sea, 5, 2);
    case 9:
      return fixed_text(load.wheel_area_sea, 5, 2);
    case 10:
      return fixed_text(load.wheel_load_harbour, 5, 2);
    default:
      return fixed_text(load.wheel_area_harbour, 5, 2);
  }
}

/// A compartment by its abbreviation: another one brings its first subcompartment along.
void set_compartment(poseidon_deckload_type& load, std::string_view abbreviation) {
  CP_compartment_class* compartment = CP_find_compartment_by_abbreviation(strip_text(abbreviation));
  // An unknown or blank abbreviation clears only the compartment. The subcompartment GUID stays
  // behind but shows no name as long as there is no compartment to search.
  if (!compartment) {
    load.compartment = {};
    return;
  }
  // Typing the same compartment again must not reset a subcompartment chosen earlier, so this
  // return comes before the first one is filled in.
  if (compartment->GUID == load.compartment) return;
  const CP_subcompartment_class* first = CP_subcompartment(compartment, 1);
  load.subcompartment = first ? first->GUID : GUID_type{};
  load.compartment = compartment->GUID;
}

// The names go into the popup in list order, so the number of the chosen line is also the number
// of the subcompartment.
void choose_subcompartment(poseidon_deckload_type& load) {
  CP_compartment_class* compartment = CP_find_compartment_by_GUID(load.compartment);
  const std::int32_t count = CP_number_of_subcompartments(compartment);
  if (count <= 0) return;
  std::vector<std::string> names;
  // Stays 0 when the stored GUID belongs to none of the subcompartments, so that no line is marked
  // as the present one.
  int current = 0;
  for (std::int32_t i = 1; i <= count; ++i) {
    const CP_subcompartment_class* subcompartment = CP_subcompartment(compartment, i);
    names.push_back(subcompartment_name(*subcompartment));
    if (subcompartment->GUID == load.subcompartment) current = i;
  }
  const auto choice = Y_popup_choice_among(translate("Choose subcompartment"), names, current, true);
  // Any answer outside 1 to count, as when nothing is chosen, leaves the load as it was.
  if (choice.chosen >= 1 && choice.chosen <= count)
    load.subcompartment = CP_subcompartment(compartment, choice.chosen)->GUID;
}

}  // namespace

// The deck loads.

poseidon_deckloads_table::poseidon_deckloads_table(poseidon_specification_type& data, std::string heading,
                                                   std::vector<std::string> message_texts)
    : data_(data), heading_(std::move(heading)), message_texts_(std::move(message_texts)) {}

// Guards the indexing of the deck load list, which is counted from 1; cell, enter, alter and
// set_text rely on it before they touch a row.
bool poseidon_deckloads_table::valid(int row, int column) const {
  return row >= 1 && row <= row_count() && column >= 1 && column <= columns;
}

std::optional<table_cell> poseidon_deckloads_table::heading(int column) const {
  if (column < 1 || column > columns) return std::nullopt;
  table_cell shown = structural_heading(deck_load_column(column));
  if (column >= 10) shown.text = std::string(deck_load_column(column).header);  // as the structural program names them
  return shown;
}

table_cell poseidon_deckloads_table::cell(int row, int column) const {
  if (column < 1 || column > columns) return {};
  // A row outside the list still gets a cell formed by its column, only without text; a column
  // outside the table has no such form and gives a default cell.
  if (!valid(row, column)) return structural_cell(deck_load_column(column), {});
  return structural_cell(deck_load_column(column), deck_load_text(data_.deckloads[row], column));
}

std::string poseidon_deckloads_table::hint(int /*row*/, int column) const {
  if (column < 1 || column > columns) return {};
  if (column == 1) return translate("Poseidon number of the load (unique, >") + integer_to_text(first_number) + ")";
  std::string help = translate(deck_load_column(column).help);
  // Just the two deck columns can show the main deck, so only their hint names it as an
  // alternative.
  if (column == 2 || column == 3) help += translate(" (or rather \"") + "Tdeck" + translate("\")");
  return help;
}

// The text passed in is the untranslated one; the extra texts given to the constructor are
// appended as they are, each after a space.
void poseidon_deckloads_table::tell_not_offered(std::string_view what) const {
  std::string text = translate(what);
  for (const std::string& added : message_texts_) text += " " + added;
  Y_message(text, message_kind::informative);
}

// Handles columns 2, 4 and 6 itself and leaves the typed ones to alter. Since alter sends column 6
// back here, that column must be dealt with before the call to alter, or the two would call each
// other without end.
void poseidon_deckloads_table::enter(int row, int column, table_requests& table) {
  if (!valid(row, column)) return;
  if (column == 2 || column == 4) {
    tell_not_offered("popup window can be made which by scrolling selects");
  } else if (column == 6) {
    choose_subcompartment(data_.deckloads[row]);
    table.redraw();
  } else {
    alter(row, column, table);
  }
}

void poseidon_deckloads_table::alter(int row, int column, table_requests& table) {
  if (!valid(row, column)) return;
  poseidon_deckload_type& load = data_.deckloads[row];
  if (column == 2 || column == 4) {
    tell_not_offered("facility can be made which allows typing in");
    return;
  }
  if (column == 6) {
    enter(row, column, table);
    return;
  }
  // No value means that nothing was entered, and the load stays untouched; an empty text does
  // count as a value and goes on to the checks below.
  const auto text = table.read_cell_value(entry_width);
  if (!text) return;
  if (column == 1) {
    // Numbers below first_number are shifted up by it instead of being refused. If first_number
    // were 100, typing 5 would store 105, while 100 and 130 would be stored as typed.
    if (const auto number = typed_whole_number(*text))
      load.poseidon_ID = *number < first_number ? *number + first_number : *number;
    return;
  }
  const bool named = column == 3 || column == 5;  // the deck and the compartment are given by their names
  // The area over which a wheel load acts cannot be negative; a load can act either way.
  const bool area = column == 9 || column == 11;
  // The two abbreviation columns get a dummy 0 so that they pass the test on the next line; their
  // cases use the text and not the number. For the others, a text that gives no acceptable number
  // ends the edit without a change.
  const auto typed = named ? std::optional<float>(0) : area ? typed_single_from(*text, 0) : typed_single(*text);
  if (!typed) return;
  const float real = *typed;
  switch (column) {
    case 3: {
      const FV_physical_plane_class* deck = physical_plane_by_abbreviation(*text);
      // When no physical plane has this abbreviation the null GUID is stored, which deck_load_text
      // shows as the main deck. That is also how typing "Tdeck" comes to be shown again as
      // "Tdeck".
      load.deck_plane = deck ? deck->GUID : GUID_type{};
      table.redraw();
      break;
    }
    case 5:
      set_compartment(load, *text);
      // The name, the abbreviation and the subcompartment can all change from this one entry, so
      // the whole table is drawn again.
      table.redraw();
      break;
    case 7:
      load.static_load = real;
      break;
    case 8:
      load.wheel_load_sea = real;
      break;
    case 9:
      load.wheel_area_sea = real;
      break;
    case 10:
      load.wheel_load_harbour = real;
      break;
    default:
      load.wheel_area_harbour = real;
      break;
  }
}

entry_answer poseidon_deckloads_table::set_text(int row, int column, std::string_view text, table_requests& /*table*/) {
  if (!valid(row, column)) return entry_answer::refused;
  // Answered as taken although nothing is stored: these cells are derived, and restoring the
  // abbreviation in the neighbouring column brings them back.
  if (column == 2 || column == 4) return entry_answer::taken;  // the names follow the abbreviations
  if (column != 6) return entry_answer::edit_by_action;
  poseidon_deckload_type& load = data_.deckloads[row];
  CP_compartment_class* compartment = CP_find_compartment_by_GUID(load.compartment);
  // Only names within the load's present compartment are compared, so the compartment has to be
  // restored before its subcompartment. With equal names the first one is taken.
  for (std::int32_t i = 1; i <= CP_number_of_subcompartments(compartment); ++i)
    if (subcompartment_name(*CP_subcompartment(compartment, i)) == text) {
      load.subcompartment = CP_subcompartment(compartment, i)->GUID;
      return entry_answer::taken;
    }
  // An empty text is accepted without changing the load; any other text that matches no
  // subcompartment is reported as not recognised.
  return text.empty() ? entry_answer::taken : entry_answer::not_recognised;
}

// With loads A and B, inserting after row 1 moves B to place 3 and gives A, new, B; inserting
// before row 1 gives new, A, B. The count in the data rises with it.
bool poseidon_deckloads_table::insert_row(int row, bool after) {
  return insert_structural_row(data_.deckload_count, data_.deckloads, row, after, poseidon_deckload_type{});
}

// With loads A, B and C, deleting row 2 copies C to place 2, resets place 3 to a default load and
// lowers the count to 2.
bool poseidon_deckloads_table::delete_row(int row) {
  return delete_structural_row(data_.deckload_count, data_.deckloads, row);
}

// The compartment loads.

namespace {

constexpr std::array<structural_column, 2> compartment_load_columns{{
    {"Compartment", 50, left, cell_input::plain, ""},
    {"Filled in Poseidon", 30, left, chosen, ""},
}};

}  // namespace

// The rows are the compartments of the global list and not a list of this table, so their number
// follows whatever is added or removed there.
int poseidon_compartment_loads_table::row_count() const { return CP_number_of_compartments(); }

std::optional<table_cell> poseidon_compartment_loads_table::heading(int column) const {
  if (column < 1 || column > 2) return std::nullopt;
  return structural_heading(compartment_load_columns[static_cast<std::size_t>(column - 1)]);
}

table_cell poseidon_compartment_loads_table::cell(int row, int column) const {
  if (column < 1 || column > 2) return {};
  const structural_column& shown = compartment_load_columns[static_cast<std::size_t>(column - 1)];
  CP_compartment_class* compartment = row >= 1 && row <= row_count() ? CP_compartment(row) : nullptr;
  if (!compartment) return structural_cell(shown, {});
  if (column == 1) return structural_cell(shown, std::string(compartment->name));
  return structural_cell(shown, compartment->filled_in_Poseidon ? translate("Yes") : translate("No"));
}

void poseidon_compartment_loads_table::enter(int row, int column, table_requests& table) {
  CP_compartment_class* compartment = row >= 1 && row <= row_count() ? CP_compartment(row) : nullptr;
  if (!compartment || column != 2) return;
  // A reference into the compartment itself: both ways of answering below change the shared
  // compartment at once.
  bool& filled = compartment->filled_in_Poseidon;
  // In popup mode a question is asked, and leaving it unanswered keeps the flag; otherwise the
  // same key simply flips it.
  if (table.popup_choice_mode()) {
    if (const auto answer = ask_yes_no(translate("Filled"), filled)) filled = *answer;
  } else {
    filled = !filled;
  }
  table.redraw();
}

entry_answer poseidon_compartment_loads_table::set_text(int row, int column, std::string_view text,
                                                        table_requests& table) {
  CP_compartment_class* compartment = row >= 1 && row <= row_count() ? CP_compartment(row) : nullptr;
  if (!compartment) return entry_answer::refused;
  if (column == 1) return entry_answer::taken;  // the name is the compartment's own
  const std::string_view answer = strip_text(text);
  // The comparison uses the translated words, the same ones that cell shows, so a text copied from
  // a cell is recognised as long as the language is unchanged. Case and surrounding blanks do not
  // matter.
  if (equal_ignoring_case(answer, translate("Yes"))) {
    compartment->filled_in_Poseidon = true;
  } else if (equal_ignoring_case(answer, translate("No"))) {
    compartment->filled_in_Poseidon = false;
  } else {
    return entry_answer::not_recognised;
  }
  table.redraw();
  return entry_answer::taken;
}

// The web or girder groups.

namespace {

constexpr double least_group_spacing = 0.01;  ///< m: the groups' members are never closer
constexpr int boundary_width = 15;

/// The axis along which a group's boundaries are measured: the length for webs, the group's direction for girders.
int boundary_axis(const poseidon_web_group_type& group, bool webs) {
  if (webs) return 0;
  // Transverse gives axis 1 and vertical gives axis 2; any other direction is measured along the
  // length, as for webs.
  switch (group.group_orientation) {
    case group_orientation_type::transverse:
      return 1;
    case group_orientation_type::vertical:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

// The flag webs decides along which axis the boundaries are measured and which boundary words the
// hints use; the begin and end headers come from texts.
poseidon_web_groups_table::poseidon_web_groups_table(web_group_list list, bool webs, web_group_texts texts)
    : list_(list), webs_(webs), texts_(std::move(texts)) {}

bool poseidon_web_groups_table::valid(int row, int column) const {
  return row >= 1 && row <= row_count() && column >= 1 && column <= column_count();
}

std::optional<table_cell> poseidon_web_groups_table::heading(int column) const {
  if (column < 1 || column > column_count()) return std::nullopt;
  table_cell shown;
  shown.alignment = column == 1 ? cell_alignment::left : cell_alignment::right;
  shown.width = column == 1 ? 26 : column == 4 ? 17 : 15;
  shown.text = column == 1   ? translate("Name of the group")
               : column == 2 ? texts_.begin_header
               : column == 3 ? texts_.end_header
               : column == 4 ? translate("Center-center distance")
                             : translate("Group direction");
  return shown;
}

table_cell poseidon_web_groups_table::cell(int row, int column) const {
  if (column < 1 || column > column_count()) return {};
  // The heading is empty only for a column out of range, which has already returned, so it can be
  // dereferenced here. Its width and alignment are reused and its text is cleared, which keeps
  // cells and heading in line.
  table_cell shown = *heading(column);
  shown.text.clear();
  shown.input = column == 1 || column == 4 ? typed : chosen;
  if (!valid(row, column)) return shown;
  poseidon_web_group_type& group = list_.groups[row];
  switch (column) {
    case 1:
      shown.text = group.name;
      break;
    case 2:
      shown.text = boundary_value_text(boundary_width, group.begin_of_group).cell;
      break;
    case 3:
      shown.text = boundary_value_text(boundary_width, group.end_of_group).cell;
      break;
    case 4:
      // At least four characters with three decimals, so 0.75 becomes "0.750".
      shown.text = fixed_text(group.centre_to_centre_distance, 4, 3);
      break;
    default:
      shown.text = orientation_text(group.group_orientation);
      break;
  }
  return shown;
}

std::string poseidon_web_groups_table::hint(int row, int column) const {
  if (column < 1 || column > column_count()) return {};
  const std::string word = texts_.help_word;
  if (column == 1) return translate("The name") + word;
  if (column == 4) return translate("The mutual (heart-on-heart) distance between two webs/girders");
  if (column == 5) return translate("The direction") + word;
  const bool begin = column == 2;
  // Webs lie along the length and have aft and forward boundaries. Transverse girder groups have
  // left and right ones; other girder groups, and rows beyond the list, get lower and upper.
  std::string boundary;
  if (webs_)
    boundary = begin ? "aft boundary" : "forward boundary";
  else if (valid(row, column) && list_.groups[row].group_orientation == group_orientation_type::transverse)
    boundary = begin ? "left boundary" : "right boundary";
  else
    boundary = begin ? "lower boundary" : "upper boundary";
  return translate("The ") + translate(boundary) + word;
}

// Both ways of editing a boundary come together here: without a text it is measured, with one it
// is taken as typed. The axis is derived from the group's direction at this moment, so the
// direction has to be right before the boundary is entered.
void poseidon_web_groups_table::edit_group_boundary(poseidon_web_group_type& group, bool begin,
                                                    std::optional<std::string_view> typed) {
  edit_boundary_value(typed ? boundary_edit::typed : boundary_edit::measure, typed,
                      begin ? texts_.begin_header : texts_.end_header, false, true, false, boundary_axis(group, webs_),
                      begin ? group.begin_of_group : group.end_of_group);
}

void poseidon_web_groups_table::enter(int row, int column, table_requests& table) {
  if (!valid(row, column)) return;
  poseidon_web_group_type& group = list_.groups[row];
  if (column == 1) {
    // The form keeps a reference to this group, so its edits land directly in the list. It exists
    // only within this block, so opening it must be finished before the block ends.
    poseidon_one_web_table form(group);
    table.open(form);
    table.rebuild();
  } else if (column == 2 || column == 3) {
    edit_group_boundary(group, column == 2, std::nullopt);
    table.redraw();
  } else {
    alter(row, column, table);
  }
}

void poseidon_web_groups_table::alter(int row, int column, table_requests& table) {
  if (!valid(row, column)) return;
  poseidon_web_group_type& group = list_.groups[row];
  if (column == 5) {
    // One relative boundary is enough to block the change: with begin reference 3 and end
    // reference 0 the direction stays. A reference plane belongs to one axis, and turning the
    // group would leave the boundary tied to a plane of the old one.
    if (group.begin_of_group.reference >= 1 || group.end_of_group.reference >= 1) {  // measured from user planes
      Y_message(translate("One or both boundaries have been defined relative, so the direction cannot be changed "
                          "(because it would require other reference planes)."),
                message_kind::error);
      return;
    }
    // Anything that is not vertical becomes vertical, so a group with a direction other than these
    // two turns vertical first and alternates from then on.
    group.group_orientation = group.group_orientation == group_orientation_type::vertical
                                  ? group_orientation_type::transverse
                                  : group_orientation_type::vertical;
    table.redraw();
    return;
  }
  const auto text = table.read_cell_value(entry_width);
  if (!text) return;
  if (column == 1) {
    group.name = *text;
  } else if (column == 4) {
    // A blank entry keeps the present distance. A number is raised to the least spacing where
    // needed: 0.005 is stored as 0.01, 0.8 stays 0.8.
    if (!strip_text(*text).empty())
      if (const auto spacing = typed_number_from(*text, 0))
        group.centre_to_centre_distance = std::max(*spacing, least_group_spacing);
  } else {
    // Column 5 has returned above, so only the begin and end columns arrive here.
    edit_group_boundary(group, column == 2, *text);
  }
  table.redraw();
}

entry_answer poseidon_web_groups_table::set_text(int row, int column, std::string_view text, table_requests& table) {
  if (!valid(row, column)) return entry_answer::refused;
  if (column != 5) return entry_answer::edit_by_action;
  poseidon_web_group_type& group = list_.groups[row];
  for (const auto orientation : {group_orientation_type::transverse, group_orientation_type::vertical})
    if (equal_ignoring_case(strip_text(text), orientation_text(orientation))) {
      // The change is made by alter, so its check on relative boundaries and its message apply
      // here too. As alter toggles, it is called only when the direction differs; otherwise
      // restoring the same text would turn the group.
      if (orientation != group.group_orientation) alter(row, column, table);
      return entry_answer::taken;
    }
  return entry_answer::not_recognised;
}

bool poseidon_web_groups_table::insert_row(int row, bool after) {
  return insert_structural_row(list_.count, list_.groups, row, after, poseidon_web_group_type{});
}

bool poseidon_web_groups_table::delete_row(int row) { return delete_structural_row(list_.count, list_.groups, row); }

// One web group.

namespace {

// Property numbers in the order of the rows, for a web of constant height and for a shaped one. A
// number means the same in both, while a row does not: row 6 is the web height (20) in the first
// and plane 1 of the end point (6) in the second. Code must therefore switch on the property and
// never on the row, and row_count must stay within 10 and 13.
constexpr std::array<int, 10> constant_height_properties{1, 2, 3, 6, 7, 20, 21, 22, 23, 24};
constexpr std::array<int, 13> shaped_properties{1, 2, 3, 4, 5, 6, 7, 8, 9, 21, 22, 23, 24};

// Only the second column is edited; for a plane, the name and kind beside it follow from the plane
// entered there.
constexpr std::array<structural_column, poseidon_one_web_table::columns> web_columns{{
    {"", 28, left, cell_input::plain, ""},
    {"", 10, right, typed, ""},
    {"", 30, right, cell_input::plain, ""},
    {"", 16, right, cell_input::plain, ""},
}};

/// The place (1 to 3) of a plane property in its plane definition, and whether it is the start's.
struct plane_place {
  int place = 0;
  bool start = true;
};
// Properties 2 to 4 are places 1 to 3 of the start and 6 to 8 those of the end, so 3 gives place 2
// of the start and 7 place 2 of the end. Place 0 means that the property is no plane, which
// callers test for.
plane_place plane_place_of(int property) {
  if (property >= 2 && property <= 4) return {property - 1, true};
  if (property >= 6 && property <= 8) return {property - 5, false};
  return {};
}

// The start and end properties share their wording and differ only in the suffix. The default
// serves property 24, so a new property needs its own case.
std::string web_label(int property) {
  const std::string start = translate(" start point");
  const std::string end = translate(" end point");
  switch (property) {
    case 1:
      return translate("Constant web height");
    case 2:
    case 6:
      return translate("Plane 1 of") + (property == 2 ? start : end);
    case 3:
    case 7:
      return translate("Plane 2 of") + (property == 3 ? start : end);
    case 4:
    case 8:
      return translate("Plane 3 of") + (property == 4 ? start : end);
    case 5:
    case 9:
      return translate("Offset on plane 3") + (property == 5 ? start : end);
    case 20:
      return translate("Web height (m)");
    case 21:
      return translate("Side");
    case 22:
      return translate("Girder thickness (mm)");
    case 23:
      return translate("Flange breadth (mm)");
    default:
      return translate("Flange thickness (mm)");
  }
}

// The place must be 1 to 3; callers filter out place 0 first. The result is a reference, so enter
// can assign a new plane through it.
GUID_type& plane_of_property(poseidon_web_group_type& group, const plane_place& place) {
  return (place.start ? group.begin_plane_definition : group.end_plane_definition)[place.place];
}

// Plane properties end in the empty default, because cell shows those through
// plane_reference_text.
std::string web_value(const poseidon_web_group_type& group, int property) {
  switch (property) {
    case 1:
      return group.constant_web_height ? translate("Yes") : translate("No");
    case 5:
      return fixed_text(group.offset_begin_plane_definition, 5, 3);
    case 9:
      return fixed_text(group.offset_end_plane_definition, 5, 3);
    case 20:
      return fixed_text(group.web_height, 4, 3);
    case 21:
      return structural_side_text(group.side);
    case 22:
      return fixed_text(group.web_thickness, 4, 2);
    case 23:
      return fixed_text(group.flange_breadth, 4, 2);
    case 24:
      return fixed_text(group.flange_thickness, 4, 2);
    default:
      return {};
  }
}

}  // namespace

// The columns are those of the one-group sheet: 2 abbreviation, 3 name, 4 kind of plane. A
// physical plane goes before a reference plane, and with neither the text is empty.
std::string plane_reference_text(const structural_plane& plane, int column) {
  if (plane.physical) {
    if (column == 2) return plane.physical->abbreviation;
    if (column == 3) return plane.physical->name;
    return column == 4 ? translate("Physical plane") : std::string();
  }
  if (!plane.reference) return {};
  // The pseudo-planes are recognised by ID before the ordinary reference planes, and they leave
  // the column for the kind of plane empty.
  if (plane.reference->ID == shell_plane_ID)
    return column == 2 ? "Shell" : column == 3 ? translate("Shell or bottom") : std::string();
  if (plane.reference->ID == main_deck_plane_ID)
    return column == 2 ? "Tdeck" : column == 3 ? translate("Main deck") : std::string();
  if (column == 2) return std::string(plane.reference->abbreviation);
  if (column == 3) return std::string(plane.reference->name);
  return column == 4 ? translate("Reference plane") : std::string();
}

// The order settles which plane wins when a text fits several: first the pseudo-planes, then
// physical planes by abbreviation, then user reference planes by name. The null GUID means that
// none was found.
GUID_type plane_reference_of_text(std::string_view text) {
  if (const GUID_type pseudo = pseudo_plane_by_name(text); !GUID_is_null(pseudo)) return pseudo;
  if (const FV_physical_plane_class* plane = physical_plane_by_abbreviation(text)) return plane->GUID;
  const std::string_view name = strip_text(text);
  // The test for an empty name keeps a blank text from matching a reference plane that has no
  // name.
  for (std::int32_t position = 1; position <= RV_number_of_user_reference_planes(); ++position)
    if (const RV_reference_plane_class* plane = RV_reference_plane(position);
        plane && !name.empty() && equal_ignoring_case(std::string(plane->name), name))
      return plane->GUID;
  return {};
}

// Returns 0 for a row outside the sheet, which callers take as no property. The flag for constant
// height is read at each call, so flipping it gives the same row another meaning at once.
int poseidon_one_web_table::property_of(int row) const {
  if (row < 1 || row > row_count()) return 0;
  const auto index = static_cast<std::size_t>(row - 1);
  return group_.constant_web_height ? constant_height_properties[index] : shaped_properties[index];
}

std::vector<std::string> poseidon_one_web_table::title_lines() const { return {translate("Group: ") + group_.name}; }

table_cell poseidon_one_web_table::cell(int row, int column) const {
  if (column < 1 || column > columns) return {};
  const int property = property_of(row);
  const structural_column& shown = web_columns[static_cast<std::size_t>(column - 1)];
  if (property == 0) return structural_cell(shown, {});
  const plane_place place = plane_place_of(property);
  if (column == 1) return structural_cell(shown, web_label(property));
  if (place.place == 0) return structural_cell(shown, column == 2 ? web_value(group_, property) : std::string());
  const GUID_type plane = plane_of_property(group_, place);
  // The stored GUID is resolved to a physical or reference plane first; columns 2 to 4 then each
  // show their own part of it.
  return structural_cell(shown, plane_reference_text(resolve_structural_plane(plane), column));
}

void poseidon_one_web_table::enter(int row, int column, table_requests& table) {
  const int property = property_of(row);
  // Any column of the sheet will do, so pressing Enter on a label edits the value of that row.
  if (property == 0 || column < 1 || column > columns) return;
  if (property == 1) {
    group_.constant_web_height = !group_.constant_web_height;
    // The two layouts differ in number and meaning of rows, so a redraw of the existing rows would
    // not be enough.
    table.rebuild();
    return;
  }
  if (property == 21) {
    choose_side(group_.side);
    table.redraw();
    return;
  }
  const auto text = table.read_cell_value(entry_width);
  if (!text) return;
  if (const plane_place place = plane_place_of(property); place.place != 0) {
    // A text that matches no plane, a blank one included, stores the null GUID and so clears the
    // plane.
    plane_of_property(group_, place) = plane_reference_of_text(*text);
    table.redraw();
    return;
  }
  const auto typed = typed_number(*text);
  if (!typed) return;
  const double real = *typed;
  // The offsets keep their sign, but heights, thicknesses and breadths are cut off at zero: -5 is
  // stored as -5 for an offset and as 0 for a flange breadth.
  switch (property) {
    case 5:
      group_.offset_begin_plane_definition = real;
      break;
    case 9:
      group_.offset_end_plane_definition = real;
      break;
    case 20:
      group_.web_height = std::max(real, 0.0);
      break;
    case 22:
      group_.web_thickness = std::max(real, 0.0);
      break;
    case 23:
      group_.flange_breadth = std::max(real, 0.0);
      break;
    default:
      group_.flange_thickness = std::max(real, 0.0);
      break;
  }
}

entry_answer poseidon_one_web_table::set_text(int row, int column, std::string_view text, table_requests& table) {
  const int property = property_of(row);
  // Labels and the plane's name and kind are derived, so their texts are accepted without storing
  // anything; only a row outside the sheet is refused.
  if (property == 0 || column != 2) return property == 0 ? entry_answer::refused : entry_answer::taken;
  if (property == 1) {
    const bool yes = equal_ignoring_case(strip_text(text), translate("Yes"));
    if (!yes && !equal_ignoring_case(strip_text(text), translate("No"))) return entry_answer::not_recognised;
    // The rows are rebuilt only when the answer really changes, as the same answer leaves the
    // layout as it is.
    if (yes != group_.constant_web_height) {
      group_.constant_web_height = yes;
      table.rebuild();
    }
    return entry_answer::taken;
  }
  if (property == 21) {
    return take_side_text(text, group_.side);
  }
  return entry_answer::edit_by_action;
}

}  // namespace sombrelk
