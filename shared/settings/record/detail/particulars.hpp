#pragma once

// The ship itself: main dimensions, frame spacing and keel. Lengths are in metres, weights in tonnes.

#include <cstdint>
#include <string>

#include "compat/records/stored.hpp"

namespace sombrelk {

// The members of these have no meaning here: they are kept by position.
enum class criteria_voor_permeabiliteit_type : std::uint8_t {};
constexpr criteria_voor_permeabiliteit_type last_member(criteria_voor_permeabiliteit_type) {
  return criteria_voor_permeabiliteit_type{3};
}
enum class anchorhandler_voorschrift_type : std::uint8_t {};
constexpr anchorhandler_voorschrift_type last_member(anchorhandler_voorschrift_type) {
  return anchorhandler_voorschrift_type{2};
}
enum class lateraalpunt_type : std::uint8_t {};
constexpr lateraalpunt_type last_member(lateraalpunt_type) { return lateraalpunt_type{0}; }

/// The main dimensions and further particulars. A negative default means "not given".
struct globale_Ruvoparameters_type {
  bool globale_Ruvoparameters_gevuld = false;  ///< the particulars have been given
  std::string projectnaam;                     ///< a description for headings, not a path
  float lengte_loodlijnen = 1;                 ///< between perpendiculars: the reference length of every trim
  float gemalde_breedte = 1;
  float ontwerpdiepgang = 1;
  float aanhangsel_coefficient = 1;  ///< factor on the moulded volume
  float lengte_waterlijn = -1;
  float lengte_over_alles = -1;
  float gemalde_holte = -1;
  float gemiddelde_huidplaatdikte = 0;
  float dekplaatdikte_vlgs_vrijboordwet = 0;
  float maximum_snelheid_in_knoop = 0;
  float maximum_snelheid_in_km_per_uur = 0;
  float ontwerp_deadweight = 0;
  float scantlinglengte = 0;
  float scantlingdiepgang = 0;
  float baggerdiepgang = 0;
  std::string klassenotatie;
  std::string ENI_nummer;

  // Rolling.
  bool rolgegevens_zijn_gedefinieerd = false;
  bool rond_grootspant = true;
  float kimkieloppervlak = 0;

  // Load lines.
  float diepgang_zomer = 0;
  float diepgang_tropen = 0;
  float diepgang_winter = 0;
  float diepgang_winterNA = 0;
  float diepgang_zoetwater = 0;
  float diepgang_tropen_zoetwater = 0;

  // Draught limits in their older form, each with the position where it holds. Reading turns them into draught marks.
  float min_diepgang_achter = 0;
  float lengte_min_diepgang_achter = 0;
  float min_diepgang_voor = 0;
  float lengte_min_diepgang_voor = 0;
  float max_diepgang_achter = 0;
  float lengte_max_diepgang_achter = 0;
  float max_diepgang_voor = 0;
  float lengte_max_diepgang_voor = 0;

  // The ISO rules for sailing craft.
  float ISO_zeiloppervlak = 0;
  float breedte_waterlijn = 0;
  float ISO_hCE = 0;  ///< height of the sails' centre of effort
  float ISO_hLP = 0;  ///< height of the centre of the lateral plane
  float ISO_delta = 0;

  // Probabilistic damage stability.
  float subdivision_length = -100000;
  float aftterminal = -100000;
  float kleinste_dienstdiepgang = 0;
  float indelingsdiepgang = 0;
  criteria_voor_permeabiliteit_type criteria_voor_permeabiliteit{};
  std::int32_t aantal_personen_met_plaats_in_reddingsboten = 0;
  std::int32_t aantal_personen_zonder_plaats_in_reddingsboten = 0;

  // Anchor handling.
  anchorhandler_voorschrift_type anchorhandler_voorschrift{};
  bool draad_wordt_tegengehouden_aan_zijkant_ankerrol = true;
  float langsscheepse_positie_uiteinde_ankerrol = 0;
  float dwarsscheepse_positie_uiteinde_ankerrol = 0;
  float verticale_positie_uiteinde_ankerrol = 0;
  float schroefashoogte = 0;
  float maximum_realiseerbare_ankerkracht = 0;
  float langsscheepse_positie_geleidepin = 0;
  float dwarsscheepse_positie_geleidepin = 0;
  float dimensionless_minimum_freeboard_transom = 0.005f;

  // Towing.
  float lengte_sleephaak_uit_APP_sleepboot = 0;
  float breedte_sleephaak_uit_HS = 0;
  float maximum_paaltrek = 0;
  float virtueel_punt_boven_basis = 0;
  float loodlijn_lengte_sleepboot = -1;
  float hoogte_sleephaak_boven_basis = 1;
  float correctiefactor_op_hellendearm = 1;
  lateraalpunt_type lateraalpunt{};

  STORED(globale_Ruvoparameters_gevuld, projectnaam, lengte_loodlijnen, gemalde_breedte, ontwerpdiepgang,
         aanhangsel_coefficient, lengte_waterlijn, lengte_over_alles, gemalde_holte, gemiddelde_huidplaatdikte,
         dekplaatdikte_vlgs_vrijboordwet, maximum_snelheid_in_knoop, maximum_snelheid_in_km_per_uur, ontwerp_deadweight,
         scantlinglengte, scantlingdiepgang, baggerdiepgang, klassenotatie, ENI_nummer, rolgegevens_zijn_gedefinieerd,
         rond_grootspant, kimkieloppervlak, diepgang_zomer, diepgang_tropen, diepgang_winter, diepgang_winterNA,
         diepgang_zoetwater, diepgang_tropen_zoetwater, min_diepgang_achter, lengte_min_diepgang_achter,
         min_diepgang_voor, lengte_min_diepgang_voor, max_diepgang_achter, lengte_max_diepgang_achter,
         max_diepgang_voor, lengte_max_diepgang_voor, ISO_zeiloppervlak, breedte_waterlijn, ISO_hCE, ISO_hLP, ISO_delta,
         subdivision_length, aftterminal, kleinste_dienstdiepgang, indelingsdiepgang, criteria_voor_permeabiliteit,
         aantal_personen_met_plaats_in_reddingsboten, aantal_personen_zonder_plaats_in_reddingsboten,
         anchorhandler_voorschrift, draad_wordt_tegengehouden_aan_zijkant_ankerrol,
         langsscheepse_positie_uiteinde_ankerrol, dwarsscheepse_positie_uiteinde_ankerrol,
         verticale_positie_uiteinde_ankerrol, schroefashoogte, maximum_realiseerbare_ankerkracht,
         langsscheepse_positie_geleidepin, dwarsscheepse_positie_geleidepin, dimensionless_minimum_freeboard_transom,
         lengte_sleephaak_uit_APP_sleepboot, breedte_sleephaak_uit_HS, maximum_paaltrek, virtueel_punt_boven_basis,
         loodlijn_lengte_sleepboot, hoogte_sleephaak_boven_basis, correctiefactor_op_hellendearm, lateraalpunt)
};

/// How often the frame spacing may change along the ship.
inline constexpr std::int32_t max_frame_spacing_changes = 150;

/// The relation between frame numbers and positions. It applies when it is both present and in use.
struct bouwspanten_type {
  using frame_list = StaticArray<double, 1, max_frame_spacing_changes + 2>;  ///< NaN until given

  bool bouwspantinformatie_aanwezig = false;
  bool maatstreep_in_meters = false;
  bool gebruik_van_bouwspanten = false;
  frame_list wissel_bouwspanten;  ///< the rising frame numbers at which the spacing changes
  frame_list bouwspant_afstand;   ///< the spacing aft of each of those, and forward of the last
  std::int32_t achterste_bouwspant = 0;
  std::int32_t voorste_bouwspant = 0;
  std::int32_t aantal_wissel_bouwspanten = 0;
  float bouwspant_dx = 0;  ///< the position of frame zero
  STORED(bouwspantinformatie_aanwezig, maatstreep_in_meters, gebruik_van_bouwspanten, wissel_bouwspanten,
         bouwspant_afstand, achterste_bouwspant, voorste_bouwspant, aantal_wissel_bouwspanten, bouwspant_dx)
};

/// The keel, and the draught marks in their oldest form: a position and a height aft, forward and at one more place.
struct kieldikte_en_helling_type {
  bool met_kieldikte_en_helling = false;
  bool met_merken = false;
  float kieldikte = 0;
  float plaats_tmerk_achter = 0;
  float hoogte_tmerk_achter = 0;
  float hoogte_tmerk_voor = 0;
  float plaats_tmerk_extra = 0;
  float hoogte_tmerk_extra = 0;
  float plaats_tmerk_voor = 1;
  std::string naam_tmerk_extra;
  STORED(met_kieldikte_en_helling, met_merken, kieldikte, plaats_tmerk_achter, hoogte_tmerk_achter, hoogte_tmerk_voor,
         plaats_tmerk_extra, hoogte_tmerk_extra, plaats_tmerk_voor, naam_tmerk_extra)
};

/// Naval stability requirements.
struct marinestabiliteitseisen_type {
  bool lekstab_met_correctie_verschuivend_gewicht = false;  ///< damaged righting arms allow for shifting weight
  STORED(lekstab_met_correctie_verschuivend_gewicht)
};

struct compressibility_punt_type {
  float waterdiepte = 0;
  float compressibility_coefficient = 0;
  STORED(waterdiepte, compressibility_coefficient)
};

/// How the hull is compressed under water, at rising depths.
struct compressibility_type {
  std::int32_t aantal_compressibility_punten = 0;
  StaticArray<compressibility_punt_type, 1, 100> compressibility_punten;
  STORED(aantal_compressibility_punten, compressibility_punten)
};

}  // namespace sombrelk
