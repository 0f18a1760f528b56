#pragma once

// Water that stands on a deck, up to a given height above the deck edge.

#include <functional>
#include <string>

#include "hull/water_surface.hpp"
#include "shipdata/deck_lines/auxiliary_lines.hpp"
#include "stability/model/detail/loading_condition.hpp"

namespace sombrelk {

/// Makes `line` run from x = `aft` to x = `forward`, cutting it or prolonging its end segments. A line of one point
/// stays as it is. The first line of the process whose x falls back is reported to `notice`, and clipped all the same.
void HYDLIB_clip_deckline(double aft, double forward, vrmfile_auxlijn_type& line,
                          const std::function<void(const std::string&)>& notice);

/// The level of the water on deck that goes with `surface`: `MVO_water_op_dek_hoogte` above the lowest point of the
/// ship's deck lines within the model's stretch, or above `surface` once that point is under it. Without such a height
/// it is the level of `surface`; without a deck line it is over everything.
double HYDLIB_water_on_deck_level(const HYDLIB_MVO_type& model, const water_surface& surface);

}  // namespace sombrelk
