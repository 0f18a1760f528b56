#pragma once

#include <array>

#include "geom/vector.hpp"

namespace sombrelk {

/// A transformation of homogeneous coordinates, as `m[row][column]`. Points are columns, so the translation stands in
/// the last column.
using matrix_4x4 = std::array<std::array<double, 4>, 4>;

constexpr matrix_4x4 matrix_identity() { return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }

constexpr matrix_4x4 translation_matrix(const vector_type0& shift) {
  return {{{1, 0, 0, shift.x}, {0, 1, 0, shift.y}, {0, 0, 1, shift.z}, {0, 0, 0, 1}}};
}

constexpr matrix_4x4 scaling_matrix(const vector_type0& factors) {
  return {{{factors.x, 0, 0, 0}, {0, factors.y, 0, 0}, {0, 0, factors.z, 0}, {0, 0, 0, 1}}};
}

matrix_4x4 matrix_transpose(const matrix_4x4& m);

/// a·b: the transformation that applies `b` first and then `a`.
matrix_4x4 matrix_product(const matrix_4x4& a, const matrix_4x4& b);

/// m·v over all four components: transforms a point (w = 1), or a direction that is not to be shifted (w = 0).
constexpr vector_type0 matrix_times_vector(const matrix_4x4& m, const vector_type0& v) {
  const auto row = [&](int i) { return m[i][0] * v.x + m[i][1] * v.y + m[i][2] * v.z + m[i][3] * v.w; };
  return {row(0), row(1), row(2), row(3)};
}

/// v·m with `v` as a row: takes a plane back through the transformation `m`.
constexpr vector_type0 vector_times_matrix(const vector_type0& v, const matrix_4x4& m) {
  const auto column = [&](int j) { return v.x * m[0][j] + v.y * m[1][j] + v.z * m[2][j] + v.w * m[3][j]; };
  return {column(0), column(1), column(2), column(3)};
}

/// The two ways between ship coordinates and a plane's own (u, v, distance along the normal).
struct plane_frame {
  matrix_4x4 to_plane;
  matrix_4x4 to_ship;
};

/// The orthonormal frame of a plane. Its origin is the foot of the perpendicular from the ship's origin, and u and v
/// are those of `in_plane_unit_vectors`. They do not depend on the sign of the normal, so the frame may be left-handed.
plane_frame transformation_matrix(const vector_type0& plane);

}  // namespace sombrelk
