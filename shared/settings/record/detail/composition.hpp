#pragma once

// The files that make up the ship's body. A file name may start with "&", for the ship's own folder.

#include <cstdint>
#include <string>

#include "compat/records/stored.hpp"
#include "settings/record/side.hpp"

namespace sombrelk {

/// A hull given as two halves, one file for each side.
struct asymmetrisch_schip_type {
  bool asymmetrisch_schip = false;
  std::string fnaam_SB;
  std::string fnaam_BB;
  bool print_SB = true;
  bool print_BB = true;
  STORED(asymmetrisch_schip, fnaam_SB, fnaam_BB, print_SB, print_BB)
};

/// One part of a composed hull, shifted by so many metres.
struct meervorm_type {
  std::string file_naam;
  std::string naam;
  float delta_hoogte = 0;
  float delta_lengte = 0;
  float delta_breedte = 0;  ///< reversed for a part to port; a part on both sides should have none
  float permeabiliteit = 0;
  zijde_type zijde = zijde_type::sb_and_ps;
  bool zichtbaar = false;
  bool negatief = false;
  bool print = true;
  STORED(file_naam, naam, delta_hoogte, delta_lengte, delta_breedte, permeabiliteit, zijde, zichtbaar, negatief, print)
};

struct meervormen_type {
  std::int32_t aantal_meervormen = 0;
  StaticArray<meervorm_type, 1, 100> meervormen;
  STORED(aantal_meervormen, meervormen)
};

/// A compartment outside the ship's own layout.
struct extern_compartiment_type {
  std::string file_naam;
  std::string naam;
  bool print = true;
  STORED(file_naam, naam, print)
};

struct externe_compartimenten_type {
  std::int32_t aantal_externe_compartimenten = 0;
  StaticArray<extern_compartiment_type, 1, 150> externe_compartimenten;
  STORED(aantal_externe_compartimenten, externe_compartimenten)
};

}  // namespace sombrelk
