#pragma once

// Boundary values in the cells of table screens: the cell that takes a position, its text and status texts, and
// its edit by a typed number or by measuring in the measurement window.

#include <optional>
#include <string>
#include <string_view>

#include "layout/planes/extended_reals.hpp"
#include "screens/table/table_model.hpp"

namespace sombrelk {

/// A cell for a position of the orientation (0 to 2 the axes, 3 angled).
table_cell numeric_position_cell(int orientation, bool allow_infinite);
/// The cell of value `index` (0 length, 1 breadth, 2 height) of a point, with the functions of that axis; infinite
/// input only when allowed and the value is measured from no reference plane.
table_cell boundary_value_cell(bool allow_infinite, int index, const RV_extended_real_type& value);
/// The characters that such a cell takes.
bool is_number_character(char c, bool allow_infinite);

struct boundary_value_texts {
  std::string cell;       ///< right-aligned to the width where it fits
  std::string value;      ///< for the status bar: the position in metres, or the infinite text
  std::string reference;  ///< for the status bar: the distance from the reference plane and its name; or empty
};
/// The texts of a value shown `width` characters wide.
boundary_value_texts boundary_value_text(int width, RV_extended_real_type& value);

/// A number as the exact value of a cell (`table_cell::exact`), and back; none for a text that is no such number.
std::string exact_number_text(double number);
std::optional<double> exact_number(std::string_view text);

/// A boundary value of axis `index` as the exact value of its cell: its kind, the value as entered, the plane it is
/// measured from and its absolute value, so that undo, redo and a paste give it back as it was.
std::string exact_boundary_value(int index, RV_extended_real_type& value);
struct exact_boundary {
  int index = 0;
  RV_extended_real_type value;  ///< kind, value and reference
  double absolute = 0;
};
std::optional<exact_boundary> read_exact_boundary_value(std::string_view text);

/// How a boundary value is edited: in the measurement window, or from a typed text.
enum class boundary_edit { measure, typed };

/// What the cell's value becomes of a typed text; false when the window was cancelled. `index` is the axis (0 length,
/// 1 breadth, 2 height). A measure opens the window titled `title` ("Point measurement" when empty).
bool edit_boundary_value(boundary_edit how, std::optional<std::string_view> typed, std::string_view title,
                         bool angled_references, bool allow_infinite, bool breadth_not_negative, int index,
                         RV_extended_real_type& value);

/// How a key typed in a boundary-value cell edits it: letters other than the infinite ones measure.
boundary_edit boundary_edit_of_key(char key);

/// Beyond these a typed position stands for infinity (m): along the length, and across or up.
inline constexpr double typed_length_limit = 1500;
inline constexpr double typed_breadth_limit = 500;

}  // namespace sombrelk
