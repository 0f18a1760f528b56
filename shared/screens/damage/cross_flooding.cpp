/*
 * Presents the damaged compartments of one damage case as an editable table and writes accepted
 * edits straight into that damage case, without a working copy. The calculation type picks one of
 * two layouts, so the heading, the cell and both edit paths branch on it and must keep the same
 * column order. Rows and columns count from 1. A connection is stored as two flags and a GUID: the
 * GUID counts when the row is connected and not connected with the sea. Keys and popups come in
 * through `enter`, texts through `set_text`, which hands numeric cells back to the table as an
 * action.
 */
#include "screens/damage/cross_flooding.hpp"

#include <algorithm>

#include "base/messages/small_dialogs.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "base/user_port.hpp"
#include "layout/compartments/compartment.hpp"
#include "screens/damage/complex_stages.hpp"

namespace sombrelk {
namespace {

// Lower limit for an S x F typed here, so that zero or a negative number is not stored.
constexpr float smallest_S_x_F = 0.0001F;
// Equal to the heading width of the length, breadth and height columns; change them together.
constexpr int point_width = 8;
constexpr int S_x_F_width = 20;

// Looks for compartments alone: the GUID of a subcompartment does not count as existing here,
// although the first column can show its owner's name.
bool exists(const GUID_type& guid) { return CP_find_compartment_by_GUID(guid) != nullptr; }

}  // namespace

std::string compartment_name(const GUID_type& guid, bool or_owner) {
  if (const auto* found = CP_find_compartment_by_GUID(guid)) return std::string(found->name);
  if (!or_owner) return {};
  const auto located = CP_find_subcompartment_anywhere_by_GUID(guid);
  return located.compartment ? std::string(located.compartment->name) : std::string();
}

// Read afresh at every call, so the layout follows the damage case without a state of its own to
// keep in step.
bool complex_cross_flooding_screen::time_calculation() const {
  return damage_.intermediate_stages_calculation ==
         DAM_intermediate_stages_calculation_type::time_calculation_cross_flooding;
}

std::vector<std::string> complex_cross_flooding_screen::title_lines() const {
  std::vector<std::string> lines{std::string(damage_.name)};
  // Two sentences broken by hand over four lines; each piece is translated by itself, so a new
  // break also needs new translations.
  if (time_calculation())
    for (const char* line :
         {"- Specify \"yes\" in the second column if the compartment is filled through", "  cross-flooding arrangement",
          "- Specify in the third column the product of cross-section area and",
          "  speed reduction factor (SF in IMO res. A.266 parlance)"})
      lines.push_back(translate(line));
  return lines;
}

std::optional<table_cell> complex_cross_flooding_screen::heading(int column) const {
  // Guards the array lookups below, which use `column - 1`.
  if (column < 1 || column > column_count()) return std::nullopt;
  if (time_calculation()) {
    constexpr const char* texts[] = {"Compartment", "Cross-flooding arrangement", "S x F"};
    constexpr int widths[] = {28, 20, 20};
    return table_cell{.text = translate(texts[column - 1]),
                      .width = widths[column - 1],
                      .alignment = column == 1 ? cell_alignment::left : cell_alignment::right};
  }
  constexpr const char* texts[] = {"Compartment", "Connected with", "Length", "Breadth", "Height", "SB & PS"};
  constexpr int widths[] = {28, 28, 8, 8, 8, 10};
  return table_cell{.text = translate(texts[column - 1]),
                    .width = widths[column - 1],
                    .alignment = column <= 2 ? cell_alignment::left : cell_alignment::right};
}

// A row outside the table makes `compartment` throw, because it indexes with `at`.
table_cell complex_cross_flooding_screen::cell(int row, int column) const {
  const auto& damaged = compartment(row);
  // Width and alignment come from the heading. The optional is dereferenced unchecked, so the
  // column must lie between 1 and `column_count()`.
  table_cell shown = *heading(column);
  if (column == 1) {
    shown.text = compartment_name(damaged.compartment_GUID, true);
    return shown;
  }
  if (time_calculation()) {
    const bool filled = damaged.filled_through_cross_flooding;
    if (column == 2) {
      shown.text = yes_no_text(filled);
      shown.input = cell_input::choice;
    } else {
      // The stored S x F is kept while the flag is off, and shows again once the flag is turned
      // back on.
      shown.text = filled ? real_to_text(damaged.S_x_F, 4) : translate("N.a.");
      shown.input = filled ? cell_input::value : cell_input::plain;
    }
    return shown;
  }
  if (column == 2) {
    shown.input = cell_input::choice;
    // The order of the tests matters: the sea flag and the GUID say nothing while the row is
    // unconnected. A connected compartment that can no longer be found gives an empty text.
    shown.text = !damaged.connected           ? unconnected_
                 : damaged.connected_with_sea ? sea_
                                              : compartment_name(damaged.connected_compartment_GUID, false);
    return shown;
  }
  // Without a connection there is no critical point to show, so columns 3 to 6 get a dash and are
  // not marked for input.
  if (!damaged.connected) {
    shown.text = "-";
    return shown;
  }
  if (column == 6) {
    shown.text = yes_no_text(damaged.critical_point_both_sides);
    shown.input = cell_input::choice;
    return shown;
  }
  const double position = column == 3   ? damaged.critical_point.x
                          : column == 4 ? damaged.critical_point.y
                                        : damaged.critical_point.z;
  shown.text = real_to_text(position, 3);
  shown.input = cell_input::value;
  return shown;
}

std::string complex_cross_flooding_screen::hint(int row, int column) const {
  if (time_calculation()) return {};
  switch (column) {
    case 1:
    case 2:
      return connection_sentence(row);
    case 3:
      return translate("Length position") + translate(" of the critical point");
    case 4:
      return translate("Breedte position") + translate(" of the critical point");
    case 5:
      return translate("Height position") + translate(" of the critical point");
    default:
      return translate("Whether the critical point is also present at the opposite breadth");
  }
}

// The sentence is told from the other side: for row A connected with B it reads that B is
// connected to A. The fixed parts carry the quotes around the names, so they must stay in this
// order.
std::string complex_cross_flooding_screen::connection_sentence(int row) const {
  const auto& damaged = compartment(row);
  const auto name_or_gone = [](const GUID_type& guid) {
    return exists(guid) ? compartment_name(guid, false) : translate("Doesn't exist anymore");
  };
  const std::string name1 = name_or_gone(damaged.compartment_GUID);
  const std::string p2 = translate("\" is connected to compartment \"");
  const std::string p3 = translate("\" via a critical point");
  if (!damaged.connected)
    return translate("There are no connections via a critical point to compartment \"") + name1 + "\"";
  if (damaged.connected_with_sea) return translate("The \"", "the sea water") + sea_ + p2 + name1 + p3;
  return translate("Compartment \"") + name_or_gone(damaged.connected_compartment_GUID) + p2 + name1 + p3;
}

// Rows come in ascending order, and the popup relies on a position in this list to find the chosen
// row.
std::vector<int> complex_cross_flooding_screen::other_rows(int row) const {
  std::vector<int> rows;
  for (int other = 1; other <= row_count(); ++other)
    if (other != row && exists(compartment(other).compartment_GUID)) rows.push_back(other);
  return rows;
}

void complex_cross_flooding_screen::connect_with_popup(int row, table_requests& table) {
  auto& damaged = compartment(row);
  // Choice 0 is no connection and choice 1 the sea; the compartments follow from choice 2.
  std::vector<std::string> lines{unconnected_, sea_};
  // A connection with a compartment starts at 0 too; the loop below replaces that when the
  // compartment is found. If it has gone, "unconnected" stays preselected.
  size_t preselected = !damaged.connected ? 0 : damaged.connected_with_sea ? 1 : 0;
  const auto others = other_rows(row);
  for (const int other : others) {
    const auto& guid = compartment(other).compartment_GUID;
    // The size of the list before the name is added is the index which that name will get.
    if (damaged.connected && !damaged.connected_with_sea && guid == damaged.connected_compartment_GUID)
      preselected = lines.size();
    lines.push_back(compartment_name(guid, false));
  }
  const auto picked = Y_popup_choice(translate("Connect with"), lines, preselected);
  if (!picked) return;
  // The GUID is left as it was for choices 0 and 1, since the flags decide whether it is used.
  damaged.connected = *picked != 0;
  damaged.connected_with_sea = *picked == 1;
  // The subtraction skips the two fixed choices. With four existing rows and the popup opened on
  // row 2, `others` is 1, 3, 4, so choice 3 takes `others[1]`, which is row 3.
  if (*picked > 1) damaged.connected_compartment_GUID = compartment(others[*picked - 2]).compartment_GUID;
  table.redraw();
}

void complex_cross_flooding_screen::enter(int row, int column, table_requests& table) {
  auto& damaged = compartment(row);
  // Toggles at once, or asks first when the table works with popups; a dismissed question leaves
  // the flag alone.
  const auto flip = [&](bool& flag, const char* title) {
    if (!table.popup_choice_mode()) {
      flag = !flag;
    } else if (const auto chosen = ask_yes_no(translate(title), flag)) {
      flag = *chosen;
    }
  };
  if (time_calculation()) {
    if (column == 2) flip(damaged.filled_through_cross_flooding, "Cross-flooding arrangement");
    // S x F can be edited only when the compartment fills through the arrangement, just as the
    // cell shows. Empty or unreadable text keeps the old value, and a typed 0 is stored as 0.0001.
    if (column == 3 && damaged.filled_through_cross_flooding)
      if (const auto text = table.read_cell_value(S_x_F_width); text && !text->empty())
        if (const auto S_x_F = typed_single(*text)) damaged.S_x_F = std::max(*S_x_F, smallest_S_x_F);
    table.redraw();
    return;
  }
  if (column == 1) {
    // Without intermediate stages there is nothing to open.
    if (damage_.number_of_intermediate_stages <= 0) return;
    // The stages screen takes an index from 0, whereas rows count from 1.
    complex_intermediate_stages_screen stages(damage_, static_cast<size_t>(row) - 1,
                                              compartment_name(damaged.compartment_GUID, false));
    table.open(stages);
    table.rebuild();
    return;
  }
  if (column == 2) {
    connect_with_popup(row, table);
    return;
  }
  // Matches the dashes in `cell`: an unconnected row has no critical point to edit.
  if (!damaged.connected) return;
  if (column == 6) {
    flip(damaged.critical_point_both_sides, "SB & PS");
  } else if (const auto text = table.read_cell_value(point_width); text && !text->empty()) {
    // The conditional yields the coordinate itself and not a copy, so the assignment writes into
    // the damage case.
    if (const auto value = typed_number(*text))
      (column == 3   ? damaged.critical_point.x
       : column == 4 ? damaged.critical_point.y
                     : damaged.critical_point.z) = *value;
  }
  table.redraw();
}

entry_answer complex_cross_flooding_screen::set_text(int row, int column, std::string_view text,
                                                     table_requests& table) {
  auto& damaged = compartment(row);
  // Compared with the translated words, so the accepted text depends on the language in use.
  const bool yes = equal_ignoring_case(text, translate("Yes"));
  const bool no = equal_ignoring_case(text, translate("No"));
  if (column == 1) return entry_answer::refused;
  if (time_calculation()) {
    if (column == 2) {
      if (yes || no) damaged.filled_through_cross_flooding = yes;
      return entry_answer::taken;
    }
    // An S x F that does not apply is left alone when the table hands it on.
    return column == 3 ? entry_answer::edit_by_action : entry_answer::refused;
  }
  if (column == 2) {
    // The two fixed words are tested before the names, so a compartment that bears one of them
    // cannot be chosen by text.
    if (equal_ignoring_case(text, unconnected_)) {
      damaged.connected = false;
      damaged.connected_with_sea = false;
    } else if (equal_ignoring_case(text, sea_)) {
      damaged.connected = true;
      damaged.connected_with_sea = true;
    } else {
      // A text that matches no name leaves the connection as it was. The loop runs on after a
      // match, so with equal names the last row counts.
      for (const int other : other_rows(row)) {
        const auto& guid = compartment(other).compartment_GUID;
        if (!equal_ignoring_case(text, compartment_name(guid, false))) continue;
        damaged.connected = true;
        damaged.connected_with_sea = false;
        damaged.connected_compartment_GUID = guid;
      }
    }
    table.redraw();
    return entry_answer::taken;
  }
  // Columns 1 and 2 have returned by now, so this covers the three coordinates, whose numbers are
  // read by `enter`.
  if (column <= 5) return entry_answer::edit_by_action;
  if (yes || no) damaged.critical_point_both_sides = yes;
  return entry_answer::taken;
}

}  // namespace sombrelk
