/*
 * Finds the draught and trim at which the ship carries its weight at a given heel, and leaves them
 * in the angle's record. That weight can itself depend on the position, through liquids that level
 * out or leak in, so weighing and floating alternate until draught and trim settle. The way in is
 * zoek_evenwicht_op_hoek, which first brings the contents to their stage and ends with the
 * righting arm. The upright angle has to come before the others, since it leaves in the model the
 * upright trim, the wind moment and the reference weight that they use.
 */
#include "stability/heeling/detail/equilibrium_at_angle.hpp"

#include <cmath>

#include "base/numbers/angles.hpp"
#include "base/numbers/arithmetic.hpp"
#include "hull/models/current_ship.hpp"
#include "hull/solvers/aground.hpp"
#include "hull/solvers/level_and_trim.hpp"
#include "stability/buoyancy/detail/net_buoyancy.hpp"
#include "stability/contents/detail/content_volume.hpp"
#include "stability/contents/detail/contents_at_heel.hpp"
#include "stability/contents/detail/flooding_stages.hpp"
#include "stability/heeling/detail/righting_arm.hpp"
#include "stability/model/detail/developer_switches.hpp"
#include "stability/model/detail/weights.hpp"

namespace sombrelk {
namespace {

/// Metres by which draught and trim may still change when ship and contents agree.
constexpr double settled_change = 0.0005;
/// After this many passes the trim is taken to swing, and is damped ever more.
constexpr int undamped_passes = 133;
constexpr int max_passes = 200;
/// Metres of upright arm above which the ship tends to port.
constexpr double arm_to_port = 0.0001;

/// Whether the added weight depends on the floating position.
bool contents_move(const HYDLIB_MVO_type& model) {
  // Intact contents and leaking ones are judged by separate settings, so a model may have either
  // kind, both or none that makes the weight follow the position.
  for (const HYDLIB_VO_type& content : model.MVO_VO_lijst) {
    const bool levels_out = content.is_tank_met_meebewegend_oppervlak || content.afschenken;
    if (levels_out && model.MVO_pass_intact == content_pass::added_weight) return true;
    if (content.is_lek && flooding_pass(model) == content_pass::added_weight) return true;
  }
  return false;
}

/// Once the upright angle has been here there is nothing left to write, so the other angles do not race.
void bring_contents_to_stage(HYDLIB_MVO_type& model) {
  const std::int32_t stage = model.MVO_stadium_percentage;
  const bool common_stage = stage != not_staged && !model.MVO_stadium_per_compartiment;
  for (HYDLIB_VO_type& content : model.MVO_VO_lijst) {
    measure_compartment(content);
    if (content.is_lek && common_stage && content.vullingspercentage != stage) content.vullingspercentage = stage;
  }
}

/// What the intermediate stages will build on.
void remember_final_stage(HYDLIB_MVO_type& model, const HYDLIB_resultaat_per_hoek_type& record) {
  for (HYDLIB_VO_type& content : model.MVO_VO_lijst) {
    if (!content.is_lek) continue;
    // The details are looked up by record.index, so the caller must have set it before the search.
    HYDLIB_VO_perhoek_details_type& details = content.details(record.index);
    details.volume_volledig_gevuld = details.volume;
    details.lek_bij_hoek = HYDLIB_critical_point_immersed(content, record.surface(), record.index);
  }
}

// Up to pass 133 the new trim is taken whole. After that the old one weighs more and more: at pass
// 153 the inertia is 1 + 20² / 200 = 3, so the new trim counts for a quarter, and at pass 200 for
// about 1/24.
double damped(double previous_trim, double new_trim, int pass) {
  if (pass <= undamped_passes) return new_trim;
  const double inertia = 1 + std::pow(pass - undamped_passes, 2) / max_passes;
  return (inertia * previous_trim + new_trim) / (inertia + 1);
}

/// Finds the draught and trim of one record.
class position_search {
 public:
  // An imposed trim overrules the model's free trim, so a caller can prescribe the trim even in a
  // model that otherwise lets it go free.
  position_search(HYDLIB_resultaat_per_hoek_type& record, trim_source source)
      : model_(*record.MVO),
        record_(record),
        trim_is_imposed_(source == trim_source::record),
        trim_is_free_(!trim_is_imposed_ && model_.MVO_vrije_trim) {}

  void run() {
    record_.aan_de_grond = false;
    if (model_.MVO_vaste_ligging) return take_given_position();

    // Only a start that came from elsewhere earns a second try. Without one the first search has
    // already begun afresh, and a repeat would fail in the same way.
    const bool start_given = is_gedefinieerd(record_.diepgang) && record_.diepgang != failed_draught;
    if (!start_given) start_afresh();
    settle();
    if (record_.geen_evenwicht && start_given) {
      start_afresh();
      settle();
    }
    if (record_.geen_evenwicht) give_up();
  }

 private:
  void take_given_position() {
    take({model_.MVO_vaste_diepgang, model_.MVO_vaste_trim});
    // The weights are still needed although nothing is searched: compute_righting_arm does not
    // store the LCG, so it has to come from here.
    weigh();
  }

  void start_afresh() {
    record_.diepgang = model_.MVO_startdiepgang;
    if (!trim_is_imposed_) record_.trim = trim_is_free_ ? 0 : model_.MVO_TRIM_BIJ_HOEK_NUL;
  }

  // A hanging ship gets the draught set for that case and no longer counts as failed. Its trim of
  // zero is provisional: MVO_hangende_trim makes compute_righting_arm derive the real one from G
  // and B.
  void give_up() {
    record_.trim = 0;
    record_.diepgang = failed_draught;
    if (!model_.MVO_hangend_bij_geen_evenwicht) return;
    record_.diepgang = model_.MVO_diepgang_zonder_evenwicht;
    record_.geen_evenwicht = false;
    model_.MVO_hangende_trim = true;
  }

  /// The contents follow the ship and the ship the contents, until neither moves. If they never settle, the last
  /// position stands.
  void settle() {
    const bool one_pass = !contents_move(model_) || single_contents_pass_switch;
    for (int pass = 1;; ++pass) {
      // Taken after the damping of the previous pass, so that the test compares the solver's
      // answer with the position it was given. The loop returns before damping again, and the
      // record therefore ends with the solver's own trim.
      const water_surface before = record_.surface();
      carry(weigh());
      const bool settled = std::abs(record_.trim - before.trim) < settled_change &&
                           std::abs(record_.diepgang - before.level) < settled_change;
      if (settled || one_pass || record_.geen_evenwicht || pass > max_passes) return;
      record_.trim = damped(before.trim, record_.trim, pass);
    }
  }

  // Also stores the weight in the record, where carry compares it with the maximum. It must run
  // before each flotation, because the moving contents are weighed at the record's present
  // surface.
  ship_weight weigh() {
    ship_weight load = fixed_weight(model_);
    if (contents_move(model_)) {
      const weight_moments contents = HYDLIB_weight_of_contents(record_.surface(), record_, content_pass::added_weight);
      load = (weight_moments::of(load) + contents).centred();
    }
    record_.gewicht = load.weight;
    record_.LCG = load.lcg;
    record_.TCG = load.tcg;
    record_.VCG = load.vcg;
    return load;
  }

  void carry(const ship_weight& load) {
    // Too heavy a ship is refused before any solver runs. A leaking ship and one that may hang are
    // let through.
    record_.geen_evenwicht = record_.gewicht > model_.MVO_maximaal_gewicht && !model_.MVO_heeft_lek &&
                             !model_.MVO_hangend_bij_geen_evenwicht;
    if (record_.geen_evenwicht) return;
    if (!trim_is_free_) return take(float_at_fixed_trim(load.weight, record_.surface(), record_));

    float_freely(load);
    if (model_.MVO_aan_de_grond && model_.MVO_aan_de_grond_actief) rest_on_ground_if_touching(load);
  }

  void float_freely(const ship_weight& load) {
    const auto balance = model_.MVO_vrije_trim_met_vcg ? trim_balance::with_vcg : trim_balance::constant_lcb;
    record_.in_vrije_trim_oplosser = true;
    take(integ_find_level_and_trim(load, record_.surface(), buoyancy_and_waterplane_of(record_), {balance}));
    record_.in_vrije_trim_oplosser = false;
    record_.vrije_trim_opgelost = true;
    record_.aan_de_grond = false;
  }

  void rest_on_ground_if_touching(const ship_weight& load) {
    const ground_point ground{model_.MVO_waterdiepte_grondpunt, model_.MVO_lengte_grondpunt,
                              model_.MVO_breedte_grondpunt, model_.MVO_hoogte_grondpunt};
    // If floating failed, the ground calculation still needs a surface to start from, and gets one
    // as deep as the water at the ground point. The failure flag stays set, so neither early
    // return below applies.
    if (record_.geen_evenwicht) take({.level = ground.water_depth, .failed = true});
    const water_surface afloat = record_.surface();
    const double length = integ_reference_length();
    // The level holds at half length and the trim is spread over the whole length. With a length
    // of 100, a level of 5 and a trim of 1, the draught at x = 75 is 5.25.
    const double draught = interpolate(length / 2, afloat.level, length, afloat.level + afloat.trim / 2, ground.x);
    record_.grondpunt_onderdompeling = draught - ground.z + ground.y * tan_degrees(afloat.heel);
    if (record_.grondpunt_onderdompeling <= ground.water_depth && !record_.geen_evenwicht) return;

    const aground_position resting =
        integ_find_floating_position_aground(ground, load.weight, load.lcg, afloat, buoyancy_of(record_));
    // That search knows neither the VCG effect nor moorings. A ship that touches only through those stays afloat.
    if (resting.ground_reaction < 0 && !record_.geen_evenwicht) return;
    take(resting);
    record_.grondreactie = resting.ground_reaction;
    record_.aan_de_grond = true;
  }

  void take(const floating_position& found) {
    record_.diepgang = found.level;
    record_.trim = found.trim;
    record_.geen_evenwicht = found.failed;
  }

  HYDLIB_MVO_type& model_;
  HYDLIB_resultaat_per_hoek_type& record_;
  bool trim_is_imposed_;
  bool trim_is_free_;
};

// Calculates to starboard first, because the side to which the ship tends follows from the sign of
// that arm. If the side proves to be port, everything is done again with the other sign.
void calculate_upright(HYDLIB_MVO_type& model, HYDLIB_resultaat_per_hoek_type& record, trim_source trim) {
  const auto calculate_to = [&](heel_side side) {
    model.MVO_teken_evenwicht = record.teken = sign_of(side);
    position_search(record, trim).run();
    model.MVO_geen_evenwicht = record.geen_evenwicht;
    model.MVO_DIEPGANG_BIJ_HOEK_NUL = record.diepgang;
    // A failed search sets its trim to zero. At a fixed trim that must not replace the upright
    // trim, from which later searches start.
    if (model.MVO_vrije_trim || !record.geen_evenwicht) model.MVO_TRIM_BIJ_HOEK_NUL = record.trim;
    // Needs the upright draught stored just above, and must precede the arm, which uses the wind
    // moment and reference weight set here.
    prepare_righting_arms(model);
    compute_righting_arm(record);
  };
  calculate_to(heel_side::starboard);
  if (model.MVO_zijdenwijze == side_mode::side_of_heel) {
    model.MVO_hellingszijde = record.zijde = record.GZ > arm_to_port ? heel_side::port : heel_side::starboard;
  }
  if (record.zijde == heel_side::port) calculate_to(heel_side::port);
}

}  // namespace

void zoek_evenwicht_op_hoek(HYDLIB_MVO_type& model, double heel, bool is_equilibrium_record,
                            HYDLIB_resultaat_per_hoek_type& record, trim_source trim) {
  // position_search and compute_righting_arm reach the model through this pointer, so it is set
  // before either of them runs.
  record.MVO = &model;
  record.hoek = heel;
  bring_contents_to_stage(model);
  if (is_equilibrium_record) {
    calculate_upright(model, record, trim);
  } else {
    position_search(record, trim).run();
    compute_righting_arm(record);
  }
  if (model.MVO_stadium_percentage == final_stage) remember_final_stage(model, record);
}

}  // namespace sombrelk
