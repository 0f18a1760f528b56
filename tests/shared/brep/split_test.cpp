/*
 * Cuts solids by planes and checks the two parts against known volumes, areas and element counts.
 * A plane is a normal with an offset, and the positive part holds the points where normal · point
 * + offset is not negative. Tests with small solids pin down single cases; three randomised tests
 * then run over one table of shapes with fixed seeds, so a failing round can be repeated.
 * Splitting takes the solid away from its owner, so whatever must be compared later is measured
 * before the cut. A plane that misses the solid leaves one part null, and the checking helpers
 * accept that.
 */
#include "brep/cuts/split.hpp"

#include <functional>
#include <numbers>
#include <random>

#include "brep/cuts/detail/neighbourhood.hpp"
#include "brep/cuts/section.hpp"
#include "brep/euler/edits.hpp"
#include "brep/geometry/detail/containment.hpp"
#include "solids.hpp"

namespace sombrelk {
namespace {

using Split = brep_test;

struct shape {
  const char* name;
  std::function<owned_solid()> make;
  double volume;
};

// Each volume can be worked out by hand. The sieve is a 7 by 4 plate of thickness 1 with a square
// hole of area 1 and a five-cornered hole of area 4, so 28 - 1 - 4 = 23. A new shape needs its
// exact volume, because the first random test allows an error of only 1e-9.
const shape shapes[] = {
    {"box",
     [] {
       return box({0, 0, 0}, {3, 2, 1});
     },
     6},
    {"U", [] { return prism(u_profile, 2); }, 10},
    {"saw",
     [] {
       // The last point lies halfway along the straight left side, so this outline has a vertex
       // where nothing bends. It shares the height y = 1 with three other corners, which lets one
       // plane pass through many vertices.
       return prism({{0, 0}, {2, 1}, {4, 0}, {4, 3}, {3, 1}, {2, 3}, {1, 1}, {0, 3}, {0, 1}}, 1);
     },
     6},
    {"tube", tube, 16},
    {"sieve",
     [] {
       return prism(rectangle(0, 0, 7, 4), 1, {rectangle(1, 1, 2, 2), {{3, 1}, {6, 1}, {6, 3}, {5, 2}, {4, 3}}});
     },
     23},
    {"castle", castle, 30.5},
    {"cavity",
     [] {
       // The x-coordinates of the second box are swapped, which turns it inside out and gives it
       // volume -1. Together with the outer 27 that makes a hollow solid of 26.
       return together(box({0, 0, 0}, {3, 3, 3}), box({2, 1, 1}, {1, 2, 2}));
     },
     26},
    {"two boxes",
     [] {
       return together(unit_box(), box({2, 0, 1}, {3, 2, 2}));
     },
     3},
};

std::vector<vector_type0> points_of(const solid_type* solid) {
  std::vector<vector_type0> points;
  for_each_vertex_point(solid, [&](const vector_type0& point) { points.push_back(point); });
  return points;
}

/// A plane through the solid that passes through none to three of its vertices.
vector_type0 random_plane(const solid_type* solid, int vertices, std::mt19937& random) {
  const std::vector<vector_type0> points = points_of(solid);
  std::uniform_real_distribution shift(-1.0, 1.0);
  // Vertices are drawn with repetition, so the same one may come up twice and fix no plane; then
  // all three points are drawn again. With `vertices` at 3 nothing is shifted, so the solid must
  // have three vertices that are not on one line, or this loop never ends.
  for (;;) {
    std::array<vector_type0, 3> through;
    for (int i = 0; i < 3; ++i) {
      through[i] = points[random() % points.size()];
      if (i >= vertices) through[i] = vector_add(through[i], {shift(random), shift(random), shift(random)});
    }
    if (const auto plane = plane_through_points(through[0], through[1], through[2])) return *plane;
  }
}

// Tests the part on the positive side of `plane`; for the negative part callers pass the reversed
// plane, so that one comparison serves both. The allowance of 2e-7 leaves room for vertices that
// were taken to lie in the plane although they are slightly off it.
testing::AssertionResult is_valid_part(const owned_solid& part, const vector_type0& plane) {
  // An uncut solid leaves one side empty, which is no error here. Callers catch a part that is
  // wrongly missing through the sum of the volumes.
  if (!part) return testing::AssertionSuccess();
  for (const vector_type0& point : points_of(part.get()))
    if (plane_value(plane, point) < -2e-7) return testing::AssertionFailure() << "a vertex lies on the wrong side";
  if (solid_volume(part.get()) < -1e-12) return testing::AssertionFailure() << "it is inside out";
  return is_valid(part);
}

/// The area of the faces of class 5, which must all look along `outward`.
double cap_area(const owned_solid& part, const vector_type0& outward) {
  double area = 0;
  for (const face_type* face : faces_of(part.get())) {
    if (face->face_klasse != 5) continue;
    // The small negative allowance lets through a cap whose area is practically zero, as its
    // direction means nothing.
    EXPECT_GT(vector_dot_product(face_area_vector(face), outward), -1e-12);
    area += vector_length(face_area_vector(face));
  }
  return area;
}

// The contours are summed with their sign: one that runs the other way round counts negative,
// which is how a hole is taken off. The sum is a true area only if the normal of `plane` has
// length one.
double section_area(const owned_solid& solid, const vector_type0& plane) {
  double area = 0;
  for (const een_doorsnede_type& contour : section_solid_by_plane(solid.get(), plane))
    area += vector_dot_product(ring_area_vector(contour), plane);
  return area;
}

// Faces that already lie in the plane show up in the section, but need no cap, so the tests
// subtract this area before comparing. Looking at the outer loop is enough, since the holes of a
// flat face lie in the same plane.
double area_of_faces_in(const owned_solid& solid, const vector_type0& plane) {
  double area = 0;
  for (const face_type* face : faces_of(solid.get()))
    if (std::ranges::all_of(halfedges_of(face->outer_loop()),
                            [&](auto* h) { return plane_side(plane, start_point(h)) == ON; }))
      area += vector_length(face_area_vector(face));
  return area;
}

TEST_F(Split, ACornerOfTheCubeIsASixthOfIt) {
  owned_solid cube = unit_box();
  // The plane x + y + z = 1 runs through three corners of the cube and cuts off the tetrahedron at
  // the origin, with volume 1/6. No edge is cut halfway, so no vertex is added beyond the copies
  // of those three.
  const split_parts parts = split_solid_by_plane(cube, {1, 1, 1, -1});
  EXPECT_EQ(cube, nullptr);
  EXPECT_TRUE(is_valid_with_volume(parts.negative, 1.0 / 6));
  EXPECT_TRUE(is_valid_with_volume(parts.positive, 5.0 / 6));
  // The counts are vertices, edges, inner loops and faces. The larger part loses one of eight
  // corners, swaps three edges for the three around the cap, and gains one face: 7, 12, 0, 7.
  EXPECT_EQ(euler_counts(parts.negative.get()), (element_counts{4, 6, 0, 4}));
  EXPECT_EQ(euler_counts(parts.positive.get()), (element_counts{7, 12, 0, 7}));
}

TEST_F(Split, CapsGetTheClassThatWasAskedFor) {
  int node = 0;
  const auto address = reinterpret_cast<intptr_t>(&node);
  // The first class is an address, which would not survive being stored in fewer bits than an
  // intptr_t. The second is a special value that must not end up on a face as it stands, hence no
  // caps with it.
  for (const auto& [asked, caps] : {std::pair<intptr_t, int>{address, 1}, {x_scaled_cap_klasse, 0}}) {
    owned_solid cube = unit_box();
    // The normal has length 4 here, so the cut lies at z = 1/4 and not at z = 1.
    const split_parts parts = split_solid_by_plane(cube, {0, 0, 4, -1}, {.cap_klasse = asked});
    EXPECT_TRUE(is_valid_with_volume(parts.negative, 0.25));
    for (const solid_type* part : {parts.positive.get(), parts.negative.get()}) {
      EXPECT_EQ(euler_counts(part), (element_counts{8, 12, 0, 6}));
      EXPECT_EQ(std::ranges::count(faces_of(part), asked, &face_type::face_klasse), caps);
    }
  }
}

TEST_F(Split, ASolidThatIsNotCrossedComesBackItself) {
  // The planes lie below the cube, above it, against its bottom, against its top, and along one
  // upright edge. Touching must not count as crossing, and the pointer comparison shows that the
  // very same solid is returned.
  for (const auto& [plane, positive] : {std::pair{vector_type0{0, 0, 1, 1}, true},
                                        {{0, 0, 1, -2}, false},
                                        {{0, 0, 1, 0}, true},
                                        {{0, 0, 1, -1}, false},
                                        {{1, 1, 0, 0}, true}}) {
    owned_solid cube = unit_box();
    const solid_type* same = cube.get();
    const split_parts parts = split_solid_by_plane(cube, plane);
    EXPECT_FALSE(parts.was_cut() || parts.failed());
    EXPECT_EQ((positive ? parts.positive : parts.negative).get(), same);
    EXPECT_EQ(euler_counts(same), (element_counts{8, 12, 0, 6}));
  }
  // This box has no thickness, so all its vertices lie in the plane and neither side is favoured.
  // It must still come back, and it does so as the negative part.
  owned_solid flat = box({0, 0, 0}, {1, 1, 0});
  EXPECT_NE(split_solid_by_plane(flat, {0, 0, 1, 0}).negative, nullptr);
}

TEST_F(Split, TheCapOfATubeHasAHole) {
  owned_solid pipe = tube();
  const split_parts parts = split_solid_by_plane(pipe, {0, 0, 1, -0.5});
  EXPECT_TRUE(is_valid_with_volume(parts.negative, 4));
  // The two inner loops are the hole in the bottom and the hole in the new cap. The ten faces are
  // four outside, four inside, and those two ends.
  EXPECT_EQ(euler_counts(parts.negative.get()), (element_counts{16, 24, 2, 10}));
  // The point lies at the height of the cap but within the hole. A cap that closed off the hole
  // would put it on the boundary.
  EXPECT_EQ(point_in_solid({1.4, 1.5, 0.5}, parts.negative.get(), boundary_check::on, 1e-8), point_class::outside);
}

TEST_F(Split, ADanglingEdgeIsCutLikeAnyOther) {
  owned_solid cube = unit_box();
  halfedge_type* h = face_looking(cube, 1)->outer_loop()->first_halfedge;
  // Adds a loose edge within the face, from a corner to a new vertex at the opposite x. As the
  // corner has x = 0 or 1, the edge crosses x = 0.5 either way.
  LMEV(h, h, vector_make(1 - start_point(h).x, 0.5, 1));
  const vector_type0 plane{1, 0, 0, -0.5};
  const split_parts parts = split_solid_by_plane(cube, plane);
  EXPECT_TRUE(parts.was_cut());
  EXPECT_TRUE(is_valid_part(parts.positive, plane));
  EXPECT_TRUE(is_valid_part(parts.negative, plane_reversed(plane)));
}

TEST_F(Split, EachPartOwnsTheLinesThatItsEdgesLieOn) {
  owned_solid cube = make_unit_cube_solid({}, line_recording::on);
  split_parts parts = split_solid_by_plane(cube, {0, 1, 0, -0.5});
  EXPECT_EQ(lines_of(parts.positive.get()).count() + lines_of(parts.negative.get()).count(), 6);
  EXPECT_TRUE(is_valid_with_volume(parts.positive, 0.5));
  // The positive part is destroyed first on purpose: a line that the other part still borrowed
  // from it would now be a dangling pointer in the checks below.
  parts.positive.reset();
  EXPECT_TRUE(is_valid_with_volume(parts.negative, 0.5));
  for (const edge_type* edge : edges_of(parts.negative.get()))
    EXPECT_TRUE(!edge->line() || edge->line()->solid == parts.negative.get());
}

TEST_F(Split, MoreThanTwoThousandVerticesMayLieInThePlane) {
  outline circle;
  for (int i = 0; i < 2500; ++i)
    circle.push_back({std::cos(i * std::numbers::pi / 1250), std::sin(i * std::numbers::pi / 1250)});
  owned_solid drum = prism(circle, 2);
  EXPECT_EQ(section_solid_by_plane(drum.get(), {0, 0, 1, -1}).at(0).size(), 2501);
  // Half of the drum is a 2500-sided prism of height 1. Its volume falls about 3.3e-6 short of pi,
  // so the tolerance is 1e-5.
  EXPECT_TRUE(is_valid_with_volume(split_solid_by_plane(drum, {0, 0, 1, -1}).positive, std::numbers::pi, 1e-5));
}

TEST_F(Split, PartsAreValidAndAddUpWhereverThePlaneLies) {
  std::mt19937 random(6);
  std::uniform_real_distribution angle(0.0, 6.0);
  for (const shape& shape : shapes) {
    for (int round = 0; round < 600; ++round) {
      SCOPED_TRACE(std::string(shape.name) + ", round " + std::to_string(round));
      owned_solid solid = shape.make();
      // Must come before the plane is chosen, because the plane is laid through the vertices where
      // they are now.
      if (round % 3 == 0) rotate(solid.get(), angle(random), angle(random), angle(random));
      // The remainders 0 to 4 give 0, 1, 2, 3 and 3 vertices. As 3 and 5 share no factor, each of
      // these also meets both rotated and unrotated solids.
      const vector_type0 plane = random_plane(solid.get(), std::min(round % 5, 3), random);
      const double area = surface_area(solid.get());
      const double open_section = section_area(solid, plane) - area_of_faces_in(solid, plane);

      const split_parts parts = split_solid_by_plane(solid, plane, {.cap_klasse = 5});
      ASSERT_FALSE(parts.failed());
      ASSERT_TRUE(is_valid_part(parts.positive, plane));
      ASSERT_TRUE(is_valid_part(parts.negative, plane_reversed(plane)));
      ASSERT_NEAR(solid_volume(parts.positive.get()) + solid_volume(parts.negative.get()), shape.volume, 1e-9);
      if (!parts.was_cut()) continue;

      const double cap = cap_area(parts.negative, plane);
      ASSERT_NEAR(open_section, cap, 1e-9);
      ASSERT_NEAR(cap_area(parts.positive, plane_reversed(plane)), cap, 1e-9);
      // Cutting keeps the old surface and adds the cap twice, once to each part.
      ASSERT_NEAR(surface_area(parts.positive.get()) + surface_area(parts.negative.get()), area + 2 * cap, 1e-9);
    }
  }
}

TEST_F(Split, PartsCanBeSplitAgainAndAgain) {
  std::mt19937 random(7);
  for (const shape& shape : shapes) {
    for (int round = 0; round < 200; ++round) {
      SCOPED_TRACE(std::string(shape.name) + ", round " + std::to_string(round));
      owned_solid solid = shape.make();
      for (int depth = 0; depth < 5; ++depth) {
        // Caps of the previous cut still carry class 5 and would be counted with the new ones by
        // cap_area.
        for (face_type* face : faces_of(solid.get())) face->face_klasse = 0;
        const double volume = solid_volume(solid.get());
        const vector_type0 plane = random_plane(solid.get(), 3, random);
        const double open_section = section_area(solid, plane) - area_of_faces_in(solid, plane);
        split_parts parts = split_solid_by_plane(solid, plane, {.cap_klasse = 5, .clean_up = round % 2 == 0});
        ASSERT_FALSE(parts.failed()) << depth;
        ASSERT_TRUE(is_valid_part(parts.positive, plane)) << depth;
        ASSERT_TRUE(is_valid_part(parts.negative, plane_reversed(plane))) << depth;
        const double above = solid_volume(parts.positive.get()), below = solid_volume(parts.negative.get());
        ASSERT_NEAR(above + below, volume, 1e-7) << depth;
        // Cap areas are compared only in the odd rounds, which run without clean_up.
        if (round % 2 == 1 && parts.was_cut()) {
          ASSERT_NEAR(cap_area(parts.negative, plane), open_section, 1e-5) << depth;
        }
        // Going on with the larger part means that the next cut has a solid to work on even when
        // this plane missed.
        solid = std::move(above > below ? parts.positive : parts.negative);
      }
    }
  }
}

TEST_F(Split, VerticesJustWithinAndJustBeyondTheToleranceDoNoHarm) {
  std::mt19937 random(8);
  std::uniform_real_distribution noise(-1e-8, 1e-8);
  for (const shape& shape : shapes) {
    for (int round = 0; round < 150; ++round) {
      SCOPED_TRACE(std::string(shape.name) + ", round " + std::to_string(round));
      owned_solid solid = shape.make();
      vector_type0 plane = random_plane(solid.get(), 3, random);
      // Moves the plane slightly off the vertices it went through. At the point (7, 4, 1) the
      // plane value changes by at most (7 + 4 + 1 + 1) · 1e-8 = 1.3e-7, which stays within the
      // 2e-7 of is_valid_part.
      for (int i = 0; i < 4; ++i) plane[i] += noise(random);
      const split_parts parts = split_solid_by_plane(solid, plane);
      ASSERT_TRUE(is_valid_part(parts.positive, plane));
      ASSERT_TRUE(is_valid_part(parts.negative, plane_reversed(plane)));
      ASSERT_NEAR(solid_volume(parts.positive.get()) + solid_volume(parts.negative.get()), shape.volume, 1e-6);
    }
  }
}

TEST(Neighbourhood, AnEdgeInThePlaneTakesItsSideFromItsNeighbours) {
  // Classifies an edge in the plane between two neighbours around a vertex. The halfedges can be
  // null because only the sides matter here.
  const auto middle = [](int before, int behind, touching_edge rule) {
    plane_neighbourhood entries{{nullptr, before}, {nullptr, ON}, {nullptr, behind}};
    reclassify_plane_on_edges(entries, rule);
    return entries[1].side;
  };
  EXPECT_EQ(middle(BELOW, BELOW, touching_edge::opposes_neighbours), ABOVE);
  EXPECT_EQ(middle(ABOVE, ABOVE, touching_edge::opposes_neighbours), BELOW);
  EXPECT_EQ(middle(BELOW, BELOW, touching_edge::follows_neighbours), BELOW);
  EXPECT_EQ(middle(ABOVE, ABOVE, touching_edge::follows_neighbours), ABOVE);
  // Neighbours on different sides give no side to follow, and the edge then counts as BELOW.
  EXPECT_EQ(middle(ABOVE, BELOW, touching_edge::follows_neighbours), BELOW);
}

}  // namespace
}  // namespace sombrelk
