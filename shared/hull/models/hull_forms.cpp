/*
 * Turns the hull forms that the settings or a caller name into models. Each form is read, brought
 * to its side, scaled and shifted by `placed`, and the resulting parts are registered together as
 * one model. Recoverable errors from any of these steps end in the two reading functions, which
 * show the message and return a handle that names no model.
 */
#include "hull/models/hull_forms.hpp"

#include <cmath>
#include <utility>

#include "base/program/internal_error.hpp"
#include "base/program/program_identification.hpp"
#include "base/project/relative_names.hpp"
#include "base/user_port.hpp"
#include "hull/files/refusal.hpp"
#include "hull/models/detail/form_reading.hpp"
#include "hull/models/detail/part_descriptions.hpp"
#include "hull/shapes/detail/intersection.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

// The defaults leave the size and place of a form as they are.
struct placement {
  zijde_type side = zijde_type::sb_and_ps;
  vector_type0 shift = vector_zero();  ///< as if to starboard
  double scale = 1;
  double factor = 1;
};

// Both sides have to pass the margin, so a half hull with corners slightly beyond the centre plane
// still counts as one side.
bool crosses_centre_plane(const polyhedron& shape) {
  const extent bounds = bounds_of(shape);
  return bounds.low.y < -centre_plane_margin && bounds.high.y > centre_plane_margin;
}

/// Frames are always drawn to starboard, but a surface model of one side may be drawn to either.
polyhedron drawn_to_starboard(polyhedron shape) {
  // Starboard is positive y. A shape that does not reach beyond the margin there is taken to lie
  // to port.
  return bounds_of(shape).high.y > centre_plane_margin ? std::move(shape) : mirrored(std::move(shape));
}

// In a frame x is the breadth and y the height, so they take the y and z of the shift. Frames of a
// form on both sides get no shift in breadth.
void place_frames(hydfile_spanten_type& form, const placement& place) {
  const double outwards = place.side == zijde_type::sb_and_ps ? 0 : place.shift.y;
  for (polyline_spant_type& frame : form.frames) {
    frame.position = static_cast<float>(frame.position * place.scale + place.shift.x);
    for (Tpoly_vertex_list& contour : frame.polygon.contours) {
      for (Tpoly_vertex& vertex : contour.vertices) {
        vertex.x = vertex.x * place.scale + outwards;
        vertex.y = vertex.y * place.scale + place.shift.z;
      }
    }
  }
  // The curves close on the centre plane, so they cannot follow a form that leaves it.
  if (place.scale != 1 || vector_length(place.shift) > 0) form.spline_frames.clear();
}

part_description placed(part_description form, const placement& place) {
  // Each comparison is false for a value that is not a number, so that is refused as well.
  const bool is_sound = vector_length(place.shift) <= largest_hull_coordinate && place.scale > 0 &&
                        place.scale <= largest_hull_coordinate && std::isfinite(place.factor);
  if (!is_sound) throw recoverable_error(translate("The shift, scale or permeability of a hull form is out of range."));

  // This has to precede the shift, since the half is mirrored in the ship's own centre plane. A
  // shape that has both sides already is left alone, or it would count double.
  if (place.side == zijde_type::sb_and_ps && !crosses_centre_plane(form.shape)) form.shape = on_both_sides(form.shape);
  // A port form is shifted while it lies to starboard and mirrored afterwards, so a positive shift
  // in breadth is outwards on either side: y = 2 with a shift of 3 becomes 5, then -5.
  if (place.side == zijde_type::ps_only) form.shape = drawn_to_starboard(std::move(form.shape));
  form.shape = moved(std::move(form.shape), place.shift, place.scale);
  if (place.side == zijde_type::ps_only) form.shape = mirrored(std::move(form.shape));
  // Scaled first, then shifted: station 10 with scale 2 and shift 5 comes to 25.
  for (double& station : form.stations) station = station * place.scale + place.shift.x;
  if (form.frames) place_frames(*form.frames, place);
  form.side = place.side;
  form.factor = place.factor;
  return form;
}

/// A form that the settings name, perhaps with '&' or in a folder from which the ship has since been moved.
part_description read_named_form(std::string given) {
  return read_form(resolve_file_next_to_ship(given, true).work, {});
}

part_description demi_hull(const std::string& name, zijde_type side) {
  part_description form = read_named_form(name);
  // The surface model of a symmetric ship has both sides, where its frames have one.
  form.shape = crosses_centre_plane(form.shape) ? divided_at_centre(form.shape).starboard
                                                : drawn_to_starboard(std::move(form.shape));
  // The half lies to starboard here, whichever side its file showed; `placed` mirrors it for port.
  return placed(std::move(form), {side});
}

// The main hull, or its starboard half, comes first, and `read_ship_hull` relies on that. For an
// asymmetric ship `name` is not used, as the settings name both halves.
std::vector<part_description> parts_of_ship(const std::string& name) {
  std::vector<part_description> parts;
  if (integ_asymmetric_hull()) {
    parts.push_back(demi_hull(Ruvoinstellingen.asymmetrisch_schip.fnaam_SB, zijde_type::sb_only));
    parts.push_back(demi_hull(Ruvoinstellingen.asymmetrisch_schip.fnaam_BB, zijde_type::ps_only));
  } else {
    parts.push_back(placed(read_form(name, {}), {}));
  }
  // The added forms are numbered from 1, up to and including their count.
  for (int i = 1; i <= Ruvoinstellingen.meervormen.aantal_meervormen; ++i) {
    const meervorm_type& added = Ruvoinstellingen.meervormen.meervormen[i];
    parts.push_back(placed(read_named_form(added.file_naam),
                           {.side = added.zijde,
                            .shift = vector_make(added.delta_lengte, added.delta_breedte, added.delta_hoogte),
                            .factor = added.permeabiliteit}));
  }
  return parts;
}

}  // namespace

void check_hullform_available(const std::string& name) {
  if (form_exists(name)) return;
  halt_with_message(translate_sentence("No hull form is available for $s, so this module cannot continue.", {name}));
}

bool integ_asymmetric_hull() { return Ruvoinstellingen.asymmetrisch_schip.asymmetrisch_schip; }

integ_model read_ship_hull(const std::string& name) {
  // Cleared first, so that a failed reading does not leave the mark of the previous hull.
  hullform_is_loading_computer_file = false;
  try {
    // One part that cannot be read fails the whole ship; no model is made of the rest.
    std::vector<part_description> parts = parts_of_ship(name);
    // Read before the parts are moved away. There is a first part, because `parts_of_ship` adds
    // the hull itself unless it throws.
    hullform_is_loading_computer_file = parts.front().frames && parts.front().frames->for_loading_computer;
    return register_parts(std::move(parts), model_role::buoyant);
  } catch (const recoverable_error& error) {
    Y_message(error.what(), message_kind::error);
    return {};
  }
}

integ_model integ_read_external_body(const std::string& name, zijde_type side, const vector_type0& shift, double scale,
                                     std::string_view message_prefix) {
  try {
    // The factor is not given and so stays 1.
    return register_parts({placed(read_form(name, message_prefix), {side, shift, scale})}, model_role::compartment);
  } catch (const recoverable_error& error) {
    Y_message(std::string(message_prefix) + error.what(), message_kind::error);
    return {};
  }
}

}  // namespace sombrelk
