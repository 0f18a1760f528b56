#include "hull/water_surface.hpp"

#include <cmath>

#include "base/numbers/angles.hpp"

namespace sombrelk {

heel_rotation::heel_rotation(double heel) {
  // Small enough to leave a right angle right, large enough for a level of 1e20 to drown any body.
  constexpr double least_cosine = 5e-11;

  const auto [sine, cosine] = sin_cos_degrees(heel);
  sin = sine;
  cos = std::abs(cosine) < least_cosine ? -least_cosine : cosine;
}

}  // namespace sombrelk
