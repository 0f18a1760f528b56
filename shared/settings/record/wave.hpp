#pragma once

// A wave that stands still along the ship.

#include <cstdint>

#include "compat/records/stored.hpp"

namespace sombrelk {

enum class golfvorm_type : std::uint8_t { sinusoidal, parabolic, trochoidal };
constexpr golfvorm_type last_member(golfvorm_type) { return golfvorm_type::trochoidal; }

/// The default is still water.
struct golfgegevens_type {
  bool met_golf = false;     ///< without it the other fields are ignored
  float golf_amplitude = 0;  ///< m
  float plaats_golftop = 0;  ///< of the crest, in metres along the wave's direction
  float golf_lengte = 0;     ///< m
  float golf_richting = 0;   ///< degrees
  float A_parabool = 0;      ///< the parabolic profile is A·x² + B·x + C
  float B_parabool = 0;
  float C_parabool = 0;
  golfvorm_type golfvorm = golfvorm_type::sinusoidal;
  STORED(met_golf, golf_amplitude, plaats_golftop, golf_lengte, golf_richting, A_parabool, B_parabool, C_parabool,
         golfvorm)
};

}  // namespace sombrelk
