#pragma once

// The ranges and contents of tables, in metres, degrees and tonnes.

#include <cstdint>

#include "compat/program/file_time.hpp"
#include "compat/records/stored.hpp"

namespace sombrelk {

// The members of these have no meaning here: they are kept by position.
enum class uitvoer_carene_type : std::uint8_t {};
constexpr uitvoer_carene_type last_member(uitvoer_carene_type) { return uitvoer_carene_type{2}; }
enum class omschrijving_type : std::uint8_t {};
constexpr omschrijving_type last_member(omschrijving_type) { return omschrijving_type{3}; }
enum class beta_afhankelijkheid_type : std::uint8_t {};
constexpr beta_afhankelijkheid_type last_member(beta_afhankelijkheid_type) { return beta_afhankelijkheid_type{1}; }

/// What the output of hydrostatics and cross curves holds.
struct carene_type {
  uitvoer_carene_type uitvoer_carene{};
  bool met_carene_diagram = false;
  bool met_vollopen_van_openingen = false;
  bool met_plotten_dwarskrommen = false;
  bool met_uitgebreide_dwarskrommen_tabel = false;
  bool met_gkmax_grafiek = false;
  bool met_beknopte_dwarskrommen_tabel = true;
  bool met_gkmax_tabel = true;
  STORED(uitvoer_carene, met_carene_diagram, met_vollopen_van_openingen, met_plotten_dwarskrommen,
         met_uitgebreide_dwarskrommen_tabel, met_gkmax_grafiek, met_beknopte_dwarskrommen_tabel, met_gkmax_tabel)
};

struct trimmen_type {
  std::int32_t aantal_trimmen = 0;
  StaticArray<float, 1, 20> trimmen = StaticArray<float, 1, 20>::filled(0);
  STORED(aantal_trimmen, trimmen)
};

/// Compartments and their tank tables.
struct compartiment_type {
  bool tanktabellen_met_maximum_vrij_vloeistof = false;  ///< every line carries the largest free-surface moment
  bool extra_regels_einden_tanktabel = false;            ///< finer steps near empty and full
  bool oppervlaktevergelijking_incl_externe_vormen = false;
  bool met_directe_tankberekening = false;  ///< tank data are calculated, not looked up
  bool met_automatische_tanknummering = true;
  std::int32_t stapverkleining_tbv_extra_regels_einden_tanktabel = 5;
  float procent_binnen_einden_tbv_extra_regels_einden_tanktabel = 2;
  float default_percentage_tankuitlezing = 0;
  omschrijving_type omschrijving_compartiment{};
  FILETIME instel_tijd_met_directe_tankberekening;  ///< when that switch was last flipped, in UTC
  STORED(tanktabellen_met_maximum_vrij_vloeistof, extra_regels_einden_tanktabel,
         oppervlaktevergelijking_incl_externe_vormen, met_directe_tankberekening, met_automatische_tanknummering,
         stapverkleining_tbv_extra_regels_einden_tanktabel, procent_binnen_einden_tbv_extra_regels_einden_tanktabel,
         default_percentage_tankuitlezing, omschrijving_compartiment, instel_tijd_met_directe_tankberekening)

  /// Tank tables take the second of the two level steps of a compartment's table settings, not the first. No field of
  /// the settings file holds the choice, so it lasts while the program runs.
  bool use_second_level_step = false;
};

/// Hydrostatic tables.
struct carenetabellen_type {
  float vaste_trim = 0;
  float start_diepgang = 0;
  float eind_diepgang = 0;
  float diepgang_stap = 0;
  float extra_diepgang = 0;
  float hellingshoek = 0;
  STORED(vaste_trim, start_diepgang, eind_diepgang, diepgang_stap, extra_diepgang, hellingshoek)
};

/// Cross-curve tables.
struct dwarskrommentabellen_type {
  float vaste_trim = 0;
  float start_deplacement = 0;
  float eind_deplacement = 0;
  float deplacement_stap = 1;
  STORED(vaste_trim, start_deplacement, eind_deplacement, deplacement_stap)
};

/// Tables of maximum moments, over the inclination alpha and the azimuth beta of its axis.
struct maximale_Xmomententabellen_type {
  float aanvangs_trim = 0;
  float start_deplacement = 1000;
  float deplacement_stap = 1000;
  float eind_deplacement = 2000;
  float start_KG = 1;
  float KG_stap = 1;
  float eind_KG = 2;
  float eindbeta = 90;
  float eindalfa = 90;
  float stapbeta = 5;
  float stapalfa = 5;
  bool bij_statische_hoek_dek_niet_te_water = true;
  bool inclusief_grafiek = false;
  bool inclusief_afdrukken_subeisen = false;
  beta_afhankelijkheid_type beta_afhankelijkheid{1};
  STORED(aanvangs_trim, start_deplacement, deplacement_stap, eind_deplacement, start_KG, KG_stap, eind_KG, eindbeta,
         eindalfa, stapbeta, stapalfa, bij_statische_hoek_dek_niet_te_water, inclusief_grafiek,
         inclusief_afdrukken_subeisen, beta_afhankelijkheid)
};

struct bonjeantabellen_type {
  float start_diepgang = 0;
  float eind_diepgang = 0;
  float diepgang_stap = 0.1f;
  STORED(start_diepgang, eind_diepgang, diepgang_stap)
};

/// The curve of floodable lengths.
struct schottenkromme_type {
  float intact_deplacement = 1000;
  float intacte_lcg = 10;
  float laatste_abcis = 10;
  float eerste_abcis = 0;
  float vermenigvuldigingsfactor = 0;
  float abcis_stap = 1;
  float globale_permeabiliteit = 0.95f;
  STORED(intact_deplacement, intacte_lcg, laatste_abcis, eerste_abcis, vermenigvuldigingsfactor, abcis_stap,
         globale_permeabiliteit)
};

}  // namespace sombrelk
