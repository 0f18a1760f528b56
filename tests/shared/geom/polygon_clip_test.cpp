/*
 * Checks polygon clipping against facts that hold whatever the shape, such as winding numbers at
 * random points and sums of areas, and against results known corner by corner. Outer contours run
 * clockwise and holes counterclockwise, which both the winding count and the sign of the area rely
 * on. The last argument of a clip is a tolerance: overlaps far thinner than it vanish, while 0
 * keeps them. The generators have fixed seeds, so a failing trial comes back on the next run.
 */
#include "geom/polygon_clip.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "compat/errors.hpp"
#include "shapes.hpp"

namespace sombrelk {
namespace {

using enum clip_operation;

Tpoly_polygon random_plate(std::mt19937& random) {
  const double x = uniform(random, 1000, 1015), y = uniform(random, -8, 8);
  // The hole stays inside: the outer corners lie 5 to 10 from the centre, so even with 8 of them
  // the sides come no closer than 5 cos 22.5°, about 4.6, while the hole reaches 4 at most.
  Tpoly_polygon plate{{random_star(random, x, y, 5), random_star(random, x, y, 2)}};
  plate.contours[1].hole = true;
  return plate;
}

/// The cell at (i, j) of a grid that is turned by `angle`, with every coordinate disturbed.
Tpoly_polygon noisy_cell(std::mt19937& random, double i, double j, double angle, double noise) {
  Tpoly_vertex_list cell = rectangle(i, j, i + 1, j + 1);
  for (Tpoly_vertex& v : cell.vertices) {
    // Both coordinates are worked out before v is overwritten, so the second still turns the old
    // x.
    v = {v.x * std::cos(angle) - v.y * std::sin(angle) + uniform(random, -noise, noise),
         v.x * std::sin(angle) + v.y * std::cos(angle) + uniform(random, -noise, noise)};
  }
  return {{cell}};
}

/// Rectangles and self-crossing scribbles on a small lattice, which share corners and edges in every possible way.
Tpoly_polygon random_tangle(std::mt19937& random) {
  const auto coordinate = [&] { return static_cast<double>(random() % 6); };
  Tpoly_polygon tangle;
  for (int i = random() % 6; i > 0; --i) {
    const Tpoly_vertex a{coordinate(), coordinate()}, b{coordinate(), coordinate()};
    tangle.contours.push_back(rectangle(a.x, a.y, b.x, b.y));
  }
  if (random() % 2) return tangle;
  Tpoly_vertex_list& scribble = tangle.contours.emplace_back();
  for (int i = 0; i < 6; ++i) scribble.vertices.push_back({coordinate(), coordinate()});
  return tangle;
}

/// How often the contours go clockwise round a point.
int winding_number(const Tpoly_polygon& polygon, const Tpoly_vertex& point) {
  int turns = 0;
  for (const auto& [vertices, hole] : polygon.contours) {
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      const Tpoly_vertex &a = vertices[i], &b = vertices[(i + 1) % vertices.size()];
      // 1 for a side going down past the point's level, -1 for one going up, 0 for one that does
      // not pass it. A corner exactly at that level counts as below it, so a contour passing
      // through there is counted once.
      const int down = (a.y > point.y) - (b.y > point.y);
      // Only sides to the right of the point count. In the square from (0, 0) to (2, 2), the right
      // side runs down past (1, 1) with a negative area and adds 1; the left side also has a
      // negative area but runs up, and adds nothing.
      if (down * triangle_signed_area(a, b, point) < 0) turns += down;
    }
  }
  return turns;
}

TEST(PolygonClip, TangledOperandsGiveTheRightPointsWithinWellTurnedContours) {
  std::mt19937 random(13);
  for (int trial = 0; trial < 3000; ++trial) {
    const Tpoly_polygon a = random_tangle(random), b = random_tangle(random);
    const clip_operation operation = std::array{difference, intersection, unite}[trial % 3];
    const Tpoly_polygon result = poly_polygon_clip_eps(operation, a, b, 1e-5);
    for (int probe = 0; probe < 50; ++probe) {
      const Tpoly_vertex point{uniform(random, 0, 5), uniform(random, 0, 5)};
      // An odd number of turns is inside, whatever their direction: -1 % 2 is -1, which is true as
      // well.
      const bool in_a = winding_number(a, point) % 2, in_b = winding_number(b, point) % 2;
      const bool expected = operation == unite ? in_a || in_b : in_a && in_b == (operation == intersection);
      // Exactly 1 is asked for, not just an odd number, so overlapping or wrongly turned contours
      // in the result fail too.
      ASSERT_EQ(winding_number(result, point), expected ? 1 : 0) << "trial " << trial;
    }
  }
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
        // Fills each row out to the same ends, -1/3 and 7: even rows lack the left third, odd rows
        // the right one. The extra brick overlaps its neighbour by two thirds.
        bricks.push_back(noisy_cell(random, j % 2 ? 6 : -1 / 3.0, j, angle, noise));
      }
      std::ranges::shuffle(bricks, random);
      Tpoly_polygon wall;
      for (const Tpoly_polygon& brick : bricks) wall = poly_polygon_clip_eps(unite, wall, brick, tolerance);
      ASSERT_EQ(wall.contours.size(), 1) << noise << ' ' << angle;
      EXPECT_EQ(wall.contours[0].vertices.size(), 4) << noise << ' ' << angle;
      // The outline is 2 * (7 1/3 + 7), about 28.7, long, so sides shifted by the noise change the
      // area by less than 30 times that noise.
      EXPECT_NEAR(poly_polygon_area(wall), 7 * (7 + 1 / 3.0), 30 * noise + 1e-7);
    }
  }
}

TEST(PolygonClip, PolygonsThatMerelyTouchShareNothing) {
  const Tpoly_polygon wedge{{{{{0.1, 0.1}, {0.1, 3.1}, {9.1, 0.1}}}}};
  // The wedge's slope passes through (3.1, 2.1) and (6.1, 1.1), so this triangle reaches about
  // 1e-7 into it: nothing at a tolerance of 1e-5, but a sliver at 0.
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

// The triangle's apex lies a few hundred times closer to x = 1 than the grid resolves, far above the square: its x
// shares a grid step with the square's side, whose crossing with the triangle's base lies on that side all the same.
TEST(PolygonClip, ACrossingOnAnEdgeAlongAnAxisLiesOnItWhereAnotherPointSharesItsGridStep) {
  const Tpoly_polygon square{{rectangle(0, 0, 1, 1)}};
  const Tpoly_polygon triangle{{{{{0.5, 0.5}, {2, 0.5}, {1 + 0x1p-50, 5}}}}};
  const Tpoly_polygon both = poly_polygon_clip_eps(intersection, square, triangle, 0);
  ASSERT_EQ(both.contours.size(), 1);
  const std::vector<Tpoly_vertex>& corners = both.contours[0].vertices;
  EXPECT_TRUE(std::ranges::any_of(corners, [](const Tpoly_vertex& v) { return v.x == 1 && v.y == 0.5; }));
  EXPECT_EQ(std::ranges::count_if(corners, [](const Tpoly_vertex& v) { return v.x > 1; }), 0);
}

TEST(PolygonClip, ContoursThatTouchAtAPointStayApart) {
  const Tpoly_polygon square{{rectangle(0, 0, 4, 4)}};
  EXPECT_EQ(poly_polygon_clip_eps(unite, square, {{rectangle(4, 4, 5, 5)}}, 0).contours.size(), 2);
  // Counterclockwise, with one corner on the square's left side at (0, 2): it must come back as a
  // hole, not as a dent joined to the outer contour there.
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
  // The signed area of the bow tie as given is 0, since its halves turn opposite ways; the clip
  // makes of it two triangles that meet at (1, 1), each of area 1.
  EXPECT_EQ(poly_polygon_area(poly_polygon_clip_eps(unite, bow_tie, nothing, 0)), 2);
  EXPECT_THROW(poly_polygon_clip_eps(unite, square, {{{{{}, {}, {}}}}}, 0), recoverable_error);
}

TEST(PolygonClip, AHalfPlaneKeepsItsPositiveSide) {
  const Tpoly_polygon frame{{rectangle(-1500, -1500, 1500, 1500)}};
  // The side kept is where a * x + b * y + c is positive: -2x + 0.2 gives x below 0.1.
  EXPECT_EQ(poly_clip_to_half_plane(frame, -2, 0, 0.2), Tpoly_polygon{{rectangle(-1500, -1500, 0.1, 1500)}});
  // x + y > 2990 leaves only the corner at (1500, 1500), a right triangle with legs of 10.
  EXPECT_NEAR(poly_polygon_area(poly_clip_to_half_plane(frame, 1, 1, -2990).value()), 50, 1e-7);
  EXPECT_EQ(poly_clip_to_half_plane(frame, 1, 3, 1e30), frame);
  EXPECT_EQ(poly_clip_to_half_plane(frame, 1, 3, -1e30), Tpoly_polygon{});
  EXPECT_FALSE(poly_clip_to_half_plane(frame, 0, 0, 1));
}

}  // namespace
}  // namespace sombrelk
