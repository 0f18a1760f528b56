#pragma once

#include <array>

namespace sombrelk {

/// A part of the unit cube: its volume, and the integrals of the three coordinates over it.
struct cube_part {
  double volume;
  double u;
  double v;
  double w;
};

/// The part of the unit cube where a·u + b·v + c·w < depth, for 0 <= a <= b <= c and 0 < depth <= (a + b + c) / 2. In
/// that order nothing is divided by what is smaller than itself, so it is accurate however nearly the plane follows a
/// face.
[[gnu::always_inline]] inline cube_part cube_cut(double a, double b, double c, double depth) {
  const double per_c = 1 / c;
  if (depth >= a + b) {  // the plane crosses the four edges along w
    const double height = (depth - (a + b) / 2) * per_c;
    const double fall_u = a * per_c;
    const double fall_v = b * per_c;
    constexpr double twelfth = 1.0 / 12;
    return {height, height / 2 - fall_u * twelfth, height / 2 - fall_v * twelfth,
            (height * height + (fall_u * fall_u + fall_v * fall_v) * twelfth) / 2};
  }

  // The tetrahedron with legs in proportion to `leg`, at the corner (0, v, w).
  const double per_b = 1 / b;
  const auto tetrahedron = [&](double leg, double v, double w) {
    const double along_u = leg / a;
    const double along_v = leg * per_b;
    const double along_w = leg * per_c;
    const double volume = along_u * along_v * along_w * (1.0 / 6);
    return cube_part{volume, volume * along_u / 4, volume * (v + along_v / 4), volume * (w + along_w / 4)};
  };
  if (depth <= a) return tetrahedron(depth, 0, 0);

  // A frustum between similar triangles at u = 0 and u = 1, less the tips that stick out of the cube.
  const double near = depth * per_b;
  const double far = (depth - a) * per_b;
  const double aspect = b * per_c;
  const double cubes = (near + far) * (near * near + far * far) * aspect * (1.0 / 24);
  cube_part part{(near * near + near * far + far * far) * aspect * (1.0 / 6),
                 (near * near + 2 * near * far + 3 * far * far) * aspect * (1.0 / 24), cubes, cubes * aspect};
  const auto remove = [&part](const cube_part& tip) {
    part = {part.volume - tip.volume, part.u - tip.u, part.v - tip.v, part.w - tip.w};
  };
  if (depth > b) remove(tetrahedron(depth - b, 1, 0));
  if (depth > c) remove(tetrahedron(depth - c, 0, 1));
  return part;
}

/// The face that a plane cuts out of the unit cube, as it lies over the square w = 0: its area, and the integrals there
/// of one coordinate less one half and of the square of that.
struct cube_section {
  double area;
  double first;
  double second;
};

/// The face of the unit cube where a·u + b·v + c·w = depth, on the terms of `cube_cut`, with the coordinate `along` (0
/// for u, 1 for v, 2 for w) integrated.
[[gnu::always_inline]] inline cube_section cube_cut_face(double a, double b, double c, double depth, int along) {
  const double per_c = 1 / c;
  if (depth >= a + b) {  // over the whole square
    if (along < 2) return {1, 0, 1.0 / 12};
    const double fall_u = a * per_c;
    const double fall_v = b * per_c;
    const double middle = (depth - (a + b) / 2) * per_c - 0.5;
    return {1, middle, middle * middle + (fall_u * fall_u + fall_v * fall_v) * (1.0 / 12)};
  }

  // The corners in order around the face. It is a triangle at the corner, then takes in the edges along u, v and w.
  std::array<std::array<double, 3>, 6> corners;
  int count;
  const double per_b = 1 / b;
  if (depth <= a) {
    corners[0] = {depth / a, 0, 0};
    corners[1] = {0, depth * per_b, 0};
    corners[2] = {0, 0, depth * per_c};
    count = 3;
  } else if (depth <= b) {
    corners[0] = {0, depth * per_b, 0};
    corners[1] = {1, (depth - a) * per_b, 0};
    corners[2] = {1, 0, (depth - a) * per_c};
    corners[3] = {0, 0, depth * per_c};
    count = 4;
  } else {
    corners[0] = {(depth - b) / a, 1, 0};
    corners[1] = {1, (depth - a) * per_b, 0};
    corners[2] = {1, 0, (depth - a) * per_c};
    if (depth <= c) {
      corners[3] = {0, 0, depth * per_c};
      corners[4] = {0, 1, (depth - b) * per_c};
      count = 5;
    } else {
      corners[3] = {(depth - c) / a, 0, 1};
      corners[4] = {0, (depth - c) * per_b, 1};
      corners[5] = {0, 1, (depth - b) * per_c};
      count = 6;
    }
  }

  // A fan of triangles from the first corner, over which the coordinate is linear.
  cube_section face{0, 0, 0};
  const double u0 = corners[0][0];
  const double v0 = corners[0][1];
  const double f0 = corners[0][along] - 0.5;
  for (int i = 1; i + 1 < count; ++i) {
    const double f1 = corners[i][along] - 0.5;
    const double f2 = corners[i + 1][along] - 0.5;
    const double area =
        ((corners[i][0] - u0) * (corners[i + 1][1] - v0) - (corners[i + 1][0] - u0) * (corners[i][1] - v0)) / 2;
    face.area += area;
    face.first += area * (f0 + f1 + f2) * (1.0 / 3);
    face.second += area * (f0 * f0 + f1 * f1 + f2 * f2 + f0 * f1 + f1 * f2 + f0 * f2) * (1.0 / 6);
  }
  // The corners run clockwise over the square or the other way, but in the same way for every triangle.
  if (face.area < 0) face = {-face.area, -face.first, -face.second};
  return face;
}

}  // namespace sombrelk
