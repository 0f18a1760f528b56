/*
 * Writes the model's draughts, trim, centres and ground reaction at one heel. The heel is first
 * enclosed by two calculated angles, or by the upright or a given record taken twice, and the
 * fields are then read through that bracket. The ship's weight is combined with flood water from
 * the contents' details to give the centres including that water. The bracket's records must
 * therefore carry the index under which those details are stored.
 */
#include "stability/curve/position_at_heel.hpp"

#include <cmath>
#include <optional>

#include "base/numbers/arithmetic.hpp"
#include "stability/contents/contents_at_heel.hpp"
#include "stability/curve/both_sides.hpp"
#include "stability/model/phase_entry.hpp"
#include "stability/model/weight_moments.hpp"

namespace sombrelk {
namespace {

using result = HYDLIB_resultaat_per_hoek_type;

/// Degrees within which the ship is upright.
constexpr float upright_heel = 0.01F;

/// The two angles around a heel. Around the upright both are the upright.
struct bracket {
  result lower;
  result upper;
  float heel;

  // Equal indices mean one angle taken twice, and interpolating over no width would divide by
  // zero. Otherwise a draught of 5.0 at 20° and 5.4 at 30° gives 5.2 at 25°.
  float between(float at_lower, float at_upper) const {
    return lower.index == upper.index ? at_upper : interpolate_single(upper.hoek, at_upper, lower.hoek, at_lower, heel);
  }

  // Takes a field of another record kept per angle, such as the details of a content.
  template <class Record, class Number>
  float between(const Record& at_lower, const Record& at_upper, Number Record::*value) const {
    return between(at_lower.*value, at_upper.*value);
  }

  float operator()(float result::*value) const { return between(lower, upper, value); }
};

// A model with one side calculated has unsigned angles, so the heel loses its sign. Nothing is
// returned near the upright or outside the angles, and the caller then takes the upright.
std::optional<bracket> angles_around(const HYDLIB_MVO_type& model, float heel) {
  const bool mirrored = model.MVO_zijdenwijze == side_mode::both_sides;
  if (!mirrored) heel = std::abs(heel);
  if (std::abs(heel) < upright_heel) return std::nullopt;

  const auto angle = [&](std::int32_t index) {
    result record = mirrored ? HYDLIB_resultaat_in_lijst(model, index)
                             : HYDLIB_resultaat_op_zijde(model, index, model.MVO_hellingszijde);
    // The index is set to the place read here, because `between` compares it and `flood_water`
    // finds the details by it.
    record.index = index;
    return record;
  };
  for (std::int32_t index = model.MVO_aantal_hoeken; index >= 2; --index) {
    bracket around{angle(index - 1), angle(index), heel};
    // A heel equal to a calculated angle falls in the pair that has it as the upper end: with 10,
    // 20 and 30°, a heel of 20 passes over 20/30 and takes 10/20, which yields the record at 20
    // itself.
    if ((around.lower.hoek < heel) != (around.upper.hoek < heel)) return around;
  }
  return std::nullopt;
}

// Both angles need their combination; otherwise the model keeps the values it had.
void set_weakest_axis(HYDLIB_MVO_type& model, const bracket& at_heel) {
  using combination = MVO_resultaten_per_hoek_azimuth_combinatie;
  const combination* lower = at_heel.lower.azimuth_resultaten;
  const combination* upper = at_heel.upper.azimuth_resultaten;
  if (!lower || !upper) return;
  model.MVO_azimuth_bij_hoek = at_heel.between(*lower, *upper, &combination::azimuth);
  model.MVO_dwarscomponent_bij_hoek = at_heel.between(*lower, *upper, &combination::dwarscomponent);
  model.MVO_langscomponent_bij_hoek = at_heel.between(*lower, *upper, &combination::langscomponent);
}

// An angle afloat counts as no reaction: afloat below and 100 above gives 50 halfway. With both
// afloat there is no value at all, which differs from a reaction of 0.
float ground_reaction(const bracket& at_heel) {
  if (!at_heel.lower.aan_de_grond && !at_heel.upper.aan_de_grond) return not_given;
  const auto reaction = [](const result& angle) { return angle.aan_de_grond ? angle.grondreactie : 0; };
  return at_heel.between(reaction(at_heel.lower), reaction(at_heel.upper));
}

/// None where it counts as added weight: the weight at an angle then holds it already.
weight_moments flood_water(const HYDLIB_MVO_type& model, const bracket& at_heel) {
  if (flooding_pass(model) == content_pass::added_weight) return {};
  using details = HYDLIB_VO_perhoek_details_type;
  weight_moments total;
  for (const HYDLIB_VO_type& content : model.MVO_VO_lijst) {
    if (!content.is_lek) continue;
    const details& upper = content.details(at_heel.upper.index);
    const auto value = [&](float details::*field) {
      return at_heel.between(content.details(at_heel.lower.index), upper, field);
    };
    // The volume and centres are interpolated separately, and the density is that of the upper
    // angle.
    total += weight_moments::at(value(&details::volume) * upper.soortelijk_gewicht, value(&details::lcg),
                                value(&details::tcg), value(&details::vcg));
  }
  return total;
}

// Draught and trim come from the model's own values at zero heel instead of the record.
// `set_position` does not write those, so repeated calls start from the same upright.
bracket upright_of(const HYDLIB_MVO_type& model) {
  result upright = model.MVO_resultaten[model.MVO_evenwichtsindex];
  upright.index = model.MVO_evenwichtsindex;
  upright.diepgang = model.MVO_DIEPGANG_BIJ_HOEK_NUL;
  upright.trim = model.MVO_TRIM_BIJ_HOEK_NUL;
  return {upright, upright, 0};
}

void set_position(HYDLIB_MVO_type& model, const bracket& at_heel, const bracket& at_upright) {
  model.MVO_diepgang = at_heel(&result::diepgang);
  model.MVO_trim = at_heel(&result::trim);
  // Positive trim is deeper forward: a draught of 5 with a trim of 1 gives 5.5 forward and 4.5
  // aft.
  model.MVO_diepgang_voor = model.MVO_diepgang + model.MVO_trim / 2;
  model.MVO_diepgang_achter = model.MVO_diepgang - model.MVO_trim / 2;
  model.MVO_KN_bij_hoek = at_heel(&result::KN);
  model.MVO_TCG_bij_hoek = at_heel(&result::TCG);
  model.MVO_VCG_bij_hoek = at_heel(&result::VCG);
  model.MVO_maximaal_gewicht_bij_hoek = at_heel(&result::maximaal_gewicht);
  model.MVO_grondreactie_bij_hoek = ground_reaction(at_heel);
  if (model.MVO_zwakste_as) set_weakest_axis(model, at_heel);

  // Uses the transverse and vertical centres set above, so it has to follow them.
  const auto ship = weight_moments::at(at_heel(&result::gewicht), at_heel(&result::LCG), model.MVO_TCG_bij_hoek,
                                       model.MVO_VCG_bij_hoek);
  // The model may ask for the flood water as it lies upright, whatever the heel. Adding moments
  // and then centring weighs each part by its weight.
  const ship_weight flooded =
      (ship + flood_water(model, model.MVO_lekwater_bij_evenwicht ? at_upright : at_heel)).centred();
  model.MVO_lcg_met_lekwater = flooded.lcg;
  model.MVO_tcg_met_lekwater = flooded.tcg;
  model.MVO_vcg_met_lekwater = flooded.vcg;
}

}  // namespace

void HYDLIB_set_floating_position_at_heel(const computed_MVO& computed, float helling) {
  HYDLIB_MVO_type& model = model_phases::model_of(computed);
  const bracket at_upright = upright_of(model);
  set_position(model, angles_around(model, helling).value_or(at_upright), at_upright);
}

// The record stands at both ends of the bracket, so its values pass unchanged. The upright is
// still needed for models that take their flood water there.
void set_floating_position_from_record(const computed_MVO& computed, const HYDLIB_resultaat_per_hoek_type& at_heel) {
  HYDLIB_MVO_type& model = model_phases::model_of(computed);
  set_position(model, {at_heel, at_heel, at_heel.hoek}, upright_of(model));
}

}  // namespace sombrelk
