#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "compat/records/stored.hpp"

namespace sombrelk {

/// A point or a direction (w is 1 for both), or the plane x·X + y·Y + z·Z + w = 0.
/// Unless they say otherwise the operations work on x, y and z and hand on the w of their first operand.
struct vector_type0 {
  double x = 0;
  double y = 0;
  double z = 0;
  double w = 0;
  STORED(x, y, z, w)

  /// Component 0 (x), 1 (y), 2 (z) or 3 (w).
  constexpr double& operator[](int index) { return index == 0 ? x : index == 1 ? y : index == 2 ? z : w; }
  constexpr double operator[](int index) const { return index == 0 ? x : index == 1 ? y : index == 2 ? z : w; }

  friend constexpr bool operator==(const vector_type0&, const vector_type0&) = default;
};
static_assert(binarySize<vector_type0> == 32);

/// The number of dimensions of a geometric object.
enum class dimensie_type : std::uint8_t { point, curve, surface, space };

constexpr vector_type0 vector_make(double x, double y, double z, double w = 1) { return {x, y, z, w}; }

/// The origin.
constexpr vector_type0 vector_zero() { return {0, 0, 0, 1}; }

constexpr vector_type0 vector_all_zero() { return {0, 0, 0, 0}; }

/// "Not set": four NaNs, which spread to whatever is computed from them.
constexpr vector_type0 vector_undefined() {
  return {undefined_double, undefined_double, undefined_double, undefined_double};
}

/// The unit vector along axis 0 (x), 1 (y) or 2 (z).
constexpr vector_type0 vector_along_axis(int axis) {
  vector_type0 unit = vector_zero();
  unit[axis] = 1;
  return unit;
}

constexpr vector_type0 vector_add(const vector_type0& a, const vector_type0& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w};
}

constexpr vector_type0 vector_subtract(const vector_type0& a, const vector_type0& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w};
}

constexpr vector_type0 vector_scale(const vector_type0& v, double factor) {
  return {v.x * factor, v.y * factor, v.z * factor, v.w};
}

/// Scales all four components: a centre times a volume becomes the three moments and the volume.
constexpr void vector_scale_in_place(vector_type0& v, double factor) {
  v = {v.x * factor, v.y * factor, v.z * factor, v.w * factor};
}

/// `v` itself when the divisor is 0.
constexpr vector_type0 vector_divide(const vector_type0& v, double divisor) {
  return divisor == 0 ? v : vector_type0{v.x / divisor, v.y / divisor, v.z / divisor, v.w};
}

constexpr double vector_dot_product(const vector_type0& a, const vector_type0& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

/// a × b, with w = 1.
constexpr vector_type0 vector_cross_product(const vector_type0& a, const vector_type0& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 1};
}

constexpr double vector_length_squared(const vector_type0& v) { return vector_dot_product(v, v); }

inline double vector_length(const vector_type0& v) { return std::sqrt(vector_length_squared(v)); }

/// `v` at unit length; a vector without length comes back as it is.
[[nodiscard]] inline vector_type0 vector_normalise(const vector_type0& v) {
  const double length = vector_length(v);
  return length > 0 ? vector_divide(v, length) : v;
}

constexpr double point_distance_squared(const vector_type0& a, const vector_type0& b) {
  return vector_length_squared(vector_subtract(a, b));
}

inline double point_distance(const vector_type0& a, const vector_type0& b) {
  return std::sqrt(point_distance_squared(a, b));
}

/// The point at fraction `t` of the way from `a` to `b`, in all four components.
constexpr vector_type0 point_between(const vector_type0& a, const vector_type0& b, double t) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), a.w + t * (b.w - a.w)};
}

/// The axis (0, 1 or 2) of the component of largest magnitude; the first of equals.
inline int vector_dominant_axis(const vector_type0& v) {
  const int axis = std::abs(v.y) > std::abs(v.x) ? 1 : 0;
  return std::abs(v.z) > std::abs(v[axis]) ? 2 : axis;
}

inline bool vector_dominant_axis_negative(const vector_type0& v) { return v[vector_dominant_axis(v)] < 0; }

/// The four components in fixed-point notation, joined by ", ".
std::string vector_to_text(const vector_type0& v, int width, int decimals);

}  // namespace sombrelk
