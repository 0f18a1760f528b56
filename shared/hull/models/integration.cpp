/*
 * Integrates models below a water surface. The surface becomes a plane over this thread's
 * reference length, the body returns its volume moments beneath it, and for hulls one weighing
 * step turns those into displacement. A thread wave that disturbs the surface replaces the plane
 * for the sea, while tank liquid stays flat. The thread's length and wave must therefore be set
 * beforehand, on the calling thread.
 */
#include "hull/models/integration.hpp"

#include "hull/bodies/body.hpp"
#include "hull/bodies/detail/wave_surface.hpp"
#include "hull/models/current_ship.hpp"
#include "settings/store.hpp"
#include "settings/thread_wave.hpp"

namespace sombrelk {
namespace {

// The plane kind leaves the wave pointer null. The sea falls back to the flat plane too when there
// is no wave or it leaves the surface undisturbed.
volume_moments immersed(const body& shape, const water_surface& surface, surface_kind kind) {
  const water_plane plane(surface, integ_reference_length());
  const golfgegevens_type* wave = kind == surface_kind::sea ? thread_wave_reference() : nullptr;
  if (wave && disturbs_the_surface(*wave)) return shape.immersed(wave_surface(plane, *wave));
  return shape.immersed(plane);
}

volume_moments immersed(const integ_model& model, const water_surface& surface, surface_kind kind) {
  if (const body* held = integ_scope_body(model)) return immersed(*held, surface, kind);
  return immersed(*model.shape(), surface, kind);
}

volume_moments immersed(const integ_model& model, const water_surface& surface,
                        std::optional<waterplane_moments>& waterplane) {
  const water_plane plane(surface, integ_reference_length());
  const golfgegevens_type* wave = thread_wave_reference();
  if (wave && disturbs_the_surface(*wave)) {
    // Clears what an earlier call may have left, since the integral under a wave sets no
    // waterplane.
    waterplane.reset();
    return model.shape()->immersed(wave_surface(plane, *wave));
  }
  return model.shape()->immersed(plane, waterplane);
}

// The coefficient multiplies the density and not the moments, so the volume stays moulded: a
// density of 1.025 with a coefficient of 1.01 weighs at 1.03525.
volume_properties displaced(const volume_moments& moulded, double density) {
  return weighed(moulded, density * Ruvoinstellingen.globale_Ruvoparameters.aanhangsel_coefficient);
}

}  // namespace

void integ_sum_part_properties(const integ_model& model, double factor, const water_surface& surface,
                               volume_moments& sums, surface_kind kind) {
  sums += factor * immersed(model, surface, kind);
}

volume_properties integ_hull_properties(const integ_model& hull, const water_surface& surface, double density) {
  return displaced(immersed(hull, surface, surface_kind::sea), density);
}

volume_properties integ_hull_properties(const integ_model& hull, const water_surface& surface, double density,
                                        std::optional<waterplane_moments>& waterplane) {
  return displaced(immersed(hull, surface, waterplane), density);
}

volume_properties integ_hull_properties(const water_surface& surface) {
  return integ_hull_properties(integ_current_model(), surface, current_specific_gravity());
}

volume_properties integ_maximum_weight(const integ_model& hull, double density) {
  return displaced(hull.shape()->whole(), density);
}

volume_properties integ_maximum_weight(const integ_model& hull) {
  return integ_maximum_weight(hull, current_specific_gravity());
}

volume_properties integ_maximum_weight() { return displaced(volume_of_buoyant_models(), current_specific_gravity()); }

vector_type0 integ_heel_transform(const water_surface& surface) {
  vector_type0 plane = water_plane(surface, integ_reference_length()).gradient;
  // The factor is negative because the gradient points into the water: a gradient of length 2 is
  // scaled by -0.5.
  vector_scale_in_place(plane, -1 / vector_length(plane));
  return plane;
}

void integ_visit_parts_default(const integ_model& model, const std::function<void(const vector_type0&)>& visit) {
  model.shape()->for_each_point(visit);
}

}  // namespace sombrelk
