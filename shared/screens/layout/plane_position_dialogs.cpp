/*
 * Runs the dialogs that place a plane or measure a point, on top of the measurement window and the
 * angled-plane dialog. For a plane, edit_plane_position loops between the two as the user
 * switches, with `kind` deciding which comes next; the equation is edited in place. The other
 * functions prepare its arguments, apart from measure_point, which goes straight to the
 * measurement window.
 */
#include "screens/layout/plane_position_dialogs.hpp"

#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "layout/planes/plane_names.hpp"
#include "screens/layout/angled_plane_dialog.hpp"
#include "screens/layout/measurement_window.hpp"

namespace sombrelk {

// `kind` is updated along the way, both by the window when the user picks another axis and by the
// switches here, so afterwards it tells which sort of plane was edited last.
bool edit_plane_position(std::string& name, std::string_view title, int& kind, bool reference_plane, bool name_field,
                         bool choose_axis, bool /*new_plane*/, plane_boundary_record* boundary,
                         RV_reference_plane_equation_type& equation, RV_reference_plane_class* edited) {
  while (true) {
    if (kind >= 0 && kind <= 2) {
      // The window shows a coordinate along the axis, whichever way the normal points.
      RV_extended_real_type distance = equation.distance;
      // The distance is measured along the normal, so it has the opposite sign of the coordinate
      // when the normal points to the negative side. With normal (0, -1, 0) and distance -5 the
      // window shows 5. Value and resolved value must be flipped together.
      double sign = vector_dominant_axis_negative(equation.normal) ? -1 : 1;
      distance.value *= sign;
      distance.resolved *= sign;
      const measurement_request request{.edited_plane = edited,
                                        .name = &name,
                                        .title = std::string(title),
                                        .axis = &kind,
                                        .mode = 1,
                                        .angled_references = true,
                                        .reference_plane_value = reference_plane,
                                        .angled_switch = boundary != nullptr,
                                        .name_field = name_field,
                                        .choose_axis = choose_axis};
      const measurement_result result = relative_measurement_window(request, distance);
      // The user picked another axis, so the old normal no longer fits. The new one points to the
      // positive side, where coordinate and distance are equal, hence the sign of 1.
      if (RV_plane_orientation(equation.normal) != kind) {
        equation.normal = vector_all_zero();
        equation.normal[kind] = 1.0;
        sign = 1;
      }
      // Turns the coordinate back into a distance along the normal; with the first normal above, 5
      // becomes -5 again.
      distance.value *= sign;
      distance.resolved *= sign;
      equation.distance = distance;
      RV_resolve_extended_real(equation.distance, +1);
      if (result != measurement_result::switch_to_angled) return result == measurement_result::confirmed;
      // Only an absolute position can continue as an angled plane. Otherwise `kind` stays as it
      // was, and after the message the measurement window opens again.
      if (RV_is_absolute(distance)) {
        kind = 3;
      } else {
        Y_message(translate("This plane is defined relatively, so it cannot be toggled into an angled plane"),
                  message_kind::error);
      }
      continue;
    }
    // An angled plane is given by its three points; without them it cannot be edited here.
    if (!boundary) return false;
    const angled_plane_result result = angled_plane_dialog(title, *boundary, equation, name);
    if (result != angled_plane_result::made_orthogonal) return result == angled_plane_result::changed;
    // The plane has become orthogonal, so its axis is read from the equation and the next round
    // continues in the measurement window.
    kind = RV_plane_orientation(RV_plane_equation(equation));
  }
}

bool new_plane_dialog(RV_reference_plane_equation_type& equation, bool reference_plane, plane_boundary_record* boundary,
                      std::string& name) {
  name.clear();
  RV_init_plane_equation(equation);
  // The kind is local: a caller learns the final orientation from the equation.
  int kind = 0;
  return edit_plane_position(name, translate(reference_plane ? "New reference plane" : "New physical plane"), kind,
                             reference_plane, true, true, true, boundary, equation);
}

bool edit_existing_plane_position(std::string& name, bool name_field, bool choose_axis, std::string_view abbreviation,
                                  plane_boundary_record* boundary, RV_reference_plane_equation_type& equation,
                                  RV_reference_plane_class* edited) {
  // The first dialog follows from the equation itself, and a plane counts as a reference plane
  // when `edited` is given.
  int kind = RV_plane_orientation(RV_plane_equation(equation));
  return edit_plane_position(name, abbreviation, kind, edited != nullptr, name_field, choose_axis, false, boundary,
                             equation, edited);
}

bool measure_point(RV_extended_real_type& value, int axis, std::string_view title, bool angled_references) {
  // The window writes to the name at each edit, so it needs a string even though no name field is
  // shown. The axis is this function's own copy.
  std::string no_name;
  const measurement_request request{
      .name = &no_name, .title = std::string(title), .axis = &axis, .mode = -1, .angled_references = angled_references};
  return relative_measurement_window(request, value) == measurement_result::confirmed;
}

}  // namespace sombrelk
