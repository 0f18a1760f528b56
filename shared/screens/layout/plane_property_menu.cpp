/*
 * Shows the properties of a physical or a reference plane as a two-column table, labels on the
 * left and values on the right, and edits them through the pointers and functions in
 * plane_properties. A row is translated to a property number, which cell, edit and set_text all
 * switch on. Enter and alter both end in edit, which reads a value or opens a dialog, stores the
 * result and redraws. For set_text the cells also carry an exact text beside the rounded one, and
 * that is what goes back into the plane.
 */
#include "screens/layout/plane_property_menu.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "geom/plane.hpp"
#include "layout/constraints/constraint_list.hpp"
#include "layout/planes/plane_names.hpp"
#include "screens/layout/boundary_value_cells.hpp"
#include "screens/layout/plane_position_dialogs.hpp"
#include "screens/layout/plane_texts.hpp"
#include "screens/table/table_runner.hpp"

namespace sombrelk {
namespace {

namespace property {
// The order matters: 7 to 10 are tested as a range for the wide labels, and numbers above
// constraint_count stand for the constraint slots, so that 13 is slot 3.
constexpr int name = 1;
constexpr int second_name = 2;
constexpr int abbreviation = 3;
constexpr int orientation = 4;
constexpr int absolute_position = 5;
constexpr int relative_position = 6;
constexpr int plate_thickness = 7;
constexpr int specific_weight = 8;
constexpr int not_modifiable = 9;
constexpr int constraint_count = 10;
}  // namespace property

// Limits both the rows shown and the count that can be typed.
constexpr int most_constraint_slots = 20;
/// Specific weight of steel plate per metre of thickness (t/m2 per m).
constexpr double steel_weight_per_thickness = 7.8;
/// A specific weight below this is taken as never given (t/m2).
constexpr float unset_weight = 1e-6F;

const char* label_of(int property) {
  switch (property) {
    case property::name:
      return "Name";
    case property::second_name:
      return "Second name";
    case property::abbreviation:
      return "Abbreviation";
    case property::orientation:
      return "Orientation";
    case property::absolute_position:
      return "Absolute position";
    case property::relative_position:
      return "Relative position";
    case property::plate_thickness:
      return "Plate thickness in meter";
    case property::specific_weight:
      return "Specific weight in ton per square meter";
    case property::not_modifiable:
      return "Position is not modifiable by Constraint Management";
    default:
      return "Number of constraints";
  }
}

std::string number_text(float value) { return real_to_text(value, 4); }

}  // namespace

// Gives the stored count as it is. row_count clamps it and cell leaves the text empty when it is
// out of range.
int plane_property_screen::slots_in_use() const {
  return properties_.physical_plane ? properties_.physical_plane->constraints.count : 0;
}

// A physical plane has ten fixed rows and one for each slot in use, so 3 slots give 13 rows. Slot
// rows exist only when the physical plane is present, on which cell and edit rely when they
// dereference it.
int plane_property_screen::row_count() const {
  return properties_.physical ? property::constraint_count + std::clamp(slots_in_use(), 0, most_constraint_slots) : 5;
}

std::string plane_property_screen::window_title() const {
  return translate(properties_.physical ? "Physical plane" : "Reference plane") + translate(" properties");
}

// Grows with the slots up to 25: 3 slots give 18, and from 10 slots on the height stays the same.
int plane_property_screen::window_height() const {
  return properties_.physical ? std::min(slots_in_use() + 15, 25) : 11;
}

std::vector<std::string> plane_property_screen::title_lines() const {
  return {window_title() + ": " + (properties_.name ? properties_.name() : std::string())};
}

table_cell plane_property_screen::cell(int row, int column) const {
  const int shown = property_of(row);
  // The long labels get 50 characters and leave 25 for the value, the others 20 and 55. Both add
  // up to 75, so the right edge of the table stays straight. edit uses the same widths to read a
  // value.
  const bool wide_label = shown >= property::plate_thickness && shown <= property::constraint_count;
  table_cell made{.width = column == 1 ? (wide_label ? 50 : 20) : (wide_label ? 25 : 55),
                  .alignment = column == 1 ? cell_alignment::left : cell_alignment::right};
  if (column == 1) {
    if (shown > property::constraint_count) {
      char number[16];
      // Slots are numbered from 1 and padded to three places, so that the numbers line up.
      std::snprintf(number, sizeof number, "%3d", shown - property::constraint_count);
      made.text = translate("Constraint nr.") + number;
    } else {
      made.text = translate(label_of(shown));
    }
    return made;
  }
  RV_reference_plane_equation_type* definition = properties_.definition;
  // The positions take a number, and offer the functions of the plane's orientation.
  const auto position_cell = [&] {
    made.input = cell_input::value;
    if (!definition) return;
    // Only the length in characters and the functions are taken over from the numeric cell; width,
    // alignment and text remain those of this table.
    const table_cell numeric = numeric_position_cell(RV_plane_orientation(RV_plane_equation(*definition)), false);
    made.characters = numeric.characters;
    made.functions = numeric.functions;
  };
  switch (shown) {
    case property::name:
      made.text = properties_.name ? properties_.name() : std::string();
      made.input = cell_input::value;
      break;
    case property::second_name:
      made.text = properties_.second_name ? properties_.second_name() : std::string();
      made.input = cell_input::value;
      break;
    case property::abbreviation:
      made.text = properties_.abbreviation ? properties_.abbreviation() : std::string();
      made.input = cell_input::value;
      break;
    case property::orientation:
      if (definition) made.text = RV_plane_kind_name(RV_plane_orientation(RV_plane_equation(*definition)), 2, false);
      break;
    case property::absolute_position:
      if (definition) {
        made.text = c_format("%4.3f", plane_signed_offset(RV_plane_equation(*definition)));
        // The shown text has three decimals, which would move the plane slightly if it were read
        // back. The exact text lets set_text restore the position.
        made.exact = exact_number_text(plane_signed_offset(RV_plane_equation(*definition)));
      }
      position_cell();
      break;
    case property::relative_position:
      // An absolute plane has no relative position; edit turns the same case away before it reads
      // anything.
      if (!definition || RV_is_absolute(definition->distance)) {
        made.text = "-";
      } else {
        made.text = RV_describe_plane_distance(*definition).compact;
        // The exact text is the plane's absolute position, not its distance from the reference
        // plane, because set_text restores both position rows through set_absolute_position.
        made.exact = exact_number_text(plane_signed_offset(RV_plane_equation(*definition)));
        position_cell();
      }
      break;
    case property::plate_thickness:
      if (properties_.plate_thickness) {
        made.text = number_text(*properties_.plate_thickness);
        made.exact = exact_number_text(*properties_.plate_thickness);
      }
      made.input = cell_input::value;
      break;
    case property::specific_weight:
      if (properties_.specific_weight) {
        made.text = number_text(*properties_.specific_weight);
        made.exact = exact_number_text(*properties_.specific_weight);
      }
      made.input = cell_input::value;
      break;
    case property::not_modifiable:
      made.text = translate(properties_.not_modifiable && *properties_.not_modifiable ? "Yes" : "No");
      made.input = cell_input::choice;
      break;
    case property::constraint_count: {
      const int count = slots_in_use();
      // A count outside 0 to 20 leaves the cell empty but still open for typing.
      if (count >= 0 && count <= most_constraint_slots) made.text = std::to_string(count);
      made.input = cell_input::value;
      break;
    }
    default: {
      const int slot = shown - property::constraint_count;
      const std::int32_t ID = std::as_const(properties_.physical_plane->constraints.constraint_IDs)[slot];
      // An ID of 0 marks an empty slot. The name is for reading only; the exact text carries the
      // ID, which set_text stores.
      made.text = ID == 0 ? std::string("-") : std::string(find_constraint_by_ID(ID).name);
      made.exact = std::to_string(ID);
      made.input = cell_input::choice;
      break;
    }
  }
  return made;
}

std::string plane_property_screen::hint(int row, int column) const {
  // The long description adds something only where the position is relative to another plane;
  // elsewhere there is no hint.
  if (column != 2 || property_of(row) != property::relative_position || !properties_.definition) return {};
  if (RV_is_absolute(properties_.definition->distance)) return {};
  return RV_describe_plane_distance(*properties_.definition).long_text;
}

// Carries out one edit for enter, alter and set_text. `typed` matters only to the two positions,
// where false opens the definition's dialog instead of reading a number. A `given` text takes the
// place of input from the user, which is how set_text passes an exact value.
void plane_property_screen::edit(int row, bool typed, table_requests& table, std::optional<std::string> given) {
  const int shown = property_of(row);
  const auto read = [&table, &given, shown] {
    const bool wide_label = shown >= property::plate_thickness && shown <= property::constraint_count;
    return given ? given : table.read_cell_value(wide_label ? 25 : 55);
  };
  switch (shown) {
    case property::name:
      // Without a text, or without a function to store it, the property keeps its value; the same
      // holds for the cases below.
      if (const auto text = read(); text && properties_.set_name) properties_.set_name(*text);
      break;
    case property::second_name:
      if (const auto text = read(); text && properties_.set_second_name) properties_.set_second_name(*text);
      break;
    case property::abbreviation:
      if (const auto text = read(); text && properties_.set_abbreviation) properties_.set_abbreviation(*text);
      break;
    case property::orientation:
      return;
    case property::absolute_position:
    case property::relative_position: {
      // Returns without a redraw, as nothing can have changed.
      if (shown == property::relative_position &&
          (!properties_.definition || RV_is_absolute(properties_.definition->distance)))
        return;
      // F5 gives the position as an absolute value or one from a reference plane: in the definition's dialog.
      if (!typed || table.cell_function() == 5) {
        // Both functions may be absent, so each is tested before the call.
        if (properties_.edit_definition) properties_.edit_definition();
        if (properties_.refresh) properties_.refresh();
        break;
      }
      // The position of a transverse plane lies along the length: F3 and F4 give it by frames. A distance from another
      // plane is no place on the ship and is typed in metres.
      const bool length = shown == property::absolute_position && properties_.definition &&
                          RV_plane_orientation(RV_plane_equation(*properties_.definition)) == 0;
      const auto text = length ? table.read_length_value(55) : read();
      if (!text || text->empty()) break;
      // An absolute position and a distance from the reference plane go to different setters,
      // though both are typed as a plain number in the end.
      const auto& setter =
          shown == property::absolute_position ? properties_.set_absolute_position : properties_.set_relative_position;
      const auto position = typed_number(*text);
      // refresh runs only after the setter has reported success, so a refused position does not
      // disturb the rest of the screen.
      if (position && setter && setter(*position) && properties_.refresh) properties_.refresh();
      break;
    }
    case property::plate_thickness:
      // Both values are needed, because a first thickness may also fill in the specific weight.
      if (const auto text = read(); text && properties_.plate_thickness && properties_.specific_weight)
        set_plate_thickness(*text, *properties_.plate_thickness, *properties_.specific_weight);
      break;
    case property::specific_weight:
      if (const auto text = read(); text && properties_.specific_weight)
        if (const auto weight = typed_single(*text)) *properties_.specific_weight = *weight;
      break;
    case property::not_modifiable:
      if (properties_.not_modifiable) *properties_.not_modifiable = !*properties_.not_modifiable;
      break;
    case property::constraint_count:
      if (const auto text = read(); text && properties_.physical_plane) {
        if (const auto count = typed_whole_number(*text)) {
          // A typed 25 becomes 20 and a negative number 0. Lowering the count does not clear the
          // IDs in the slots that drop out, so they appear again when the count is raised.
          properties_.physical_plane->constraints.count = std::clamp(*count, 0, most_constraint_slots);
          // The number of rows has changed, so the table is rebuilt; the redraw at the end is
          // skipped.
          table.rebuild();
          return;
        }
      }
      break;
    default: {
      const int slot = shown - property::constraint_count;
      select_constraint({}, false, properties_.physical_plane->constraints.constraint_IDs[slot]);
      break;
    }
  }
  table.redraw();
}

// Enter on a position opens the dialog, whereas alter lets the number be typed in the cell.
void plane_property_screen::enter(int row, int column, table_requests& table) {
  if (column == 2) edit(row, false, table);
}

void plane_property_screen::alter(int row, int column, table_requests& table) {
  if (column != 2) return;
  const int shown = property_of(row);
  // A cell that only toggles or chooses does so whichever way it is altered.
  edit(row, shown != property::not_modifiable && shown <= property::constraint_count, table);
}

entry_answer plane_property_screen::set_text(int row, int column, std::string_view text, table_requests& table) {
  const int shown = property_of(row);
  // The labels cannot be changed, and the orientation follows from the definition.
  if (column != 2 || shown == property::orientation) return entry_answer::refused;
  const std::string exact = table.exact_value();
  switch (shown) {
    case property::absolute_position:
    case property::relative_position: {
      // The shown texts are rounded, and a relative one names its plane: the plane goes back to its exact position.
      const auto position = exact_number(exact);
      // Without an exact number the rounded text is not used as a substitute.
      if (!position) return entry_answer::edit_by_action;
      if (properties_.set_absolute_position && properties_.set_absolute_position(*position) && properties_.refresh)
        properties_.refresh();
      table.redraw();
      return entry_answer::taken;
    }
    case property::plate_thickness:
    case property::specific_weight:
      // Goes through edit, so a restored thickness follows the same rule for an unset weight as a
      // typed one, and the redraw comes with it.
      if (exact_number(exact)) {
        edit(row, true, table, exact);
        return entry_answer::taken;
      }
      return entry_answer::edit_by_action;
    case property::not_modifiable:
      if (!properties_.not_modifiable) return entry_answer::refused;
      // Compares with the translated words, as these are what the cell shows. Any other text
      // leaves the setting alone.
      if (text == translate("Yes") || text == translate("No")) {
        *properties_.not_modifiable = text == translate("Yes");
        table.redraw();
        return entry_answer::taken;
      }
      return entry_answer::not_recognised;
    default:
      // The names, the abbreviation and the count are left to an action. What remains are the
      // constraint slots, which take the ID from the exact text.
      if (shown <= property::constraint_count) return entry_answer::edit_by_action;
      if (exact.empty() || !properties_.physical_plane) return entry_answer::refused;
      properties_.physical_plane->constraints.constraint_IDs[shown - property::constraint_count] =
          text_to_integer(exact);
      table.redraw();
      return entry_answer::taken;
  }
}

// The screen works on the plane through the pointers and functions in `properties`, so the plane
// must exist until the window closes.
void plane_property_menu(const plane_properties& properties) {
  plane_property_screen screen(properties);
  run_table_screen_in_window(screen, screen.window_title(), 80, screen.window_height());
}

void reference_plane_property_menu(const reference_plane_limits& limits, const std::function<void()>& refresh,
                                   RV_reference_plane_class* plane) {
  // Without a plane no window opens.
  if (plane) plane_property_menu(reference_plane_properties(limits, refresh, *plane));
}

// The functions hold the plane by reference and the limits by copy, so the result may outlive the
// limits but not the plane. A reference plane has no second name here: it reads as empty and
// ignores what is set.
plane_properties reference_plane_properties(const reference_plane_limits& limits, const std::function<void()>& refresh,
                                            RV_reference_plane_class& edited) {
  return {
      .name = [&edited] { return std::string(edited.name); },
      .second_name = [] { return std::string(); },
      .abbreviation = [&edited] { return std::string(edited.abbreviation); },
      .definition = &edited.equation,
      .set_name =
          [&edited](const std::string& text) { return RV_set_reference_plane_name(edited, text, RV_report_error); },
      .set_second_name = [](const std::string&) {},
      .set_abbreviation = [&edited](const std::string& text) { edited.abbreviation = text; },
      .edit_definition = [&edited] { return edit_reference_plane_definition(edited); },
      .refresh = refresh,
      .set_absolute_position =
          [&edited, limits](double value) { return set_reference_plane_absolute_position(limits, value, edited); },
      .set_relative_position =
          [&edited, limits](double value) { return set_reference_plane_relative_position(limits, value, edited); },
  };
}

// The pointers and functions refer to the plane itself, so edits land in it at once. The functions
// that set a position or edit the definition are left empty; edit and set_text test for this, and
// those edits do nothing unless the caller fills them in.
plane_properties physical_plane_properties(FV_physical_plane_class& plane, const std::function<void()>& refresh) {
  return {
      .physical = true,
      .physical_plane = &plane,
      .name = [&plane] { return plane.name; },
      .second_name = [&plane] { return plane.second_name; },
      .abbreviation = [&plane] { return plane.abbreviation; },
      .definition = &plane.plane_definition,
      .plate_thickness = &plane.reals[0],
      .specific_weight = &plane.reals[1],
      .not_modifiable = &plane.excluded_from_optimisation,
      .set_name =
          [&plane](const std::string& text) {
            // Goes through the rename function instead of assigning the name, unlike the second
            // name and the abbreviation.
            FV_rename_physical_plane(plane, text);
            return true;
          },
      .set_second_name = [&plane](const std::string& text) { plane.second_name = text; },
      .set_abbreviation = [&plane](const std::string& text) { plane.abbreviation = text; },
      .refresh = refresh,
  };
}

bool edit_reference_plane_definition(RV_reference_plane_class& plane) {
  // The dialog works on a copy of the name and shows no name field, so the plane's own name is not
  // touched here.
  std::string name = plane.name;
  const bool angled = RV_reference_plane_orientation(plane.equation) == 3;
  // The dialog changes the equation in place, so the old one is kept for the comparison below.
  const RV_reference_plane_equation_type before = plane.equation;
  // Only a plane that is already angled passes its defining points. For the others the boundary is
  // null, and the dialog then cannot turn them into an angled plane.
  const bool confirmed =
      edit_existing_plane_position(name, false, false, std::string(plane.abbreviation),
                                   angled ? &plane.defining_points : nullptr, plane.equation, &plane);
  // True only for a confirmed edit that changed the distance, its reference or the normal.
  // Confirming 12.5 over 12.5 with the same reference and normal gives false.
  return confirmed && (before.distance.value != plane.equation.distance.value ||
                       before.distance.reference != plane.equation.distance.reference ||
                       before.normal.x != plane.equation.normal.x || before.normal.y != plane.equation.normal.y ||
                       before.normal.z != plane.equation.normal.z);
}

// A text that is not accepted leaves both values as they were.
void set_plate_thickness(std::string_view text, float& thickness, float& specific_weight) {
  const auto typed = typed_single_from(text, 0);
  if (!typed) return;
  thickness = *typed;
  // Fills in the weight of steel only while none is set: a thickness of 0.01 m then gives 7.8 *
  // 0.01 = 0.078 t/m2. A weight already present is kept when the thickness changes later. A
  // thickness of 0 gives a weight of 0, which still counts as unset, so the next thickness fills
  // it in.
  if (specific_weight < unset_weight)
    specific_weight = static_cast<float>(steel_weight_per_thickness * static_cast<double>(thickness));
}

}  // namespace sombrelk
