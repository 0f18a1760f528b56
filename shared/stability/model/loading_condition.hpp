#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "compat/values/arrays.hpp"
#include "stability/contents/content.hpp"
#include "stability/flooding/flooding_records.hpp"
#include "stability/model/angle_result.hpp"
#include "stability/model/conventions.hpp"

namespace sombrelk {

struct triangle_mesh;

/// What the given weight stands for.
enum HYDLIB_gewicht_categorie_type : std::uint8_t {
  HYDLIB_totaal_intact_gewicht,  ///< the contents are included
  HYDLIB_totaal_vast_gewicht,    ///< the contents that move or leak come on top
};

/// What is given.
enum HYDLIB_berekeningsbasis_type : std::uint8_t {
  HYDLIB_gewichtsbasis,   ///< weight and LCG
  HYDLIB_diepgangsbasis,  ///< upright draught and trim
  HYDLIB_vaste_trim,      ///< weight and trim
};

enum class side_mode : std::uint8_t {
  given_side,    ///< `MVO_hellingszijde` only
  side_of_heel,  ///< the side to which the upright ship tends
  both_sides,    ///< one list, from the largest angle to port to the largest to starboard
};

enum class cross_flooding_choice : std::uint8_t { as_settings, without_time_domain, with_time_domain };

/// How a content acts on the ship.
enum class content_pass : std::uint8_t { added_weight, lost_buoyancy };

struct kept_message {
  std::string text;
  HYDLIB_message_kind kind;
};

/// One loading condition with everything that is calculated of it. Set its inputs, then take it through its phases
/// (see `MVO_in_phase`): `HYDLIB_vul_MVO_met_Ruvoinstellingen` fills it, `HYDLIB_prepareer_MVO` prepares the filled
/// model, `HYDLIB_bereken_hydrostatica_voor_alle_hellingshoeken` calculates the prepared one, and the curve is read
/// from the calculated one (`HYDLIB_find_equilibrium_heel_and_trim`, `HYDLIB_set_floating_position_at_heel`). Last
/// comes `HYDLIB_release_MVO`.
///
/// It floats on the hull of the calling thread (see `ship_scope`). Threads may each calculate a model of their own at
/// once, provided that none gives a `MVO_soortelijk_gewicht`: that goes on the stack of the whole process.
struct HYDLIB_MVO_type {
  // The load.
  std::string MVO_naam;
  float MVO_GEWICHT = not_given;
  float MVO_LCG = not_given;
  float MVO_TCG = 0;
  float MVO_VCG = 0;
  float MVO_FSMDWARS = 0;  ///< free-surface moments, t·m: transverse
  float MVO_FSMLANGS = 0;  ///< and longitudinal
  /// The upright position: given or found, as `MVO_berekeningsbasis` has it.
  float MVO_DIEPGANG_BIJ_HOEK_NUL = not_given;
  float MVO_TRIM_BIJ_HOEK_NUL = not_given;
  HYDLIB_gewicht_categorie_type MVO_gewicht_categorie = HYDLIB_totaal_intact_gewicht;
  HYDLIB_berekeningsbasis_type MVO_berekeningsbasis = HYDLIB_gewichtsbasis;
  std::vector<HYDLIB_VO_type> MVO_VO_lijst;
  std::optional<HYDLIB_MVO_afschenk_parameters_type> MVO_afschenk_parameters;
  std::vector<std::shared_ptr<void>> MVO_eigen_objecten;  ///< whatever the caller wants released with the model

  // The hull and its surroundings.
  float MVO_soortelijk_gewicht = not_given;  ///< of the outside water; else the current one
  bool MVO_romp_drijfvermogen = true;        ///< the hull's buoyancy counts
  float MVO_rompfactor = 1;                  ///< on the hull's volume
  bool MVO_rompfactor_per_diepgang = false;  ///< take that factor from `hull_factor_table`
  const triangle_mesh* MVO_windprofiel = nullptr;
  float MVO_windoppervlakfactor = undefined_float;  ///< the wind pressure on it, kg/m²
  float MVO_extra_hellend_moment = 0;               ///< t·m, to starboard
  float MVO_golf_amplitude = 0;
  bool MVO_met_golftop_midscheeps = false;  ///< calculate on a wave crest too
  bool MVO_met_golfdal_midscheeps = false;  ///< and in a trough
  bool MVO_aan_de_grond = false;            ///< there is a ground point
  float MVO_lengte_grondpunt = 0;
  float MVO_breedte_grondpunt = 0;
  float MVO_hoogte_grondpunt = 0;
  float MVO_waterdiepte_grondpunt = 0;

  // How to calculate. Filling takes most of this from the settings.
  heel_side MVO_hellingszijde = heel_side::starboard;
  side_mode MVO_zijdenwijze = side_mode::side_of_heel;
  std::vector<float> MVO_automatische_hoeken;  ///< the angles to use when the settings hold fewer than two
  bool MVO_vrije_trim = true;
  bool MVO_vrije_trim_met_vcg = false;
  bool MVO_zwakste_as = false;  ///< heel about the weakest axis
  bool MVO_gzcurve_rechte_lijnen = false;
  bool MVO_militaire_stabiliteitseisen = false;
  bool MVO_parallel_toegestaan = true;
  bool MVO_afbreken = false;       ///< look no further than the upright angle for start values
  bool MVO_vaste_ligging = false;  ///< search nothing, but take the draught and trim below
  float MVO_vaste_diepgang = 0;
  float MVO_vaste_trim = 0;
  bool MVO_hangend_bij_geen_evenwicht = false;  ///< a ship that does not float hangs at the draught below
  float MVO_diepgang_zonder_evenwicht = 0;

  // Flooding.
  content_pass MVO_pass_intact = content_pass::added_weight;
  content_pass MVO_pass_tussenstadium = content_pass::added_weight;
  content_pass MVO_pass_eindstadium = content_pass::lost_buoyancy;
  std::int32_t MVO_stadium_percentage = final_stage;
  bool MVO_stadium_per_compartiment = false;    ///< each content keeps its own percentage
  bool MVO_gelijk_niveau_tussenstadia = false;  ///< the water of an intermediate stage has one common level
  bool MVO_lek_zonder_gelijk_niveau = true;     ///< preparing clears the flag above when something leaks
  bool MVO_deler_oprichtende_momenten = false;  ///< refer GZ to the intact weight less the liquid lost
  bool MVO_lekwater_bij_evenwicht = false;      ///< the position at a heel takes the upright flood water
  std::int32_t MVO_aantal_tussenstadia = 0;
  StaticArray<std::int32_t, 1, 10> MVO_tussenstadia;
  float MVO_dekrand_x_achter = 0;  ///< the stretch of the deck lines that counts for water on deck
  float MVO_dekrand_x_voor = 0;
  float MVO_water_op_dek_hoogte = 0;  ///< of that water above the deck edge
  cross_flooding_choice MVO_CF_keuze = cross_flooding_choice::as_settings;
  bool MVO_tijdstap_uit_instellingen = true;
  double MVO_eigen_tijdstap = 1;  ///< seconds
  CF_parameters_type MVO_CF_parameters;
  bool MVO_CF_actief = false;
  bool MVO_CF_zonder_tijddomein = false;

  // What preparing finds.
  bool MVO_moet_voorbereid = true;
  bool MVO_sg_gezet = false;  ///< `MVO_soortelijk_gewicht` is on the stack
  float MVO_soortelijk_gewicht_gebruikt = 1;
  bool MVO_aan_de_grond_actief = false;
  bool MVO_heeft_lek = false;
  bool MVO_heeft_afschenken = false;
  bool MVO_heeft_meebewegend_oppervlak = false;
  bool MVO_heeft_wisseltank = false;
  bool MVO_netto_volume_uitvoer = false;
  float MVO_startdiepgang = not_given;     ///< where searches start
  float MVO_maximaal_gewicht = not_given;  ///< what the ship displaces wholly under water
  /// The whole intact ship, contents included.
  float MVO_intact_gewicht = undefined_float;
  float MVO_intact_lcg = undefined_float;
  float MVO_intact_tcg = undefined_float;
  float MVO_intact_vcg = undefined_float;
  float MVO_intact_fsmdwars = undefined_float;
  float MVO_intact_fsmlangs = undefined_float;
  float MVO_vrije_vloeistof_correctie_dwars = undefined_float;
  float MVO_vrije_vloeistof_correctie_langs = undefined_float;
  float MVO_intact_vcg_gecorrigeerd_dwars = undefined_float;
  float MVO_intact_vcg_gecorrigeerd_langs = undefined_float;
  float MVO_intact_gewicht_kopie = undefined_float;
  /// The weight that does not move with heel and trim. Its VCG includes its free-surface correction.
  float MVO_vast_gewicht = undefined_float;
  float MVO_vast_lcg = undefined_float;
  float MVO_vast_tcg = undefined_float;
  float MVO_vast_vcg = undefined_float;
  float MVO_vast_fsmdwars = undefined_float;
  float MVO_vast_fsmdwars_lek = undefined_float;
  float MVO_vast_fsmlangs = undefined_float;
  /// The intact weight less the contents that leak, those that pour out, and both.
  float MVO_gewicht_zonder_lekke_VO = undefined_float;
  float MVO_gewicht_zonder_afschenkende_VO = undefined_float;
  float MVO_gewicht_zonder_lekke_en_afschenkende_VO = undefined_float;

  // The heel angles.
  std::int32_t MVO_aantal_hoeken = 0;               ///< in use in `MVO_resultaten`
  std::int32_t MVO_aantal_hoeken_per_zijde = 0;     ///< n, the upright included
  std::int32_t MVO_aantal_hoeken_beide_zijden = 0;  ///< 2n - 1
  std::int32_t MVO_evenwichtsindex = 1;             ///< the place of the upright angle
  std::int32_t MVO_teken_evenwicht = 1;             ///< -1 when the one side calculated is port
  StaticArray<HYDLIB_resultaat_per_hoek_type, 0, max_heel_angles> MVO_resultaten;  ///< place 0 is never used
  std::vector<HYDLIB_resultaat_per_hoek_type> MVO_resultaten_golftop;              ///< in the same places, if asked for
  std::vector<HYDLIB_resultaat_per_hoek_type> MVO_resultaten_golfdal;
  std::vector<std::optional<kept_message>> MVO_meldingen;  ///< by angle; see `keep_message`
  bool MVO_geen_evenwicht = false;                         ///< not even upright
  bool MVO_hangende_trim = false;                          ///< some angle hangs, and so do all after it
  bool MVO_serieel = false;                                ///< water on deck forbids parallel work
  float MVO_referentiegewicht_gz = undefined_float;        ///< what the righting moment was divided by
  float MVO_windmoment = 0;                                ///< t·m, of `MVO_windprofiel` at the upright draught
  float MVO_le_referentie = not_given;                     ///< the upright VCG less KB
  double MVO_trimhoek_rechtop = undefined_double;          ///< the upright trim angle, radians
  double MVO_sinus_trimhoek_rechtop = undefined_double;

  // The position that `HYDLIB_set_floating_position_at_heel` sets.
  float MVO_diepgang = not_given;
  float MVO_trim = not_given;
  float MVO_diepgang_voor = not_given;
  float MVO_diepgang_achter = not_given;
  float MVO_KN_bij_hoek = not_given;
  float MVO_VCG_bij_hoek = not_given;
  float MVO_TCG_bij_hoek = not_given;
  float MVO_maximaal_gewicht_bij_hoek = not_given;
  float MVO_grondreactie_bij_hoek = not_given;
  float MVO_azimuth_bij_hoek = not_given;
  float MVO_dwarscomponent_bij_hoek = not_given;
  float MVO_langscomponent_bij_hoek = not_given;
  float MVO_lcg_met_lekwater = undefined_float;
  float MVO_tcg_met_lekwater = undefined_float;
  float MVO_vcg_met_lekwater = undefined_float;

  /// Results 1 to `MVO_aantal_hoeken`.
  std::span<HYDLIB_resultaat_per_hoek_type> angles() { return MVO_resultaten.first(MVO_aantal_hoeken + 1).subspan(1); }
  std::span<const HYDLIB_resultaat_per_hoek_type> angles() const {
    return MVO_resultaten.first(MVO_aantal_hoeken + 1).subspan(1);
  }
};

/// The phases of a model, in their order.
enum class model_phase : std::uint8_t {
  filled,    ///< the calculation choices and heel angles are set; inputs may still change
  prepared,  ///< the weights are divided and the upright position found
  computed,  ///< every heel angle has its result
};

/// A model that has reached `phase`. Only the call that ends the phase before gives one, and each call takes only the
/// phase it needs, so a model cannot be prepared before it is filled, nor a result read before it is calculated. It
/// refers to the model, which must outlive it. A filled model's inputs may still be set; later phases are read only.
template <model_phase phase>
class MVO_in_phase {
 public:
  using model_type = std::conditional_t<phase == model_phase::filled, HYDLIB_MVO_type, const HYDLIB_MVO_type>;

  model_type& model() const { return *model_; }

 private:
  friend struct model_phases;
  explicit MVO_in_phase(HYDLIB_MVO_type& model) : model_(&model) {}

  HYDLIB_MVO_type* model_;
};

using filled_MVO = MVO_in_phase<model_phase::filled>;
using prepared_MVO = MVO_in_phase<model_phase::prepared>;
using computed_MVO = MVO_in_phase<model_phase::computed>;

/// Points the contents and the results back at `model`, and gives each content details for every angle.
void link_contents_and_angles(HYDLIB_MVO_type& model);

/// Keeps a message that arises while an angle is calculated, on whatever thread. The caller gets the last one of each
/// angle when all angles are done.
void keep_message(const HYDLIB_resultaat_per_hoek_type& record, std::string text, HYDLIB_message_kind kind);

/// Frees all that the model owns and takes its specific gravity off the stack. Its plain values stay. It may be called
/// on a model in any state, and again. The destructor does the same but for the stack.
void HYDLIB_release_MVO(HYDLIB_MVO_type& model);

}  // namespace sombrelk
