/*
 * Checks geometric queries against answers that can be worked out by hand: face planes, bounding
 * spheres, segments, points in faces and in solids, and the way two solids lie to each other. A
 * test that needs a solid builds its own from simple measures, changes it where the case asks for
 * that, and compares the query's answer with the known one. The tolerances are not of one kind:
 * point_on_segment is given a squared distance, point_in_solid a plain one.
 */
#include "brep/geometry/detail/containment.hpp"
#include "brep/geometry/detail/point_order.hpp"
#include "brep/geometry/detail/spheres.hpp"
#include "brep/geometry/segments.hpp"
#include "solids.hpp"

namespace sombrelk {
namespace {

using Geometry = brep_test;
using enum point_class;

TEST_F(Geometry, APlaneAlongTheAxesIsExactAndIsCachedOnRequest) {
  const owned_solid solid = box({0, 0, 0}, {1, 1, 5});
  face_type* top = face_looking(solid, 1);
  vector_type0& corner = top->outer_loop()->first_halfedge->vertex->point;
  // The shift is far below any real slope, yet the normal must still come out as exactly (0, 0,
  // 1). The plane satisfies z + w = 0, so a top at height 5 has w near -5.
  corner.z += 1e-13;
  EXPECT_EQ(std::tuple(face_equation(top).x, face_equation(top).y, face_equation(top).z), std::tuple(0, 0, 1));
  EXPECT_NEAR(face_equation(top).w, -5, 1e-12);
  EXPECT_EQ(top->plane(), nullptr);

  set_face_equation_mode(solid.get(), gewenste_face_equation_type::cached);
  // With the plane cached, moving a corner does not change the answer. That leaves the corner a
  // whole unit behind the stored plane, twice the 0.5 that face_is_planar allows.
  corner.z -= 1;
  EXPECT_EQ(face_equation(top).z, 1);
  EXPECT_FALSE(face_is_planar(top, 0.5)) << "a corner lies far behind the plane, and none before it";
  // Asking for recomputed_afresh makes the equation follow the moved corner, so z drops below 1.
  // The mode that the solid then stores is plain recomputed.
  set_face_equation_mode(solid.get(), gewenste_face_equation_type::recomputed_afresh);
  EXPECT_LT(face_equation(top).z, 1);
  EXPECT_EQ(solid->face_equation_mode, gewenste_face_equation_type::recomputed);
}

TEST_F(Geometry, SpheresHoldTheirRecordsWithAMillimetreToSpare) {
  const owned_solid solid = box({0, 0, 0}, {2, 2, 2});
  update_bounding_spheres(solid.get(), sphere_action::make, {true, true, true});
  // Half the diagonal of a cube of side 2 is √3, of its square side √2, and of an edge 1; 0.001 is
  // added to each.
  EXPECT_DOUBLE_EQ(solid->sphere->radius, std::sqrt(3) + 0.001);
  EXPECT_DOUBLE_EQ(solid->faces->sphere()->radius, std::sqrt(2) + 0.001);
  EXPECT_DOUBLE_EQ(solid->edges->sphere()->radius, 1.001);
  update_bounding_spheres(solid.get(), sphere_action::drop, {.edges = true});
  EXPECT_TRUE(solid->faces->sphere() && !solid->edges->sphere());

  // The centres are 3 apart. Radii 1 and 2 just reach each other, and that counts as touching; 1
  // and 1.9 fall 0.1 short. A missing sphere rules nothing out, so the answer is then true.
  const space_type small{{0, 0, 0}, 1}, touching{{3, 0, 0}, 2}, clear{{3, 0, 0}, 1.9};
  EXPECT_TRUE(spheres_may_touch(&small, &touching));
  EXPECT_FALSE(spheres_may_touch(&small, &clear));
  EXPECT_TRUE(spheres_may_touch(&small, nullptr));
}

TEST_F(Geometry, SegmentsEndWhereLinesGoOn) {
  const vector_type0 a{0, 0, 0}, b{2, 0, 0};
  EXPECT_FALSE(point_on_segment(a, b, {3, 0, 0}, 1e-16));
  EXPECT_EQ(point_on_segment_test(a, b, {3, 0, 0}, line_extent::unbounded, 1e-16)->t, 1.5);
  // A segment without length still has to match a point, at t = 0, without dividing by its length.
  // The point lies 1e-9 away, which passes because its square, 1e-18, is below 1e-16.
  EXPECT_EQ(point_on_segment(a, a, {0, 1e-9, 0}, 1e-16)->t, 0);
  // The segments pass each other at a distance of 0.5, at heights 0 and 0.5, so the point midway
  // has z = 0.25. A limit of 1 admits that gap and 0.2 does not.
  EXPECT_EQ(segments_closest_point(a, b, {1, -1, 0.5}, {1, 1, 0.5}, closest_point_choice::midway, 1)->z, 0.25);
  EXPECT_FALSE(segments_closest_point(a, b, {1, -1, 0.5}, {1, 1, 0.5}, closest_point_choice::midway, 0.2));

  // Seen along z the heights 7 and 9 drop out. The second segment meets y = 0 a quarter of the way
  // along, at x = 3, which is 1.5 times the length of a-b: a crossing beyond the end is still
  // reported.
  const auto hit = intersect_segments_projected(a, b, {3, -1, 7}, {3, 3, 9}, {0, 0, -1}, 1e-16);
  EXPECT_EQ(std::tuple(hit.kind, hit.s, hit.t), std::tuple(projected_intersection::crossing, 1.5, 0.25));
  // Looking along x shrinks a-b to a point, which fits the answer parallel; looking along y would
  // leave directions (2, 0) and (0, 2), which do cross.
  EXPECT_EQ(intersect_segments_projected(a, b, {3, -1, 7}, {3, 3, 9}, {1, 1, 0}, 1e-16).kind,
            projected_intersection::parallel);
}

TEST_F(Geometry, APointIsInAFaceWhenItIsInNoneOfItsHoles) {
  const owned_solid solid = prism(rectangle(0, 0, 6, 3), 1, {rectangle(1, 1, 2, 2), rectangle(4, 1, 5, 2)});
  const auto locate = [&](double x, double y) {
    return classify_point_in_face(face_looking(solid, 1), {x, y, 1}, 1e-16);
  };
  // Several points are level with edges or corners that a ray could run along: (3, 1) lies between
  // the holes at the height of their lower sides, and (7, 0) on the outer lower side produced. The
  // last two lie on the rims of the holes, which count as boundary, not as outside.
  const std::tuple<double, double, point_class> cases[] = {
      {0.5, 0.5, inside}, {3, 1, inside},   {1.5, 1.5, outside}, {4.5, 1.5, outside}, {7, 1, outside},
      {7, 0, outside},    {3, 0, boundary}, {2, 1.5, boundary},  {4, 1.5, boundary},
  };
  for (const auto& [x, y, where] : cases) EXPECT_EQ(locate(x, y).where, where) << x << ", " << y;
  // A hit on a corner names the vertex, and a hit on a side names the half-edge. The one through
  // (6, 0.5) starts at (6, 0), so the outer loop runs anticlockwise seen from above.
  EXPECT_EQ(locate(5, 2).vertex->point, vector_make(5, 2, 1));
  EXPECT_EQ(start_point(locate(6, 0.5).halfedge), vector_make(6, 0, 1));
}

TEST_F(Geometry, EveryPointOfAHalfMetreGridIsPlacedRightlyInATube) {
  const owned_solid pipe = tube();
  for (double x = -0.5; x < 4; x += 0.5)
    for (double y = -0.5; y < 4; y += 0.5)
      for (double z = -0.5; z < 3; z += 0.5) {
        // The larger of the two offsets gives square rings round the axis: 1.5 is the outer wall
        // and 0.5 the wall of the hole.
        const double from_axis = std::max(std::abs(x - 1.5), std::abs(y - 1.5));
        // The least of the distances to the walls, the bottom and the top, negative outside the
        // material. At (1, 1.5, 1) from_axis is 0.5, so depth is 0 and the point is on the
        // boundary. Multiples of 0.5 are exact in a double, so comparing depth with zero is sound.
        const double depth = std::min({1.5 - from_axis, from_axis - 0.5, z, 2 - z});
        EXPECT_EQ(point_in_solid({x, y, z}, pipe.get(), boundary_check::on, 1e-8), depth > 0   ? inside
                                                                                   : depth < 0 ? outside
                                                                                               : boundary)
            << x << ", " << y << ", " << z;
      }
}

TEST_F(Geometry, AConvexSolidIsJudgedByItsPlanes) {
  const owned_solid cube = unit_box();
  cube->properties |= convex_property;
  EXPECT_EQ(point_in_solid({0.5, 0.5, 1 + 1e-9}, cube.get(), boundary_check::on, 1e-8), boundary);
  // With the boundary check off, a point within the tolerance counts as inside, even though it
  // lies 1e-9 above the top.
  EXPECT_EQ(point_in_solid({0.5, 0.5, 1 + 1e-9}, cube.get(), boundary_check::off, 1e-8), inside);
  EXPECT_EQ(point_in_solid({0.5, 0.5, 1 + 2e-8}, cube.get(), boundary_check::on, 1e-8), outside);
}

TEST_F(Geometry, ALineCrossesTheWholePlaneOfAFace) {
  const owned_solid cube = unit_box();
  // The line falls 4 over a run of 8 and reaches z = 1 after a quarter, at x = 2. That is outside
  // the unit face, so the face's edges play no part.
  const auto crossing =
      segment_face_plane_intersection(face_looking(cube, 1), vector_make(0, 0, 2), vector_make(8, 0, -2), 1e-8);
  EXPECT_EQ(std::tuple(crossing.point, crossing.side_0, crossing.side_1),
            std::tuple(vector_make(2, 0, 1), ABOVE, BELOW));
  // A parallel line has no crossing point, but the side on which it lies is still given.
  const auto parallel = segment_face_plane_intersection(face_looking(cube, 1), {0, 0, 2}, {1, 0, 2}, 1e-8);
  EXPECT_EQ(std::tuple(parallel.point, parallel.side_0), std::tuple(std::nullopt, ABOVE));
}

TEST_F(Geometry, SolidsKnowHowTheyLieToEachOther) {
  const owned_solid room = box({0, 0, 0}, {4, 4, 4});
  // The less obvious cases: equal boxes count as first_in_second; the bar from x = -1 to 5
  // overlaps although neither solid has a corner in the other; the box from x = 2 to 7 has corners
  // on the room's boundary or outside it, none strictly within; and sharing just the side x = 4 is
  // apart.
  const struct {
    vector_type0 low, high;
    relation_of_solids relation;
  } cases[] = {
      {{1, 1, 1}, {2, 2, 2}, relation_of_solids::first_in_second},
      {{0, 0, 0}, {4, 4, 2}, relation_of_solids::first_in_second},
      {{0, 0, 0}, {4, 4, 4}, relation_of_solids::first_in_second},
      {{-1, -1, -1}, {5, 5, 5}, relation_of_solids::second_in_first},
      {{3, 3, 3}, {5, 5, 5}, relation_of_solids::overlapping},
      {{-1, 1, 1}, {5, 2, 2}, relation_of_solids::overlapping},
      {{2, 0, 0}, {7, 4, 4}, relation_of_solids::first_partly_in},
      {{4, 0, 0}, {5, 4, 4}, relation_of_solids::apart},
      {{40, 0, 0}, {50, 4, 4}, relation_of_solids::apart},
  };
  for (const auto& [low, high, relation] : cases)
    EXPECT_EQ(solid_relation(box(low, high).get(), room.get(), 1e-8), relation) << vector_to_text(low, 2, 0);
  EXPECT_EQ(solid_relation(nullptr, room.get(), 1e-8), relation_of_solids::apart);
  EXPECT_EQ(solid_position(box({3, 3, 3}, {5, 5, 5}).get(), room.get(), 1e-8, test_points::all),
            relative_position::partly_inside);
}

TEST(PointOrder, IsByDistanceFromAFarCorner) {
  // The items to sort stand at 1 to 3. The sort can only copy from index to index, so slot 0 is
  // left free for it to park an item in.
  std::array<vector_type0, 4> items{{{}, {1, 0, 0}, {-30000, -20000, -20000}, {-10000, -10000, -9999}}};
  sort_by_vector_key(
      3, [&](int to, int from) { items[to] = items[from]; }, [&](int index) { return items[index]; });
  // Measured from (-10000, -10000, -10000), for example, the distances are 1, about 17,321 and
  // about 24,495, which gives this order. Sorting by x would put -30000 first.
  EXPECT_EQ(std::tuple(items[1].x, items[2].x, items[3].x), std::tuple(-10000, 1, -30000));
}

}  // namespace
}  // namespace sombrelk
