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

/// The face that a plane cuts out of the unit cube, as it lies over the square w = 0: its area, and the integrals there
/// of one coordinate less one half and of the square of that.
struct cube_section {
  double area;
  double first;
  double second;
};

/// The parts of the unit cube where a·u + b·v + c·w < depth, for 0 <= a <= b <= c and 0 < depth <= (a + b + c) / 2. In
/// that order nothing is divided by what is smaller than itself, so it is accurate however nearly the plane follows a
/// face. What does not depend on the depth is worked out once.
class cube_cutter {
 public:
  /// Holds nothing yet: a cutter is made where it is needed.
  cube_cutter() = default;
  cube_cutter(double a, double b, double c)
      : a_(a),
        b_(b),
        c_(c),
        per_b_(1 / b),
        per_c_(1 / c),
        edge_(a + b),
        middle_((a + b) / 2),
        aspect_(b * per_c_),
        fall_u_(a * per_c_ * twelfth),
        fall_v_(aspect_ * twelfth),
        spread_((a * per_c_ * (a * per_c_) + aspect_ * aspect_) * twelfth) {}

  double c() const { return c_; }

  [[gnu::always_inline]] cube_part operator()(double depth) const {
    if (depth >= edge_) {  // the plane crosses the four edges along w
      const double height = (depth - middle_) * per_c_;
      return {height, height / 2 - fall_u_, height / 2 - fall_v_, (height * height + spread_) / 2};
    }
    if (depth <= a_) return tetrahedron(depth, 0, 0);

    // A frustum between similar triangles at u = 0 and u = 1, less the tips that stick out of the cube.
    const double near = depth * per_b_;
    const double far = (depth - a_) * per_b_;
    const double cubes = (near + far) * (near * near + far * far) * aspect_ * (1.0 / 24);
    cube_part part{(near * near + near * far + far * far) * aspect_ * (1.0 / 6),
                   (near * near + 2 * near * far + 3 * far * far) * aspect_ * (1.0 / 24), cubes, cubes * aspect_};
    const auto remove = [&part](const cube_part& tip) {
      part = {part.volume - tip.volume, part.u - tip.u, part.v - tip.v, part.w - tip.w};
    };
    if (depth > b_) remove(tetrahedron(depth - b_, 1, 0));
    if (depth > c_) remove(tetrahedron(depth - c_, 0, 1));
    return part;
  }

  /// The face where a·u + b·v + c·w = depth, with the coordinate `along` (0 for u, 1 for v, 2 for w) integrated.
  [[gnu::always_inline]] cube_section face(double depth, int along) const {
    if (depth >= edge_) return over_whole_square(depth, along);
    // What lies over the square is cut off by the lines where w is 0 and 1: a triangle at the corner, or a strip along
    // u under the first, less what reaches past v = 1, less the triangle under the second. Along u, most often the
    // least fall, the moments of v are not needed.
    if (along == 0) return integrated(over_square<false>(depth), depth, along);
    return integrated(over_square<true>(depth), depth, along);
  }

  /// The same face with each of two coordinates integrated, from one figure over the square.
  [[gnu::always_inline]] std::array<cube_section, 2> faces(double depth, int along, int across) const {
    if (depth >= edge_) return {over_whole_square(depth, along), over_whole_square(depth, across)};
    const flat_moments over = over_square<true>(depth);
    return {integrated(over, depth, along), integrated(over, depth, across)};
  }

 private:
  static constexpr double twelfth = 1.0 / 12;

  /// A plane figure's area and the integrals over it of u, v and their products.
  struct flat_moments {
    double area;
    double u;
    double v;
    double uu;
    double uv;
    double vv;

    flat_moments& operator-=(const flat_moments& other) {
      area -= other.area;
      u -= other.u;
      v -= other.v;
      uu -= other.uu;
      uv -= other.uv;
      vv -= other.vv;
      return *this;
    }

    /// The same figure one further along v.
    flat_moments moved_along_v() const { return {area, u, v + area, uu, uv + u, vv + 2 * v + area}; }
  };

  /// The face over the whole square, where the plane crosses the four edges along w.
  [[gnu::always_inline]] cube_section over_whole_square(double depth, int along) const {
    if (along < 2) return {1, 0, twelfth};
    const double middle = (depth - middle_) * per_c_ - 0.5;
    return {1, middle, middle * middle + spread_};
  }

  /// The face from the figure over the square that it stands on, with the coordinate `along` integrated about the
  /// middle of the cube.
  [[gnu::always_inline]] cube_section integrated(const flat_moments& over, double depth, int along) const {
    if (along == 0) return {over.area, over.u - over.area / 2, over.uu - over.u + over.area / 4};
    if (along == 1) return {over.area, over.v - over.area / 2, over.vv - over.v + over.area / 4};
    // w less one half is this less u and v in proportion to their falls.
    const double middle = depth * per_c_ - 0.5;
    const double per_u = a_ * per_c_;
    const double per_v = aspect_;
    return {over.area, middle * over.area - per_u * over.u - per_v * over.v,
            middle * (middle * over.area - 2 * (per_u * over.u + per_v * over.v)) +
                per_u * (per_u * over.uu + 2 * per_v * over.uv) + per_v * per_v * over.vv};
  }

  /// The figure over the square, with or without the moments of v.
  template <bool WithV>
  [[gnu::always_inline]] flat_moments over_square(double depth) const {
    flat_moments over;
    if (depth <= a_) {
      over = triangle<WithV>(depth / a_, depth * per_b_);
    } else {
      over = strip<WithV>(depth * per_b_, (depth - a_) * per_b_);
      if (depth > b_) over -= triangle<WithV>((depth - b_) / a_, (depth - b_) * per_b_).moved_along_v();
    }
    if (depth > c_) over -= triangle<WithV>((depth - c_) / a_, (depth - c_) * per_b_);
    return over;
  }

  /// The right triangle at the origin with legs `along_u` and `along_v`.
  template <bool WithV>
  [[gnu::always_inline]] static flat_moments triangle(double along_u, double along_v) {
    const double area = along_u * along_v / 2;
    const double u = area * along_u / 3;
    if (!WithV) return {area, u, 0, u * along_u / 2, 0, 0};
    const double v = area * along_v / 3;
    return {area, u, v, u * along_u / 2, u * along_v / 4, v * along_v / 2};
  }

  /// The strip 0 <= u <= 1 between v = 0 and a line from v = `near` at u = 0 to `far` at u = 1.
  template <bool WithV>
  [[gnu::always_inline]] static flat_moments strip(double near, double far) {
    if (!WithV) return {(near + far) / 2, (near + 2 * far) / 6, 0, (near + 3 * far) / 12, 0, 0};
    return {(near + far) / 2,
            (near + 2 * far) / 6,
            (near * near + near * far + far * far) / 6,
            (near + 3 * far) / 12,
            (near * near + 2 * near * far + 3 * far * far) / 24,
            (near + far) * (near * near + far * far) / 12};
  }

  /// The tetrahedron with legs in proportion to `leg`, at the corner (0, v, w).
  [[gnu::always_inline]] cube_part tetrahedron(double leg, double v, double w) const {
    const double along_u = leg / a_;
    const double along_v = leg * per_b_;
    const double along_w = leg * per_c_;
    const double volume = along_u * along_v * along_w * (1.0 / 6);
    return {volume, volume * along_u / 4, volume * (v + along_v / 4), volume * (w + along_w / 4)};
  }

  double a_;
  double b_;
  double c_;
  double per_b_;
  double per_c_;
  double edge_;    ///< a + b: the depth from which the plane crosses the four edges along w
  double middle_;  ///< half of that
  double aspect_;  ///< b / c
  double fall_u_;  ///< a / c, and
  double fall_v_;  ///< b / c, over 12
  double spread_;  ///< the sum of their squares, over 12
};

/// The part of the unit cube where a·u + b·v + c·w < depth, on the terms of `cube_cutter`.
[[gnu::always_inline]] inline cube_part cube_cut(double a, double b, double c, double depth) {
  return cube_cutter(a, b, c)(depth);
}

}  // namespace sombrelk
