/*
 * Brings a filled model into the state from which its heel angles can be calculated. The stages
 * build on each other through fields of the model: the survey settles which contents leak, move or
 * pour out, the division of the weight relies on those flags, and the search for the upright
 * position relies on the divided weight. The upright position is found from weight and LCG, taken
 * as given, or found at a fixed trim, depending on the calculation basis. Problems go to the
 * callback, and most of them do not stop the preparation.
 */
#include "stability/model/prepare.hpp"

#include <algorithm>
#include <utility>

#include "base/messages/small_dialogs.hpp"
#include "base/program/external_variables.hpp"
#include "base/program/program_identification.hpp"
#include "base/system/developer_mode.hpp"
#include "base/system/thread_identity.hpp"
#include "base/text/translation.hpp"
#include "hull/bodies/body.hpp"
#include "hull/models/current_ship.hpp"
#include "hull/models/integration.hpp"
#include "hull/solvers/body_properties.hpp"
#include "hull/solvers/level_and_trim.hpp"
#include "settings/store.hpp"
#include "stability/buoyancy/detail/net_buoyancy.hpp"
#include "stability/model/detail/developer_switches.hpp"
#include "stability/model/detail/phase_entry.hpp"
#include "stability/model/detail/weights.hpp"

namespace sombrelk {
namespace {

// In degrees. A larger last angle only brings a notice, and the preparation goes on.
constexpr float largest_pouring_angle = 90;
/// In lighter water than this, hopper method 3 counts the openings both ways.
constexpr double light_water_limit = 1.3001;

// The switches are only turned on here, so one that was set stays set for later models. This runs
// before the test for an earlier preparation, so a model that is left alone still has its switches
// read.
void read_developer_switches(const HYDLIB_MVO_type& model) {
  if (!is_developer_user() || !is_main_thread()) return;
  const auto is_on = [](const char* name) { return is_yes(read_external_variable(name).value_or("")); };
  if (model.MVO_zwakste_as && is_on("valleydump")) weakest_axis_dump_switch = true;
  if (is_on("test_compartiment_vervult")) single_contents_pass_switch = true;
}

void take_specific_gravity(HYDLIB_MVO_type& model) {
  if (std::exchange(model.MVO_sg_gezet, false)) pop_specific_gravity();
  if (is_gedefinieerd(model.MVO_soortelijk_gewicht)) {
    push_specific_gravity(model.MVO_soortelijk_gewicht);
    model.MVO_sg_gezet = true;
  }
  // Read after the push, so that this is the model's own value when it has one. The rules for
  // pouring out depend on it.
  model.MVO_soortelijk_gewicht_gebruikt = current_specific_gravity();
}

void widen_hopper_box(HYDLIB_VO_afschenk_parameters_type& hopper, const vector_type0& point) {
  hopper.hopper_x1 = std::min<float>(hopper.hopper_x1, point.x);
  hopper.hopper_y1 = std::min<float>(hopper.hopper_y1, point.y);
  hopper.hopper_z1 = std::min<float>(hopper.hopper_z1, point.z);
  hopper.hopper_x2 = std::max<float>(hopper.hopper_x2, point.x);
  hopper.hopper_y2 = std::max<float>(hopper.hopper_y2, point.y);
  hopper.hopper_z2 = std::max<float>(hopper.hopper_z2, point.z);
}

/// Lists the pieces of a hopper. False when the content cannot pour out after all.
bool prepare_hopper(HYDLIB_VO_type& content, const HYDLIB_error_callback& melding) {
  if (!content.afschenk_parameters) {
    melding("VO_afschenk_parameters=nil in Hydlib", HYDLIB_message_kind::notice);
    return false;
  }
  HYDLIB_VO_afschenk_parameters_type& hopper = *content.afschenk_parameters;
  // A model can be prepared more than once, and without this its pieces would be listed twice.
  hopper.hopperdelen.clear();
  for (const subcompartment_view& part : content.subcompartments()) {
    // A permeability of the content itself goes before that of its pieces.
    const float permeability =
        content.eigen_permeabiliteit ? content.permeabiliteit : part.permeability_for_tank_volume;
    hopper.hopperdelen.push_back({part.integration_model, part.sign, part.side, permeability});
    // A piece without a model stays in the list, but has no points that could widen the box.
    if (!part.integration_model) continue;
    integ_visit_parts_default(part.integration_model,
                              [&](const vector_type0& point) { widen_hopper_box(hopper, point); });
  }
  // Without pieces the caller drops the pouring flag, and the content is treated as one that does
  // not pour.
  return !hopper.hopperdelen.empty();
}

void survey_contents(HYDLIB_MVO_type& model, const HYDLIB_error_callback& melding) {
  // The loop only turns these flags on, so they have to start at false to lose what an earlier
  // preparation found.
  model.MVO_heeft_afschenken = model.MVO_heeft_meebewegend_oppervlak = false;
  model.MVO_netto_volume_uitvoer = model.MVO_heeft_wisseltank = false;
  for (HYDLIB_VO_type& content : model.MVO_VO_lijst) {
    // The hopper is prepared only for a content that is marked as pouring. The outcome is written
    // back first, because the tests below and the later sums of weights read the same flag.
    content.afschenken = content.afschenken && prepare_hopper(content, melding);
    model.MVO_heeft_afschenken |= content.afschenken;
    model.MVO_heeft_lek |= content.is_lek && !content.netto_volume_uitvoer;
    // A moving surface counts here only when the content is handled neither as pouring nor as a
    // `wisseltank`.
    model.MVO_heeft_meebewegend_oppervlak |=
        content.is_tank_met_meebewegend_oppervlak && !content.afschenken && !content.is_wisseltank;
    model.MVO_netto_volume_uitvoer |= content.netto_volume_uitvoer;
    model.MVO_heeft_wisseltank |= content.is_wisseltank;
  }
}

void prepare_pouring_out(HYDLIB_MVO_type& model, const HYDLIB_error_callback& melding) {
  if (model.MVO_resultaten[model.MVO_aantal_hoeken].hoek > largest_pouring_angle) {
    melding(translate("It is not possible to perform calculations with pouring out for heeling angles larger than 90 "
                      "degrees."),
            HYDLIB_message_kind::notice);
  }
  // Rules that came with the model are kept, and only a model without any gets the defaults.
  if (!model.MVO_afschenk_parameters) model.MVO_afschenk_parameters.emplace();
  HYDLIB_MVO_afschenk_parameters_type& rules = *model.MVO_afschenk_parameters;
  const int method = static_cast<int>(rules.berekeningswijze);
  // Methods 0 and 1 count the openings for inflow alone, and method 2 for neither direction.
  // Method 3 depends on the water: at 1.025 both directions count, at 1.5 neither does.
  rules.openingen_bij_uitstromen = method == 3 && model.MVO_soortelijk_gewicht_gebruikt < light_water_limit;
  rules.openingen_bij_instromen = method <= 1 || rules.openingen_bij_uitstromen;
}

/// Where the searches start unless they are told: the level that would carry the weight if the hull's volume were
/// spread evenly over its height, which is the draught of a hull whose sections do not change with height. Without a
/// weight, the level through the centre of the hull.
double first_level(const HYDLIB_MVO_type& model, const full_immersion& full) {
  const integ_model& hull = integ_current_model();
  const extent bounds = hull ? hull.shape()->bounds() : extent();
  const double share = carried_weight(model).weight / full.properties.weight;
  // Written as a negation so that a share that is not a number, as from 0 / 0, also falls back to
  // the level through the centre. A ship as heavy as its full buoyancy or heavier falls back too.
  if (bounds.empty() || !(share > 0 && share < 1)) return full.level;
  // With a hull from 0 to 10 and a weight of 4000 against 10000 fully immersed, the share is 0.4
  // and the search starts at 4.
  return bounds.low.z + share * (bounds.high.z - bounds.low.z);
}

// Needs the divided weight, because the first level is derived from the weight that is carried. A
// starting draught that is already defined is kept.
void measure_full_immersion(HYDLIB_MVO_type& model) {
  const full_immersion full = integ_equilibrium_residual(buoyancy_of(model.MVO_resultaten[1]));
  model.MVO_maximaal_gewicht = full.properties.weight;
  if (!is_gedefinieerd(model.MVO_startdiepgang)) model.MVO_startdiepgang = first_level(model, full);
}

void take_upright_position(HYDLIB_MVO_type& model, const floating_position& found) {
  model.MVO_DIEPGANG_BIJ_HOEK_NUL = found.level;
  model.MVO_TRIM_BIJ_HOEK_NUL = found.trim;
  model.MVO_geen_evenwicht = found.failed;
}

void float_upright(HYDLIB_MVO_type& model, const HYDLIB_error_callback& melding) {
  const auto given = [&](float first, float second, const char* complaint) {
    const bool both = is_gedefinieerd(first) && is_gedefinieerd(second);
    if (!both) melding(complaint, HYDLIB_message_kind::input_error);
    return both;
  };
  // The upright position works in the first record, the same one that the full immersion used.
  HYDLIB_resultaat_per_hoek_type& record = model.MVO_resultaten[1];
  switch (model.MVO_berekeningsbasis) {
    case HYDLIB_gewichtsbasis:
      if (given(model.MVO_vast_gewicht, model.MVO_vast_lcg,
                "HYDLIB: berekening is op gewichtsbasis, maar GEWICHT en/of LCG zijn niet gedefinieerd")) {
        const water_surface start{model.MVO_startdiepgang, 0, 0};
        take_upright_position(
            model, integ_find_level_and_trim(carried_weight(model), start, buoyancy_and_waterplane_of(record)));
      }
      return;
    case HYDLIB_diepgangsbasis:
      // Nothing is searched here: the position is the input, and the weight follows from its
      // buoyancy.
      if (given(model.MVO_DIEPGANG_BIJ_HOEK_NUL, model.MVO_TRIM_BIJ_HOEK_NUL,
                "HYDLIB: berekening is niet op gewichtsbasis, maar MVO_DIEPGANG_BIJ_HOEK_NUL of MVO_TRIM_BIJ_HOEK_NUL "
                "zijn niet gedefinieerd")) {
        HYDLIB_gewicht_uit_diepgang(model, melding);
      }
      return;
    case HYDLIB_vaste_trim:
      if (given(model.MVO_vast_gewicht, model.MVO_TRIM_BIJ_HOEK_NUL,
                "HYDLIB: berekening is op vaste trim, maar die trim is niet opgegeven")) {
        // The given trim goes in with the start, and only the weight is passed on, not its centre.
        const water_surface start{model.MVO_startdiepgang, model.MVO_TRIM_BIJ_HOEK_NUL, 0};
        take_upright_position(model, float_at_fixed_trim(carried_weight(model).weight, start, record));
        // Has to follow the storing of the position, since the weight is derived from the stored
        // draught and trim.
        if (program_name == "Zoutmeer") HYDLIB_gewicht_uit_diepgang(model, melding);
      }
      return;
  }
  // Each case returns, so this is reached only by a value outside the three bases.
  fail_assertion("invalid enumeration value");
}

/// Trim is a difference of draughts over the reference length, so without one no position means anything.
bool has_reference_length(const HYDLIB_error_callback& melding) {
  if (integ_reference_length() > 0) return true;
  melding(translate("The length between perpendiculars must be greater than 0."), HYDLIB_message_kind::input_error);
  return false;
}

}  // namespace

prepared_MVO HYDLIB_prepareer_MVO(const filled_MVO& filled, bool alleen_indien_nodig,
                                  const HYDLIB_error_callback& melding) {
  HYDLIB_MVO_type& model = filled.model();
  // This refers to the model itself, so the changes made below are seen through it as well.
  const prepared_MVO prepared = model_phases::reached<model_phase::prepared>(model);
  read_developer_switches(model);
  if (alleen_indien_nodig && !model.MVO_moet_voorbereid) return prepared;
  model.MVO_moet_voorbereid = false;

  take_specific_gravity(model);
  link_contents_and_angles(model);
  survey_contents(model, melding);
  if (model.MVO_heeft_afschenken) prepare_pouring_out(model, melding);
  if (model.MVO_heeft_lek && model.MVO_lek_zonder_gelijk_niveau) model.MVO_gelijk_niveau_tussenstadia = false;
  // Comes after the survey, which may have withdrawn the pouring flag of a content that would
  // otherwise be left out of the fixed weight.
  HYDLIB_bepaal_gewichten(model, melding);
  measure_full_immersion(model);
  if (has_reference_length(melding)) {
    float_upright(model, melding);
  } else {
    // No position is searched then, but the weights and the full immersion have been worked out.
    model.MVO_geen_evenwicht = true;
  }
  model.MVO_aan_de_grond_actief = model.MVO_aan_de_grond;
  return prepared;
}

}  // namespace sombrelk
