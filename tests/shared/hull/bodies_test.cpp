/*
 * Checks the immersed volume, its moments and the waterplane of boxes, triangle meshes and bodies
 * composed of others. Early tests use closed forms for a barge, a wedge and a dock; later ones set
 * one representation against another under random planes, then look at joining, distant
 * coordinates and bad input. A water surface gives the level at half length, the trim over the
 * length and the heel in degrees, and becomes a plane once the length is known. Results are
 * moments rather than centres, so those of separate parts can be added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>

#include "hull/bodies/detail/box_body.hpp"
#include "hull/bodies/detail/composed_body.hpp"
#include "hull/bodies/facet_body.hpp"
#include "test_bodies.hpp"

namespace sombrelk {
namespace {

struct cut {
  const char* what;
  water_surface surface;
  volume_moments expected;
};

void expect_cuts(const body& shape, std::initializer_list<cut> cuts) {
  for (const auto& [what, surface, expected] : cuts) {
    SCOPED_TRACE(what);
    // A dry body has volume 0, so the scale by which errors are judged is kept at 1 or more.
    expect_same(shape.immersed(water_plane(surface, 100)), expected, std::max(expected.volume, 1.0));
  }
}

// The heel in degrees at which the water rises by this much per metre across: 0.6 gives about 31
// degrees, or 6 metres over the half breadth of 10.
double heel_of_slope(double slope) { return std::atan(slope) / radians(1); }

TEST(Bodies, ABoxMatchesItsClosedFormsAsABoxAndAsFacets) {
  const box_body box({&barge, 1});
  const facet_body facets(box.mesh());
  const double slope = std::tan(radians(20));
  // Holds as long as the plane cuts the sides alone: the depth runs from 6 - 1 - 3.64 = 1.36 to
  // 10.64, inside the 0 to 12 of the box. The 400 is the breadth squared and the 4 the trim
  // squared.
  const double wall_sided_kb = 3 + (400 * slope * slope + 4) / (24 * 6);
  for (const body* shape : std::initializer_list<const body*>{&box, &facets}) {
    // Through three corners the wet part is a tetrahedron, a sixth of the whole 24000, so 4000.
    // Upside down, what lies above the level is wet: 3 of the 12 metres, or 6000.
    expect_cuts(*shape,
                {
                    {"upright", {6}, centred_at(12000, 50, 0, 3)},
                    {"through the bottom", {0}, {}},
                    {"through the deck", {12}, centred_at(24000, 50, 0, 6)},
                    {"far below", {-1e20, 3, 40}, {}},
                    {"far above", {1e20, 3, 40}, centred_at(24000, 50, 0, 6)},
                    {"wall-sided", {6, 2, 20}, centred_at(12000, 50 + 200.0 / 72, 400 * slope / 72, wall_sided_kb)},
                    {"through two long edges", {6, 0, heel_of_slope(0.6)}, centred_at(12000, 50, 10.0 / 3, 4)},
                    {"through two short edges", {6, -12, 0}, centred_at(12000, 100.0 / 3, 0, 4)},
                    {"through three corners", {0, 12, heel_of_slope(0.6)}, centred_at(4000, 75, 5, 3)},
                    {"touching one corner", {-12, 12, heel_of_slope(0.6)}, {}},
                    {"on its side", {6, 0, -90}, centred_at(12000, 50, -5, 6)},
                    {"on its side and drowned", {-1e20, 0, 90}, centred_at(24000, 50, 0, 6)},
                    {"past its side", {6, 0, 180 - heel_of_slope(0.6)}, centred_at(12000, 50, 10.0 / 3, 8)},
                    {"upside down", {9, 0, 180}, centred_at(6000, 50, 0, 10.5)},
                });
  }
}

TEST(Bodies, AWedgeMatchesItsClosedForms) {
  // Through the deck edge the water meets the sides at (6, 6) and (-1.2, 1.2). With the keel they
  // form a triangle of area 7.2, centred on the mean of its corners, (1.6, 2.4). The section of
  // the pyramid grows from 0 to 36 over the length, so its volume is 36 × 100 / 3 = 1200.
  expect_cuts(facet_body(prism({{0, 0}, {6, 6}, {-6, 6}}, 0, 100)),
              {{"half its depth", {3}, centred_at(900, 50, 0, 2)},
               {"through the keel", {0}, {}},
               {"along one side", {0, 0, 45}, {}},
               {"through the deck", {6}, centred_at(3600, 50, 0, 4)},
               {"through a deck edge", {2, 0, heel_of_slope(2.0 / 3)}, centred_at(720, 50, 1.6, 2.4)},
               {"a pyramid from the keel's end", {3, 6}, centred_at(1200, 75, 0, 3)}});
}

TEST(Bodies, AConcavePrismMatchesItsClosedForms) {
  // A dock: a floor of 20 × 2 with a wall of 2 × 8 on either side.
  const facet_body dock(
      prism({{10, 10}, {8, 10}, {8, 2}, {-8, 2}, {-8, 10}, {-10, 10}, {-10, 0}, {10, 0}}, 0, 100, 40));
  // The floor holds 4000 and the walls 400 per metre of depth, so level 6 adds 1600 centred at 4.
  // In the heeled case the level in the walls is 6 + y / 4, from 3.5 to 8.5, clear of the floor
  // and of the walls' ends; 488 is 10³ - 8³, from integrating y² over a wall.
  expect_cuts(dock, {{"through the floor's top", {2}, centred_at(4000, 50, 0, 1)},
                     {"two waterplanes", {6}, {5600, 5600 * 50, 0, 4000 + 1600 * 4}},
                     {"upside down, on the walls", {7, 0, 180}, centred_at(1200, 50, 0, 8.5)},
                     {"heeled between the walls' ends",
                      {6, 0, heel_of_slope(0.25)},
                      {5600, 5600 * 50, 100 * 0.25 * 2 * 488 / 3, 4000 + 6400 + 100 * 0.0625 * 488 / 3}}});
}

TEST(Bodies, ABoxAgreesWithItsFacetsAndItsPiecesUnderAnyPlane) {
  const box_body box({&barge, 1});
  const facet_body facets(prism({{-10, 0}, {10, 0}, {10, 12}, {-10, 12}}, 0, 100, 50));
  const std::vector<box_bounds> pieces = pieces_of(barge, 25, 10, 2);
  const box_body joined(pieces);
  std::vector<std::shared_ptr<const body>> parts;
  for (const box_bounds& piece : pieces) parts.push_back(std::make_shared<box_body>(std::span(&piece, 1)));
  const composed_body composed(parts);

  std::mt19937 random(1);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int i = 0; i < 1500 && !HasFailure(); ++i) {
    // Some planes all but follow a face, where a closed form is most easily spoilt.
    const auto faint = [&] { return random() % 3 == 0 ? std::pow(10, -9 + 9 * unit(random)) : 1; };
    // faint() is drawn separately for trim and heel, and one time in three it scales the angle by
    // a power of ten from -18 to 0. Levels from -9 to 21 also leave the barge, which is 12 high,
    // dry or covered.
    const water_plane plane({6 + 15 * unit(random), 60 * unit(random) * faint(), 180 * unit(random) * faint()}, 100);
    // The same barge as facets, as 500 pieces joined in one body and as 500 bodies composed into
    // one; each must agree with the single box.
    for (const body* other : std::initializer_list<const body*>{&facets, &joined, &composed}) {
      expect_same(other->immersed(plane), box.immersed(plane), 24000, 1e-13);
    }
  }
}

TEST(Bodies, BoxesApartAgreeWithTheSumOfEachUnderAnyPlane) {
  // Apart, the boxes are not joined: a plane takes the clusters that it misses or covers whole, and the boxes of those
  // that it cuts.
  std::vector<box_bounds> boxes = pieces_of(barge, 25, 10, 2, 0.01);
  boxes.push_back({-3, 130, 2, 2.5, 5, 5.5});  // one that lies across many
  const box_body apart(boxes);
  // The reference takes each box as a body of its own, where there are no clusters to choose from.
  const auto sum_of_each = [&](const water_plane& plane) {
    volume_moments sum;
    for (const box_bounds& box : boxes) sum += box_body({&box, 1}).immersed(plane);
    return sum;
  };

  std::mt19937 random(3);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int i = 0; i < 300 && !HasFailure(); ++i) {
    // Level planes on the faces of a layer, then planes that all but follow a face, then any.
    const double level = i < 20 ? 6 * (i % 3) - 0.01 * (i % 2) : 6 + 8 * unit(random);
    // The first 20 planes are exactly level, at 0, 6 or 12 or at 0.01 below these: i = 5 gives 12
    // - 0.01 = 11.99, which allows for the gap between the pieces.
    const double faint = i < 20 ? 0 : i < 100 ? std::pow(10, -9 + 9 * unit(random)) : 1;
    const water_plane plane({level, 60 * unit(random) * faint, 180 * unit(random) * faint}, 100);
    expect_same(apart.immersed(plane), sum_of_each(plane), 24000, 1e-13);
  }
}

/// The waterplane that `shape` tells under `plane`.
waterplane_moments waterplane_of(const body& shape, const water_plane& plane) {
  // Passed in empty for immersed to fill as a second result; the volume it returns is not needed
  // here. If it stays empty the check fails, and a waterplane of zeros lets the test carry on.
  std::optional<waterplane_moments> waterplane;
  shape.immersed(plane, waterplane);
  EXPECT_TRUE(waterplane.has_value());
  return waterplane.value_or(waterplane_moments{});
}

TEST(Bodies, TheWaterplaneOfABoxMatchesItsClosedFormsAsABoxAndAsFacets) {
  const box_body box({&barge, 1});
  const facet_body facets(box.mesh());
  // Over the whole length, with the depth growing by one per metre square to the plane, or less where it slopes
  // along the box: a trim steepens the plane but leaves its projection on the base, over which it is measured.
  const auto along_the_box = [](double breadth) {
    // The area, its moment about x = 0 and its second moment, which is the breadth times 100³ / 3.
    return waterplane_moments{100 * breadth, 100 * breadth * 50, breadth * 1e6 / 3};
  };
  const struct {
    const char* what;
    water_surface surface;
    waterplane_moments expected;
  } cases[] = {
      {"upright", {6}, along_the_box(20)},
      {"trimmed", {6, 2}, along_the_box(20)},
      {"heeled", {6, 0, 20}, along_the_box(20 / std::cos(radians(20)))},
      {"on its side", {-3, 0, 90}, along_the_box(12)},
      {"upside down", {9, 0, 180}, along_the_box(20)},
      {"drowned", {1e20, 3, 40}, {}},
      {"dry", {-2, 0, 10}, {}},
  };
  for (const body* shape : std::initializer_list<const body*>{&box, &facets}) {
    for (const auto& [what, surface, expected] : cases) {
      SCOPED_TRACE(what);
      const waterplane_moments found = waterplane_of(*shape, water_plane(surface, 100));
      // The tolerances are 1e-9 of the barge's waterplane of 2000, times the length of 100 for
      // each power of x in the moment.
      EXPECT_NEAR(found.area, expected.area, 1e-9 * 2000);
      EXPECT_NEAR(found.longitudinal, expected.longitudinal, 1e-9 * 2000 * 100);
      EXPECT_NEAR(found.longitudinal_square, expected.longitudinal_square, 1e-9 * 2000 * 1e4);
    }
  }
}

TEST(Bodies, TheWaterplaneIsHowTheVolumeChangesUnderAnyPlane) {
  // The boxes apart are looked at by clusters; the one across them cuts many. A box far forward counts x² large.
  std::vector<box_bounds> apart = pieces_of(barge, 25, 10, 2, 0.01);
  apart.push_back({-3, 130, 2, 2.5, 5, 5.5});
  const box_bounds far{1e4, 1e4 + 20, -3, 4, 1, 9};
  const box_body barge_box({&barge, 1}, 0.5);
  const box_body apart_boxes(apart);
  const box_body far_box({&far, 1});
  const facet_body barge_facets(barge_box.mesh(), 0.5);
  const facet_body dock(
      prism({{10, 10}, {8, 10}, {8, 2}, {-8, 2}, {-8, 10}, {-10, 10}, {-10, 0}, {10, 0}}, 0, 100, 40));
  const composed_body both({std::make_shared<facet_body>(prism({{0, 0}, {6, 6}, {-6, 6}}, 0, 100)),
                            std::make_shared<box_body>(std::span(&far, 1))});

  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (const body* shape :
       std::initializer_list<const body*>{&apart_boxes, &barge_box, &far_box, &barge_facets, &dock, &both}) {
    const extent& bounds = shape->bounds();
    const vector_type0 size = vector_subtract(bounds.high, bounds.low);
    // Measured from the origin, about which the plane is tilted, and not from end to end: a tilt
    // of 1e-6 / length then changes the depth by at most 1e-6 within the body, however far forward
    // it lies.
    const double length = std::max(std::abs(bounds.low.x), std::abs(bounds.high.x));
    const double area = std::max({size.x * size.y, size.x * size.z, size.y * size.z});
    for (int i = 0; i < 300 && !HasFailure(); ++i) {
      const double faint = i % 3 == 0 ? std::pow(10, -6 + 6 * unit(random)) : 1;
      const water_plane plane({6 + 8 * unit(random), 60 * unit(random) * faint, 180 * unit(random) * faint}, 100);
      // Central differences in the depth of the origin and in the depth gained along x and along y.
      constexpr double deeper = 1e-6;
      const double tilt = deeper / length;
      const double width = std::max(std::abs(bounds.low.y), std::abs(bounds.high.y));
      const double roll = deeper / width;
      // Works on a copy of the plane, whose gradient gives the depth: w is the depth at the
      // origin, x and y what it gains per metre along and across.
      const auto moved = [&](double depth, double slope, double across) {
        water_plane there = plane;
        there.gradient.w += depth;
        there.gradient.x += slope;
        there.gradient.y += across;
        return shape->immersed(there);
      };
      // Steps to both sides of the plane make the first-order error of the difference cancel.
      const volume_moments up = moved(-deeper, 0, 0), down = moved(deeper, 0, 0);
      const volume_moments back = moved(0, -tilt, 0), forward = moved(0, tilt, 0);
      const volume_moments port = moved(0, 0, -roll), starboard = moved(0, 0, roll);
      const waterplane_moments found = waterplane_of(*shape, plane);
      const double scale = 1e-6 * area;
      // A deeper plane adds a sheet as thick as the step. For the level barge with factor 0.5 the
      // two steps together change the volume by 0.002, and 0.002 / 2e-6 = 1000 is half its
      // waterplane of 2000.
      EXPECT_NEAR(found.area, (down.volume - up.volume) / (2 * deeper), scale) << i;
      EXPECT_NEAR(found.longitudinal, (down.longitudinal - up.longitudinal) / (2 * deeper), scale * length) << i;
      // A tilt adds a wedge whose thickness is x times the step, so the volume yields the first
      // moment by a second route, and the moment of the volume yields the second.
      EXPECT_NEAR(found.longitudinal, (forward.volume - back.volume) / (2 * tilt), scale * length) << i;
      EXPECT_NEAR(found.longitudinal_square, (forward.longitudinal - back.longitudinal) / (2 * tilt),
                  scale * length * length)
          << i;
      EXPECT_NEAR(found.transverse, (down.transverse - up.transverse) / (2 * deeper), scale * width) << i;
      EXPECT_NEAR(found.transverse, (starboard.volume - port.volume) / (2 * roll), scale * width) << i;
      EXPECT_NEAR(found.transverse_square, (starboard.transverse - port.transverse) / (2 * roll), scale * width * width)
          << i;
    }
  }
}

TEST(Bodies, JoiningKeepsOverlapsGapsAndSteps) {
  std::mt19937 random(2);
  // Whole numbers from 0 to 3 crowd the 60 boxes together, so that they overlap and touch, come
  // out flat or have their bounds reversed.
  const auto bound = [&] { return static_cast<double>(random() % 4); };
  const water_plane plane({1.4, 1, 25}, 3);
  for (int round = 0; round < 100; ++round) {
    std::vector<box_bounds> boxes(60);
    volume_moments expected;
    for (box_bounds& box : boxes) {
      box = {bound(), bound(), bound(), bound(), bound(), bound()};
      // A region covered by several boxes counts once for each of them, so joining must not reduce
      // the boxes to their union.
      expected += box_body({&box, 1}).immersed(plane);
    }
    expect_same(box_body(boxes).immersed(plane), expected, 1, 1e-12);
  }
}

TEST(Bodies, JoinTheSameBoxesInTheSameOrderWhicheverOrderTheyComeIn) {
  std::mt19937 random(4);
  std::vector<box_bounds> in_rows = pieces_of(barge, 25, 10, 2);  // touching along the ship only
  // The gaps of 0.01 across and up leave 10 × 2 rows, in each of which 25 pieces join into one:
  // the 20 expected below.
  for (box_bounds& box : in_rows) box.y_to -= 0.01, box.z_to -= 0.01;
  // Apart, with few beginnings across and up but many along, and with many of each.
  std::uniform_real_distribution<double> shift(-1, 1);
  std::vector<box_bounds> of_many_lengths = pieces_of(barge, 25, 10, 2, 0.01);
  for (box_bounds& box : of_many_lengths) box.x_from += shift(random), box.x_to += shift(random);
  std::vector<box_bounds> scattered(300);
  for (box_bounds& box : scattered)
    box = {50 * shift(random), 50 * shift(random), 10 * shift(random),
           10 * shift(random), 6 * shift(random),  6 * shift(random)};
  const struct {
    const char* body;
    std::vector<box_bounds> boxes;
    std::size_t joined;
  } cases[] = {
      {"apart", pieces_of(barge, 25, 10, 2, 0.01), 500},
      {"touching", pieces_of(barge, 25, 10, 2), 1},
      {"in rows along the ship", in_rows, 20},
      {"apart, of many lengths", of_many_lengths, 500},
      {"scattered", scattered, 300},
  };
  for (const auto& [body, boxes, joined] : cases) {
    const facet_mesh given = box_body(boxes).mesh();
    // The mesh holds eight corners for a box, so the number of points tells how many boxes are
    // left after joining.
    EXPECT_EQ(given.points.size(), 8 * joined) << body;
    // By their lowest corners across, up and along: the order in which the clusters are made from them.
    std::vector<std::array<double, 3>> lowest;
    for (std::size_t first = 0; first < given.points.size(); first += 8) {
      const auto corners = std::span(given.points).subspan(first, 8);
      const auto least = [&](double vector_type0::*coordinate) {
        return std::ranges::min(corners, {}, coordinate).*coordinate;
      };
      lowest.push_back({least(&vector_type0::y), least(&vector_type0::z), least(&vector_type0::x)});
    }
    EXPECT_TRUE(std::ranges::is_sorted(lowest)) << body;
    std::vector<box_bounds> shuffled = boxes;
    for (int round = 0; round < 3; ++round) {
      std::ranges::shuffle(shuffled, random);
      const facet_mesh mesh = box_body(shuffled).mesh();
      // The corners must match one by one and exactly, without a tolerance, so a different order
      // of joining or sorting would show at once.
      EXPECT_TRUE(std::ranges::equal(mesh.points, given.points, [](const vector_type0& a, const vector_type0& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
      })) << body;
    }
  }
}

TEST(Bodies, AreAccurateFarFromTheOrigin) {
  constexpr double far = 1e6;
  const box_bounds bounds{far, far + 1, far - 1, far + 1, far, far + 1};
  const box_body box({&bounds, 1});
  const facet_body facets(box.mesh());
  for (const body* shape : std::initializer_list<const body*>{&box, &facets}) {
    // A quarter deep aft and three quarters forward.
    const volume_properties wet = weighed(shape->immersed(water_plane({far / 2 + 0.5, 0.5}, 1)), 1);
    // The level holds at x = 0.5, half of the length 1; from there to the aft end the trim adds
    // (far - 0.5) / 2, which gives a depth of far + 0.25. The mean of 0.5 above the bottom, on a
    // base of 1 × 2, makes the volume 1.
    EXPECT_NEAR(wet.volume, 1, 1e-9);
    // Doubles near 1e6 lie about 1.2e-10 apart, so a tolerance of 1e-9 leaves room for a few
    // roundings and no more.
    EXPECT_NEAR(wet.longitudinal, far + 0.5 + 1.0 / 12, 1e-9);
    EXPECT_NEAR(wet.vertical, far + 0.25 + 1.0 / 48, 1e-9);
  }
}

TEST(Bodies, BoundsComeInAnyOrderAndAFlatBoxAddsNothing) {
  // The first box has its x and z bounds reversed and must still count as positive. The second is
  // flat in y: though it reaches x = 500 and z = 20, it must not widen the bounds of the body
  // either.
  const box_bounds boxes[] = {{100, 0, -10, 10, 12, 0}, {0, 500, 3, 3, -7, 20}};
  const box_body shape(boxes, 0.5);
  // The volume is 6000 and not 12000 because the body was given the factor 0.5.
  expect_cuts(shape, {{"half of the first", {6}, centred_at(6000, 50, 0, 3)}});
  EXPECT_EQ(shape.bounds().high, vector_make(100, 10, 12));
  expect_cuts(box_body({}), {{"no boxes", {0, 1, 10}, {}}});
  expect_cuts(facet_body({}), {{"no facets", {0, 1, 10}, {}}});
}

TEST(Bodies, ABoundThatIsNotFiniteSpoilsEveryVolume) {
  for (const double bad : {std::nan(""), HUGE_VAL}) {
    const box_bounds spoilt{0, 1, 0, 1, 0, bad};
    // One spoilt box beside a good one must make the whole volume NaN, even at levels that would
    // leave the body dry or cover it, so that bad input cannot pass for a plausible number.
    const composed_body shape(
        {std::make_shared<box_body>(std::span(&barge, 1)), std::make_shared<box_body>(std::span(&spoilt, 1))});
    for (const double level : {-5.0, 6.0, 1e20})
      EXPECT_TRUE(std::isnan(shape.immersed(water_plane({level}, 100)).volume));
  }
}

TEST(Bodies, TheWholeOfAMeshWithoutItsPatchesIsTheBodysToTheLastBit) {
  // Facets of many sizes and slopes, far from the origin, in an order that the body's patches sort away.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> wobble(-0.3, 0.3);
  std::vector<std::array<double, 2>> section;
  for (int i = 0; i < 37; ++i) {
    const double radius = 8 + 3 * wobble(random);
    section.push_back({radius * std::cos(radians(360.0 * i / 37)), 6 + radius * std::sin(radians(360.0 * i / 37))});
  }
  facet_mesh bumpy = prism(section, 1e4, 1e4 + 97.3, 13);
  for (vector_type0& point : bumpy.points) {
    point.x += wobble(random);
    point.y += wobble(random);
    point.z += wobble(random);
  }
  // Compares bit patterns, as == would take 0.0 and -0.0 for equal. A sum of doubles depends on
  // the order of its terms, so whole_of and the body have to add up the facets alike.
  const auto bits = [](const volume_moments& m) {
    return std::array{std::bit_cast<std::uint64_t>(m.volume), std::bit_cast<std::uint64_t>(m.longitudinal),
                      std::bit_cast<std::uint64_t>(m.transverse), std::bit_cast<std::uint64_t>(m.vertical)};
  };
  const facet_mesh meshes[] = {bumpy, cylinder_mesh(), prism({{0, 0}, {6, 6}, {-6, 6}}, 0, 100), {}};
  for (std::size_t m = 0; m < std::size(meshes); ++m) {
    // The negative factor has to agree as well, down to the sign bit.
    for (const double factor : {1.0, -0.37}) {
      EXPECT_EQ(bits(facet_body::whole_of(meshes[m], factor)), bits(facet_body(meshes[m], factor).whole()))
          << "mesh " << m << ", factor " << factor;
    }
  }
  // What the body refuses, so does its whole: a corner that is not finite, and a triangle that names no corner.
  facet_mesh spoilt = bumpy;
  spoilt.points[5].y = std::nan("");
  EXPECT_THROW(facet_body{spoilt}, program_error);
  EXPECT_THROW(facet_body::whole_of(spoilt), program_error);
  facet_mesh astray = bumpy;
  // Corners are numbered from 0, so the number of points is the first index past the end.
  astray.triangles.back()[1] = static_cast<std::uint32_t>(astray.points.size());
  EXPECT_ANY_THROW(facet_body{astray});
  EXPECT_ANY_THROW(facet_body::whole_of(astray));
}

}  // namespace
}  // namespace sombrelk
