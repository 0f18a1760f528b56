#pragma once

// A ship that is free to turn does not heel about its length, but about the axis where it resists least. At every angle
// the axis is swept round, and of the azimuths from which the ship would not turn away the two weakest are kept.

#include <cstdint>

#include "stability/model/detail/loading_condition.hpp"

namespace sombrelk {

/// Calculates the angle in place `index` about its weakest axis. The upright angle comes first, and sets the trim from
/// which the others incline.
void search_weakest_axis(HYDLIB_MVO_type& model, std::int32_t index);

/// Finishes the port angle in place `index`, if there is one, from the search of its starboard twin.
void HYDLIB_mirror_port_record(HYDLIB_MVO_type& model, std::int32_t index);

/// Upright the arm has a size but no side. This gives it its sign from the first angle, once that is known.
void finish_weakest_axis_upright(HYDLIB_MVO_type& model);

}  // namespace sombrelk
