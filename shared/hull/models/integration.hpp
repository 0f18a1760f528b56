#pragma once

#include <functional>
#include <optional>

#include "geom/vector.hpp"
#include "hull/models/model.hpp"
#include "hull/volume_moments.hpp"
#include "hull/water_surface.hpp"

// Integrals over models. They are exact, allocate nothing and, but for the process-wide maximum weight, take no lock.
// Every surface is over this thread's `integ_reference_length`.

namespace sombrelk {

enum class surface_kind {
  plane,  ///< the liquid in a tank
  sea,    ///< the outside water, which carries the thread's wave
};

/// Adds `factor` times the volume and moments of `model` below `surface` to `sums`.
void integ_sum_part_properties(const integ_model& model, double factor, const water_surface& surface,
                               volume_moments& sums, surface_kind kind = surface_kind::plane);

/// What `hull` displaces in a sea of `density` (t/m³), on the thread's wave. Here and in the maximum weight the volume
/// is moulded, and the weight includes the settings' appendage coefficient.
volume_properties integ_hull_properties(const integ_model& hull, const water_surface& surface, double density);

/// The same, and the moments of its waterplane in `waterplane`, or nothing there on a wave or when the hull's kind of
/// body cannot tell them.
volume_properties integ_hull_properties(const integ_model& hull, const water_surface& surface, double density,
                                        std::optional<waterplane_moments>& waterplane);

/// The same for the current model and the current specific gravity.
volume_properties integ_hull_properties(const water_surface& surface);

/// The most that `hull` can carry in a sea of `density`, and where: what it displaces wholly under water, which is the
/// same at every inclination.
volume_properties integ_maximum_weight(const integ_model& hull, double density);

/// The same in the current specific gravity.
volume_properties integ_maximum_weight(const integ_model& hull);

/// The same for every buoyant model that is registered, by any thread.
volume_properties integ_maximum_weight();

/// The plane of `surface`, with a unit normal that points out of the water.
vector_type0 integ_heel_transform(const water_surface& surface);

/// Calls `visit` with every corner point of every part of `model`.
void integ_visit_parts_default(const integ_model& model, const std::function<void(const vector_type0&)>& visit);

}  // namespace sombrelk
