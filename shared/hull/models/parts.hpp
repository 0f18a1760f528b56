#pragma once

// What a model is made of, and what it looks like. Any number of threads may ask at once.

#include <functional>
#include <optional>
#include <vector>

#include "brep/model/solid.hpp"
#include "compat/program/file_time.hpp"
#include "geom/extent.hpp"
#include "geom/polygon.hpp"
#include "hull/files/frames.hpp"
#include "hull/models/model.hpp"
#include "settings/record/side.hpp"

namespace sombrelk {

/// Calls `visit` with the side and the handle of each simple part, however deeply `model` is composed.
void integ_for_each_part(const integ_model& model, const std::function<void(zijde_type, const integ_model&)>& visit);

/// The box around a model. Both corners are the origin for an empty model, and for a handle that names none.
extent integ_model_extent(const integ_model& model);

/// The frames of a simple part, at their place along the ship. A part that was not made of frames gives the halves of
/// its sections. None for a composed model, and for a handle that names no model.
std::optional<hydfile_spanten_type> integ_get_part_data(const integ_model& part);

/// Whether a simple part has a section at any x: it was not made of frames. Never for a composed model.
bool integ_part_cut_anywhere(const integ_model& part);

/// The halves (y >= 0) of the sections of a part that can be cut anywhere, at those of `stations` (m, ascending) that
/// fall within it; a station where the part has nothing gives no frame. A station no further than `end_reach` (m)
/// beyond an end of the part is cut at that end and keeps its own x: the section of a flat end there is its outline.
/// A station no further than `end_reach` from an end always gives a frame, one without contours where the end is a
/// point or a line. None for a part made of frames, a composed model, and a handle that names no model.
std::optional<hydfile_spanten_type> integ_cut_part_at(const integ_model& part, const std::vector<double>& stations,
                                                      double end_reach = 0);

// These three hold for a composed model when they hold for any part, and never for a handle that names no model.

/// Whether the model has any volume.
bool integ_body_usable(const integ_model& model);
/// Whether `integ_for_each_section` gives its sections.
bool integ_body_has_sections(const integ_model& model);
/// Whether `integ_part_solid` gives its solid.
bool integ_body_has_solids(const integ_model& model);

/// The latest local time of the parts: when the file of one was written, or when it was cut. It never changes. Unset
/// for boxes, and for a handle that names no model.
FILETIME integ_body_time(const integ_model& model);

/// A new solid with the shape of a simple part; null when the part has none.
owned_solid integ_part_solid(const integ_model& part);

/// A new solid of all the parts, joined where they lie against each other; null unless each has a solid.
owned_solid integ_body_solid(const integ_model& model);

/// Calls `visit` with the x and the (y, z) polygon of the model's sections, from aft to fore: at the stations of the
/// hull, and where the model itself begins, ends or breaks. A step gives two at one x, the aft one first;
/// where a gap begins or ends, one of them is empty.
void integ_for_each_section(const integ_model& model, const std::function<void(double, const Tpoly_polygon&)>& visit);

/// The section by any plane, in the (u, v) of that plane's `transformation_matrix`. A face that lies in the plane is
/// part of it. Contours run as `poly_polygon_clip_eps` leaves them.
Tpoly_polygon integ_plane_section(const integ_model& model, const vector_type0& plane);

}  // namespace sombrelk
