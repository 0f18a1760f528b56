#pragma once

// The options of the family's loading computer, which are only kept here.

#include <cstdint>
#include <string>

#include "compat/program/file_time.hpp"
#include "compat/records/stored.hpp"
#include "geom/vector.hpp"

namespace sombrelk {

enum class punt_type : std::uint8_t { air_draft = 2 };
constexpr punt_type last_member(punt_type) { return punt_type::air_draft; }

/// A named point of the ship.
struct brenvask_punt_type {
  std::string naam;
  vector_type0 plaats;
  punt_type soort_punt = punt_type::air_draft;
  bool aan = true;      ///< it is taken into account
  bool org_aan = true;  ///< as it was at first
  bool fixed = false;   ///< it cannot be switched
  STORED(naam, plaats, soort_punt, aan, org_aan, fixed)
};

struct brenvask_punten_type {
  std::int32_t aantal_brenvask_punten = 0;
  StaticArray<brenvask_punt_type, 1, 100> punten;
  bool schip_met_zichtlijn = false;
  vector_type0 zichtlijnpunt;  ///< the eye point of the line of sight
  STORED(aantal_brenvask_punten, punten, schip_met_zichtlijn, zichtlijnpunt)
};

/// The trims allowed at one draught; by the head is positive.
struct maximale_trim_type {
  float diepgang = 0;
  float max_trim_achter = 0;  ///< the older form, as two magnitudes, which reading turns into the range
  float max_trim_voor = 0;
  float begin_trim_range = 0;
  float eind_trim_range = 0;
  STORED(diepgang, max_trim_achter, max_trim_voor, begin_trim_range, eind_trim_range)
};

struct maximale_trimmen_type {
  std::int32_t aantal_diepgangen = 0;
  StaticArray<maximale_trim_type, 1, 10> diepgangen;
  STORED(aantal_diepgangen, diepgangen)
};

struct kwerlserver_time_averaging_type {
  bool time_averaging = false;
  STORED(time_averaging)
};

struct brenvask_instellingen_type {
  bool alle_lading_tekenen = true;
  bool met_collision_check = false;
  std::string filenaam_tide_gegevens;
  FILETIME opgegeven_tijd_voor_tide_gegevens;
  float rail_top_height = 0.27f;
  float tide = 0;
  STORED(alle_lading_tekenen, met_collision_check, filenaam_tide_gegevens, opgegeven_tijd_voor_tide_gegevens,
         rail_top_height, tide)
};

/// A point at which the ship may touch the ground.
struct aan_de_grond_type {
  bool aan_de_grond = false;
  float lengte_grondpunt = 0;
  float breedte_grondpunt = 0;
  float hoogte_grondpunt = 0;
  float waterdiepte = 0;
  STORED(aan_de_grond, lengte_grondpunt, breedte_grondpunt, hoogte_grondpunt, waterdiepte)
};

struct aan_de_grond_gegevens1_type {
  std::int32_t aantal_aan_de_grond_gegevens = 1;
  StaticArray<aan_de_grond_type, 1, 10> aan_de_grond_gegevens;
  STORED(aantal_aan_de_grond_gegevens, aan_de_grond_gegevens)

  bool file_only_switch = false;  ///< goes from the ship's settings file back into it, and is no part of the image
};

/// How cranes are drawn.
struct kraan_grafisch_gegevens_type {
  bool teken_alle_tanks_in_topview = false;
  bool tophoek_met_radius = true;
  float step = 5;
  float step_runningl = 1;
  STORED(teken_alle_tanks_in_topview, tophoek_met_radius, step, step_runningl)
};

}  // namespace sombrelk
