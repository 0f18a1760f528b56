#pragma once

#include "hull/water_surface.hpp"
#include "stability/contents/detail/content.hpp"
#include "stability/model/detail/angle_result.hpp"
#include "stability/model/detail/weight_moments.hpp"

namespace sombrelk {

/// Brings the cargo of a prepared hopper to a ship that floats at `sea`, and gives the weight of what does not pour out
/// together with that of the water on it. Both go to the hopper's `perhoek` for the angle of `record`, and the cargo
/// alone to the content's details.
weight_moments load_of_hopper(HYDLIB_VO_type& content, const water_surface& sea,
                              const HYDLIB_resultaat_per_hoek_type& record);

}  // namespace sombrelk
