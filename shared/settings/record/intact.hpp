#pragma once

// Options of intact stability: loading conditions, weight groups, longitudinal strength and hoppers.

#include <cstdint>
#include <string>

#include "compat/records/stored.hpp"

namespace sombrelk {

/// What the report of a loading condition shows.
struct beladingstoestanden_type {
  float zelf_ingestelde_schaal = 1;  ///< X of the scale 1:X of the plot of righting arms
  bool met_zelf_ingestelde_schaal = false;
  bool met_momenten_in_gewichtenlijst = false;
  bool met_afgedrukt_deadweight = false;
  bool met_tussenresultaten = false;   ///< only together with shifting liquids
  bool gzcurve_rechte_lijnen = false;  ///< straight lines join the righting arms, not a spline
  bool met_meetpunten = false;
  bool met_ullage = false;
  bool met_percentage_en_sg = true;
  std::int32_t hellend_moment_is_graanmoment = 2;
  std::string naam_tussenresultaten_file;
  STORED(zelf_ingestelde_schaal, met_zelf_ingestelde_schaal, met_momenten_in_gewichtenlijst, met_afgedrukt_deadweight,
         met_tussenresultaten, gzcurve_rechte_lijnen, met_meetpunten, met_ullage, met_percentage_en_sg,
         hellend_moment_is_graanmoment, naam_tussenresultaten_file)
};

// The members of these have no meaning here: they are kept by position.
enum class d_fill_type : std::uint8_t {};
constexpr d_fill_type last_member(d_fill_type) { return d_fill_type{7}; }
enum class groep_soort_type : std::uint8_t {};
constexpr groep_soort_type last_member(groep_soort_type) { return groep_soort_type{2}; }

/// A group of weight items and tanks.
struct gewichtsgroep_type {
  std::int32_t nummer = 0;  ///< by which items refer to the group; 0 is no group
  std::string naam;
  bool arceren = false;
  bool gesommeerd = false;
  bool kleur_in_lijst = false;
  bool gesommeerd_afdrukken = false;
  bool gesommeerd_in_beladingsmodule = false;
  d_fill_type arceer_type{6};
  StaticArray<std::int32_t, 0, 2> groepkleur;
  StaticArray<std::int32_t, 0, 2> letterkleur;
  bool locked = true;
  float vullingspercentage_in_module_tanks = 100;
  groep_soort_type groep_soort{};
  STORED(nummer, naam, arceren, gesommeerd, kleur_in_lijst, gesommeerd_afdrukken, gesommeerd_in_beladingsmodule,
         arceer_type, groepkleur, letterkleur, locked, vullingspercentage_in_module_tanks, groep_soort)
};

struct gewichtsgroepgegevens_type {
  std::int32_t aantal_gewichtsgroepen = 0;
  StaticArray<gewichtsgroep_type, 0, 40> gewichtsgroepen;  ///< place 0 is for what belongs to no group
  STORED(aantal_gewichtsgroepen, gewichtsgroepen)
};

struct langsscheepse_sterkte_type {
  bool met_plotten = true;
  bool met_doorbuiging = false;
  bool met_variabel_traagheidsmoment = false;
  bool leeg_schip_gesommeerd_afdrukken = false;
  bool grenzen_mee_met_LCG = false;
  float uitvoer_stap = 5;
  float elasticiteitsmodulus = 21000000;  ///< t/m²
  float maximaal_toelaatbaar_moment = 0;
  float maximaal_toelaatbare_dwarskracht = 0;
  float maximum_oppervlak_onder_torsiecurve = 0;
  STORED(met_plotten, met_doorbuiging, met_variabel_traagheidsmoment, leeg_schip_gesommeerd_afdrukken,
         grenzen_mee_met_LCG, uitvoer_stap, elasticiteitsmodulus, maximaal_toelaatbaar_moment,
         maximaal_toelaatbare_dwarskracht, maximum_oppervlak_onder_torsiecurve)
};

/// The hull girder's moment of inertia along the ship, for its deflection.
struct traagheidsmomenten_doorbuiging_type {
  using table_point = StaticArray<float, 1, 2>;  ///< a position and the moment there; NaN until given

  std::int32_t aantal_traagheidsmomenten = 0;
  StaticArray<table_point, 1, 100> traagheidsmomenten;
  STORED(aantal_traagheidsmomenten, traagheidsmomenten)
};

/// The rule by which a hopper's load pours out, numbered as the stability calculation numbers them.
enum class hopperstabiliteit_berekeningswijze_type : std::uint8_t {};
constexpr hopperstabiliteit_berekeningswijze_type last_member(hopperstabiliteit_berekeningswijze_type) {
  return hopperstabiliteit_berekeningswijze_type{4};
}

/// The trim of the surface of a hopper's load.
enum class trim_hopperlading_type : std::uint8_t { by_density_rule, actual, zero };
constexpr trim_hopperlading_type last_member(trim_hopperlading_type) { return trim_hopperlading_type::zero; }

struct soortelijk_gewicht_hopperlading_type {
  float soortelijk_gewicht_hopperlading = 1;  ///< t/m³
  bool geselecteerd = false;
  bool ontwerp_soortelijk_gewicht = false;
  STORED(soortelijk_gewicht_hopperlading, geselecteerd, ontwerp_soortelijk_gewicht)
};

struct hopperstabiliteit_type {
  hopperstabiliteit_berekeningswijze_type berekeningswijze{};
  trim_hopperlading_type trim_hopperlading = trim_hopperlading_type::by_density_rule;
  std::int32_t aantal_soortelijk_gewichten_hopperlading = 0;
  StaticArray<soortelijk_gewicht_hopperlading_type, 1, 20> soortelijk_gewichten_hopperlading;
  STORED(berekeningswijze, trim_hopperlading, aantal_soortelijk_gewichten_hopperlading,
         soortelijk_gewichten_hopperlading)
};

}  // namespace sombrelk
