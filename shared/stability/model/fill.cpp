/*
 * Turns the settings into a model's calculation choices and its numbered list of heel angles. The
 * angles of one side are chosen first, refined to whole degrees when cross-flooding is active, cut
 * to the room there is, and then laid out either one-sided or mirrored about the upright. The side
 * mode must be final before the cutting and the layout, because both depend on it, and
 * cross-flooding overrides the mode taken from the settings.
 */
#include "stability/model/fill.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <vector>

#include "base/text/translation.hpp"
#include "geom/spline.hpp"
#include "stability/model/phase_entry.hpp"

namespace sombrelk {
namespace {

/// No ship heels further, so refining stops here whatever the last angle is.
constexpr float upside_down = 180;

// Only `portside` selects port. For `both_sides` and `side_of_heel` the stored side is starboard,
// and the mode tells how far it counts.
void choose_sides(HYDLIB_MVO_type& model, helling_zijde_type setting) {
  model.MVO_hellingszijde = setting == helling_zijde_type::portside ? heel_side::port : heel_side::starboard;
  model.MVO_zijdenwijze = setting == helling_zijde_type::both_sides     ? side_mode::both_sides
                          : setting == helling_zijde_type::side_of_heel ? side_mode::side_of_heel
                                                                        : side_mode::given_side;
}

/// The angles of one side, from the upright outwards; at least one.
std::vector<float> chosen_angles(const HYDLIB_MVO_type& model, const hellingshoeken_type& supplied,
                                 const HYDLIB_error_callback& melding) {
  std::vector<float> angles;
  // A single supplied angle is still used when there are no automatic angles to fall back on.
  if (supplied.aantal_hoeken >= 2 || model.MVO_automatische_hoeken.empty()) {
    const auto in_use = supplied.hoeken.first(supplied.aantal_hoeken);
    angles.assign(in_use.begin(), in_use.end());
  } else {
    // Static, so the notice is given once in the life of the process, whichever model or thread
    // comes first.
    static std::atomic_flag told;
    if (!told.test_and_set()) {
      melding(translate("It was chosen to calculate with the user-supplied angles of inclination, but no or too few "
                        "angles have been given. Therefore the angles are being determined automatically."),
              HYDLIB_message_kind::notice);
    }
    std::ranges::copy_if(model.MVO_automatische_hoeken, std::back_inserter(angles), is_gedefinieerd);
  }
  // Later steps read the last angle and the first one without checking, so the list must not be
  // empty.
  if (angles.empty()) angles.push_back(0);
  return angles;
}

void switch_on_cross_flooding(HYDLIB_MVO_type& model, const lekberekeningen_type& settings) {
  model.MVO_zijdenwijze = side_mode::both_sides;
  // The model's own choice goes before the settings, which decide only under `as_settings`.
  model.MVO_CF_zonder_tijddomein = model.MVO_CF_keuze == cross_flooding_choice::as_settings
                                       ? settings.CF_berekenings_methode == CF_berekenings_type::fractional
                                       : model.MVO_CF_keuze == cross_flooding_choice::without_time_domain;
  CF_parameters_type& parameters = model.MVO_CF_parameters;
  parameters.cf_vlag_1 = true;
  parameters.minimum_doorstroomoppervlak = settings.CF_minimaal_doorsnedeoppervlak_voor_onmiddellijke_doorstroming;
  parameters.doorlatendheid_keuze = settings.CF_permeability_connected_compartments;
  if (model.MVO_CF_zonder_tijddomein) return;

  parameters.tijdstap =
      model.MVO_tijdstap_uit_instellingen ? settings.CF_tijddomein_tijdstap : model.MVO_eigen_tijdstap;
  parameters.maximum_aantal_tijdstappen = settings.CF_tijddomein_maximum_aantal_tijdstappen;
  // The setting counts time steps, so the step must be known first: 10 steps of 0.5 s make an
  // interval of 5 s.
  parameters.stabiliteitsberekening_interval =
      settings.CF_tijddomein_stabiliteitsberekening_interval * parameters.tijdstap;
  parameters.minimaal_gewichtsverschil = settings.CF_tijddomein_minimaal_gewichtsverschil_nieuwe_berekening;
}

/// Appends the whole degrees that are missing up to the last angle. Being last, they are the first not to fit.
void append_whole_degrees(std::vector<float>& angles) {
  // Read before sorting, so the angle that stands last in the list sets the limit. With 0, 12.5
  // and 30.4 the limit is 30.
  const float last = std::min(std::round(angles.back()), upside_down);
  std::ranges::sort(angles);
  // `std::unique` removes only neighbouring duplicates, hence the sort before it.
  angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
  for (float degree = 1; degree <= last; ++degree) {
    // Exact comparison works because whole numbers of this size are exact in a float. A fractional
    // angle such as 12.5 stays, next to 12 and 13.
    if (std::ranges::find(angles, degree) == angles.end()) angles.push_back(degree);
  }
}

void drop_what_does_not_fit(std::vector<float>& angles, side_mode sides, const HYDLIB_error_callback& melding) {
  // One side alone still makes a curve over both.
  const std::size_t room = ((sides == side_mode::both_sides ? max_heel_angles : spline2D_max_points) + 1) / 2;
  // Mirroring n angles takes 2n - 1 places, as both sides share the upright. For both sides the
  // room is (199 + 1) / 2 = 100 angles, which fills all 199 places.
  if (angles.size() <= room) return;
  melding(translate_sentence("There is room for $s angles of inclination; the other $s are left out.",
                             {std::to_string(room), std::to_string(angles.size() - room)}),
          HYDLIB_message_kind::input_error);
  angles.resize(room);
}

// Needs at least one angle, the upright first. Angles 0, 10, 20 mirrored give five records, 20 and
// 10 to port, then 0, 10 and 20 to starboard, with the upright at place 3. One-sided they give
// three records with the upright at place 1.
void lay_out_angles(HYDLIB_MVO_type& model, const std::vector<float>& angles) {
  const auto per_side = static_cast<std::int32_t>(angles.size());
  const bool mirrored = model.MVO_zijdenwijze == side_mode::both_sides;
  const std::int32_t upright = mirrored ? per_side : 1;
  model.MVO_aantal_hoeken_per_zijde = per_side;
  model.MVO_aantal_hoeken_beide_zijden = 2 * per_side - 1;
  model.MVO_aantal_hoeken = upright + per_side - 1;
  model.MVO_evenwichtsindex = upright;
  for (std::int32_t index = 1; index <= model.MVO_aantal_hoeken; ++index) {
    HYDLIB_resultaat_per_hoek_type& record = model.MVO_resultaten[index];
    record.hoek = angles[std::abs(index - upright)];
    record.zijde = !mirrored ? model.MVO_hellingszijde : index < upright ? heel_side::port : heel_side::starboard;
  }
  // Comes after the number of angles is set, because that number decides how much room the
  // contents get for their details.
  link_contents_and_angles(model);
}

void copy_calculation_choices(HYDLIB_MVO_type& model, const Ruvoinstellingen_type& settings) {
  using enum stabiliteit_berekeningswijze_type;
  const auto method = settings.algemeen.stabiliteit_berekeningswijze;
  // These two comparisons rely on the order of the enumerators: every method from `free_trim` on
  // frees the trim, and every one from `free_trim_with_vcg` on takes the VCG along.
  model.MVO_vrije_trim = method >= free_trim;
  model.MVO_vrije_trim_met_vcg = method >= free_trim_with_vcg;
  model.MVO_zwakste_as = method == weakest_axis;
  model.MVO_gzcurve_rechte_lijnen = settings.beladingstoestanden.gzcurve_rechte_lijnen;
  model.MVO_gelijk_niveau_tussenstadia = settings.lekberekeningen.tussenstadia_met_gelijk_vloeistofniveau;
  model.MVO_deler_oprichtende_momenten =
      settings.lekberekeningen.deler_van_oprichtende_momenten == deler_type::intact_minus_lost_cargo;
  model.MVO_militaire_stabiliteitseisen = settings.marinestabiliteitseisen.lekstab_met_correctie_verschuivend_gewicht;
  model.MVO_tussenstadia = settings.tussenstadia.tussenstadia;
  model.MVO_aantal_tussenstadia = settings.tussenstadia.aantal_tussenstadia;
  if (model.MVO_afschenk_parameters) {
    model.MVO_afschenk_parameters->berekeningswijze = settings.hopperstabiliteit.berekeningswijze;
    model.MVO_afschenk_parameters->trimwijze = settings.hopperstabiliteit.trim_hopperlading;
  }
}

}  // namespace

filled_MVO HYDLIB_vul_MVO_met_Ruvoinstellingen(HYDLIB_MVO_type& model, const Ruvoinstellingen_type& instellingen,
                                               bool voor_lekberekening, const HYDLIB_error_callback& melding) {
  const hellingshoeken_type& supplied = instellingen.hellingshoeken;
  choose_sides(
      model, voor_lekberekening ? supplied.helling_zijde_lekberekeningen : supplied.helling_zijde_beladingstoestanden);
  std::vector<float> angles = chosen_angles(model, supplied, melding);

  if (model.MVO_heeft_lek) {
    model.MVO_CF_actief = instellingen.lekberekeningen.lekstabiliteitsberekenings_methode ==
                          lekstabiliteitsberekenings_type::consecutive_flooding;
  }
  // Both flags are needed: without a leak `MVO_CF_actief` is not updated above and may hold an
  // earlier value.
  const bool refined = model.MVO_heeft_lek && model.MVO_CF_actief;
  if (refined) {
    switch_on_cross_flooding(model, instellingen.lekberekeningen);
    append_whole_degrees(angles);
  }
  drop_what_does_not_fit(angles, model.MVO_zijdenwijze, melding);
  // Sorting waits until after the cut, since the added whole degrees must stand at the end to be
  // dropped first. The layout then needs the angles to rise from the upright.
  if (refined) std::ranges::sort(angles);

  lay_out_angles(model, angles);
  copy_calculation_choices(model, instellingen);
  return model_phases::reached<model_phase::filled>(model);
}

}  // namespace sombrelk
