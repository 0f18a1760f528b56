/*
 * Turns a floating position into a righting arm. Buoyancy and weight are taken at the record's
 * surface, a ground reaction is worked into the centre of buoyancy, and heeling moments into the
 * centre of gravity, so that one formula serves for all cases. A damaged ship then has its
 * righting moment divided by another weight. The wind moment and the reference weight live in the
 * model, so prepare_righting_arms must have run before the first arm is computed.
 */
#include "stability/heeling/detail/righting_arm.hpp"

#include <algorithm>
#include <cmath>

#include "base/numbers/angles.hpp"
#include "base/numbers/arithmetic.hpp"
#include "hull/models/current_ship.hpp"
#include "hull/models/integration.hpp"
#include "stability/buoyancy/detail/net_buoyancy.hpp"
#include "stability/buoyancy/detail/wind_area_lever.hpp"
#include "stability/contents/detail/contents_at_heel.hpp"
#include "stability/model/detail/weights.hpp"

namespace sombrelk {
namespace {

/// t·m. A smaller extra heeling moment is none.
constexpr double smallest_heeling_moment = 0.001;

bool is_damaged(const HYDLIB_MVO_type& model) { return model.MVO_heeft_lek || model.MVO_CF_actief; }

/// What the leaking contents have lost of their own liquid at their stage.
double lost_liquid(const HYDLIB_MVO_type& model) {
  // Each leaking content loses the share given by its stage, at most all of it. One loaded with
  // 200 t at stage 25 has lost 50 t.
  double lost = 0;
  for (const HYDLIB_VO_type& content : model.MVO_VO_lijst) {
    if (content.is_lek) lost += content.loaded_weight() * std::min(final_stage, content.vullingspercentage) / 100;
  }
  return lost;
}

/// What stays in all hoppers together.
struct hopper_totals {
  volume_moments cargo;
  volume_moments water;
  double cargo_weight = 0;
};

hopper_totals sum_hoppers(const HYDLIB_resultaat_per_hoek_type& record) {
  hopper_totals totals;
  for (const HYDLIB_VO_type& content : record.MVO->MVO_VO_lijst) {
    if (!content.afschenken) continue;
    const HYDLIB_VO_perhoek_afschenkdetails_type& hopper = content.afschenk_parameters->perhoek[record.index];
    totals.cargo += hopper.lading_momenten;
    totals.water += hopper.water_momenten;
    totals.cargo_weight += hopper.volume_lading * content.soortelijk_gewicht;
  }
  return totals;
}

/// Moves the centre of buoyancy so that the displacement alone has the moment of buoyancy and ground about G.
void add_ground_reaction(volume_properties& buoyancy, const ship_weight& load,
                         const HYDLIB_resultaat_per_hoek_type& record) {
  // The reaction's moment about G is spread over the buoyancy. A reaction of 100 t at 5 m from G,
  // beside a buoyancy of 1000 t, shifts the centre by 0.5 m. Without buoyancy nothing moves.
  const double share = divide_or_zero(record.grondreactie, buoyancy.weight);
  buoyancy.transverse += (record.MVO->MVO_breedte_grondpunt - load.tcg) * share;
  buoyancy.vertical += (record.MVO->MVO_hoogte_grondpunt - load.vcg) * share;
}

// The threshold looks at the size only, so an extra moment of either sign counts with its sign.
double heeling_moment(const HYDLIB_MVO_type& model) {
  const double extra = model.MVO_extra_hellend_moment;
  return (std::abs(extra) > smallest_heeling_moment ? extra : 0) + model.MVO_windmoment;
}

/// The parts are rounded only as they are stored, since the arm is a small difference of large terms.
double arm_from_its_parts(HYDLIB_resultaat_per_hoek_type& record, const volume_properties& buoyancy,
                          const ship_weight& load, const sine_cosine& heel) {
  // At 30 degrees to starboard, with B 1.2 m off centre and 3 m high and G central at 5 m, the arm
  // is 1.039 + 1.5 - 2.5 = 0.039 m. Rounding the terms to centimetres would leave 0.04.
  const double TCB_cos = record.teken * buoyancy.transverse * heel.cosine;
  const double KB_sin = buoyancy.vertical * heel.sine;
  const double KG_sin = load.vcg * heel.sine;
  const double TCG_cos = record.teken * load.tcg * heel.cosine;
  record.TCB_cos = TCB_cos;
  record.KB_sin = KB_sin;
  record.KN = TCB_cos + KB_sin;
  record.KG_sin = KG_sin;
  record.TCG_cos = TCG_cos;
  return TCB_cos + KB_sin - KG_sin - TCG_cos;
}

/// The righting moment of a damaged ship is divided by its intact weight, and not by what it displaces.
double arm_of_damaged_ship(double righting_moment, const HYDLIB_resultaat_per_hoek_type& record) {
  const HYDLIB_MVO_type& model = *record.MVO;
  // With pouring hoppers, this is the ship without them plus the cargo still inside. Otherwise it
  // is the intact weight, less what the ground carries.
  const double afloat = model.MVO_heeft_afschenken
                            ? model.MVO_gewicht_zonder_afschenkende_VO + sum_hoppers(record).cargo_weight
                            : model.MVO_intact_gewicht_kopie - (record.aan_de_grond ? record.grondreactie : 0);
  const double arm = divide_or_zero(righting_moment, afloat);
  // Rescales the arm to the reference weight, which differs from the intact weight only if lost
  // liquid is deducted. With an intact weight of 5000 t, a reference of 4900 t and a moment of
  // 1000 t·m, 0.2 m becomes 0.204 m.
  return divide_or_zero(arm * model.MVO_intact_gewicht_kopie, model.MVO_referentiegewicht_gz);
}

void set_pouring_ratios(HYDLIB_resultaat_per_hoek_type& record, const sine_cosine& heel) {
  const auto moment = [&](const volume_moments& liquid) {
    return record.teken * liquid.transverse * heel.cosine + liquid.vertical * heel.sine;
  };
  const hopper_totals totals = sum_hoppers(record);
  // The stored ratio is volume over moment, the inverse of a lever: 100 m³ with a moment of 250 m⁴
  // gives 0.4. A moment of zero gives zero.
  record.afschenk_arm_1 = divide_or_zero(totals.cargo.volume, moment(totals.cargo));
  record.afschenk_arm_2 = divide_or_zero(totals.water.volume, moment(totals.water));
  record.afschenk_arm_totaal =
      divide_or_zero(totals.cargo.volume + totals.water.volume, moment(totals.cargo) + moment(totals.water));
}

}  // namespace

void prepare_righting_arms(HYDLIB_MVO_type& model) {
  // The lever is taken at the upright draught, which must already be in the model. One moment then
  // serves for all angles.
  model.MVO_windmoment = model.MVO_windprofiel
                             ? HYDLIB_wind_area_lever(*model.MVO_windprofiel, model.MVO_DIEPGANG_BIJ_HOEK_NUL,
                                                      model.MVO_windoppervlakfactor)
                             : 0;
  const bool less_lost_liquid = is_damaged(model) && model.MVO_deler_oprichtende_momenten;
  model.MVO_referentiegewicht_gz = model.MVO_intact_gewicht_kopie - (less_lost_liquid ? lost_liquid(model) : 0);
}

// The order matters. The ground reaction is taken about G before the heeling moment shifts it, and
// the arm comes last, from centres that include both.
void compute_righting_arm(HYDLIB_resultaat_per_hoek_type& record) {
  HYDLIB_MVO_type& model = *record.MVO;
  const water_surface sea = record.surface();
  volume_properties buoyancy = HYDLIB_drijfvermogen_bij_positie(sea, record);
  const weight_moments contents = HYDLIB_weight_of_contents(sea, record, content_pass::added_weight);
  ship_weight load = (weight_moments::of(fixed_weight(model)) + contents).centred();
  if (record.aan_de_grond) add_ground_reaction(buoyancy, load, record);
  // For a length of 100 m, G 0.05 m forward of B and 5 m above it, the trim is -100 × 0.05 / 5 =
  // -1 m. If G and B are equally high, it is zero.
  if (model.MVO_hangende_trim) {
    // It hangs with G straight below B.
    model.MVO_TRIM_BIJ_HOEK_NUL = record.trim =
        -integ_reference_length() * divide_or_zero(record.LCG - buoyancy.longitudinal, load.vcg - buoyancy.vertical);
  }
  // A heeling moment acts as a sideways shift of G: 500 t·m on 10,000 t is 0.05 m. The TCG stored
  // below includes it.
  load.tcg += divide_or_zero(heeling_moment(model), load.weight);

  record.gewicht = load.weight;
  record.TCG = load.tcg;
  record.VCG = load.vcg;
  record.deplacement = record.deplacement_bij_hoek = record.maximaal_gewicht = buoyancy.weight;
  record.LCB = buoyancy.longitudinal;
  record.TCB = record.teken * buoyancy.transverse;
  record.KB = buoyancy.vertical;

  const sine_cosine heel = sin_cos_degrees(record.hoek);
  double arm = arm_from_its_parts(record, buoyancy, load, heel);
  if (is_damaged(model)) {
    record.maximaal_gewicht = integ_maximum_weight(integ_current_model(), model.MVO_soortelijk_gewicht_gebruikt).weight;
    // The arm times the buoyancy gives back the righting moment, which the damaged ship divides by
    // its own weight.
    arm = arm_of_damaged_ship(arm * buoyancy.weight, record);
  }
  // Only the arm itself shows the failure. Its parts, such as KN, keep what was calculated.
  record.GZ = record.geen_evenwicht ? failed_righting_arm : arm;
  if (model.MVO_heeft_afschenken) set_pouring_ratios(record, heel);
}

}  // namespace sombrelk
