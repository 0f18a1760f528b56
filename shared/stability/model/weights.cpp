/*
 * Divides the weight of the ship into a fixed part and the contents that leak, move or pour out.
 * Depending on the weight category, the given weight includes those contents and they are taken
 * off, or it is the fixed part and they are added. When the draught is given instead, the weight
 * is first derived from the buoyancy and then divided in the same way. All these routes use the
 * same sum over the contents, so the flags of the contents must be settled beforehand.
 */
#include "stability/model/detail/weights.hpp"

#include "base/numbers/arithmetic.hpp"
#include "stability/buoyancy/detail/net_buoyancy.hpp"
#include "stability/model/detail/weight_moments.hpp"

namespace sombrelk {
namespace {

/// The contents that are no part of the fixed weight, together.
struct movable_contents {
  weight_moments all;
  weight_moments carried;  ///< those that are intact and count as added weight
  double leaking = 0;
  double pouring = 0;
  // Not the sum of the two above: a tank of 100 that both leaks and pours counts as 100 here, not
  // 200.
  double leaking_or_pouring = 0;
  double transverse_fsm = 0;
  double leaking_transverse_fsm = 0;
  double longitudinal_fsm = 0;
};

movable_contents sum_movable_contents(const HYDLIB_MVO_type& model) {
  movable_contents sums;
  for (const HYDLIB_VO_type& content : model.MVO_VO_lijst) {
    // A content in none of these three states is left inside the fixed weight.
    if (!content.is_lek && !content.is_tank_met_meebewegend_oppervlak && !content.afschenken) continue;
    auto load = weight_moments::at(content.loaded_weight(), content.lcg, content.tcg, content.vcg);
    double transverse_fsm = content.intact_fsmdwars;
    if (const auto* second = content.second_liquid()) {
      load += weight_moments::at(second->gewicht, second->lcg, second->tcg, second->vcg);
      transverse_fsm += second->fsmdwars;
    }
    sums.all += load;
    // What is lost to a leak, or handled by another intact pass than added weight, must not load
    // the hull as weight.
    if (!content.is_lek && model.MVO_pass_intact == content_pass::added_weight) sums.carried += load;
    sums.transverse_fsm += transverse_fsm;
    sums.longitudinal_fsm += content.intact_fsmlangs;
    if (content.is_lek) sums.leaking_transverse_fsm += transverse_fsm;
    if (content.is_lek) sums.leaking += load.weight;
    if (content.afschenken) sums.pouring += load.weight;
    if (content.is_lek || content.afschenken) sums.leaking_or_pouring += load.weight;
  }
  return sums;
}

void set_intact_weight(HYDLIB_MVO_type& model, const ship_weight& intact, const movable_contents& contents) {
  model.MVO_intact_gewicht = model.MVO_intact_gewicht_kopie = intact.weight;
  model.MVO_intact_lcg = intact.lcg;
  model.MVO_intact_tcg = intact.tcg;
  model.MVO_intact_vcg = intact.vcg;
  // With an intact weight of 10000, 500 leaking and 300 pouring, of which 100 does both, these
  // become 9500, 9700 and 9300.
  model.MVO_gewicht_zonder_lekke_VO = intact.weight - contents.leaking;
  model.MVO_gewicht_zonder_afschenkende_VO = intact.weight - contents.pouring;
  model.MVO_gewicht_zonder_lekke_en_afschenkende_VO = intact.weight - contents.leaking_or_pouring;
}

void set_fixed_weight(HYDLIB_MVO_type& model, const ship_weight& fixed) {
  model.MVO_vast_gewicht = fixed.weight;
  model.MVO_vast_lcg = fixed.lcg;
  model.MVO_vast_tcg = fixed.tcg;
  model.MVO_vast_vcg = fixed.vcg;
}

ship_weight given_weight(const HYDLIB_MVO_type& model) {
  return {model.MVO_GEWICHT, model.MVO_LCG, model.MVO_TCG, model.MVO_VCG};
}

// Take a given weight of 10000 with a transverse moment of 5300, and contents of 600 with a moment
// of 600. The fixed weight becomes 9400 and keeps a moment of 4700, which raises its VCG by 4700 /
// 9400 = 0.5.
void divide_intact_weight(HYDLIB_MVO_type& model, const movable_contents& contents) {
  const ship_weight intact = given_weight(model);
  set_intact_weight(model, intact, contents);
  model.MVO_intact_fsmdwars = model.MVO_FSMDWARS;
  model.MVO_intact_fsmlangs = model.MVO_FSMLANGS;
  model.MVO_vast_fsmdwars = model.MVO_FSMDWARS - contents.transverse_fsm;
  model.MVO_vast_fsmdwars_lek = model.MVO_FSMDWARS - contents.leaking_transverse_fsm;
  model.MVO_vast_fsmlangs = model.MVO_FSMLANGS - contents.longitudinal_fsm;

  ship_weight fixed = (weight_moments::of(intact) - contents.all).centred();
  // Keeps a missing LCG missing, instead of passing on a number that came out of the subtraction.
  if (!is_gedefinieerd(intact.lcg)) fixed.lcg = not_given;
  // Over the fixed weight alone, so that the whole moment is left whatever contents come on top or are lost.
  fixed.vcg += divide_or_zero(model.MVO_vast_fsmdwars, fixed.weight);
  set_fixed_weight(model, fixed);
}

// The opposite direction: the given weight is already the fixed one, and the intact weight is
// built up from it. All free surface moments then come from the contents, so the fixed VCG needs
// no raising.
void add_to_fixed_weight(HYDLIB_MVO_type& model, const movable_contents& contents) {
  const ship_weight fixed = given_weight(model);
  set_fixed_weight(model, fixed);
  model.MVO_vast_fsmdwars = model.MVO_vast_fsmdwars_lek = model.MVO_vast_fsmlangs = 0;
  set_intact_weight(model, (weight_moments::of(fixed) + contents.all).centred(), contents);
  model.MVO_intact_fsmdwars = contents.transverse_fsm;
  model.MVO_intact_fsmlangs = contents.longitudinal_fsm;
}

}  // namespace

void HYDLIB_bepaal_gewichten(HYDLIB_MVO_type& model, const HYDLIB_error_callback& melding) {
  const movable_contents contents = sum_movable_contents(model);
  if (model.MVO_gewicht_categorie == HYDLIB_totaal_intact_gewicht) {
    divide_intact_weight(model, contents);
  } else {
    // The complaint does not end the work. The given moment is not used in this branch.
    if (model.MVO_FSMDWARS > 0) {
      melding("HYDLIB: het gewicht is opgegeven als \"vast\", maar daarbij kan geen positief FSM bij horen",
              HYDLIB_message_kind::input_error);
    }
    add_to_fixed_weight(model, contents);
  }
  // Both branches have set the intact values by now. A moment of 5000 on a weight of 10000 gives a
  // correction of 0.5, and without weight the correction is zero.
  model.MVO_vrije_vloeistof_correctie_dwars = divide_or_zero(model.MVO_intact_fsmdwars, model.MVO_intact_gewicht);
  model.MVO_vrije_vloeistof_correctie_langs = divide_or_zero(model.MVO_intact_fsmlangs, model.MVO_intact_gewicht);
  model.MVO_intact_vcg_gecorrigeerd_dwars = model.MVO_intact_vcg + model.MVO_vrije_vloeistof_correctie_dwars;
  model.MVO_intact_vcg_gecorrigeerd_langs = model.MVO_intact_vcg + model.MVO_vrije_vloeistof_correctie_langs;
}

// Replaces the given weight by one that fits the stored draught and trim. With a buoyancy of
// 10000, an intact tank of 300 carried as added weight and a leaking tank of 200, the fixed weight
// is 9700. In the category of total intact weight 10200 is stored, from which the division below
// takes the 500 off again.
void HYDLIB_gewicht_uit_diepgang(HYDLIB_MVO_type& model, const HYDLIB_error_callback& melding) {
  const water_surface upright{model.MVO_DIEPGANG_BIJ_HOEK_NUL, model.MVO_TRIM_BIJ_HOEK_NUL, 0};
  const volume_properties buoyancy = HYDLIB_drijfvermogen_bij_positie(upright, model.MVO_resultaten[1]);
  const movable_contents contents = sum_movable_contents(model);
  const weight_moments fixed = weight_moments::of(buoyancy) - contents.carried;
  const bool with_contents = model.MVO_gewicht_categorie == HYDLIB_totaal_intact_gewicht;
  const ship_weight found = (with_contents ? fixed + contents.all : fixed).centred();
  // The VCG stays as given, because an upright position says nothing about the height of the
  // weight.
  model.MVO_GEWICHT = found.weight;
  model.MVO_LCG = found.lcg;
  model.MVO_TCG = found.tcg;
  HYDLIB_bepaal_gewichten(model, melding);
}

ship_weight fixed_weight(const HYDLIB_MVO_type& model) {
  return {model.MVO_vast_gewicht, model.MVO_vast_lcg, model.MVO_vast_tcg, model.MVO_vast_vcg};
}

// This is what the hull has to bear while floating, so it can differ from the intact weight, which
// includes the leaking contents. It is summed again at each call and follows changes in the
// contents.
ship_weight carried_weight(const HYDLIB_MVO_type& model) {
  return (weight_moments::of(fixed_weight(model)) + sum_movable_contents(model).carried).centred();
}

}  // namespace sombrelk
