#pragma once

// The measurement window: one position entered as an absolute value or as a distance from a reference plane, in
// metres or, along the length, in frames.

#include <string>
#include <string_view>

#include "layout/planes/reference_planes.hpp"

namespace sombrelk {

enum class measurement_result { unchanged = 0, confirmed = 1, switch_to_angled = 2 };

struct measurement_request {
  RV_reference_plane_class* edited_plane = nullptr;  ///< never offered as reference, nor what is measured from it
  std::string* name = nullptr;                       ///< shown in the name field and written at each edit
  std::string title;
  int* axis = nullptr;             ///< 0 length, 1 breadth, 2 height, 3 angled; changed when the user picks another
  int mode = 1;                    ///< -1 a coordinate of a point, 1 the distance of a plane
  bool angled_references = false;  ///< for a point: angled reference planes are offered too
  bool reference_plane_value = false;
  bool angled_switch = false;
  bool name_field = false;
  bool choose_axis = false;  ///< also shows the name field
};

/// Runs the window on `value`, which changes only when the user keeps the change.
measurement_result relative_measurement_window(const measurement_request& request, RV_extended_real_type& value);

/// The windows open at the moment, one within another.
int measurement_window_nesting();

}  // namespace sombrelk
