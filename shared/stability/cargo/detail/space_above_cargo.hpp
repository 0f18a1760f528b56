#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "hull/water_surface.hpp"
#include "stability/contents/detail/content.hpp"
#include "stability/model/detail/angle_result.hpp"

namespace sombrelk {

inline constexpr std::size_t Maximum_aantal_hopperdelen = 500;

/// What a cargo surface leaves of one piece of a hopper. It counts in full, whatever the piece's permeability.
struct hopper_part {
  owned_model integration_model;
  std::int32_t factor = 1;  ///< the piece's sign
};

enum class side_of_cargo_surface { above, below };

/// Cuts the pieces of a prepared hopper at the surface of its cargo. Parts beyond the maximum are left out, with a
/// message for the angle of `record`.
std::vector<hopper_part> HYDLIB_make_hopper_parts(const HYDLIB_VO_type& content, const water_surface& cargo_surface,
                                                  side_of_cargo_surface side,
                                                  const HYDLIB_resultaat_per_hoek_type& record);

/// The room for water in a hopper, at one trial position of the ship.
class space_above_cargo {
 public:
  /// `cargo` is what lies below `cargo_surface`; the water takes the trim and heel of `sea`.
  space_above_cargo(const HYDLIB_VO_type& content, const water_surface& cargo_surface, const volume_moments& cargo,
                    const water_surface& sea, const HYDLIB_resultaat_per_hoek_type& record);

  /// The volume and moments between the cargo and `water`.
  volume_moments HYDLIB_hopper_volume_below_level(const water_surface& water) const;

 private:
  const HYDLIB_VO_type& content_;
  volume_moments cargo_;
  std::optional<std::vector<hopper_part>> parts_;  // needed only when the two surfaces can cross
};

}  // namespace sombrelk
