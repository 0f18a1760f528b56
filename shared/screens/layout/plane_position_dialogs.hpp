#pragma once

// The dialogs in which a plane gets its position: the measurement window for a plane along an axis, the angled-plane
// dialog for any other, with the switch between them; and the measuring of one coordinate of a point.

#include <string>
#include <string_view>

#include "compat/values/arrays.hpp"
#include "layout/planes/reference_planes.hpp"

namespace sombrelk {

/// The three points by which an angled plane is given.
using plane_boundary_record = StaticArray<RV_point, 1, 3>;

/// Edits the plane until a dialog ends otherwise than by switching; true when the user confirmed. `kind` is 0 to 2 for
/// the axes and 3 for angled; without a boundary record the plane cannot become angled. `edited` is the reference
/// plane whose position this is, or null.
bool edit_plane_position(std::string& name, std::string_view title, int& kind, bool reference_plane, bool name_field,
                         bool choose_axis, bool new_plane, plane_boundary_record* boundary,
                         RV_reference_plane_equation_type& equation, RV_reference_plane_class* edited = nullptr);

/// A new plane, transverse to start with, titled as a reference plane or a physical plane.
bool new_plane_dialog(RV_reference_plane_equation_type& equation, bool reference_plane, plane_boundary_record* boundary,
                      std::string& name);

/// The position of an existing plane, titled by its abbreviation.
bool edit_existing_plane_position(std::string& name, bool name_field, bool choose_axis, std::string_view abbreviation,
                                  plane_boundary_record* boundary, RV_reference_plane_equation_type& equation,
                                  RV_reference_plane_class* edited = nullptr);

/// One coordinate (axis 0 to 2) of a point in the measurement window; true when the user confirmed.
bool measure_point(RV_extended_real_type& value, int axis, std::string_view title, bool angled_references);

}  // namespace sombrelk
