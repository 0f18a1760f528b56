#pragma once

#include <cstdint>
#include <memory>

#include "compat/values/arrays.hpp"
#include "hull/water_surface.hpp"
#include "stability/model/detail/conventions.hpp"

namespace sombrelk {

struct HYDLIB_MVO_type;

/// The draught and the righting arm of an angle at which no equilibrium was found.
inline constexpr float failed_draught = 1000;
inline constexpr float failed_righting_arm = -1;

/// The ship inclined by `alpha` about a horizontal axis at azimuth `psi`: 0 heels it to port, 90 lifts the bow and 180
/// heels it to starboard.
struct MVO_resultaten_per_hoek_azimuth_combinatie {
  double alpha = undefined_double;
  double psi = undefined_double;
  double GZ = undefined_double;              ///< the righting arm about that axis
  double le = undefined_double;              ///< from G to B along the axis; zero when the ship does not turn away
  double BG_normaal = undefined_double;      ///< the height of G above B, square to the water
  double ld = undefined_double;              ///< `BG_normaal` less `MVO_le_referentie`
  double dwarscomponent = undefined_double;  ///< the heel in the inclination, starboard positive
  double langscomponent = undefined_double;  ///< the trim angle in it, bow down positive
  double trim = undefined_double;
  double azimuth = undefined_double;  ///< -psi, folded into -90 .. 90
};

/// What the search for the weakest axis found at one angle.
struct MVO_tussenresultaten_zwakste_as_type {
  static constexpr std::int32_t azimuths = 36;

  StaticArray<MVO_resultaten_per_hoek_azimuth_combinatie, 1, azimuths> per_azimuth;  ///< at 0, 10, ... 350 degrees
  StaticArray<MVO_resultaten_per_hoek_azimuth_combinatie, 0, 1> paar;                ///< the weakest of each side

  const MVO_resultaten_per_hoek_azimuth_combinatie& weakest(heel_side side) const {
    return paar[static_cast<int>(side)];
  }
};

/// The floating position and the righting arm at one heel angle. The angle is unsigned and the arms are those of its
/// own side, so a positive `GZ` always rights the ship.
struct HYDLIB_resultaat_per_hoek_type {
  float hoek = undefined_float;
  float GZ = undefined_float;              ///< KN - KG_sin - TCG_cos
  float dynamische_arm = undefined_float;  ///< m·rad: the positive area under the curve, from the static heel to here
  float deplacement = undefined_float;     ///< net of lost buoyancy
  float KB = undefined_float;
  float TCB = undefined_float;  ///< times `teken`
  float LCB = undefined_float;
  float trim = undefined_float;
  float TCB_cos = undefined_float;
  float KB_sin = undefined_float;
  float KN = undefined_float;  ///< TCB_cos + KB_sin
  float KG_sin = undefined_float;
  float TCG_cos = undefined_float;
  float VCG = undefined_float;
  float TCG = undefined_float;  ///< starboard positive, and shifted by the heeling moments
  float gewicht = undefined_float;
  float LCG = undefined_float;
  float grondreactie = undefined_float;
  float grondpunt_onderdompeling = undefined_float;  ///< how deep the ground point would lie, afloat
  float deplacement_bij_hoek = undefined_float;
  float maximaal_gewicht = undefined_float;  ///< with flooding the most that the hull carries, else the displacement
  /// Volume over heeling moment of the hopper cargo, of the water on it, and of both.
  float afschenk_arm_1 = undefined_float;
  float afschenk_arm_2 = undefined_float;
  float afschenk_arm_totaal = undefined_float;
  float diepgang = not_given;
  heel_side zijde = heel_side::starboard;
  std::int32_t teken = 1;  ///< -1 to port
  std::int32_t index = 1;  ///< its place in the list, and so that of the contents' details
  bool aan_de_grond = false;
  bool geen_evenwicht = false;
  bool in_vrije_trim_oplosser = false;  ///< the free-trim search is running
  bool vrije_trim_opgelost = true;
  HYDLIB_MVO_type* MVO = nullptr;
  std::shared_ptr<const MVO_tussenresultaten_zwakste_as_type> zwakste_as_tussenresultaten;
  /// The weakest axis of its side. That of a port angle lies in the intermediate results of its starboard twin.
  const MVO_resultaten_per_hoek_azimuth_combinatie* azimuth_resultaten = nullptr;

  /// The water surface of its draught, trim and signed heel.
  water_surface surface() const { return {diepgang, trim, static_cast<float>(teken) * hoek}; }
};

}  // namespace sombrelk
