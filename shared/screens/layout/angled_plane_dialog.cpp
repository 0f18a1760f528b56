/*
 * Lets the user edit three points and the plane through them on working copies, and writes to the
 * caller's records when the screen may be left. Every point exists twice: in `working_` as
 * coordinates that can refer to other planes, and in `points_` as an absolute position. A cell
 * edit changes `working_` and derives the point from it, whereas projecting, shifting and turning
 * change `points_` and store them back, so both must be updated together. The plane is not
 * refitted after an edit: that waits for the generate command or for leaving. `may_leave` does the
 * last fit, decides the result and copies everything out.
 */
#include "screens/layout/angled_plane_dialog.hpp"

#include <algorithm>
#include <cmath>

#include "base/text/letter_case.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "geom/plane.hpp"
#include "layout/planes/plane_names.hpp"
#include "screens/layout/boundary_value_cells.hpp"
#include "screens/layout/plane_texts.hpp"
#include "screens/table/table_runner.hpp"

namespace sombrelk {
namespace {

/// A point this close to a plane lies on it (m): when the plane is turned, and when a change is looked for.
constexpr double on_orthogonal_plane = 1e-5;
constexpr double on_fitted_plane = 1e-6;
/// Shifting a point stops when a step moves it less than this (m), or after this many steps.
constexpr double shift_settled = 1e-7;
constexpr int most_shift_steps = 500;
// Equal to the width of the name cell; a longer name is cut off in `edit`.
constexpr int name_capacity = 50;

vector_type0 point_of(RV_point& definition) {
  vector_type0 point{};
  RV_point_of_3_planes(definition, point);
  return point;
}

vector_type0 projected(const vector_type0& point, const vector_type0& plane) {
  return projectie_van_punt_op_vlak(point, plane).point;
}

/// The coordinate that a cell edits: the length for the label and distance columns.
int axis_of_column(int column) { return column >= 2 && column <= 4 ? column - 2 : 0; }

}  // namespace

angled_plane_screen::angled_plane_screen(std::string_view title, plane_boundary_record& boundary,
                                         RV_reference_plane_equation_type& definition, std::string& name)
    : title_(title), boundary_(boundary), definition_(definition), name_(name), working_name_(name) {
  plane_ = RV_plane_equation(definition_);
  for (int i = 1; i <= 3; ++i) {
    working_[i] = boundary_[i];
    RV_resolve_extended_reals(working_[i]);
    // Projected because stored points can lie slightly off the plane, so the dialog opens with
    // points on it.
    points_[static_cast<std::size_t>(i - 1)] = projected(point_of(working_[i]), plane_);
  }
  // Two coinciding points cannot fix a plane. The first point is kept, and the others are placed
  // one unit vector away from it along two directions in the plane, so the three span the same
  // plane again.
  if (RV_points_coincide(points_[0], points_[1]) || RV_points_coincide(points_[1], points_[2]) ||
      RV_points_coincide(points_[0], points_[2])) {
    const plane_axes axes = in_plane_unit_vectors(plane_);
    points_[1] = vector_add(points_[0], axes.u);
    points_[2] = vector_add(points_[0], axes.v);
    // Without this the cells would still show the coinciding coordinates, as they are drawn from
    // `working_`.
    store_points_as_boundaries();
  }
  // Taken after the repair above, so that going back to the start gives three usable points.
  start_points_ = points_;
  start_plane_ = plane_;
}

std::optional<table_cell> angled_plane_screen::heading(int column) const {
  static constexpr const char* headings[] = {"", "Length", "Breadth", "Height", "Distance to plane"};
  if (column < 1 || column > 5) return std::nullopt;
  return table_cell{.text = column == 1 ? std::string() : translate(headings[column - 1]),
                    .width = column == 1   ? 22
                             : column == 5 ? 18
                                           : 19,
                    .alignment = cell_alignment::right};
}

table_cell angled_plane_screen::cell(int row, int column) const {
  table_cell made{.width = column == 1   ? 22
                           : column == 5 ? 18
                                         : 19,
                  .alignment = column == 1 ? cell_alignment::left : cell_alignment::right};
  if (row == 4) {
    if (column == 1) made.text = translate("Name of the plane");
    if (column == 2) {
      made.text = working_name_;
      made.width = 50;
      made.alignment = cell_alignment::left;
      made.input = cell_input::value;
    }
    return made;
  }
  if (column == 1) {
    // Rows 1, 2 and 3 become points A, B and C.
    made.text = translate("Point (") + std::string(1, static_cast<char>('A' + row - 1)) + translate(") on plane");
  } else if (column == 5) {
    // Measured to the current plane, so after an edit it shows how far the point has moved off
    // until a new plane is generated.
    made.text = c_format("%10.5f", Afstand_van_punt_tot_vlak(point(row), plane_));
  } else {
    // A changeable reference in a const method, which works because `working_` is mutable; making
    // the text takes the value as non-const.
    RV_extended_real_type& coordinate = working_[row][column - 2];
    const table_cell numeric = boundary_value_cell(false, column - 2, coordinate);
    made.text = boundary_value_text(14, coordinate).cell;
    // The cell text is rounded or shortened; this form keeps the full value and its reference, and
    // `set_text` reads it back.
    made.exact = exact_boundary_value(column - 2, coordinate);
    made.input = numeric.input;
    made.characters = numeric.characters;
    made.functions = numeric.functions;
  }
  return made;
}

// Common path for measuring, typing and pasting. With `typed` false the position is measured; a
// given `text` is used as it stands, and without one a typed edit reads the cell.
void angled_plane_screen::edit(int row, int column, bool typed, std::optional<std::string_view> text,
                               table_requests& table) {
  if (row == 4) {
    if (column == 2) {
      // Must outlive the use of `text`, which is a view into this string once something has been
      // read.
      std::optional<std::string> read;
      if (!text) read = table.read_cell_value(name_capacity);
      if (read) text = *read;
      if (text) working_name_ = std::string(text->substr(0, name_capacity));
    }
  } else if (row >= 1 && row <= 3) {
    const int axis = axis_of_column(column);
    // F5 gives the coordinate as an absolute value or one from a reference plane: in the measurement window.
    if (typed && !text && table.cell_function() == 5) typed = false;
    std::optional<std::string> read;
    if (typed && !text) read = axis == 0 ? table.read_length_value(14) : table.read_cell_value(14);
    // Input that was broken off leaves the point as it was and does not enable Cancel.
    if (typed && !text && !read) return;
    if (read) text = *read;
    edit_boundary_value(typed ? boundary_edit::typed : boundary_edit::measure, text, {}, false, false, false, axis,
                        working_[row][axis]);
    // Keeps the absolute point equal to the edited definition. `plane_` is left alone on purpose
    // of the distance column, which compares the two.
    points_[static_cast<std::size_t>(row - 1)] = point_of(working_[row]);
  }
  cancel_enabled_ = true;
  table.redraw();
}

void angled_plane_screen::enter(int row, int column, table_requests& table) {
  // A position is measured; the name is typed.
  edit(row, column, row == 4, std::nullopt, table);
}

void angled_plane_screen::alter(int row, int column, table_requests& table) {
  edit(row, column, true, std::nullopt, table);
}

entry_answer angled_plane_screen::set_text(int row, int column, std::string_view text, table_requests& table) {
  // The name has no exact value to restore, so the table passes it on as an ordinary edit.
  if (row == 4 && column == 2) return entry_answer::edit_by_action;
  if (row < 1 || row > 3 || column < 2 || column > 4) return entry_answer::refused;
  const int axis = axis_of_column(column);
  const auto exact = read_exact_boundary_value(table.exact_value());
  if (!exact) {
    // A text from elsewhere is taken as typed, when it is a number.
    const bool number =
        !text.empty() && std::ranges::all_of(text, [](char c) { return is_number_character(c, false); });
    if (!number) return entry_answer::not_recognised;
    edit(row, column, true, text, table);
    return entry_answer::taken;
  }
  // A plane that the value is measured from lies across its own axis only: another axis takes the position alone.
  if (exact->index != axis) {
    // The absolute position is written out in full, so that nothing is lost to the three decimals
    // of the cell.
    edit(row, column, true, exact_number_text(exact->absolute), table);
    return entry_answer::taken;
  }
  RV_extended_real_type& coordinate = working_[row][axis];
  // On the same axis the value keeps its reference instead of becoming a bare position. It is
  // resolved before the point is computed, because the point needs the complete coordinate.
  coordinate.kind = exact->value.kind;
  coordinate.reference = exact->value.reference;
  RV_set_value(coordinate, exact->value.value);
  RV_resolve_extended_real(coordinate, -1);
  points_[static_cast<std::size_t>(row - 1)] = point_of(working_[row]);
  cancel_enabled_ = true;
  table.redraw();
  return entry_answer::taken;
}

std::vector<table_command> angled_plane_screen::commands() const {
  return {{"S", translate("Shift point (along the cursor's coordinate) towards the angled plane"), translate("Shift")},
          {"P", translate("Project point perpendicular to the angled plane"), translate("Project")},
          {"G", translate("Generate plane through these three points"), translate("Generate")},
          {"O", translate("Toggle this angled plane into an orthogonal (ordinary) plane"), translate("Orthonogal")},
          {"C", translate("Leave this menu without saving or processing the modification of plane orientation"),
           translate("Cancel")}};
}

// Cancel becomes available after the first edit of a coordinate or the name.
bool angled_plane_screen::command_enabled(std::string_view key, int) const { return key != "C" || cancel_enabled_; }

void angled_plane_screen::command(std::string_view key, int row, int column, table_requests& table) {
  if (key.empty()) return;
  // Row 4 holds the name, so projecting and shifting have no point to work on there.
  const bool on_a_point = row >= 1 && row <= 3;
  switch (key[0]) {
    case 'G':
      plane_through_three_points();
      break;
    case 'P':
      if (on_a_point) project(row);
      break;
    case 'S':
      if (on_a_point) shift(row, axis_of_column(column));
      break;
    case 'O':
      // Returns without a redraw: the screen is either being left, or the user refused and nothing
      // changed.
      make_orthogonal(table);
      return;
    case 'C':
      // This result makes `may_leave` return at once, so the caller's records stay untouched.
      result_ = angled_plane_result::unchanged;
      points_ = start_points_;
      plane_ = start_plane_;
      table.leave();
      return;
    default:
      return;
  }
  table.redraw();
}

// Fits into a local plane first, so `plane_` keeps its old value when the fit fails. The points go
// in as absolute positions; references to other planes play no part.
bool angled_plane_screen::plane_through_three_points() {
  RV_point a = RV_point_as_absolute_constraints(points_[0].x, points_[0].y, points_[0].z);
  RV_point b = RV_point_as_absolute_constraints(points_[1].x, points_[1].y, points_[1].z);
  RV_point c = RV_point_as_absolute_constraints(points_[2].x, points_[2].y, points_[2].z);
  vector_type0 made{};
  switch (RV_plane_through_3_points(a, b, c, made)) {
    case plane_through_points_result::made:
      plane_ = made;
      return true;
    case plane_through_points_result::points_coincide:
      Y_message(translate("Two (or more) specified points coincide, within a tolerance of ") +
                    c_format("%3.2f", coinciding_points_distance) + translate(" m. This is not allowed ") +
                    translate(", so no new plane will be created."),
                message_kind::informative);
      return false;
    default:
      Y_message(translate("The given points do not constitute a valid plane") +
                    translate(", so no new plane will be created."),
                message_kind::informative);
      return false;
  }
}

void angled_plane_screen::store_points_as_boundaries() {
  for (int i = 1; i <= 3; ++i)
    for (int axis = 0; axis < 3; ++axis) {
      RV_extended_real_type& coordinate = working_[i][axis];
      // A coordinate without a kind is about to get a position, so it becomes finite.
      if (coordinate.kind == RV_oneindig_type::not_set) coordinate.kind = RV_oneindig_type::finite;
      RV_set_absolute_position(coordinate, points_[static_cast<std::size_t>(i - 1)][axis], -1);
    }
}

// Moves the point perpendicular to the plane, so more than one coordinate can change; the plane
// stays.
void angled_plane_screen::project(int row) {
  vector_type0& moved = points_[static_cast<std::size_t>(row - 1)];
  moved = projected(moved, plane_);
  store_points_as_boundaries();
}

// Keeps the coordinate of `axis` and moves the others until the point lies on the plane. Every
// step projects the point and then puts the kept coordinate back. For the plane z = x and point
// (4, 0, 0) with x kept, the steps give z = 2, 3, 3.5 and so on towards (4, 0, 4), halving the
// gap; after 26 steps the correction is below the limit.
void angled_plane_screen::shift(int row, int axis) {
  vector_type0& moved = points_[static_cast<std::size_t>(row - 1)];
  const double kept = moved[axis];
  // The cap is needed for a plane perpendicular to `axis`: putting the coordinate back then undoes
  // the whole projection, and the point ends where it began.
  for (int step = 0; step < most_shift_steps; ++step) {
    moved = projected(moved, plane_);
    const double change = moved[axis] - kept;
    moved[axis] = kept;
    if (std::fabs(change) < shift_settled) break;
  }
  store_points_as_boundaries();
}

void angled_plane_screen::make_orthogonal(table_requests& table) {
  vector_type0 centre = vector_add(vector_add(points_[0], points_[1]), points_[2]);
  centre = {centre.x / 3, centre.y / 3, centre.z / 3, 1};
  const vector_type0 turned = nearest_principal_plane(plane_, centre);
  // The user is asked only when turning moves a point noticeably. Up to the answer nothing has
  // been modified, so a refusal needs no restoring.
  bool far = false;
  for (const vector_type0& point : points_)
    far = far || std::fabs(Afstand_van_punt_tot_vlak(point, turned)) > on_orthogonal_plane;
  if (far) {
    const std::string kind = to_lower(RV_plane_kind_name(RV_plane_orientation(turned), 2, false));
    if (!Y_question(translate("Are you sure to transform this angled plane into a ") + kind + " (op " +
                    c_format("%4.3f", plane_signed_offset(turned)) + " m) ?"))
      return;
  }
  // The plane goes first, because the points are projected onto the new one and stored after that.
  plane_ = turned;
  for (vector_type0& point : points_) point = projected(point, plane_);
  store_points_as_boundaries();
  // Set before leaving, so that `may_leave` keeps this result and skips its own comparison.
  result_ = angled_plane_result::made_orthogonal;
  table.leave();
}

bool angled_plane_screen::may_leave() {
  if (result_ == angled_plane_result::unchanged) return true;
  // Fits again, so edits made after the last generate command are still taken into the plane.
  if (!plane_through_three_points()) {
    if (!Y_question(translate("Are you sure to quit, the (possible) coordinate changes will not be processed then ?")))
      return false;
    // This way out skips the copying below, so the caller keeps its own points, plane and name.
    points_ = start_points_;
    plane_ = start_plane_;
    return true;
  }
  if (result_ != angled_plane_result::made_orthogonal) {
    // The plane counts as unchanged when the starting points still lie on the new one, so moving
    // points within the plane is no change. A coordinate that refers to another plane than before
    // does count, even at the same position.
    bool unchanged = true;
    for (const vector_type0& point : start_points_)
      unchanged = unchanged && std::fabs(Afstand_van_punt_tot_vlak(point, plane_)) <= on_fitted_plane;
    for (int i = 1; i <= 3; ++i)
      for (int axis = 0; axis < 3; ++axis)
        unchanged = unchanged && working_[i][axis].reference == boundary_[i][axis].reference;
    result_ = unchanged ? angled_plane_result::unchanged : angled_plane_result::changed;
  }
  // Also done when the result is `unchanged`: points moved within the plane and a new name are
  // still handed back.
  definition_ = RV_make_plane_equation(plane_);
  for (int i = 1; i <= 3; ++i) {
    boundary_[i] = working_[i];
    RV_resolve_extended_reals(boundary_[i]);
  }
  name_ = working_name_;
  return true;
}

angled_plane_result angled_plane_dialog(std::string_view title, plane_boundary_record& boundary,
                                        RV_reference_plane_equation_type& definition, std::string& name) {
  // The screen holds references to these records, so they must stay alive while it runs;
  // `may_leave` fills them.
  angled_plane_screen screen(title, boundary, definition, name);
  run_table_screen_in_window(screen, title, 100, 12);
  return screen.result();
}

}  // namespace sombrelk
