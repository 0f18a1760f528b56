#pragma once

#include <cmath>

namespace sombrelk {

/// Metres. A point this near a plane lies in it: far above the rounding of a ship's coordinates, far below any detail.
constexpr double on_plane_tolerance = 1e-8;

/// Metres. A face whose corners are this near its plane needs no splitting to be flat.
constexpr double flat_face_tolerance = 1e-10;

/// Square metres. Points whose squared distance is less are the same point.
constexpr double same_point_tolerance = 1e-16;

/// Square metres. Features whose squared size is less, a tenth of a millimetre, are defects to be cleaned away.
constexpr double small_feature_tolerance = 1e-8;
/// Metres: that size itself.
constexpr double small_feature_size = 1e-4;

/// A normal whose squared length is less has no direction.
constexpr double no_direction_tolerance = 1e-16;

/// The sides of a plane, as `compare_with_tolerance` gives them for a signed distance.
constexpr int BELOW = -1;
constexpr int ON = 0;
constexpr int ABOVE = 1;

/// 0 when `value` is less than `tolerance` from `reference`, else +1 when it is greater, else (also for NaN) -1.
inline int compare_with_tolerance(double value, double reference, double tolerance) {
  return std::abs(value - reference) < tolerance ? 0 : value > reference ? 1 : -1;
}

}  // namespace sombrelk
