#pragma once

#include <string_view>

#include "settings/record/detail/loading_computer.hpp"

namespace sombrelk {

/// What picking an object in a view of the ship does: every air-draft point of exactly that name is switched on or off.
/// Of one that is fixed, the user is told so.
void switch_air_draft_points(std::string_view name, brenvask_punten_type& points);

}  // namespace sombrelk
