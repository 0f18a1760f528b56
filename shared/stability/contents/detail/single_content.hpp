#pragma once

// One compartment on its own, as tank tables need it.

#include <cstdint>

#include "compat/values/initial.hpp"
#include "hull/solvers/body_properties.hpp"
#include "stability/contents/detail/content.hpp"

namespace sombrelk {

enum class content_query : std::uint8_t {
  level,            ///< the value is a level
  volume,           ///< the value is a volume
  volume_any_trim,  ///< a volume, at the trim that brings its centre to the content's `lcg`
};

/// Fills in the level, volume, centre and, if they have a specific gravity, the weight of the content's details at
/// `angle_index`. Where the content's model has an angle in that place, it takes the place of `heel`. False when no
/// level was found: the details then hold the best one, with the volume asked for.
[[nodiscard]] bool HYDLIB_bereken_volume_van_1_VO(HYDLIB_VO_type& content, std::int32_t angle_index,
                                                  content_query query, double value, double trim, double heel);

/// A body as if it floated at a level.
struct hydrostatic_particulars {
  float level = undefined_float;
  float trim = undefined_float;
  float waterplane_area = undefined_float;
  float waterplane_longitudinal = undefined_float;  ///< x of its centre
  float longitudinal_inertia = undefined_float;     ///< of the waterplane, m⁴
  float transverse_inertia = undefined_float;
  float tonnes_per_centimetre = undefined_float;  ///< in the content's density
  float volume = undefined_float;
  float weight = undefined_float;
  float vertical_centre = undefined_float;
  float longitudinal_centre = undefined_float;
  float transverse_centre = undefined_float;
  float transverse_metacentre = undefined_float;  ///< above the base
  float longitudinal_metacentre = undefined_float;
  float moment_to_change_trim = undefined_float;  ///< t·m per centimetre, in the outside water
  /// The coefficients are those of the ship's length and breadth.
  float block_coefficient = undefined_float;
  float vertical_prismatic_coefficient = undefined_float;
  float waterplane_coefficient = undefined_float;
};

/// The particulars of the content's compartment, filled to `surface`.
hydrostatic_particulars HYDLIB_hydrostatic_particulars(const HYDLIB_VO_type& content, const water_surface& surface);

hydrostatic_particulars HYDLIB_particulars_from_properties(const small_heel_properties& body, double level,
                                                           double trim);

}  // namespace sombrelk
