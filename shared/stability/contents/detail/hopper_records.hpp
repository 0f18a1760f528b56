#pragma once

// Cargo in an open hopper, which pours out when the ship heels and on which water can stand.

#include <cstdint>
#include <string>
#include <vector>

#include "compat/values/initial.hpp"
#include "geom/vector.hpp"
#include "hull/models/model.hpp"
#include "hull/volume_moments.hpp"
#include "settings/record/intact.hpp"
#include "settings/record/side.hpp"
#include "stability/model/detail/conventions.hpp"

namespace sombrelk {

/// How far the surface of the cargo follows the ship's inclination.
enum class HYDLIB_afschenk_hopper_berekenings_wijze_type : std::uint8_t {
  liquid,                 ///< wholly
  solid,                  ///< not at all
  stiffening_from_1_4,    ///< wholly up to a density of 1.4, and less and less up to 2.0
  stiffening_from_1_0,    ///< the same from 1.0 to 3.0
  liquid_second,          ///< as `liquid`
  solid_second,           ///< as `solid`
  liquid_up_to_1_3,       ///< wholly up to 1.3, else not at all; open to the sea up to 1.025
  liquid_third,           ///< as `liquid`
  solid_open_to_the_sea,  ///< as `solid`, and the outside water always reaches in
};

/// What holds for all hoppers of a loading condition.
struct HYDLIB_MVO_afschenk_parameters_type {
  hopperstabiliteit_berekeningswijze_type berekeningswijze{};
  bool openingen_bij_uitstromen = false;  ///< the openings count for the outflow level
  bool openingen_bij_instromen = false;   ///< and for the inflow level
  trim_hopperlading_type trimwijze = trim_hopperlading_type::by_density_rule;  ///< of the cargo surface
  bool overvloei_via_instroomniveau = false;  ///< water on the cargo overflows at the inflow level
};

/// An opening in a hopper.
struct HYDLIB_overvloei_type {
  std::string naam;
  vector_type0 punt = vector_zero();
  float hoogte = undefined_float;  ///< may take the place of the point's z
  bool uitgesloten_bij_uitstromen = true;
  bool actief = true;
};

/// One subcompartment of a hopper.
struct HYDLIB_hopperdeel_type {
  integ_model integration_model;
  std::int32_t factor = -1;  ///< the subcompartment's sign
  zijde_type side = zijde_type::no_specific_side;
  float permeabiliteit = undefined_float;
};

/// A hopper at one heel angle.
struct HYDLIB_VO_perhoek_afschenkdetails_type {
  float helling = undefined_float;  ///< of the cargo surface
  float trim = undefined_float;
  float maximum_hoppervolume = undefined_float;
  float volume_lading = 0;  ///< the cargo that stays
  float volume_water = 0;   ///< the water on it
  float volume_totaal = 0;
  float afschenkniveau = not_given;  ///< the level of the cargo
  float waterniveau = not_given;
  bool water_van_buiten = false;  ///< the outside water reaches in
  bool afgeschonken = false;      ///< cargo has poured out
  volume_moments lading_momenten;
  volume_moments water_momenten;
};

struct HYDLIB_VO_afschenk_parameters_type {
  HYDLIB_afschenk_hopper_berekenings_wijze_type berekeningswijze{};
  std::vector<vector_type0> overvloeipunten;  ///< on the coaming
  std::vector<HYDLIB_overvloei_type> openingen;
  float water_op_lading_volume = 0;
  std::vector<HYDLIB_VO_perhoek_afschenkdetails_type> perhoek;  ///< by the place of the angle, from 0
  /// Preparing lists the hopper's pieces, and widens the box until it holds them.
  std::vector<HYDLIB_hopperdeel_type> hopperdelen;
  float hopper_x1 = 1e10;
  float hopper_y1 = 1e10;
  float hopper_z1 = 1e10;
  float hopper_x2 = -1e10;
  float hopper_y2 = -1e10;
  float hopper_z2 = -1e10;
};

}  // namespace sombrelk
