#pragma once

// The window that shows how the layout meets its constraints: for each selected constraint that a plane or a
// compartment carries, a column with its abbreviation, its type, a trackbar that weakens or strengthens it, its
// upper limit, its present value (red when it is not met) and its lower limit; and a button under them that runs the
// layout optimisation.
//
// Lengths are tenths of a millimetre in the window, x from the left and y up from the bottom.

#include <functional>
#include <string>

#include "layout/constraints/constraint_list.hpp"

#include "ui/window_open.hpp"

namespace sombrelk {

/// The width of each constraint's column, and the height of the button under the columns.
inline constexpr int constraint_band_width = 200;
inline constexpr int evaluation_button_height = 75;

/// The event procedure of the evaluation window, to open a frame window with: when the window opens it makes its
/// columns, and it serves them and the button too. `finished` is called after an optimisation that moved planes.
window_event_procedure evaluate_constraints_window(std::function<void()> finished);

/// The fields of a constraint's column, from the top down.
enum class evaluation_field { abbreviation, type, trackbar, upper_limit, value, lower_limit };

/// What a field of constraint `c` shows while its value is `value`: limits and values with three decimals, "-" for
/// what the type or the group leaves unused, nothing for a field or a group that shows none (the trackbar has no
/// text).
std::string evaluation_field_text(const randvoorwaarde_type& c, double value, evaluation_field field);

/// The trackbar position of a scaling factor: ten times its decimal logarithm, rounded, within -50 .. 50.
int trackbar_position(double scaling);

/// The window's fields, as the window shows them now, for the considered constraint `index` (from 1), and its
/// button. None for a constraint that has no fields and when the window is not open.
window_info_type* evaluation_field_window(int index, evaluation_field field);
window_info_type* evaluation_button_window();

}  // namespace sombrelk
