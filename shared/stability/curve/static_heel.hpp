#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "geom/spline.hpp"
#include "stability/model/loading_condition.hpp"

namespace sombrelk {

/// For a heel or a GM.
inline constexpr float equilibrium_not_found = -1000;

/// Where the ship comes to rest. Angles are positive to starboard, and a GM is the curve's slope in metres per radian.
struct static_heel {
  float GM_bij_hoek = equilibrium_not_found;  ///< at `hoek`
  float GM_rechtop = equilibrium_not_found;
  float hoek = equilibrium_not_found;             ///< the worse of the two below: none if it capsizes to either side
  float hoek_bakboord = equilibrium_not_found;    ///< of a ship that is nudged to port
  float hoek_stuurboord = equilibrium_not_found;  ///< and to starboard
};

/// What is read besides the heels.
enum class static_heel_parts : std::uint8_t {
  heels_and_stability,  ///< the GMs too
  heels_only,           ///< the GMs stay `equilibrium_not_found`
};

/// Reads the static heel from the righting arms of a calculated model.
static_heel HYDLIB_find_equilibrium_heel_and_trim(const computed_MVO& computed,
                                                  static_heel_parts parts = static_heel_parts::heels_and_stability);

/// The first angle from the upright at which the righting arm rises through zero to stay. `points` holds (angle, arm)
/// by increasing angle with the upright in the middle. A ship that is balanced upright is nudged to the positive side.
std::optional<double> HYDLIB_zoek_nuldoorgang(std::span<const spline2D_point> points, bool rechte_lijnen);

}  // namespace sombrelk
