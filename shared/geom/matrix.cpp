/*
 * Transposes and multiplies 4×4 matrices, and builds the pair of matrices that lead into a plane's
 * own coordinates and back.
 */
#include "geom/matrix.hpp"

#include "geom/plane.hpp"

namespace sombrelk {

matrix_4x4 matrix_transpose(const matrix_4x4& m) {
  matrix_4x4 transposed;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) transposed[i][j] = m[j][i];
  }
  return transposed;
}

matrix_4x4 matrix_product(const matrix_4x4& a, const matrix_4x4& b) {
  matrix_4x4 product{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 4; ++k) product[i][j] += a[i][k] * b[k][j];
    }
  }
  return product;
}

plane_frame transformation_matrix(const vector_type0& plane) {
  const auto [u, v] = in_plane_unit_vectors(plane);
  const vector_type0 normal = vector_normalise(plane);
  const double origin_height = Afstand_van_punt_tot_vlak(vector_zero(), plane);
  // With normal (0, 0, 1) and origin_height -5 the foot is (0, 0, 5), which to_plane takes to
  // height 5 - 5 = 0.
  const vector_type0 foot = vector_scale(normal, -origin_height);
  // The axes are orthonormal, so the transposed rotation undoes the other, and only the
  // translation needs working out separately.
  return {
      .to_plane =
          {{{u.x, u.y, u.z, 0}, {v.x, v.y, v.z, 0}, {normal.x, normal.y, normal.z, origin_height}, {0, 0, 0, 1}}},
      .to_ship =
          {{{u.x, v.x, normal.x, foot.x}, {u.y, v.y, normal.y, foot.y}, {u.z, v.z, normal.z, foot.z}, {0, 0, 0, 1}}},
  };
}

}  // namespace sombrelk
