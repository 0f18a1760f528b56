#pragma once

#include "brep/model/solid.hpp"
#include "hull/models/model.hpp"
#include "settings/record/side.hpp"

namespace sombrelk {

/// What a prepared body gives besides its volumes, which are exact at every level.
enum class preparation_level { sections_and_solids, sections, solids };

/// The model of what lies both in `solid` and in `limit`, which is the hull or any other model: a tank in the hull, or
/// a hold below the surface of its cargo. When nothing does, the handle names no model. The solid is only read, and
/// the model does not count in the maximum weight. Safe from any thread.
///
/// `side` says where the solid goes:
///  - `sb_only`: one starboard part, as it lies;
///  - `ps_only`: one port part, mirrored unless the solid's centre lies to port already;
///  - `sb_and_ps`: the solid together with its mirror image, as one part on each side of the centre plane;
///  - `no_specific_side`: as it lies, as one part on each side of the centre plane that it reaches.
///
/// Its volume counts `factor` times. Of the factors of the parts of `limit` only the signs matter, and where
/// two of them overlap the solid counts twice, as the displacement does. A cut that does not close is a
/// `recoverable_error`.
integ_model integ_prepare_solid(const integ_model& limit, const solid_type& solid,
                                zijde_type side = zijde_type::no_specific_side,
                                preparation_level level = preparation_level::sections_and_solids, double factor = 1);

}  // namespace sombrelk
