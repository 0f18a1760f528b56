/*
 * Cuts small solids with planes and compares the contours with areas known from plane geometry. A
 * plane is a normal followed by an offset, so {0, 0, 1, -1} stands for z = 1. Cuts whose areas
 * matter go through one helper, which also checks that the solid comes out unchanged. Projections
 * are taken directly, because their rings do not repeat the first point and would fail that
 * helper's test for closure.
 */
#include "brep/cuts/section.hpp"

#include <algorithm>

#include "geom/plane.hpp"
#include "solids.hpp"

namespace sombrelk {
namespace {

using Section = brep_test;

/// The areas of the contours from small to large, rounded to a millionth. Each must be closed and lie in the plane.
std::vector<double> areas_of_section(const owned_solid& solid, const vector_type0& plane) {
  // The description holds numbers, links and points, so comparing it again after the cut shows up
  // a section that alters its input.
  const auto before = description(solid.get());
  const auto contours = section_solid_by_plane(solid.get(), plane);
  keep_solid("cut", solid.get());
  keep_mesh("section", [&] {
    test_mesh mesh;
    for (const een_doorsnede_type& contour : contours) {
      auto& line = mesh.lines.emplace_back();
      for (const vector_type0& point : contour) line.push_back(mesh.add_point(point.x, point.y, point.z));
    }
    return mesh;
  });
  std::vector<double> areas;
  for (const een_doorsnede_type& contour : contours) {
    EXPECT_EQ(contour.front(), contour.back());
    for (const vector_type0& point : contour) EXPECT_NEAR(plane_value(plane, point), 0, 1e-8);
    // The length drops the ring's direction, so a hole counts as a positive area beside its outer
    // contour. Rounding lets the results be compared exactly with literals of six decimals.
    areas.push_back(std::round(vector_length(ring_area_vector(contour)) * 1e6) / 1e6);
  }
  EXPECT_EQ(description(solid.get()), before);
  std::ranges::sort(areas);
  return areas;
}

using areas = std::vector<double>;

TEST_F(Section, OfTheCubeIsWhatGeometryTeaches) {
  const owned_solid cube = make_unit_cube_solid({}, line_recording::on);
  const struct {
    vector_type0 plane;
    size_t corners;
    double area;
  } cases[] = {
      {{1, 1, 1, -1.5}, 6, 1.299038}, {{1, 1, 1, -1}, 3, 0.866025}, {{1, -1, 0, 0}, 4, 1.414214},
      {{0, 1, 0, -0.3}, 4, 1},        {{0, 0, 1, -1}, 4, 1},        {{0, 0, 1, 0}, 4, 1},
  };
  for (const auto& [plane, corners, area] : cases) {
    EXPECT_EQ(areas_of_section(cube, plane), areas{area});
    // A closed contour repeats its first point: the hexagon at x + y + z = 1.5 has seven.
    EXPECT_EQ(section_solid_by_plane(cube.get(), plane).at(0).size(), corners + 1);
  }
}

TEST_F(Section, IsEmptyWhereThePlaneMissesOrOnlyTouches) {
  // These planes pass above the box, through its corner at the origin, and along its edge x = y =
  // 0.
  for (const vector_type0& plane : {vector_type0{0, 0, 1, -2}, {1, 1, 1, 0}, {1, 1, 0, 0}})
    EXPECT_EQ(areas_of_section(unit_box(), plane), areas{});
  EXPECT_EQ(areas_of_section(MVFS(vector_zero()), {0, 0, 1, 0}), areas{});
  EXPECT_TRUE(section_solid_by_plane(nullptr, {0, 0, 1, 0}).empty());
}

TEST_F(Section, HasAContourForEachPartAndEachHole) {
  EXPECT_EQ(areas_of_section(prism(u_profile, 2), {0, 1, 0, -1.5}), (areas{2, 2}));
  EXPECT_EQ(areas_of_section(prism(u_profile, 2), {0, 1, 0, -2}), (areas{2, 2}));
  EXPECT_EQ(areas_of_section(tube(), {0, 0, 1, -1}), (areas{1, 9}));
  EXPECT_EQ(areas_of_section(tube(), {0, 0, 1, -2}), (areas{1, 9}));
  EXPECT_EQ(areas_of_section(tube(), {1, 0, 0, -1.5}), (areas{2, 2}));
  EXPECT_EQ(areas_of_section(tube(), {1, 1, 0, -3}), (areas{2.828427, 2.828427}));
  EXPECT_EQ(areas_of_section(together(unit_box(), box({2, 0, 0}, {4, 1, 1})), {0, 0, 1, -0.5}), (areas{1, 2}));
}

// Material on one side of the plane is enough: at y = 1 the U gives one contour of 3 by 2, with
// the floor of the notch included.
TEST_F(Section, GoesRoundFacesAndHollowEdgesThatLieInThePlane) {
  EXPECT_EQ(areas_of_section(prism(u_profile, 2), {0, 1, 0, -1}), areas{6});
  EXPECT_EQ(areas_of_section(tube(), {1, 0, 0, -1}), areas{6});
  EXPECT_EQ(areas_of_section(box({2, 0, 0}, {0, 1, 1}), {0, 0, 1, -1}), areas{2}) << "inside out";
  EXPECT_EQ(areas_of_section(prism({{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}, 1), {0, 1, 0, -1}), areas{2});
}

TEST_F(Section, KeepsItsFourthSideWhenThePlaneGrazesTheDeck) {
  const owned_solid barge = box({0, -5, 0}, {100, 5, 4});
  for (const double slope : {1e-4, 1e-7}) {
    // The plane is z = 4 + slope * (x - 50), which leaves through the deck at x = 50. The section
    // is therefore 50 by 10, though at the smaller slope its far end lies only 0.000005 below the
    // deck.
    const vector_type0 plane{-slope, 0, 1, 50 * slope - 4};
    EXPECT_EQ(section_solid_by_plane(barge.get(), plane).at(0).size(), 5);
    EXPECT_NEAR(areas_of_section(barge, plane).at(0), 500, 1e-4);
  }
}

TEST_F(Section, InProjectionIsTheOutlineOfTheShadow) {
  // This plane misses the box, yet the shadow is there: three unit faces, each foreshortened by
  // the root of 3, add up to that root.
  const vector_type0 plane{1, 1, 1, 3};
  const doorsnedes_type hexagon = section_solid_by_plane(unit_box().get(), plane, section_mode::projection);
  ASSERT_EQ(hexagon.size(), 1);
  EXPECT_NE(hexagon[0].front(), hexagon[0].back());
  EXPECT_NEAR(vector_length(ring_area_vector(hexagon[0])), std::sqrt(3), 1e-7);
  for (const vector_type0& point : hexagon[0]) EXPECT_NEAR(plane_value(plane, point), 0, 1e-9);

  const doorsnedes_type u = section_solid_by_plane(prism(u_profile, 2).get(), {0, 0, 1, 0}, section_mode::projection);
  EXPECT_NEAR(doorsnedes_area_centroid(u, vector_zero()).area, 5, 1e-7);
}

}  // namespace
}  // namespace sombrelk
