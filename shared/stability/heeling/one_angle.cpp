/*
 * Calculates one angle of heel, in still water and if asked also on a wave with its crest or its
 * trough amidships, each into its own list of results. Each search begins at the draught and trim
 * of an angle nearer to upright, which saves it from starting afresh. The upright angle must
 * therefore be done first. With a weakest axis to find, the whole task passes to
 * search_weakest_axis and no waves are calculated.
 */
#include "stability/heeling/detail/one_angle.hpp"

#include <cstdlib>
#include <vector>

#include "hull/models/current_ship.hpp"
#include "stability/heeling/detail/equilibrium_at_angle.hpp"
#include "stability/heeling/detail/wave_scope.hpp"
#include "stability/heeling/detail/weakest_axis.hpp"

namespace sombrelk {
namespace {

// Looks inwards from start_value_stride places nearer to upright. With upright at 4, index 10 and
// a stride of 2, it tries 8, 7, 6 and 5, and then falls back on 4. For the upright index itself
// the loop does not run, and the record is its own neighbour.
const HYDLIB_resultaat_per_hoek_type& neighbour_of(const HYDLIB_MVO_type& model, std::int32_t index) {
  const std::int32_t upright = model.MVO_evenwichtsindex;
  const std::int32_t outwards = index < upright ? -1 : 1;
  const std::int32_t furthest = model.MVO_afbreken ? 0 : std::abs(index - upright) - start_value_stride;
  for (std::int32_t distance = furthest; distance > 0; --distance) {
    const HYDLIB_resultaat_per_hoek_type& neighbour = model.MVO_resultaten[upright + distance * outwards];
    if (is_gedefinieerd(neighbour.diepgang)) return neighbour;
  }
  return model.MVO_resultaten[upright];
}

/// On a wave of the ship's length, with its crest at this fraction of that length.
void compute_on_wave(HYDLIB_MVO_type& model, std::int32_t index, double crest,
                     std::vector<HYDLIB_resultaat_per_hoek_type>& results) {
  golfgegevens_type wave = integ_get_thread_setting();
  wave.met_golf = true;
  wave.golf_amplitude = model.MVO_golf_amplitude;
  wave.golf_lengte = integ_reference_length();
  wave.plaats_golftop = crest * wave.golf_lengte;
  wave.golf_richting = 0;
  const wave_scope on_wave(wave);

  if (results.empty()) results.resize(model.MVO_resultaten.size());
  // The copy brings along the angle and the side. The start values still come from the still water
  // results, because neighbour_of looks only there.
  results[index] = model.MVO_resultaten[index];
  HYDLIB_start_from_neighbour(model, index, results[index]);
}

}  // namespace

void HYDLIB_compute_angle(HYDLIB_MVO_type& model, std::int32_t index) {
  if (model.MVO_zwakste_as) return search_weakest_axis(model, index);
  if (model.MVO_met_golftop_midscheeps) compute_on_wave(model, index, 0.5, model.MVO_resultaten_golftop);
  if (model.MVO_met_golfdal_midscheeps) compute_on_wave(model, index, 0, model.MVO_resultaten_golfdal);
  // Last, so that still water is what the model and the contents' details keep.
  HYDLIB_start_from_neighbour(model, index, model.MVO_resultaten[index]);
}

void HYDLIB_start_from_neighbour(HYDLIB_MVO_type& model, std::int32_t index, HYDLIB_resultaat_per_hoek_type& record) {
  // Set before the search, which finds the contents' details for this angle by it.
  record.index = index;
  if (const HYDLIB_resultaat_per_hoek_type& neighbour = neighbour_of(model, index);
      is_gedefinieerd(neighbour.diepgang)) {
    record.diepgang = neighbour.diepgang;
    record.trim = neighbour.trim;
  }
  zoek_evenwicht_op_hoek(model, record.hoek, index == model.MVO_evenwichtsindex, record);
}

}  // namespace sombrelk
