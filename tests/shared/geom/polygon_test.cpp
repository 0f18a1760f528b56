/*
 * Checks area, centroid, boundary integrals and triangulation against values worked out by hand or
 * against each other. Contours are tried in both orientations, since these results may not depend
 * on the way a contour runs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "geom/triangulation.hpp"
#include "shapes.hpp"

namespace sombrelk {
namespace {

TEST(Polygon, HolesSubtractHoweverTheContoursRun) {
  for (int reversed = 0; reversed < 4; ++reversed) {
    Tpoly_polygon plate{{{{{0, 0}, {12, 0}, {0, 6}}}, rectangle(1, 1, 3, 2, true)}};
    for (const int i : {0, 1}) {
      if (reversed >> i & 1) std::ranges::reverse(plate.contours[i].vertices);
    }
    EXPECT_DOUBLE_EQ(poly_polygon_area(plate), 34);
    EXPECT_DOUBLE_EQ(poly_polygon_centroid(plate).x, (36 * 4 - 2 * 2) / 34.0);
    EXPECT_DOUBLE_EQ(poly_polygon_centroid(plate).y, (36 * 2 - 2 * 1.5) / 34.0);
    // The function given is already integrated over v: v yields the area, u * v the first moment
    // 36 * 4 - 2 * 2 = 140, and v³ / 3 the second moment.
    EXPECT_NEAR(poly_polygon_integral(plate, [](double, double v) { return v; }), 34, 1e-12);
    EXPECT_NEAR(poly_polygon_integral(plate, [](double u, double v) { return u * v; }), 140, 1e-12);
    EXPECT_NEAR(poly_polygon_integral(plate, [](double, double v) { return v * v * v / 3; }), 216 - 14.0 / 3, 1e-12);
  }
}

TEST(Polygon, TheIntegralTakesTenSimpsonStepsToAnEdge) {
  const Tpoly_polygon unit_square{{rectangle(0, 0, 1, 1)}};
  // Simpson's error for u⁴ is 24 * step⁴ / 180, here with a step of 0.1. Only the top edge adds to
  // the integral, as v is 0 on the bottom one and u stands still on the other two.
  const double simpson_error = 24 * 1e-4 / 180;
  EXPECT_NEAR(poly_polygon_integral(unit_square, [](double u, double v) { return u * u * u * u * v; }),
              0.2 + simpson_error, 1e-14);
}

void expect_covered_by_triangles(const Tpoly_vertex_list& contour, std::size_t count) {
  const auto triangles = triangulate_contour(contour);
  ASSERT_TRUE(triangles);
  EXPECT_EQ(triangles->size(), count);
  double total = 0;
  for (const auto& [a, b, c] : *triangles) {
    // Triangles are corner numbers and come counterclockwise for a clockwise contour too, hence
    // the absolute value below.
    const double area = triangle_signed_area(contour.vertices[a], contour.vertices[b], contour.vertices[c]);
    EXPECT_GT(area, 0);
    total += area;
  }
  EXPECT_NEAR(total, std::abs(contour_signed_area(contour)), 1e-9);
}

TEST(Triangulation, CoversConcaveContoursOfEitherOrientation) {
  std::mt19937 random(3);
  for (int trial = 0; trial < 200; ++trial) {
    const Tpoly_vertex_list star = random_star(random, 100, -40, 5);
    expect_covered_by_triangles(star, star.vertices.size() - 2);
  }
}

TEST(Triangulation, CopesWithCornersInLineAndRepeatedVertices) {
  expect_covered_by_triangles({{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}, 4);
  expect_covered_by_triangles({{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {0, 1}}}, 4);
  // Six vertices but only four distinct corners, so two triangles.
  expect_covered_by_triangles({{{0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}}, 2);
}

TEST(Triangulation, RefusesWhatIsFlatOrCrossesItself) {
  EXPECT_FALSE(triangulate_contour({}));
  EXPECT_FALSE(triangulate_contour({{{0, 0}, {1, 1}, {2, 2}}}));
  EXPECT_FALSE(triangulate_contour({{{0, 0}, {5, 5}, {5, 0}, {0, 1}}}));
}

}  // namespace
}  // namespace sombrelk
