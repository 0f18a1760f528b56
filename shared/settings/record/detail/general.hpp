#pragma once

// The choices that steer every hydrostatic and stability calculation.

#include <cstdint>
#include <string>

#include "compat/records/stored.hpp"
#include "settings/record/wave.hpp"

namespace sombrelk {

/// What the ship may do while it heels. Each method allows what the one before it does.
enum class stabiliteit_berekeningswijze_type : std::uint8_t {
  fixed_trim,
  free_trim,           ///< at a constant longitudinal centre of buoyancy
  free_trim_with_vcg,  ///< and the height of the centre of gravity acts on the trim
  weakest_axis,        ///< and the ship heels around its weakest axis
};
constexpr stabiliteit_berekeningswijze_type last_member(stabiliteit_berekeningswijze_type) {
  return stabiliteit_berekeningswijze_type::weakest_axis;
}

/// The preferred form of a hull. All but `frames` ask for the triangulated surface, where its file exists.
enum class vormrepresentatie_file_type : std::uint8_t { frames, triangulated_surface, frames_with_plotted_surface };
constexpr vormrepresentatie_file_type last_member(vormrepresentatie_file_type) {
  return vormrepresentatie_file_type{3};
}

struct algemeen_type {
  stabiliteit_berekeningswijze_type stabiliteit_berekeningswijze = stabiliteit_berekeningswijze_type::free_trim;
  bool met_meebewegende_vloeistofspiegel = false;  ///< the centres of gravity of liquids shift with the heel
  bool met_wind_env_cond = false;
  bool met_local_cloud = false;      ///< running programs share their data in memory
  bool pre2016_volumetrics = false;  ///< volumes are computed by the older method
  std::int32_t met_moment_env_cond = 2;
  std::string ISO639_uitvoertaalcode;  ///< the language of the output
  std::string leegschip_naam;          ///< what loading conditions call the light ship
  vormrepresentatie_file_type vormrepresentatie_file = vormrepresentatie_file_type::frames;
  golfgegevens_type golfgegevens;  ///< only kept: calculations apply the wave of their thread
  float soortelijk_gewicht = 0;    ///< of the outside water, t/m³; calculations ask `current_specific_gravity`
  STORED(stabiliteit_berekeningswijze, met_meebewegende_vloeistofspiegel, met_wind_env_cond, met_local_cloud,
         pre2016_volumetrics, met_moment_env_cond, ISO639_uitvoertaalcode, leegschip_naam, vormrepresentatie_file,
         golfgegevens, soortelijk_gewicht)
};

/// To which side the ship is inclined.
enum class helling_zijde_type : std::uint8_t {
  starboard,
  portside,
  side_of_heel,  ///< the side to which it heels by itself
  both_sides,    ///< n angles give 2n - 1 positions, from port through upright to starboard
};
constexpr helling_zijde_type last_member(helling_zijde_type) { return helling_zijde_type::both_sides; }

struct hellingshoeken_type {
  std::int32_t aantal_hoeken = 0;
  StaticArray<float, 1, 100> hoeken = StaticArray<float, 1, 100>::filled(0);                ///< degrees, rising from 0
  helling_zijde_type helling_zijde_beladingstoestanden = helling_zijde_type::side_of_heel;  ///< intact
  helling_zijde_type helling_zijde_lekberekeningen = helling_zijde_type::side_of_heel;      ///< damaged
  STORED(aantal_hoeken, hoeken, helling_zijde_beladingstoestanden, helling_zijde_lekberekeningen)
};

}  // namespace sombrelk
