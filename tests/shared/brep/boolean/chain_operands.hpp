#pragma once

// Random chains of set operations on boxes and prisms, with the exact volume after each step. The operands are made in
// a frame of their own, on a grid of 1/8 m so that they often touch, and that frame is turned and put anywhere, also
// hundreds of kilometres out.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "brep/boolean/set_operation.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/model/validity.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/primitives.hpp"
#include "tests/shared/brep/boolean/exact_volume.hpp"

namespace sombrelk {

using rotation3 = std::array<point3, 3>;  ///< rows

inline point3 turned(const rotation3& rotation, const point3& point) {
  return {dot(rotation[0], point), dot(rotation[1], point), dot(rotation[2], point)};
}

/// The rotation about a unit axis.
inline rotation3 rotation_about(const point3& axis, double angle) {
  const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  const auto [x, y, z] = axis;
  return {{{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
           {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
           {t * x * z - s * y, t * y * z + s * x, t * z * z + c}}};
}

/// The closest points of the segments pq and rs, either of which may be a point.
inline std::array<point3, 2> closest_points(const point3& p, const point3& q, const point3& r, const point3& s) {
  const point3 d1 = q - p, d2 = s - r, w = p - r;
  const double a11 = dot(d1, d1), a22 = dot(d2, d2), a12 = dot(d1, d2), b1 = dot(d1, w), b2 = dot(d2, w);
  const double determinant = a11 * a22 - a12 * a12;
  double t = determinant > 1e-18 * a11 * a22 && a11 > 0 ? std::clamp((a12 * b2 - a22 * b1) / determinant, 0.0, 1.0) : 0;
  const double u = a22 > 0 ? std::clamp((a12 * t + b2) / a22, 0.0, 1.0) : 0;
  if (a11 > 0) t = std::clamp((a12 * u - b1) / a11, 0.0, 1.0);
  return {p + t * d1, r + u * d2};
}

inline double segment_distance(const point3& p, const point3& q, const point3& r, const point3& s) {
  const auto [first, second] = closest_points(p, q, r, s);
  return length(first - second);
}

/// Metres: features that are nearer than this coincide but for rounding.
constexpr double coinciding = 1e-9;
/// Metres: features that are nearer than this may be snapped together.
constexpr double snapping_distance = 1e-4;

/// Whether two solids have corners or edges that are nearer each other than the modeller snaps, or faces so nearly in
/// one plane, without coinciding. Read from the solids as they are.
inline bool have_near_features(const solid_type* a, const solid_type* b) {
  if (!a || !b) return false;
  const vector_type0 origin = b->vertices->point;
  const auto at = [&](const vector_type0& point) {
    return point3{point.x - origin.x, point.y - origin.y, point.z - origin.z};
  };
  struct face_plane {
    point3 normal;
    point3 through;
    std::vector<point3> corners;
  };
  struct features {
    std::vector<point3> corners;
    std::vector<std::array<point3, 2>> edges;
    std::vector<face_plane> faces;
  };
  const auto features_of = [&](const solid_type* solid) {
    features found;
    for (const vertex_type* vertex : vertices_of(solid)) found.corners.push_back(at(vertex->point));
    for (const edge_type* edge : edges_of(solid))
      found.edges.push_back({at(edge->he1->vertex->point), at(edge->he2->vertex->point)});
    for (const face_type* face : faces_of(solid)) {
      face_plane plane;
      for (const halfedge_type* h : halfedges_of(face->outer_loop())) plane.corners.push_back(at(h->vertex->point));
      plane.normal = area_vector(plane.corners);
      if (length(plane.normal) == 0) continue;
      plane.normal = (1 / length(plane.normal)) * plane.normal;
      plane.through = plane.corners[0];
      found.faces.push_back(std::move(plane));
    }
    return found;
  };
  const features of_a = features_of(a), of_b = features_of(b);
  const auto near = [](double distance) { return distance >= coinciding && distance < snapping_distance; };
  for (const auto& [one, other] : {std::pair{&of_a, &of_b}, {&of_b, &of_a}})
    for (const point3& corner : one->corners)
      for (const auto& [p, q] : other->edges)
        if (near(segment_distance(corner, corner, p, q))) return true;
  // Where edges cross, the edge that they cross is split; two such points on one edge are snapped together.
  std::vector<std::vector<point3>> crossings_a(of_a.edges.size()), crossings_b(of_b.edges.size());
  for (size_t i = 0; i < of_a.edges.size(); ++i)
    for (size_t j = 0; j < of_b.edges.size(); ++j) {
      const auto& [p, q] = of_a.edges[i];
      const auto& [r, s] = of_b.edges[j];
      const auto [on_a, on_b] = closest_points(p, q, r, s);
      const double distance = length(on_a - on_b);
      if (near(distance)) return true;
      if (distance >= coinciding) continue;
      crossings_a[i].push_back(on_a);
      crossings_b[j].push_back(on_b);
    }
  for (const auto* crossings : {&crossings_a, &crossings_b})
    for (const std::vector<point3>& on_edge : *crossings)
      for (size_t i = 0; i < on_edge.size(); ++i)
        for (size_t j = 0; j < i; ++j)
          if (near(length(on_edge[i] - on_edge[j]))) return true;
  // Faces that are all but parallel and lie within a millimetre of each other, as the modeller looks for them, and
  // whose planes are nearer than 0.1 mm, are brought into one plane. So is then every corner of either solid that
  // lies that near the plane.
  const auto overlap = [](const face_plane& f, const face_plane& g) {
    constexpr double reach = 10 * snapping_distance;
    for (size_t axis = 0; axis < 3; ++axis) {
      const auto [f_low, f_high] = std::ranges::minmax(f.corners, {}, [&](const point3& p) { return p[axis]; });
      const auto [g_low, g_high] = std::ranges::minmax(g.corners, {}, [&](const point3& p) { return p[axis]; });
      if (f_low[axis] > g_high[axis] + reach || g_low[axis] > f_high[axis] + reach) return false;
    }
    return true;
  };
  const auto gap = [](const face_plane& plane, const std::vector<point3>& corners) {
    double largest = 0;
    for (const point3& corner : corners)
      largest = std::max(largest, std::abs(dot(plane.normal, corner - plane.through)));
    return largest;
  };
  for (const face_plane& f : of_a.faces)
    for (const face_plane& g : of_b.faces) {
      if (std::abs(dot(f.normal, g.normal)) < 1 - 1e-6 || !overlap(f, g) || gap(f, g.corners) >= snapping_distance)
        continue;
      for (const features* solid : {&of_a, &of_b})
        for (const point3& corner : solid->corners)
          if (near(std::abs(dot(f.normal, corner - f.through)))) return true;
    }
  return false;
}

/// What one chain came to.
struct chain_outcome {
  bool failed = false;  ///< an operation said that it failed
  std::string fault;    ///< what was wrong with a result that was said to be right
};

/// `Dice` gives `below(n)` and `between(low, high)`.
template <class Dice>
class chain_maker {
 public:
  explicit chain_maker(Dice& dice) : dice_(dice) {
    // The numbers are drawn one to a statement, so that every compiler draws them in the same order.
    if (dice_.below(2)) {
      for (int axis = 0; axis < 3; ++axis) {
        const double sign = dice_.below(2) ? 1 : -1;
        offset_[axis] = sign * std::pow(10, dice_.between(4.5, 6));
      }
    }
    if (dice_.below(4)) frame_ = random_rotation();
    kind_ = static_cast<kind>(dice_.below(6));
  }

  /// Adds an operand, and gives the operation to combine the chain with it.
  boolean_operatie_type add_operand() {
    const bool special = !convex_.empty() && dice_.below(2);
    const kind kind = special ? kind_ : kind::grid;
    if (kind == kind::prism) {
      add_prism();
    } else {
      std::array<std::array<double, 2>, 3> sides;
      for (auto& side : sides) {
        side[0] = dice_.below(16) / 8.0;
        side[1] = side[0] + (1 + dice_.below(16)) / 8.0;
      }
      if (kind == kind::thin) {
        auto& side = sides[dice_.below(3)];
        side[1] = side[0] + dice_.between(2e-4, 2e-3);
      } else if (kind == kind::drill) {
        sides[dice_.below(3)] = {-1, 5};
      }
      const double tilt = kind == kind::tilted  ? std::pow(10, dice_.between(-3, -2))
                          : kind == kind::noisy ? std::pow(10, dice_.between(-12, -6))
                                                : 0;
      add_box(sides, tilt);
    }
    if (kind == kind::drill)
      return dice_.below(4) ? boolean_operatie_type::boolean_verschil : boolean_operatie_type::boolean_vereniging;
    return std::array{
        boolean_operatie_type::boolean_vereniging, boolean_operatie_type::boolean_vereniging,
        boolean_operatie_type::boolean_vereniging, boolean_operatie_type::boolean_verschil,
        boolean_operatie_type::boolean_verschil,   boolean_operatie_type::boolean_doorsnede}[dice_.below(6)];
  }

  owned_solid solid(size_t index) const { return make(index); }
  const std::vector<convex_solid>& convex_solids() const { return convex_; }

 private:
  enum class kind { grid, tilted, noisy, thin, drill, prism };

  point3 random_axis() {
    const double z = dice_.between(-1, 1), angle = dice_.between(0, 2 * std::numbers::pi);
    const double r = std::sqrt(1 - z * z);
    return {r * std::cos(angle), r * std::sin(angle), z};
  }

  rotation3 random_rotation() {
    const point3 axis = random_axis();
    return rotation_about(axis, dice_.between(0, 2 * std::numbers::pi));
  }

  vector_type0 placed(const point3& local) const {
    const point3 world = turned(frame_, local);
    return vector_make(world[0] + offset_.x, world[1] + offset_.y, world[2] + offset_.z);
  }

  /// Turned about its middle by `tilt` radians.
  void add_box(const std::array<std::array<double, 2>, 3>& sides, double tilt) {
    const rotation3 own = rotation_about(random_axis(), tilt);
    const point3 middle{(sides[0][0] + sides[0][1]) / 2, (sides[1][0] + sides[1][1]) / 2,
                        (sides[2][0] + sides[2][1]) / 2};
    hexahedron_corners corners;
    for (size_t i = 0; i < corners.size(); ++i) {
      const point3 corner{sides[0][i >> 2 & 1], sides[1][i >> 1 & 1], sides[2][i & 1]};
      corners[i] = placed(tilt == 0 ? corner : middle + turned(own, corner - middle));
    }
    hexahedra_.push_back(corners);
    convex_.push_back(convex_hexahedron(corners, offset_));
  }

  void add_prism() {
    const rotation3 own = random_rotation();
    const point3 middle{dice_.below(16) / 8.0, dice_.below(16) / 8.0, dice_.below(16) / 8.0};
    const int corners = 3 + dice_.below(5);
    const double radius = dice_.between(0.3, 1.2);
    std::vector<vector_type0> base;
    for (int i = 0; i < corners; ++i) {
      const double angle = 2 * std::numbers::pi * (i + dice_.between(0, 0.5)) / corners;
      base.push_back(placed(middle + turned(own, {radius * std::cos(angle), radius * std::sin(angle), 0})));
    }
    const vector_type0 top = placed(middle + turned(own, {0, 0, (1 + dice_.below(16)) / 8.0}));
    const vector_type0 bottom = placed(middle);
    const vector_type0 sweep = vector_make(top.x - bottom.x, top.y - bottom.y, top.z - bottom.z, 0);
    prisms_.push_back({convex_.size(), base, sweep});
    convex_.push_back(convex_prism(base, sweep, offset_));
    hexahedra_.emplace_back();
  }

  owned_solid make(size_t index) const {
    for (const prism_operand& prism : prisms_) {
      if (prism.index != index) continue;
      std::vector<polygon_corner> corners;
      for (const vector_type0& point : prism.base) corners.push_back({point});
      lamina base = make_polygon_solid(corners);
      sweep_face(base.second_face, prism.sweep);
      return std::move(base.solid);
    }
    return make_hexahedron_solid(hexahedra_[index]);
  }

  struct prism_operand {
    size_t index;
    std::vector<vector_type0> base;
    vector_type0 sweep;
  };

  Dice& dice_;
  vector_type0 offset_ = vector_zero();
  rotation3 frame_{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  kind kind_;
  std::vector<hexahedron_corners> hexahedra_;  ///< for each operand; of no use for a prism
  std::vector<prism_operand> prisms_;
  std::vector<convex_solid> convex_;
};

/// Makes a chain of two to five operands and runs it, checking each result that is said to be right.
template <class Dice>
chain_outcome run_chain(Dice& dice) {
  chain_maker maker(dice);
  std::vector<boolean_operatie_type> operations;
  const int operands = 2 + dice.below(4);
  for (int i = 0; i < operands; ++i) operations.push_back(maker.add_operand());
  chain_volumes exact(maker.convex_solids());
  owned_solid result = maker.solid(0);
  // Each result is bounded by parts of the surfaces of the operands so far.
  double area = maker.convex_solids()[0].area();
  double slack = 0;
  for (int step = 1; step < operands; ++step) {
    area += maker.convex_solids()[step].area();
    const owned_solid operand = maker.solid(step);
    // Snapping may move features that are nearly together by up to 0.1 mm, and slide them by three times that along
    // a face. Otherwise only points that lie within 1e-8 m of a plane are taken to lie in it.
    const bool nearby = have_near_features(result.get(), operand.get());
    slack += area * (nearby ? 3 * snapping_distance : 1e-8);
    setop_result next = SETOP(result.get(), operand.get(), operations[step]);
    if (!next.ok) return {.failed = true};
    result = std::move(next.solid);
    const double expected = exact.after(operations[step], step);
    const double volume = result ? solid_volume(result.get()) : 0;
    if (std::abs(volume - expected) > slack)
      return {.fault = fmt::format("step {}: the volume is {:.17g}, not {:.17g}", step, volume, expected)};
    if (const auto defect = result ? solid_defect(result.get()) : std::nullopt)
      return {.fault = fmt::format("step {}: {}", step, *defect)};
  }
  return {};
}

}  // namespace sombrelk
