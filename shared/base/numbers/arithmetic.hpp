#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace sombrelk {

/// Whether the two hold the very same bits: for records of numbers without padding, where a comparison by value would
/// take -0 for 0 and find NaN unlike itself.
template <class T>
bool same_bits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

/// The magnitude to which typed and single-precision numbers are limited.
inline constexpr double largest_real = 1e35;

inline bool is_finite(double x) { return std::isfinite(x); }
inline void set_infinity(double& x) { x = std::numeric_limits<double>::infinity(); }

/// The nearest integer, halves away from zero. Saturates at the ends of the range; NaN gives 0.
inline int32_t round_half_away_to_int(double x) {
  using limits = std::numeric_limits<int32_t>;
  if (x >= limits::max()) return limits::max();
  if (x <= limits::min()) return limits::min();
  return std::isnan(x) ? 0 : static_cast<int32_t>(std::round(x));
}

constexpr double divide_or_zero(double a, double b) { return b == 0 ? 0 : a / b; }

/// The magnitude of `a` with the sign of `b`. Both zeros count as positive and NaN as negative.
inline double sign_transfer(double a, double b) { return b >= 0 ? std::abs(a) : -std::abs(a); }

/// The value at `x` of the straight line through (x1, y1) and (x2, y2), also outside them; y1 when x1 equals x2.
constexpr double interpolate(double x1, double y1, double x2, double y2, double x) {
  return x2 == x1 || y2 == y1 ? y1 : y1 + (x - x1) / (x2 - x1) * (y2 - y1);
}

/// The same for single precision, limited to `largest_real` either way. NaN becomes the upper limit.
constexpr float interpolate_single(float x1, float y1, float x2, float y2, float x) {
  const double y = interpolate(x1, y1, x2, y2, x);
  if (y < -largest_real) return static_cast<float>(-largest_real);
  return static_cast<float>(y < largest_real ? y : largest_real);
}

/// Whether {p1, p2} and {p3, p4} are the same pair, in either order.
constexpr bool same_unordered_pair(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  return (p1 == p3 && p2 == p4) || (p1 == p4 && p2 == p3);
}

}  // namespace sombrelk
