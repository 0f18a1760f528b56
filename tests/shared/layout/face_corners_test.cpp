// The corners of faces found from their lines, which the search screens, against every pair of lines tried against
// every other line: the same corners, to the bit and in the same order, on random sets of lines made to lie close to
// the limits of the search and on the faces of the benchmark's layouts through moves and removals.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "geom/plane.hpp"
#include "layout/subdivision/detail/build.hpp"
#include "layout/subdivision/detail/face_corners.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "tests/shared/hull/test_hulls.hpp"
#include "tests/shared/layout/bench_layouts.hpp"
#include "tests/shared/layout/contour_state.hpp"
#include "tests/shared/layout/subdivision_model.hpp"

namespace sombrelk {
namespace {

/// Every pair of lines, in order, tried against every other line: what the search must give.
std::vector<BSP_face_corner> corners_of_every_pair(const std::vector<grens_lijn_type>& lines,
                                                   const std::vector<double>& lengths) {
  std::vector<BSP_face_corner> corners;
  const std::size_t n = lines.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      const grens_lijn_type::coefficients& a = lines[i].line;
      const grens_lijn_type::coefficients& b = lines[j].line;
      const double det = a.x * b.y - a.y * b.x;
      if (std::abs(det) <= 1e-15 * lengths[i] * lengths[j]) continue;
      const double u = (-a.w * b.y + b.w * a.y) / det;
      const double v = (-b.w * a.x + a.w * b.x) / det;
      bool outside = false;
      for (std::size_t k = 0; k < n && !outside; ++k) {
        if (k == i || k == j) continue;
        outside = lines[k].side() * (lines[k].line.x * u + lines[k].line.y * v + lines[k].line.w) / lengths[k] < -1e-8;
      }
      if (outside) continue;
      const bool known = std::any_of(corners.begin(), corners.end(),
                                     [&](const BSP_face_corner& c) { return std::hypot(c.u - u, c.v - v) < 1e-9; });
      if (!known) corners.push_back({u, v});
    }
  }
  return corners;
}

std::vector<double> lengths_of(const std::vector<grens_lijn_type>& lines) {
  std::vector<double> lengths;
  for (const grens_lijn_type& line : lines) lengths.push_back(std::hypot(line.line.x, line.line.y));
  return lengths;
}

/// The corners that the search finds from the lines, to the bit and in order, with the count of those that every pair
/// finds: a set of lines that gives none says little.
std::size_t expect_corners_of_every_pair(const std::vector<grens_lijn_type>& lines, const std::string& where) {
  const std::vector<double> lengths = lengths_of(lines);
  const std::vector<BSP_face_corner> expected = corners_of_every_pair(lines, lengths);
  std::vector<BSP_face_corner> found{{1, 2}};
  BSP_face_corners(lines, lengths, found);
  const auto same = [](const BSP_face_corner& a, const BSP_face_corner& b) {
    return std::bit_cast<std::uint64_t>(a.u) == std::bit_cast<std::uint64_t>(b.u) &&
           std::bit_cast<std::uint64_t>(a.v) == std::bit_cast<std::uint64_t>(b.v);
  };
  const bool equal = std::ranges::equal(found, expected, same);
  EXPECT_TRUE(equal) << where << ": " << found.size() << " corners where every pair gives " << expected.size();
  return equal ? expected.size() : 0;
}

/// The line through (u, v) with the unit normal at `angle`, the face on the side it points to, its coefficients
/// scaled as an ancestor's plane seen at a slant scales them and given with the other sign half of the time.
grens_lijn_type line_through(double u, double v, double angle, double scale, bool flipped) {
  const double a = std::cos(angle);
  const double b = std::sin(angle);
  const double s = flipped ? -scale : scale;
  return {{s * a, s * b, -s * (a * u + b * v)}, flipped ? -1 : 1, nullptr};
}

/// Random faces: a convex polygon with lines beside its sides, through and beside its corners, nearly parallel to its
/// sides and to each other near it, far away, and one now and then that leaves nothing, with the frame's lines.
class random_face {
 public:
  explicit random_face(std::uint64_t seed) : random_(seed) {}

  std::vector<grens_lijn_type> lines() {
    std::vector<grens_lijn_type> lines;
    const double size = pick({1e-6, 1e-3, 0.5, 5, 40});
    const double cu = uniform(-200, 200);
    const double cv = uniform(-200, 200);
    std::vector<double> angles(static_cast<std::size_t>(3 + random_() % 6));
    for (double& angle : angles) angle = uniform(0, 2 * std::numbers::pi);
    std::ranges::sort(angles);
    struct side {
      double u, v, angle;
    };
    std::vector<side> sides;
    for (const double angle : angles) {
      // The side lies `distance` from the centre, its inner normal pointing back at it.
      const double distance = size * uniform(0.2, 1);
      sides.push_back({cu + distance * std::cos(angle), cv + distance * std::sin(angle), angle + std::numbers::pi});
      lines.push_back(line_through(sides.back().u, sides.back().v, sides.back().angle, scale(), flip()));
    }
    const std::vector<BSP_face_corner> polygon = corners_of_every_pair(lines, lengths_of(lines));
    const auto near_offset = [&] {
      return (flip() ? -1 : 1) * pick({0, 1e-11, 5e-10, 2e-9, 9e-9, 1.1e-8, 1e-7, 9e-7, 1.1e-6, 3e-6, 1e-4});
    };
    const std::size_t extra = 2 + random_() % 30;
    for (std::size_t e = 0; e < extra; ++e) {
      const side& s = sides[random_() % sides.size()];
      const double normal_u = std::cos(s.angle);
      const double normal_v = std::sin(s.angle);
      switch (random_() % 7) {
        case 0: {  // beside a side, turned a little
          const double by = near_offset();
          lines.push_back(line_through(s.u - by * normal_u, s.v - by * normal_v,
                                       s.angle + (flip() ? -1 : 1) * pick({0, 1e-13, 1e-10, 1e-7, 1e-4}), scale(),
                                       flip()));
          break;
        }
        case 1:  // through a corner or just beside it, at any angle into the face
          if (!polygon.empty()) {
            const BSP_face_corner& c = polygon[random_() % polygon.size()];
            const double angle = std::atan2(cv - c.v, cu - c.u) + uniform(-1.5, 1.5);
            const double by = near_offset();
            lines.push_back(
                line_through(c.u - by * std::cos(angle), c.v - by * std::sin(angle), angle, scale(), flip()));
          }
          break;
        case 2: {  // two lines nearly parallel to each other, crossing near the face, outside it or just inside
          const double along = size * uniform(-3, 3);
          const double out = pick({-1e-7, 0, 1e-6, 1e-3, 1}) * size;
          const double u = s.u - out * normal_u - along * normal_v;
          const double v = s.v - out * normal_v + along * normal_u;
          const double apart = pick({2e-15, 1e-14, 1e-13, 1e-11, 1e-9, 1e-6, 1e-3, 3e-3});
          const double angle = s.angle + uniform(-0.3, 0.3);
          lines.push_back(line_through(u, v, angle, scale(), flip()));
          lines.push_back(line_through(u, v, angle + apart, scale(), flip()));
          break;
        }
        case 3: {  // nearly parallel to a side, crossing it far along
          const double apart = pick({1e-14, 1e-12, 1e-9, 1e-6, 1e-3});
          const double along = pick({1, 100, 1e4}) * size;
          lines.push_back(
              line_through(s.u - along * normal_v, s.v + along * normal_u, s.angle + apart, scale(), flip()));
          break;
        }
        case 4:  // far away, the face inside it
          lines.push_back(line_through(cu + uniform(-1, 1) * 1000, cv + uniform(-1, 1) * 1000,
                                       uniform(0, 2 * std::numbers::pi), scale(), flip()));
          if (lines.back().side() * (lines.back().line.x * cu + lines.back().line.y * cv + lines.back().line.w) < 0) {
            lines.back() = {
                {lines.back().line.x, lines.back().line.y, lines.back().line.w}, -lines.back().side(), nullptr};
          }
          break;
        case 5:  // a plane nearly parallel to the face's own, whose line is short and far, or short and near
          lines.push_back({{pick({2e-15, 1e-13, 1e-9}), pick({0, 3e-15}), pick({1e-10, 1e-3, 50})}, 1, nullptr});
          // Mostly with the face inside it.
          if (random_() % 8 != 0 && lines.back().line.x * cu + lines.back().line.y * cv + lines.back().line.w < 0) {
            lines.back() = {lines.back().line, -1, nullptr};
          }
          break;
        default:
          if (random_() % 8 == 0) {  // one that leaves nothing of the face
            lines.push_back(line_through(cu + 2 * size * normal_u, cv + 2 * size * normal_v, s.angle + std::numbers::pi,
                                         scale(), flip()));
          }
          break;
      }
    }
    std::shuffle(lines.begin(), lines.end(), random_);
    const double h = face_frame_half_size;
    for (const auto& [a, b] : {std::pair{-1.0, 0.0}, {1.0, 0.0}, {0.0, -1.0}, {0.0, 1.0}}) {
      lines.push_back({{a, b, -h}, -1, nullptr});
    }
    return lines;
  }

 private:
  double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
  double pick(std::initializer_list<double> values) { return values.begin()[random_() % values.size()]; }
  double scale() { return pick({1, 0.7, 0.05, 1e-3}); }
  bool flip() { return random_() % 2 == 0; }

  std::mt19937_64 random_;
};

TEST(FaceCorners, RandomFacesGiveTheCornersOfEveryPair) {
  std::size_t corners = 0;
  std::size_t faces_with_corners = 0;
  for (std::uint64_t seed = 1; seed <= 30000; ++seed) {
    const std::size_t found =
        expect_corners_of_every_pair(random_face(seed).lines(), "the face of seed " + std::to_string(seed));
    corners += found;
    faces_with_corners += found >= 3 ? 1 : 0;
    if (HasFailure()) break;
  }
  EXPECT_GT(faces_with_corners, 20000U);
  EXPECT_GT(corners, 120000U);
}

/// Faces whose corners lie where the screen's margins are thinnest: a unit square whose corner (1, 1) a line at 45°
/// leaves outside by `outside` (m), or inside where negative, among the lines of the frame; a square of 2 µm in a
/// corner of the frame; and a face that nothing is left of.
TEST(FaceCorners, CornersAtTheLimitsOfTheSearch) {
  const double h = face_frame_half_size;
  const auto framed = [h](std::vector<grens_lijn_type> lines) {
    for (const auto& [a, b] : {std::pair{-1.0, 0.0}, {1.0, 0.0}, {0.0, -1.0}, {0.0, 1.0}}) {
      lines.push_back({{a, b, -h}, -1, nullptr});
    }
    return lines;
  };
  const auto cut_square = [&framed](double outside) {
    const double pi = std::numbers::pi;
    const double by = outside / std::sqrt(2.0);
    return framed({line_through(0, 0, 0, 1, false), line_through(1, 0, pi, 1, true),
                   line_through(0, 0, pi / 2, 1, false), line_through(0, 1, -pi / 2, 1, true),
                   line_through(1 - by, 1 - by, 1.25 * pi, 0.3, false)});
  };
  const struct {
    std::string_view face;
    std::vector<grens_lijn_type> lines;
    std::size_t corners;
  } cases[] = {
      // The corner stands; the line's crossings with the sides lie within `face_same_corner` of it.
      {"a corner 0.5 nm outside a line", cut_square(5e-10), 4},
      // The corner stands, and the crossings 7 nm from it stand beside it.
      {"a corner 5 nm outside a line", cut_square(5e-9), 6},
      {"a corner 20 nm outside a line", cut_square(2e-8), 5},
      // The crossings lie 7 nm outside the sides, which keep them, though the line misses the square.
      {"a corner 5 nm inside a line", cut_square(-5e-9), 6},
      {"a corner 9 nm inside a line", cut_square(-9e-9), 4},
      {"a square of 2 um in a corner of the frame",
       framed({line_through(h - 2e-6, 0, 0, 1, false), line_through(0, h - 2e-6, std::numbers::pi / 2, 1, false)}), 4},
      {"two sides 1 um apart, crossed",
       framed({line_through(0, 0, 0, 1, false), line_through(-1e-6, 0, std::numbers::pi, 1, false)}), 0},
  };
  for (const auto& [face, lines, count] : cases) {
    EXPECT_EQ(expect_corners_of_every_pair(lines, std::string(face)), count) << face;
  }
}

/// The contour of the node's face from the corners of every pair: in order round their centre, in ship coordinates,
/// each side with the first line that both its ends lie on. Its vertices and sides as text, the numbers in hexadecimal.
std::string contour_of_every_pair(BSP_node_type& node) {
  const std::vector<grens_lijn_type> lines = BSP_face_lines(node);
  const std::vector<double> lengths = lengths_of(lines);
  std::vector<BSP_face_corner> corners = corners_of_every_pair(lines, lengths);
  if (corners.size() < 3) return {};
  double cu = 0;
  double cv = 0;
  for (const BSP_face_corner& c : corners) {
    cu += c.u;
    cv += c.v;
  }
  cu /= static_cast<double>(corners.size());
  cv /= static_cast<double>(corners.size());
  std::sort(corners.begin(), corners.end(), [&](const BSP_face_corner& a, const BSP_face_corner& b) {
    return std::atan2(a.v - cv, a.u - cu) < std::atan2(b.v - cv, b.u - cu);
  });
  const plane_frame frame = transformation_matrix(BSP_node_equation(node));
  std::string text;
  const std::size_t k = corners.size();
  for (const BSP_face_corner& c : corners) text += hex(matrix_times_vector(frame.to_ship, vector_make(c.u, c.v, 0)));
  for (std::size_t i = 0; i < k; ++i) {
    const BSP_face_corner& a = corners[i];
    const BSP_face_corner& b = corners[(i + 1) % k];
    const auto on = [&](std::size_t l, const BSP_face_corner& c) {
      return std::abs(lines[l].side() * (lines[l].line.x * c.u + lines[l].line.y * c.v + lines[l].line.w) /
                      lengths[l]) < 1e-6;
    };
    std::size_t l = 0;
    while (l < lines.size() && !(on(l, a) && on(l, b))) ++l;
    const bool carried = l < lines.size();
    text += std::to_string(i + 1) + ">" + std::to_string((i + 1) % k + 1) + " " +
            std::to_string(carried ? lines[l].side() : 1) + " " +
            std::to_string(reinterpret_cast<std::uintptr_t>(carried ? lines[l].ancestor() : nullptr)) + "\n";
  }
  return text;
}

/// The node's contour as the tree holds it, in the same text.
std::string contour_held(const BSP_node_type& node) {
  std::string text;
  for (const grens_vertex_type& corner : node.face_vertices) text += hex(corner.ship_point);
  for (const grens_edge_type& side : node.face_edges) {
    text += std::to_string(side.from) + ">" + std::to_string(side.to) + " " + std::to_string(side.side()) + " " +
            std::to_string(reinterpret_cast<std::uintptr_t>(side.ancestor())) + "\n";
  }
  return text;
}

void remove_plane(std::int32_t index) {
  FV_remove_physical_plane(index, true, true, false, [](std::string_view, int) {});
}

class FaceCornersOfLayouts : public SubdivisionModel, public testing::WithParamInterface<std::string_view> {
 protected:
  void TearDown() override {
    clear_layout();
    SubdivisionModel::TearDown();
  }

  /// Every face of the tree, from the lines that it has now: its corners, and the contour that the tree holds.
  static void expect_faces_of_every_pair(const std::string& after) {
    std::size_t faces = 0;
    BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& node) {
      if (node.is_leaf() || HasFailure()) return;
      faces += expect_corners_of_every_pair(BSP_face_lines(node), after) >= 3 ? 1 : 0;
      EXPECT_EQ(contour_held(node), contour_of_every_pair(node)) << after;
    });
    EXPECT_GT(faces, 100U) << after;
  }
};

TEST_P(FaceCornersOfLayouts, EveryFaceThroughMovesAndRemovalsHasTheCornersOfEveryPair) {
  launch(GetParam() == "Wigley" ? wigley::triangles(8, 3) : sheer_ship::triangles(8, 3));
  start_layout();
  for (const vector_type0& plane : layout_planes(40)) insert_layout_plane(plane);
  expect_faces_of_every_pair("40 planes");
  const auto position_of = [](std::int32_t index) {
    return plane_signed_offset(FV_absolute_plane_equation(*FV_physical_plane(index)));
  };
  FV_set_plane_position(*FV_physical_plane(12), position_of(12) + 0.6, false);
  expect_faces_of_every_pair("a bulkhead moved by a frame");
  FV_set_plane_position(*FV_physical_plane(11), position_of(11) + 0.1, false);
  expect_faces_of_every_pair("an angled plate moved by 0.1 m");
  remove_plane(10);
  expect_faces_of_every_pair("a deck removed");
  remove_plane(24);
  expect_faces_of_every_pair("a bulkhead removed");
}

INSTANTIATE_TEST_SUITE_P(Hulls, FaceCornersOfLayouts, testing::Values("ShipMesh", "Wigley"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace sombrelk
