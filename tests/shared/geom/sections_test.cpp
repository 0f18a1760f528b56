/*
 * Checks area, centroid, crossings and point location for plane sections in space, mostly on one
 * shared frame in the plane x = 7. The two coordinates of the frame's polygon become y and z
 * there, so expected values can be read off the corners listed in web_frame.
 */
#include "geom/sections.hpp"

#include <gtest/gtest.h>

#include "geom/ring.hpp"
#include "shapes.hpp"

namespace sombrelk {
namespace {

using enum ring_location;

constexpr vector_type0 frame_plane{-1, 0, 0, 7};

/// In the plane x = 7: 10 m wide and 6 high, with a notch in its top and a square hole.
doorsnedes_type web_frame() {
  const Tpoly_vertex_list outer{{{0, 0}, {10, 0}, {10, 6}, {8, 6}, {6, 3}, {4, 6}, {0, 6}}};
  return doorsnedes_transform_by(frame_plane, {{outer, rectangle(1.1, 1, 3.1, 3, true)}});
}

TEST(Sections, HaveTheBoxAreaAndCentreOfTheirPolygon) {
  doorsnedes_type rings = web_frame();
  // A ring closed by repeating its first point has to give the same box and area as an open one.
  rings[0].push_back(rings[0].front());
  EXPECT_EQ(polygon_bounding_box(rings).minimum, vector_make(7, 0, 0));
  EXPECT_EQ(polygon_bounding_box(rings).maximum, vector_make(7, 10, 6));

  const auto [area, centroid] =
      doorsnedes_area_centroid(doorsnedes_transform(translation_matrix({1, 0, 0}), rings), vector_make(3, 3, 3));
  EXPECT_NEAR(area, 60 - 6 - 4, 1e-12);
  // The centroid weighs the parts by area: the 10 by 6 rectangle, less the notch of 6 round (6, 5)
  // and the hole of 4 round (2.1, 2). The shift takes x from 7 to 8.
  EXPECT_TRUE(is_at(centroid, 8, (60 * 5 - 6 * 6 - 4 * 2.1) / 50, (60 * 3 - 6 * 5 - 4 * 2) / 50.0));
  EXPECT_EQ(doorsnedes_area_centroid({{}}, vector_zero()).centroid, vector_zero());
}

TEST(Sections, ARingIsAHoleAlsoWhenAllItsCornersTouchTheRingRoundIt) {
  const een_doorsnede_type square{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  // Its corners are the middles of the square's sides, so no corner lies strictly inside to show
  // that this is a hole.
  const een_doorsnede_type diamond{{1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}};
  EXPECT_EQ(doorsnedes_area_centroid({square, diamond}, vector_zero()).area, 4 - 2);
}

TEST(Sections, APolylineMeetsAPlaneOnceAtEachCrossing) {
  // A position is the number of a point plus the fraction of the way to the next: y goes from -1
  // to 3, so 0 comes at 0.25. The 1e-9 at point 2 counts as on the plane, and gives one crossing
  // although two segments meet there.
  const een_doorsnede_type line{{0, -1, 0}, {4, 3, 0}, {5, 1e-9, 0}, {6, -1, 0}, {7, -2, 0}};
  const auto crossings = polyline_plane_intersections(line, {0, 1, 0, 0});
  ASSERT_EQ(crossings.size(), 2);
  EXPECT_TRUE(is_at(crossings[0].point, 1, 0, 0));
  EXPECT_EQ(crossings[0].position, 0.25);
  EXPECT_EQ(crossings[1].position, 2);
}

TEST(Ring, LocatesPointsAlsoLevelWithItsCorners) {
  const een_doorsnede_type ring = web_frame()[0];
  const std::pair<vector_type0, ring_location> cases[] = {
      {{7, 2, 3}, inside},         {{7, -1, 3}, outside},    {{7, 6, 4}, outside},
      {{7, 6, 6}, outside},        {{7, 9, 5}, inside},      {{7, 10.000009, 2}, on_boundary},
      {{7, 10.00002, 2}, outside}, {{7, 6, 3}, on_boundary}, {{7, -1, 0}, outside}};
  for (const auto& [point, where] : cases) {
    EXPECT_EQ(point_in_plane_polygon(point, ring).where, where) << testing::PrintToString(point);
    EXPECT_EQ(point_in_polygon(point, ring, frame_plane), where) << testing::PrintToString(point);
  }
  // Sides are numbered from 0 by their first corner: side 3 runs down the notch from (8, 6) to (6,
  // 3) and passes (7, 4.5).
  EXPECT_EQ(point_in_plane_polygon({7, 7, 4.5}, ring).side, 3);
  EXPECT_EQ(point_in_polygon({9, 10.05, 2}, ring, frame_plane, point_projection::onto_plane, 0.1), on_boundary);
}

TEST(Ring, CutsALineIntoThePiecesWithin) {
  struct level_line {
    double z, from, to;
    std::vector<double> ends;
  };
  // Pieces follow the line's own direction, and merely touching the ring does not split them: at z
  // = 3 the line meets the notch's tip and the hole's top edge, yet stays whole from 0 to 10.
  const level_line cases[] = {{2, -1e10, 1e10, {0, 1.1, 3.1, 10}},
                              {2, 1e10, 0.5, {10, 3.1, 1.1, 0.5}},
                              {4.5, 4, 1e10, {4, 5, 7, 10}},
                              {3, -1, 11, {0, 10}},
                              {6, -1, 11, {0, 4, 8, 10}},
                              {2, 1.5, 2.5, {}},
                              {7, -1e10, 1e10, {}}};
  for (const auto& [z, from, to, ends] : cases) {
    const doorsnedes_type pieces = polygon_line_sections({7, from, z}, {7, to, z}, web_frame());
    ASSERT_EQ(2 * pieces.size(), ends.size()) << z << ' ' << from;
    for (std::size_t i = 0; i < ends.size(); ++i) EXPECT_TRUE(is_at(pieces[i / 2].at(i % 2), 7, ends[i], z));
  }
}

TEST(Ring, CrossingsComeInOrderRoundTheOtherPolygon) {
  const een_doorsnede_type plate{{7, 11, 3}, {7, 11, 4.5}, {7, 4, 4.5}, {7, 4, 3}};
  const std::vector<side_crossing> crossings = polygon_crossings(web_frame()[0], plate);
  // The side is that of the plate: side 1 runs at z = 4.5 from y = 11 down to 4, side 3 at z = 3
  // back up, so y falls and then rises.
  const std::vector<std::pair<std::size_t, double>> expected{{1, 10}, {1, 7}, {1, 5}, {3, 6}, {3, 10}};
  ASSERT_EQ(crossings.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(crossings[i].side, expected[i].first);
    EXPECT_NEAR(crossings[i].point.y, expected[i].second, 1e-12);
  }
}

}  // namespace
}  // namespace sombrelk
