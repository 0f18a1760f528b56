/*
 * Checks the vector, plane, extent, line and matrix routines on small figures with known answers.
 * A plane (a, b, c, d) is held in the same four-component type as a point and stands for ax + by +
 * cz + d = 0, so a signed distance is that sum divided by the length of the normal. The tests
 * build up from vectors to the frame of a plane, which is finally checked against the projection
 * and distance routines tested before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/system/developer_mode.hpp"
#include "geom/extent.hpp"
#include "geom/line.hpp"
#include "geom/matrix.hpp"
#include "geom/plane.hpp"
#include "shapes.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

// The cross product is the exception: it comes out with weight 1, not 7. Dividing by zero and
// normalising a zero vector give the operand back unchanged.
TEST(Vector, OperationsKeepTheWeightOfTheFirstOperand) {
  const vector_type0 a{1, 2, 2, 7}, b{4, -1, 0, 9};
  EXPECT_EQ(vector_add(a, b), (vector_type0{5, 1, 2, 7}));
  EXPECT_EQ(vector_subtract(a, b), (vector_type0{-3, 3, 2, 7}));
  EXPECT_EQ(vector_cross_product(a, b), (vector_type0{2, 8, -9, 1}));
  EXPECT_EQ(vector_normalise(a), (vector_type0{1.0 / 3, 2.0 / 3, 2.0 / 3, 7}));
  EXPECT_EQ(vector_divide(a, 0), a);
  EXPECT_EQ(vector_normalise(vector_zero()), vector_zero());
  EXPECT_EQ(vector_to_text({1, -2.5, 30, 1}, 6, 2), "  1.00,  -2.50,  30.00,   1.00");
}

TEST(Vector, TheFirstOfEqualComponentsIsDominant) {
  EXPECT_EQ(vector_dominant_axis({1, -3, 3}), 1);
  EXPECT_TRUE(vector_dominant_axis_negative({-2, 2, 2}));
  EXPECT_FALSE(vector_dominant_axis_negative({-2, -2, 3}));
}

TEST(Plane, DistancesAndProjectionsAllowForTheLengthOfTheNormal) {
  const vector_type0 deck{0, 0, -2, 10};  // z = 5, facing down
  EXPECT_EQ(Afstand_van_punt_tot_vlak(vector_make(1, 2, 8), deck), -3);
  EXPECT_EQ(plane_signed_offset(deck), 5);
  EXPECT_EQ(plane_signed_offset(plane_reversed(deck)), 5);
  // The side has the sign of the distance, but a point 0.000009 from the plane counts as on it,
  // while one 0.00002 away does not.
  for (const auto& [z, side] : {std::pair{8.0, -1}, {5.000009, 0}, {4.99998, 1}}) {
    const plane_projection foot = projectie_van_punt_op_vlak(vector_make(1, 2, z), deck);
    EXPECT_TRUE(is_at(foot.point, 1, 2, 5));
    EXPECT_EQ(foot.side, side) << z;
  }
  // Along (1, 0, 1) the point has to travel -3 to come down from z = 8 to 5, which takes x from 1
  // to -2.
  EXPECT_TRUE(is_at(projectie_van_punt_op_vlak(vector_make(1, 2, 8), deck, {1, 0, 1}).point, -2, 2, 5));
  // The largest component, along y, picks the plane y = 2 through the point; its negative sign is
  // not kept.
  EXPECT_EQ(nearest_principal_plane({0.3, -0.9, 0.1, 4}, vector_make(1, 2, 3)), (vector_type0{0, 1, 0, -2}));
}

TEST(Plane, WithoutANormalIsReportedAndHasNoDistance) {
  scripted_user user;
  EXPECT_TRUE(std::isnan(Afstand_van_punt_tot_vlak(vector_zero(), {0, 0, 0, 1})));
  EXPECT_TRUE(std::isnan(projectie_van_punt_op_vlak(vector_zero(), {0, 0, 0, 1}).point.x));
  EXPECT_TRUE(user.was_told(" Afstand_van_punt_tot_vlak: plane has no dimensions (module VECTOR)"));
  EXPECT_EQ(user.was_told(" projectie_van_punt_op_vlak: plane has no dimensions"), !is_developer_user());
}

TEST(Plane, CoincidesWithinHalfAMillimetreWhicheverWayItFaces) {
  EXPECT_TRUE(planes_coincide({1, 0, 0, -10}, {-1, 0, 0, 10.0004}));
  EXPECT_FALSE(planes_coincide({1, 0, 0, -10}, {1, 0, 0, -10.0006}));
  EXPECT_FALSE(planes_coincide({1, 0, 0, -10}, {-1, 0, 0, -10}));
  EXPECT_FALSE(planes_coincide({1, 0, 0, 0}, {1, 1e-4, 0, 0}));
  // Rounding makes y the larger component of the first normal and x that of the second, though the
  // planes are the same, so a comparison that relied on equal dominant axes would part them.
  EXPECT_TRUE(planes_coincide({1, -1 - 1e-12, 0, 3}, {1 + 1e-12, -1, 0, 3}));
}

TEST(Plane, ThroughThreePointsNeedsATriangle) {
  EXPECT_EQ(plane_through_points({0, 0, 2}, {0, 3, 2}, {3, 0, 2}), (vector_type0{0, 0, -1, 2}));
  EXPECT_FALSE(plane_through_points({0, 0, 0}, {1, 1, 1}, {2, 2, 2.000001}));
}

TEST(Plane, ThroughAPolylineSnapsToACoordinatePlaneOrFitsAnyOther) {
  // The points stray from x = 7 by up to 0.00005 and must still give exactly that plane. Their
  // winding turns the normal to -x, and along_axis turns it to the positive side.
  const std::vector<vector_type0> frame{{7, 0, 0}, {7.00005, 0, 2}, {6.99995, 3, 2}};
  EXPECT_EQ(plane_through_points(frame, plane_facing::by_winding), (vector_type0{-1, 0, 0, 7}));
  EXPECT_EQ(plane_through_points(frame, plane_facing::along_axis), (vector_type0{1, 0, 0, -7}));

  // All five points satisfy 0.6y + 0.8z = 4, but the two bends enclose equal and opposite areas,
  // so a normal taken from the enclosed area would vanish.
  const std::vector<vector_type0> s_curve{{0, 0, 5}, {1, 4, 2}, {2, 0, 5}, {3, -4, 8}, {4, 0, 5}};
  const vector_type0 plane = plane_through_points(s_curve, plane_facing::along_axis);
  EXPECT_TRUE(is_at(plane, 0, 0.6, 0.8));
  EXPECT_NEAR(plane.w, -4, 1e-12);
}

TEST(Extent, LiesOffAPlaneOnlyWhenItsNearestCornerDoes) {
  extent box;
  EXPECT_TRUE(box.lies_off({1, 0, 0, 0}, 1)) << "an empty box";
  box.include(vector_make(0, 0, 0));
  box.include(vector_make(1, 2, 3));
  // Gives the slanting normals below unit length, so that their fourth component is a true
  // distance.
  const double slant = 1 / std::sqrt(3.0);
  const struct {
    vector_type0 plane;
    double distance;
    bool off;
  } cases[] = {
      {{1, 0, 0, -2}, 0.5, true},            // x = 2: the box lies 1 below it
      {{1, 0, 0, -2}, 1.5, false},           // but not 1.5
      {{-1, 0, 0, 2}, 0.5, true},            // the same plane facing the other way
      {{0, 0, 1, -1.5}, 0.1, false},         // z = 1.5 crosses it
      {{0, 1, 0, 2.5}, 2.4, true},           // y = -2.5: the box lies 2.5 above it
      {{slant, slant, slant, 0}, 0, false},  // through its lowest corner
      {{slant, slant, slant, 0.1}, 0, true},
      {{slant, -slant, slant, -4 * slant}, 0.1, false},   // through the corner (1, 0, 3)
      {{slant, -slant, slant, -4.5 * slant}, 0.1, true},  // the corner (1, 0, 3) lies 0.29 below it
  };
  for (const auto& c : cases) EXPECT_EQ(box.lies_off(c.plane, c.distance), c.off) << vector_to_text(c.plane, 8, 3);
}

TEST(Line, MeetsAPlaneOnlyWithinItsExtent) {
  const vector_type0 a = vector_make(0, 0, 0), b = vector_make(4, 8, 0);
  const auto crossing = intersect_segment_plane(a, b, {-1, 0, 0, 1});
  ASSERT_TRUE(crossing);
  EXPECT_EQ(crossing->point, vector_make(1, 2, 0));
  EXPECT_EQ(crossing->t, 0.25);
  // The plane x = 4 passes through the end b, which still counts as a crossing; x = 6, below, lies
  // at t = 6 / 4, beyond the segment.
  EXPECT_TRUE(intersect_segment_plane(a, b, {1, 0, 0, -4}));
  EXPECT_FALSE(intersect_segment_plane(a, b, {1, 0, 0, -6}));
  EXPECT_EQ(intersect_segment_plane(a, b, {1, 0, 0, -6}, line_extent::unbounded).value().t, 1.5);
  EXPECT_FALSE(intersect_segment_plane(a, b, {0, 0, 1, 0}, line_extent::unbounded));
}

TEST(Line, DistanceToASegmentIsToItsNearestPoint) {
  const vector_type0 a{0, 0, 0}, b{8, 0, 0};
  // The nearest point is inside the segment, then a, then b; offsets of 3 and 4 make the distance
  // 5 in all three cases.
  for (const auto& [point, t] : {std::pair{vector_type0{2, 3, 4}, 0.25}, {{-3, 4, 0}, 0}, {{11, 0, 4}, 1}}) {
    EXPECT_EQ(point_segment_distance(point, a, b).distance, 5);
    EXPECT_EQ(point_segment_distance(point, a, b).t, t);
  }
  EXPECT_EQ(point_segment_distance({3, 4, 0}, a, a).distance, 5);
}

TEST(Line, SkewLinesComeClosestAlongTheirCommonNormal) {
  const vector_type0 a{0, 0, 0}, along_a{4, 0, 0}, b{3, -1, 2};
  // The lines pass 2 apart. With 4 as the last argument they do not meet and with 5, below, they
  // do: it is a bound on the square of the gap, and a square equal to it is not enough.
  const auto closest = lines_closest_points(a, along_a, b, {-2, 2, 0}, line_extent::segment, 4);
  ASSERT_TRUE(closest);
  EXPECT_TRUE(is_at(closest->on_first, 2, 0, 0));
  EXPECT_TRUE(is_at(closest->on_second, 2, 0, 2));
  EXPECT_FALSE(closest->meet);
  EXPECT_FALSE(lines_closest_points(a, along_a, b, {0, 0.5, 0}, line_extent::segment, 5));
  EXPECT_TRUE(lines_closest_points(a, along_a, b, {0, 0.5, 0}, line_extent::unbounded, 5).value().meet);
  EXPECT_FALSE(lines_closest_points(a, along_a, b, along_a, line_extent::unbounded, 5));
}

TEST(Matrix, AProductAppliesItsSecondFactorFirst) {
  // The point (1, 1, 1) is scaled to (2, 3, 4) and then moved to (3, 5, 7); the other order would
  // give (4, 9, 16).
  const matrix_4x4 m = matrix_product(translation_matrix({1, 2, 3}), scaling_matrix({2, 3, 4}));
  EXPECT_EQ(matrix_times_vector(m, vector_make(1, 1, 1)), vector_make(3, 5, 7));
  EXPECT_EQ(vector_times_matrix(vector_make(1, 1, 1), matrix_transpose(m)), vector_make(3, 5, 7));
  EXPECT_EQ(matrix_product(m, matrix_identity()), m);
}

TEST(PlaneFrame, HasTheShipsOwnAxesOnPrincipalPlanes) {
  const vector_type0 point = vector_make(2, 3, 5);
  for (const double sign : {1.0, -1.0}) {
    const auto in_frame = [&](vector_type0 plane) {
      // Turns the plane round without moving it, since the fourth component changes sign too. Of
      // the local coordinates only the third follows, so one of the two facings has a left-handed
      // frame.
      vector_scale_in_place(plane, sign);
      return matrix_times_vector(transformation_matrix(plane).to_plane, point);
    };
    EXPECT_EQ(in_frame({1, 0, 0, -1}), vector_make(3, 5, sign));
    EXPECT_EQ(in_frame({0, 1, 0, -1}), vector_make(2, 5, 2 * sign));
    EXPECT_EQ(in_frame({0, 0, 1, -1}), vector_make(2, 3, 4 * sign));
    EXPECT_EQ(in_frame({0.6, -0.8, 0, 9}).y, 5);
  }
}

TEST(PlaneFrame, IsOrthonormalAndRoundTripsForEveryDirection) {
  const vector_type0 point = vector_make(12, -7, 3);
  // The code is read as three digits in base 7, each less 3: code 0 gives the normal (-3, -3, -3),
  // and code 171 gives the zero normal that is skipped below.
  for (int code = 0; code < 7 * 7 * 7; ++code) {
    const vector_type0 plane{code % 7 - 3.0, code / 7 % 7 - 3.0, code / 49 - 3.0, 11};
    if (vector_length(plane) == 0) continue;
    SCOPED_TRACE(testing::PrintToString(plane));
    const auto [to_plane, to_ship] = transformation_matrix(plane);
    const vector_type0 local = matrix_times_vector(to_plane, point);
    // The foot of the perpendicular from the ship's origin is the origin of the plane's frame, so
    // it has to map to (0, 0, 0).
    const vector_type0 foot = projectie_van_punt_op_vlak(vector_zero(), plane).point;
    EXPECT_TRUE(is_at(matrix_times_vector(to_ship, local), 12, -7, 3));
    EXPECT_TRUE(is_at(matrix_times_vector(to_plane, foot), 0, 0, 0));
    EXPECT_NEAR(local.z, Afstand_van_punt_tot_vlak(point, plane), 1e-12);
    EXPECT_NEAR(vector_length(local), point_distance(point, foot), 1e-12);
  }
}

}  // namespace
}  // namespace sombrelk
