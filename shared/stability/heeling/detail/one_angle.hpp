#pragma once

#include <cstdint>

#include "stability/model/detail/loading_condition.hpp"

namespace sombrelk {

/// An angle starts from the one this many places nearer to the upright, or from the upright itself. So each side falls
/// into this many runs of angles that need nothing of each other.
inline constexpr std::int32_t start_value_stride = 4;

/// Calculates the angle in place `index`: about the weakest axis, or in still water and on the waves that the model
/// asks for. The upright angle comes first.
void HYDLIB_compute_angle(HYDLIB_MVO_type& model, std::int32_t index);

/// Calculates `record` as the angle in place `index`, from the nearest still-water result that is at least
/// `start_value_stride` places further in.
void HYDLIB_start_from_neighbour(HYDLIB_MVO_type& model, std::int32_t index, HYDLIB_resultaat_per_hoek_type& record);

}  // namespace sombrelk
