#include "geom/polygon_clip.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "compat/errors.hpp"
#include "shapes.hpp"

namespace sombrelk {
namespace {

using enum clip_operation;

Tpoly_polygon random_plate(std::mt19937& random) {
  const double x = uniform(random, 1000, 1015), y = uniform(random, -8, 8);
  Tpoly_polygon plate{{random_star(random, x, y, 5), random_star(random, x, y, 2)}};
  plate.contours[1].hole = true;
  return plate;
}

/// The cell at (i, j) of a grid that is turned by `angle`, with every coordinate disturbed.
Tpoly_polygon noisy_cell(std::mt19937& random, double i, double j, double angle, double noise) {
  Tpoly_vertex_list cell = rectangle(i, j, i + 1, j + 1);
  for (Tpoly_vertex& v : cell.vertices) {
    v = {v.x * std::cos(angle) - v.y * std::sin(angle) + uniform(random, -noise, noise),
         v.x * std::sin(angle) + v.y * std::cos(angle) + uniform(random, -noise, noise)};
  }
  return {{cell}};
}

TEST(PolygonClip, AreasAddUpForConcavePolygonsWithHoles) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 200; ++trial) {
    const Tpoly_polygon a = random_plate(random), b = random_plate(random);
    const auto area_of = [&](clip_operation operation) {
      const Tpoly_polygon result = poly_polygon_clip_eps(operation, a, b, 0);
      for (const Tpoly_vertex_list& contour : result.contours)
        EXPECT_EQ(contour.hole, contour_signed_area(contour) > 0);
      return poly_polygon_area(result);
    };
    const double shared = area_of(intersection);
    EXPECT_NEAR(area_of(unite) + shared, poly_polygon_area(a) + poly_polygon_area(b), 1e-7);
    EXPECT_NEAR(area_of(difference) + shared, poly_polygon_area(a), 1e-7);
  }
}

TEST(PolygonClip, NoisyBricksUniteToOneRectangleInAnyOrder) {
  std::mt19937 random(11);
  for (const auto& [noise, tolerance] : {std::pair{1e-7, 1e-5}, {1e-5, 1e-4}, {0, 0}}) {
    for (const double angle : {0.0, 0.4, std::numbers::pi / 4}) {
      // Every other row is shifted by a third, so that corners land on the sides of their neighbours.
      std::vector<Tpoly_polygon> bricks;
      for (int j = 0; j < 7; ++j) {
        for (int i = 0; i < 7; ++i) bricks.push_back(noisy_cell(random, i - j % 2 / 3.0, j, angle, noise));
        bricks.push_back(noisy_cell(random, j % 2 ? 6 : -1 / 3.0, j, angle, noise));
      }
      std::ranges::shuffle(bricks, random);
      Tpoly_polygon wall;
      for (const Tpoly_polygon& brick : bricks) wall = poly_polygon_clip_eps(unite, wall, brick, tolerance);
      ASSERT_EQ(wall.contours.size(), 1) << noise << ' ' << angle;
      EXPECT_EQ(wall.contours[0].vertices.size(), 4) << noise << ' ' << angle;
      EXPECT_NEAR(poly_polygon_area(wall), 7 * (7 + 1 / 3.0), 30 * noise + 1e-7);
    }
  }
}

TEST(PolygonClip, PolygonsThatMerelyTouchShareNothing) {
  const Tpoly_polygon wedge{{{{{0.1, 0.1}, {0.1, 3.1}, {9.1, 0.1}}}}};
  const Tpoly_polygon on_the_slope{{{{{3.1, 2.1 - 1e-7}, {7, 7}, {6.1, 1.1 - 1e-7}}}}};
  const Tpoly_polygon beside{{rectangle(-2, 1, 0.1 + 1e-7, 5)}};
  for (const Tpoly_polygon& neighbour : {on_the_slope, beside}) {
    EXPECT_TRUE(poly_polygon_clip_eps(intersection, wedge, neighbour, 1e-5).contours.empty());
    EXPECT_EQ(poly_polygon_clip_eps(difference, wedge, neighbour, 1e-5), wedge);
    EXPECT_EQ(poly_polygon_clip_eps(intersection, wedge, neighbour, 0).contours.size(), 1);
  }
}

TEST(PolygonClip, CoordinatesComeBackExactly) {
  const Tpoly_polygon a{{rectangle(-1500, 0.1, 1 / 3.0, 1499.7)}}, b{{rectangle(0.2, -0.3, 7.7, 0.9)}};
  EXPECT_EQ(poly_polygon_clip_eps(intersection, a, b, 1e-5), Tpoly_polygon{{rectangle(0.2, 0.1, 1 / 3.0, 0.9)}});
}

TEST(PolygonClip, ContoursThatTouchAtAPointStayApart) {
  const Tpoly_polygon square{{rectangle(0, 0, 4, 4)}};
  EXPECT_EQ(poly_polygon_clip_eps(unite, square, {{rectangle(4, 4, 5, 5)}}, 0).contours.size(), 2);
  const Tpoly_vertex_list notch{{{0, 2}, {2, 1}, {2, 3}}, true};
  EXPECT_EQ(poly_polygon_clip_eps(difference, square, {{notch}}, 0), (Tpoly_polygon{{square.contours[0], notch}}));
}

TEST(PolygonClip, TakesEmptySelfCrossingAndHugeOperands) {
  const Tpoly_polygon nothing, square{{rectangle(0, 0, 2, 2)}}, bow_tie{{{{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}}};
  EXPECT_EQ(poly_polygon_clip_eps(unite, nothing, {{{}, {{{1, 1}}}}}, 0), nothing);
  EXPECT_EQ(poly_polygon_clip_eps(difference, nothing, square, 0), nothing);
  EXPECT_EQ(poly_polygon_clip_eps(difference, square, nothing, 0), square);
  EXPECT_EQ(poly_polygon_clip_eps(difference, square, square, 0), nothing);
  EXPECT_EQ(poly_polygon_clip_eps(intersection, square, {{rectangle(-1e10, -1e10, 1e10, 1e10)}}, 0), square);
  EXPECT_EQ(poly_polygon_area(poly_polygon_clip_eps(unite, bow_tie, nothing, 0)), 2);
  EXPECT_THROW(poly_polygon_clip_eps(unite, square, {{{{{}, {}, {}}}}}, 0), recoverable_error);
}

TEST(PolygonClip, AHalfPlaneKeepsItsPositiveSide) {
  const Tpoly_polygon frame{{rectangle(-1500, -1500, 1500, 1500)}};
  EXPECT_EQ(poly_clip_to_half_plane(frame, -2, 0, 0.2), Tpoly_polygon{{rectangle(-1500, -1500, 0.1, 1500)}});
  EXPECT_NEAR(poly_polygon_area(poly_clip_to_half_plane(frame, 1, 1, -2990).value()), 50, 1e-7);
  EXPECT_EQ(poly_clip_to_half_plane(frame, 1, 3, 1e30), frame);
  EXPECT_EQ(poly_clip_to_half_plane(frame, 1, 3, -1e30), Tpoly_polygon{});
  EXPECT_FALSE(poly_clip_to_half_plane(frame, 0, 0, 1));
}

}  // namespace
}  // namespace sombrelk
