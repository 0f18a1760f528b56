#pragma once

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

}  // namespace sombrelk
