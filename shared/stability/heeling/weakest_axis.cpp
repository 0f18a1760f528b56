/*
 * Finds the axes about which the ship resists heeling least, by floating it at one inclination in
 * directions all round. Where the offset between G and B along the axis falls through zero, the
 * azimuth is refined, and the two candidates with the smallest arms become the starboard and port
 * results. The upright angle must come first, because it sets the trim angle and the reference for
 * ld. Port records are filled from their starboard twin, and the upright arm gets its sign once
 * the first angle beyond it is known.
 */
#include "stability/heeling/detail/weakest_axis.hpp"

#include <cmath>
#include <memory>
#include <vector>

#include "base/numbers/angles.hpp"
#include "base/numbers/arithmetic.hpp"
#include "base/numbers/heap_sort.hpp"
#include "geom/newton.hpp"
#include "geom/vector.hpp"
#include "hull/models/current_ship.hpp"
#include "stability/heeling/detail/equilibrium_at_angle.hpp"
#include "stability/heeling/detail/one_angle.hpp"

namespace sombrelk {
namespace {

using combination = MVO_resultaten_per_hoek_azimuth_combinatie;
using sweep = MVO_tussenresultaten_zwakste_as_type;

constexpr double azimuth_step = 360.0 / sweep::azimuths;
constexpr std::size_t max_candidates = 6;
/// Degrees of inclination that are none.
constexpr double no_inclination = 1e-10;
/// Metres along the axis between G and B at which the ship no longer turns.
constexpr double balanced_offset = 0.0001;
/// Degrees of azimuth for the derivative of that offset.
constexpr double derivative_step = 0.01;
constexpr int max_refinements = 20;
/// Metres of arm per degree of azimuth, which makes the smaller azimuth win a tie.
constexpr double tie_breaker = 1e-5;
/// Degrees of heel within which two axes lean to the same side.
constexpr double same_heel = 0.001;

// Directions half a turn apart share one axis, so the result is kept within -90 to 90: psi 30
// gives -30, and both 120 and 300 give 60.
double folded_azimuth(double psi) {
  const double azimuth = std::fmod(-psi, 180);
  return azimuth > 90 ? azimuth - 180 : azimuth < -90 ? azimuth + 180 : azimuth;
}

/// The search at one angle. Its vectors are right-handed, so here y points to port.
class azimuth_search {
 public:
  azimuth_search(HYDLIB_MVO_type& model, std::int32_t index)
      : model_(model), record_(model.MVO_resultaten[index]), is_upright_(index == model.MVO_evenwichtsindex) {}

  // Keeps the whole sweep beside the chosen pair, since the port twin and the dump read it later.
  sweep run() {
    sweep found;
    for (std::int32_t k = 1; k <= sweep::azimuths; ++k) {
      const double psi = (k - 1) * azimuth_step;
      // Upright, all azimuths are alike.
      found.per_azimuth[k] = is_upright_ && k > 1 ? found.per_azimuth[1] : HYDLIB_azimuth_combination(psi);
      // Set again because the upright places are copies of the first, and carry its psi of zero.
      found.per_azimuth[k].psi = psi;
    }
    std::vector<combination> candidates = balanced_azimuths(found);
    // An arm of 0.5005 at psi 10 counts as 0.5006, and one of 0.5000 at psi 90 as 0.5009, so the
    // first wins. Arms that differ by more than a few millimetres are not reordered.
    heap_sort(candidates, [](const combination& a, const combination& b) {
      return a.GZ + tie_breaker * a.psi < b.GZ + tie_breaker * b.psi;
    });
    choose_pair(found, candidates);
    return found;
  }

 private:
  // `up` is the vertical as seen from the ship. At 30 degrees and psi 0 it is (0, -0.5, 0.866), a
  // transverse component of -30 degrees, which is to port. At psi 180 it is 30 degrees to
  // starboard, and at psi 90 all of the inclination goes into trim.
  combination HYDLIB_azimuth_combination(double psi) {
    const sine_cosine inclination = sin_cos_degrees(record_.hoek);
    const sine_cosine direction = sin_cos_degrees(psi);
    vector_type0 up =
        vector_make(inclination.sine * direction.sine, -inclination.sine * direction.cosine, inclination.cosine);
    const double trim_angle = std::atan2(-up.x, up.z);
    combination result{.alpha = record_.hoek,
                       .psi = psi,
                       .dwarscomponent = std::atan2(up.y, up.z) * degrees_per_radian,
                       .langscomponent = trim_angle * degrees_per_radian,
                       .trim = integ_reference_length() * std::tan(model_.MVO_trimhoek_rechtop + trim_angle),
                       .azimuth = folded_azimuth(psi)};

    const HYDLIB_resultaat_per_hoek_type floated = float_at(result);
    const vector_type0 g_to_b = from_gravity_to_buoyancy(floated, direction);
    if (is_upright_ && !is_gedefinieerd(model_.MVO_le_referentie))
      model_.MVO_le_referentie = model_.MVO_VCG - floated.KB;

    vector_type0 heading = vector_make(direction.cosine, direction.sine, 0);
    // The sweep's psi says nothing about the axis here, so it is taken square to both the vertical
    // and the line from G to B.
    if (std::abs(result.alpha) < no_inclination) {
      // Without an inclination to give the axis, it is the one about which the couple acts.
      up = vector_normalise(vector_make(-std::tan(model_.MVO_trimhoek_rechtop), up.y, up.z));
      heading = vector_normalise(vector_cross_product(up, g_to_b));
    }
    const vector_type0 axis =
        vector_normalise(vector_make(heading.x, heading.y, model_.MVO_sinus_trimhoek_rechtop * heading.x));
    // With B 2 m straight below G, at 30 degrees and psi 0 in a ship without upright trim, the arm
    // is -1 m, the offset along the axis is 0 and BG_normaal is 1.732 m.
    result.GZ = vector_dot_product(vector_cross_product(g_to_b, up), axis);
    result.le = vector_dot_product(g_to_b, axis);
    result.BG_normaal = -vector_dot_product(up, g_to_b);
    result.ld = result.BG_normaal - model_.MVO_le_referentie;
    return result;
  }

  // Works on a copy, so the record itself is untouched by the trials. The sign is 1 because the
  // transverse component already carries the side.
  HYDLIB_resultaat_per_hoek_type float_at(const combination& inclined) {
    HYDLIB_resultaat_per_hoek_type trial = record_;
    trial.teken = 1;
    trial.trim = inclined.trim;
    trial.diepgang = previous_draught_;
    zoek_evenwicht_op_hoek(model_, inclined.dwarscomponent, false, trial, trim_source::record);
    previous_draught_ = trial.diepgang;
    return trial;
  }

  vector_type0 from_gravity_to_buoyancy(const HYDLIB_resultaat_per_hoek_type& floated,
                                        const sine_cosine& direction) const {
    // With moments of 300 t·m athwartships and 4000 t·m lengthwise, an axis at psi 90 needs the
    // second. For 10,000 t, G then rises by 3700 / 10,000 = 0.37 m.
    double vcg = floated.VCG;
    if (!model_.MVO_heeft_meebewegend_oppervlak) {
      // That VCG is corrected for the given free surfaces as they act athwartships, and not about this axis.
      const double about_axis =
          std::hypot(model_.MVO_vast_fsmdwars * direction.cosine, model_.MVO_vast_fsmlangs * direction.sine);
      vcg += divide_or_zero(about_axis - std::abs(model_.MVO_vast_fsmdwars), floated.gewicht);
    }
    // The record counts its transverse centres positive to starboard, so the y term is reversed
    // here.
    return vector_make(floated.LCB - floated.LCG, floated.TCG - floated.TCB, floated.KB - vcg);
  }

  /// Where the offset along the axis falls through zero: the valleys of the righting arm.
  std::vector<combination> balanced_azimuths(const sweep& found) {
    std::vector<combination> candidates;
    for (std::int32_t k = 1; k <= sweep::azimuths && candidates.size() < max_candidates; ++k) {
      const combination& here = found.per_azimuth[k];
      // The remainder lets the last place be followed by the first, which closes the circle.
      const combination& next = found.per_azimuth[k % sweep::azimuths + 1];
      if (here.le >= 0 && next.le < 0) {
        // The upper end is here.psi plus a step and not next.psi, which is zero after the last
        // place. Offsets of 0.03 and -0.01 start the refinement at three quarters of the step.
        candidates.push_back(refined(interpolate(here.le, here.psi, next.le, here.psi + azimuth_step, 0)));
      }
    }
    // Happens at the upright angle, for one, where all places hold the same offset and none can
    // change sign.
    if (candidates.empty()) candidates.push_back(found.per_azimuth[1]);
    return candidates;
  }

  // Newton's method on the offset, with a second flotation a hundredth of a degree further for the
  // slope. `last` never holds that second one. If the offset does not vanish in time, the latest
  // azimuth is accepted as it is.
  combination refined(double start) {
    previous_draught_ = not_given;
    combination last;
    newton_iteration(
        [&](double psi, int iteration) {
          last = HYDLIB_azimuth_combination(psi);
          const bool done = std::abs(last.le) < balanced_offset || iteration > max_refinements;
          const double change = done ? 0 : HYDLIB_azimuth_combination(psi + derivative_step).le - last.le;
          return newton_sample{last.le, change / derivative_step, done};
        },
        start);
    return last;
  }

  /// A side without an axis of its own heels about the ship's length.
  static void choose_pair(sweep& found, const std::vector<combination>& candidates) {
    // The candidates are sorted, so the first two have the smallest arms. The pair is stored as
    // starboard, then port.
    const combination& first = candidates[0];
    if (candidates.size() == 1) {
      const bool to_starboard = first.psi > 90 && first.psi < 270;
      // The place halfway round has psi 180, a pure heel to starboard, and place 1 has psi 0, a
      // pure heel to port.
      found.paar = {to_starboard ? first : found.per_azimuth[sweep::azimuths / 2 + 1],
                    to_starboard ? found.per_azimuth[1] : first};
      return;
    }
    const combination& second = candidates[1];
    // If both lean equally far sideways, the longitudinal component decides, so that each still
    // gets a side of its own.
    const bool first_to_starboard = std::abs(first.dwarscomponent - second.dwarscomponent) >= same_heel
                                        ? first.dwarscomponent > second.dwarscomponent
                                        : first.langscomponent > second.langscomponent;
    found.paar = {first_to_starboard ? first : second, first_to_starboard ? second : first};
  }

  HYDLIB_MVO_type& model_;
  const HYDLIB_resultaat_per_hoek_type& record_;
  bool is_upright_;
  float previous_draught_ = not_given;
};

void find_upright_trim_angle(HYDLIB_MVO_type& model, HYDLIB_resultaat_per_hoek_type& upright) {
  // These settings stay on in the model. The later trials are not affected by them, as they impose
  // their trim.
  model.MVO_vrije_trim = model.MVO_vrije_trim_met_vcg = true;
  HYDLIB_start_from_neighbour(model, model.MVO_evenwichtsindex, upright);
  model.MVO_trimhoek_rechtop = std::atan(divide_or_zero(upright.trim, integ_reference_length()));
  model.MVO_sinus_trimhoek_rechtop = std::sin(model.MVO_trimhoek_rechtop);
}

void HYDLIB_finish_weakest_axis_record(HYDLIB_MVO_type& model, HYDLIB_resultaat_per_hoek_type& record,
                                       const sweep& found) {
  constexpr float meaningless_KN = -1000;
  const combination& chosen = found.weakest(record.zijde);
  // Points into the sweep and does not own it. A port record points into its twin's sweep, so that
  // one must live as long as the port record is used.
  record.azimuth_resultaten = &chosen;
  record.trim = chosen.trim;
  // The component is signed already, so this undoes the record's own sign.
  zoek_evenwicht_op_hoek(model, record.teken * chosen.dwarscomponent, false, record, trim_source::record);
  // The search left the transverse component as the heel and an arm about the ship's length. Both
  // are replaced here by those of the chosen axis, so these lines must follow it.
  record.hoek = chosen.alpha;
  record.GZ = record.geen_evenwicht ? failed_righting_arm : chosen.GZ;
  record.KN = meaningless_KN;
}

}  // namespace

void search_weakest_axis(HYDLIB_MVO_type& model, std::int32_t index) {
  HYDLIB_resultaat_per_hoek_type& record = model.MVO_resultaten[index];
  record.index = index;
  if (index == model.MVO_evenwichtsindex) find_upright_trim_angle(model, record);
  record.zwakste_as_tussenresultaten = std::make_shared<const sweep>(azimuth_search(model, index).run());
  HYDLIB_finish_weakest_axis_record(model, record, *record.zwakste_as_tussenresultaten);
}

void HYDLIB_mirror_port_record(HYDLIB_MVO_type& model, std::int32_t index) {
  if (index < 1) return;
  // The twin lies as far on the other side of upright: with upright at 4, place 2 takes its
  // results from place 6.
  const auto& found = model.MVO_resultaten[2 * model.MVO_evenwichtsindex - index].zwakste_as_tussenresultaten;
  if (found) HYDLIB_finish_weakest_axis_record(model, model.MVO_resultaten[index], *found);
}

void finish_weakest_axis_upright(HYDLIB_MVO_type& model) {
  HYDLIB_resultaat_per_hoek_type& upright = model.MVO_resultaten[model.MVO_evenwichtsindex];
  model.MVO_TRIM_BIJ_HOEK_NUL = upright.azimuth_resultaten->trim;
  if (model.MVO_evenwichtsindex == model.MVO_aantal_hoeken) return;
  const sweep& first = *model.MVO_resultaten[model.MVO_evenwichtsindex + 1].zwakste_as_tussenresultaten;
  // The side with the smaller arm at the first angle decides the sign. If starboard has 0.30 and
  // port 0.35, an upright arm of 0.02 becomes -0.02, before the record's own sign is applied.
  upright.GZ = upright.teken *
               sign_transfer(upright.GZ, first.weakest(heel_side::starboard).GZ - first.weakest(heel_side::port).GZ);
}

}  // namespace sombrelk
