/*
 * Shows the reference planes as a table of six columns and lets the user edit, add, remove and
 * sort them. Row n is the plane that RV_reference_plane(n) gives, so a sort or removal changes
 * which plane a row means, and the plane is looked up again for each call. Cell edits first ask
 * whether the plane may be changed; around a position edit the old equation is kept and handed
 * with the plane to pass_reference_plane_change_on. New planes come from a dialog and are marked
 * as new, which keeps them editable in a restricted list.
 */
#include "screens/layout/reference_plane_list.hpp"

#include <string>

#include "base/project/frame_positions.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "base/types/palette.hpp"
#include "base/user_port.hpp"
#include "geom/plane.hpp"
#include "layout/planes/plane_names.hpp"
#include "screens/layout/boundary_value_cells.hpp"
#include "screens/layout/plane_position_dialogs.hpp"
#include "screens/layout/plane_property_menu.hpp"
#include "screens/layout/plane_texts.hpp"
#include "screens/table/table_runner.hpp"

namespace sombrelk {
namespace {

struct column_design {
  const char* heading;
  int width;
  bool right;
  const char* help;
};
constexpr column_design columns[] = {
    {"Orientation", 11, false, ""},
    {"Name", 30, false, ""},
    {"Abbreviation", 10, false, ""},
    {"Abs. position", 12, true, "Absolute position"},
    {"Rel.position", 18, true, "Relative position"},
    {"In use", 11, true, "Whether this plan is referenced to, and if yes, how many times."},
};

/// The palette's colours for a highlighted row and for positions that may not be changed here.
constexpr int highlight_colour = 6;
constexpr int fixed_position_colour = 8;

std::uint32_t palette_colour(int index) {
  const palette_rgb& rgb = fixed_palette_colours.at(static_cast<std::size_t>(index));
  // Red goes in the lowest byte, green in the second and blue in the third: red 255, green 128 and
  // blue 0 give 0x0080FF. An index outside the palette throws, through at().
  return static_cast<std::uint32_t>(rgb.red) | static_cast<std::uint32_t>(rgb.green) << 8U |
         static_cast<std::uint32_t>(rgb.blue) << 16U;
}

std::string orientation_word(int orientation) { return RV_plane_kind_name(orientation, 0, false); }

/// The column that a sort by `kind` uses: 1 to 4 sort, 5 and 6 do not.
constexpr int last_sort_column = 4;

}  // namespace

reference_plane_list_screen::reference_plane_list_screen(bool restricted, bool may_remove_existing,
                                                         const RV_reference_plane_class* highlighted)
    : restricted_(restricted), may_remove_existing_(may_remove_existing), highlighted_(highlighted) {}

std::vector<std::string> reference_plane_list_screen::title_lines() const {
  return {translate("Reference plane list")};
}

std::optional<table_cell> reference_plane_list_screen::heading(int column) const {
  if (column < 1 || column > 6) return std::nullopt;
  const column_design& design = columns[column - 1];
  return table_cell{.text = translate(design.heading),
                    .width = design.width,
                    .alignment = design.right ? cell_alignment::right : cell_alignment::left};
}

// Rows count from 1; a row outside the list gives null, which the callers test before they touch
// the plane.
RV_reference_plane_class* reference_plane_list_screen::plane_at(int row) const {
  if (row < 1 || row > row_count()) return nullptr;
  return RV_reference_plane(row);
}

bool reference_plane_list_screen::editable(const RV_reference_plane_class& plane) const {
  // A restricted list still lets the planes marked by set_reference_plane_new be changed, so that
  // a plane just added can be corrected.
  return !restricted_ || reference_plane_is_new(plane);
}

table_cell reference_plane_list_screen::cell(int row, int column) const {
  RV_reference_plane_class* plane = plane_at(row);
  // The clamp keeps the index valid for a column outside 1 to 6, and a row without a plane still
  // gets a blank cell of the right width.
  const column_design& design = columns[std::clamp(column, 1, 6) - 1];
  table_cell shown{.width = design.width, .alignment = design.right ? cell_alignment::right : cell_alignment::left};
  if (!plane) return shown;
  const bool may_edit = editable(*plane);
  // The position cells of a plane that may change take a number, and offer the functions of its orientation.
  const auto position_cell = [&](std::string text) {
    if (may_edit) {
      // Only the input, characters and functions are taken over; the width and alignment remain
      // those of the column.
      const table_cell numeric = numeric_position_cell(RV_reference_plane_orientation(plane->equation), false);
      shown.input = numeric.input;
      shown.characters = numeric.characters;
      shown.functions = numeric.functions;
    }
    shown.text = std::move(text);
  };
  switch (column) {
    case 1:
      shown.text = orientation_word(RV_reference_plane_orientation(plane->equation));
      break;
    case 2:
      shown.text = plane->name;
      shown.input = may_edit ? cell_input::value : cell_input::plain;
      break;
    case 3:
      shown.text = plane->abbreviation;
      shown.input = may_edit ? cell_input::value : cell_input::plain;
      break;
    case 4:
      position_cell(c_format("%4.3f", reference_plane_position(*plane)));
      break;
    case 5:
      // A plane with an absolute distance is not measured from another one, so its cell is a dash
      // and takes no number.
      if (RV_is_absolute(plane->equation.distance))
        shown.text = "-";
      else
        position_cell(RV_describe_plane_distance(plane->equation).compact);
      break;
    default: {
      const int uses = reference_plane_use_count(*plane);
      shown.text = uses == 0 ? std::string(" No") : std::to_string(uses) + "x";
      // A choice cell even for a plane that may not be changed, because this column only opens the
      // list of uses.
      shown.input = cell_input::choice;
      break;
    }
  }
  // The colour of a fixed position goes before the highlight: a highlighted plane that may not be
  // changed is highlighted in its other columns only.
  if (!may_edit && (column == 4 || column == 5)) {
    shown.colours = cell_colours{.text = palette_colour(fixed_position_colour)};
  } else if (plane == highlighted_) {
    shown.colours = cell_colours{.text = palette_colour(highlight_colour)};
  }
  return shown;
}

std::vector<std::string> reference_plane_list_screen::status_texts(int row, int column) const {
  if (column == 5)
    if (RV_reference_plane_class* plane = plane_at(row); plane && !RV_is_absolute(plane->equation.distance))
      return {RV_describe_plane_distance(plane->equation).long_text};
  return {};
}

std::string reference_plane_list_screen::hint(int /*row*/, int column) const {
  if (column < 1 || column > 6) return {};
  const std::string help = columns[column - 1].help;
  return help.empty() ? help : translate(help);
}

void reference_plane_list_screen::show_uses(RV_reference_plane_class& plane) {
  std::string lines;
  reference_plane_uses(plane, [&lines](int count, const std::string& description) {
    lines += description + ": " + std::to_string(count) + translate(" time(s)") + "\r\n";
  });
  // A plane that nothing refers to yields no lines, and then no window opens.
  if (!lines.empty())
    Y_show_text_read_only(translate("Use of reference plane ") + std::string(plane.name), lines, 95, 25);
}

void reference_plane_list_screen::enter(int row, int column, table_requests& table) {
  RV_reference_plane_class* plane = plane_at(row);
  if (!plane) return;
  // Looking at the uses changes nothing, so it comes before the test of whether the plane may be
  // edited.
  if (column == 6) return show_uses(*plane);
  if (!editable(*plane)) return;
  // The edits below work on the plane itself, so its old equation has to be copied beforehand. It
  // is passed on whatever the edit returns, also when nothing changed.
  const RV_reference_plane_equation_type before = plane->equation;
  if (column == 4 || column == 5) {
    edit_reference_plane_definition(*plane);
  } else {
    // The menu gets a refresh that does nothing, as the table is redrawn once after it closes.
    reference_plane_property_menu(
        limits, [] {}, plane);
  }
  pass_reference_plane_change_on(*plane, before);
  table.redraw();
}

void reference_plane_list_screen::alter(int row, int column, table_requests& table) {
  RV_reference_plane_class* plane = plane_at(row);
  if (!plane) return;
  if (column == 1) {
    Y_message(translate("The reference plane orientation cannot be modified."), message_kind::error);
    return;
  }
  if (column == 6 || !editable(*plane)) return;
  // On a position cell this function reads no text but goes to enter(), which opens the position
  // dialog.
  if ((column == 4 || column == 5) && table.cell_function() == 5) return enter(row, column, table);
  // The position of a transverse plane lies along the length: F3 and F4 give it by frames. A distance from another
  // plane is no place on the ship and is typed in metres.
  const bool length = column == 4 && RV_reference_plane_orientation(plane->equation) == 0;
  // A name may be longer than its column shows.
  const int width = column == 2 ? static_cast<int>(decltype(plane->name)::stored_capacity) : columns[column - 1].width;
  const auto typed = length ? table.read_length_value(width) : table.read_cell_value(width);
  // No value at all means that the entry was given up; an empty text is a value, which the
  // position columns below ignore.
  if (!typed) return;
  const RV_reference_plane_equation_type before = plane->equation;
  switch (column) {
    case 2:
      RV_set_reference_plane_name(*plane, *typed, RV_report_error);
      break;
    case 3:
      plane->abbreviation = *typed;
      break;
    case 4:
      if (typed->empty()) break;
      // The change is passed on only if the text is a number and the setter reports success;
      // otherwise the plane's dependants are left alone.
      if (const auto position = typed_number(*typed);
          position && set_reference_plane_absolute_position(limits, *position, *plane))
        pass_reference_plane_change_on(*plane, before);
      break;
    default:
      if (typed->empty() || RV_is_absolute(plane->equation.distance)) break;
      if (const auto distance = typed_number(*typed);
          distance && set_reference_plane_relative_position(limits, *distance, *plane))
        pass_reference_plane_change_on(*plane, before);
      break;
  }
  table.redraw();
}

entry_answer reference_plane_list_screen::set_text(int row, int column, std::string_view, table_requests&) {
  // The orientation and the relative position are left as they are by pastes, undo and redo, and column fills.
  const RV_reference_plane_class* plane = plane_at(row);
  // No text is taken here in any case: the name, abbreviation and absolute position of an editable
  // plane answer edit_by_action, and the rest refuse.
  if (column == 1 || column == 5 || column == 6 || !plane || !editable(*plane)) return entry_answer::refused;
  return entry_answer::edit_by_action;
}

bool reference_plane_list_screen::insert_row(int row, bool after) {
  // The index is the place that the new plane will have: at row 3 it is 4 after the row and 3
  // before it. In an empty list row 0 gives 1.
  new_reference_plane_at(after || row < 1 ? row + 1 : row);
  return true;
}

bool reference_plane_list_screen::delete_row(int row) {
  RV_reference_plane_class* plane = plane_at(row);
  if (!plane) return false;
  // The right to remove existing planes overrides the restriction; without it, a restricted list
  // gives up only its new planes.
  if (!may_remove_existing_ && !editable(*plane)) {
    Y_message(translate("From this location in the program, inthis menu no (already existing) reference plane can be "
                        "removed"),
              message_kind::informative);
    return false;
  }
  // A plane that others are measured from would leave them measured from nothing.
  if (const int uses = reference_plane_use_count(*plane); uses > 0) {
    Y_message(translate("This reference plane is referred to ") + std::to_string(uses) +
                  translate(" time(s), and cannot be removed."),
              message_kind::informative);
    return false;
  }
  return RV_withdraw_reference_plane(row);
}

std::string reference_plane_list_screen::row_name() const { return translate("reference plane"); }

std::vector<table_command> reference_plane_list_screen::commands() const {
  return {{"S", translate("Sort", "imperative"), translate("Sort", "imperative")},
          {"SC", translate("Sort (in the order of the column where the text cursor resides)"), translate("on Column"),
           true},
          {"SU", "Herstel de pre-sorteer referentievlakkenvolgorde", translate("Undo last sort"), true}};
}

bool reference_plane_list_screen::command_enabled(std::string_view key, int) const {
  // The flag is set by a sort and cleared by its undoing, so the undo is offered only while a sort
  // stands.
  return key != "SU" || reference_plane_list_sorted;
}

void reference_plane_list_screen::command(std::string_view key, int, int column, table_requests& table) {
  if (key.size() < 2) return;
  if (key[1] == 'U') {
    reference_plane_list_sorted = false;
    // Columns count from 1, so 0 is free to ask for the order from before the sort.
    sort_reference_planes(0);
  } else if (column >= 1 && column <= last_sort_column) {
    reference_plane_list_sorted = true;
    sort_reference_planes(column);
  } else {
    Y_message(translate("This column cannot be used for sorting"), message_kind::informative);
  }
  table.rebuild();
}

RV_reference_plane_class* new_reference_plane_at(std::int32_t index) {
  // This plane serves only to hold the boundary points while the dialog runs; the real one is made
  // after the dialog is accepted, so leaving it adds nothing to the list.
  RV_reference_plane_class boundary;
  RV_init_plane_points(boundary);
  RV_reference_plane_equation_type definition;
  std::string name;
  if (!new_plane_dialog(definition, true, &boundary.defining_points, name)) return nullptr;
  // The orientation and offset come from the resolved equation, because the definition may give
  // its distance relative to another plane.
  vector_type0 resolved = RV_plane_equation(definition);
  const int orientation = RV_plane_orientation(resolved);
  RV_reference_plane_class& plane = RV_new_reference_plane(index, -1, orientation);
  set_reference_plane_new(plane, true);
  const std::string word = RV_plane_kind_name(orientation, 2, false);
  const double offset = plane_signed_offset(resolved);
  const std::string position = c_format("%4.3f", offset);
  std::string frame_text;
  bool frame_offset = false;
  if (orientation == 0 && frame_spacing_in_use()) {
    const auto frame = position_to_frame_and_offset(offset);
    if (frame.ok) {
      // The offset is rounded to whole millimetres. Frame 12 with 150 gives "12+150", with -150
      // "12-150", as the number brings its own minus, and with 0 just "12".
      const long millimetres = std::lround(frame.value.offset);
      frame_text = std::to_string(frame.value.frame);
      if (millimetres > 0) frame_text += "+" + std::to_string(millimetres);
      if (millimetres < 0) frame_text += std::to_string(millimetres);
      frame_offset = millimetres != 0;
    }
  }
  if (std::string(plane.abbreviation).empty()) {
    // The dialog leaves the abbreviation to us.
    plane.abbreviation =
        orientation == 3 ? std::string("S") : word.substr(0, 1) + (frame_text.empty() ? position : frame_text);
  }
  // Generated names are tried until one is accepted, so a refusal is expected there and its
  // message is dropped; a refused typed name is reported.
  const auto quiet = [](const std::string&, bool) {};
  if (name.empty() || !RV_set_reference_plane_name(plane, name, RV_report_error)) {
    std::string base = word;
    if (orientation != 3) {
      base = to_lower(word) + " (" +
             (frame_text.empty() ? position : translate("frame ") + frame_text + (frame_offset ? "mm" : "")) + ")";
    }
    std::string candidate = base;
    // The plain name is tried first, then the same with " #1", " #2" and so on, each built from
    // the base so that the suffixes do not pile up.
    for (int counter = 1; !RV_set_reference_plane_name(plane, candidate, quiet); ++counter)
      candidate = base + " #" + std::to_string(counter);
  }
  // The definition is stored as the dialog gave it, not as resolved, so a distance from another
  // plane stays relative.
  plane.equation = definition;
  plane.defining_points = boundary.defining_points;
  for (RV_point& point : plane.defining_points) RV_resolve_extended_reals(point);
  RV_touch_reference_plane(plane);
  return &plane;
}

void reference_plane_list(bool own_window, bool restricted, bool may_remove_existing,
                          const RV_reference_plane_class* highlighted) {
  reference_plane_list_screen screen(restricted, may_remove_existing, highlighted);
  if (own_window) {
    run_table_screen_in_window(screen, translate("Reference planes"), 110, 24);
  } else {
    run_table_screen(screen);
  }
}

}  // namespace sombrelk
