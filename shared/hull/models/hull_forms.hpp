#pragma once

// Models from hull-form files. A form is named without its suffix. It is read from its ".tri" file when the settings
// prefer that and there is one, and otherwise from its ".frames" file.

#include <string>
#include <string_view>

#include "geom/vector.hpp"
#include "hull/models/model.hpp"
#include "settings/record/side.hpp"

namespace sombrelk {

/// When there is no hull form of this name, tells the user that the module cannot continue and ends the program.
void check_hullform_available(const std::string& name);

/// Whether the settings give the hull as two demi-hulls.
bool integ_asymmetric_hull();

/// The buoyant model of a ship: the form `name` or else the settings' demi-hulls, and the settings' added parts. If any
/// of them cannot be read the user is told, and the handle names no model.
integ_model read_ship_hull(const std::string& name);

/// The model of a compartment that has a form of its own, enlarged `scale` times and then shifted. To port the shift
/// is mirrored, and so is the form unless it lies there already. If it cannot be read the user is told, behind
/// `message_prefix`, and the handle names no model.
integ_model integ_read_external_body(const std::string& name, zijde_type side, const vector_type0& shift, double scale,
                                     std::string_view message_prefix);

}  // namespace sombrelk
