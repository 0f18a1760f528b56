#pragma once

// The sides of a ship.

#include <cstdint>

namespace sombrelk {

/// On which side of the centre plane something lies. The fifth member is kept in files and has no meaning here.
enum class zijde_type : std::uint8_t { sb_only, ps_only, sb_and_ps, no_specific_side };
constexpr zijde_type last_member(zijde_type) { return zijde_type{4}; }

}  // namespace sombrelk
