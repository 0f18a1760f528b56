/*
 * Cuts spaces out of ship hulls with solids and compares the results with volumes, areas, centres
 * and element counts worked out by hand. A hull is launched, or put together from boxes or
 * triangles, and integ_prepare_solid keeps what it has in common with a solid on the side asked
 * for. The result is then read in several ways that have to agree: its summed volume, the solid it
 * yields, its sections along the ship and its cuts by planes. A prepared model can itself serve as
 * the hull for a further cut.
 */
#include "hull/models/prepared_solids.hpp"

#include <gtest/gtest.h>

#include <random>
#include <ranges>

#include "base/time/time_stamps.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/model/validity.hpp"
#include "brep/model/walks.hpp"
#include "geom/sections.hpp"
#include "hull/models/detail/form_reading.hpp"
#include "hull/models/detail/part_descriptions.hpp"
#include "hull/models/parts.hpp"
#include "hull/models/surface_section.hpp"
#include "hull/solvers/body_properties.hpp"
#include "test_bodies.hpp"
#include "test_hulls.hpp"

namespace sombrelk {
namespace {

// Lies beyond the hulls launched here, so that a solid bounded by it leaves the hull to do the
// cutting on that side.
constexpr double far = 500;

/// The prism on a section of (y, z) corners that run from the y axis towards the z axis.
owned_solid prism_solid(const std::vector<std::array<double, 2>>& section, double aft, double fore) {
  std::vector<polygon_corner> corners;
  for (const auto& [y, z] : section) corners.push_back({vector_make(aft, y, z)});
  lamina made = make_polygon_solid(corners);
  // The section starts as a flat lamina at x = aft; moving its second face by fore - aft gives it
  // length while the first stays put.
  sweep_face(made.second_face, vector_make(fore - aft, 0, 0));
  return std::move(made.solid);
}

std::vector<std::pair<zijde_type, double>> sides_and_volumes(const integ_model& model) {
  std::vector<std::pair<zijde_type, double>> parts;
  integ_for_each_part(model, [&](zijde_type side, const integ_model& part) {
    // Rounded to six decimals so that EXPECT_EQ can compare whole lists with figures such as 6 or
    // 5 in spite of rounding noise.
    parts.emplace_back(side, std::round(volume_of(part) * 1e6) / 1e6);
  });
  return parts;
}

using section_areas = std::vector<std::pair<double, double>>;

section_areas areas_along(const integ_model& model) {
  section_areas areas;
  std::vector<std::pair<double, Tpoly_polygon>> sections;
  integ_for_each_section(model, [&](double x, const Tpoly_polygon& section) {
    // The halves have to come joined: two contours that met at y = 0 would add up to the right
    // area and still be wrong.
    EXPECT_LE(section.contours.size(), 1) << "the two sides are one";
    areas.emplace_back(x, std::round(poly_polygon_area(section) * 1e6) / 1e6);
    sections.emplace_back(x, section);
  });
  keep_mesh("sections", [&] { return mesh_of(sections); });
  return areas;
}

void expect_solid_of_same_volume(const integ_model& model) {
  const owned_solid solid = integ_body_solid(model);
  // A failed ASSERT_TRUE leaves this helper but not the calling test; it keeps a null solid from
  // being dereferenced below.
  ASSERT_TRUE(solid);
  keep_mesh("prepared", [&] { return mesh_of(facets_of(*solid)); });
  EXPECT_NEAR(solid_volume(solid.get()), volume_of(model), 1e-6);
}

class PreparedSolids : public testing::Test, protected shipyard {};

TEST_F(PreparedSolids, SlabsWingTanksAndAnInclinedCutFillTheWigleyHull) {
  for (const bool from_frames : {true, false}) {
    const integ_model hull = from_frames ? launch(wigley::spline_frames()) : launch(wigley::triangles(60, 24));
    // The seven fill the hull without gap or overlap: a slab up to x = 20, a starboard box
    // mirrored to both sides up to 33.3, two wings and the centre between them up to 70, and two
    // prisms forward of that. The prisms share the plane z = 5 + 0.4·y, which runs from -195 at y
    // = -500 to 205 at y = 500. The port wing is the same starboard box, put to port by its side.
    const integ_model spaces[] = {
        integ_prepare_solid(hull, *box_solid({-far, 20, -far, far, -far, far})),
        integ_prepare_solid(hull, *box_solid({20, 33.3, 0, far, -far, far}), zijde_type::sb_and_ps),
        integ_prepare_solid(hull, *box_solid({33.3, 70, 3, far, -far, far}), zijde_type::sb_only),
        integ_prepare_solid(hull, *box_solid({33.3, 70, 3, far, -far, far}), zijde_type::ps_only),
        integ_prepare_solid(hull, *box_solid({33.3, 70, -3, 3, -far, far})),
        integ_prepare_solid(hull, *prism_solid({{-far, -far}, {far, -far}, {far, 205}, {-far, -195}}, 70, far)),
        integ_prepare_solid(hull, *prism_solid({{-far, -195}, {far, 205}, {far, far}, {-far, far}}, 70, far)),
    };
    for (const integ_model& space : spaces) expect_solid_of_same_volume(space);
    // The waterlines are parabolas over 100 m. With u from -1 at the stern to 0 amidships, x = 20
    // is u = -0.6, and the slab holds (0.4 - 0.784 / 3) / (4 / 3) = 0.104 of the volume.
    EXPECT_NEAR(volume_of(spaces[0]), 0.104 * wigley::volume, 2);

    const integ_model all = integ_compose_model(spaces);
    // Frames and triangles approach the curved hull, hence 0.1% against the formula; against the
    // hull itself, the comparison below holds to 1e-9 of the volume.
    EXPECT_NEAR(volume_of(all), wigley::volume, 0.001 * wigley::volume);
    const water_plane inclined({5, 2, 30}, 100);
    expect_same(all.shape()->immersed(inclined), hull.shape()->immersed(inclined), wigley::volume);
    // Asked without a model, it must still answer for the launched hull and not for a space
    // prepared since.
    EXPECT_EQ(integ_maximum_weight().volume, volume_of(hull));
  }
}

TEST_F(PreparedSolids, TheSideSaysWhereASolidGoesNothingIsDoubledAndACubicMillimetreCountsWhole) {
  using enum zijde_type;
  const integ_model hull = launch(box_frames(100, 10, 12));
  // The boxes are 1 m long and reach 1 m up into the hull, so volume equals breadth. From y = 4
  // outwards, 6 m remain up to the side at 10. With sb_and_ps, -2 to 5 gives 5 on either side, as
  // the mirrored 2 falls inside the 5; with no side given it yields 5 and 2, centred at (5·2.5 -
  // 2·1) / 7 = 1.5.
  const struct {
    double y_from, y_to;
    zijde_type side;
    std::vector<std::pair<zijde_type, double>> parts;
    double centre;
  } cases[] = {
      {4, far, sb_only, {{sb_only, 6}}, 7},
      {4, far, ps_only, {{ps_only, 6}}, -7},
      {-far, -4, ps_only, {{ps_only, 6}}, -7},
      {4, far, sb_and_ps, {{sb_only, 6}, {ps_only, 6}}, 0},
      {-2, 5, sb_and_ps, {{sb_only, 5}, {ps_only, 5}}, 0},
      {-2, 5, no_specific_side, {{sb_only, 5}, {ps_only, 2}}, 1.5},
      {-5, 0, no_specific_side, {{ps_only, 5}}, -2.5},
  };
  for (const auto& [y_from, y_to, side, parts, centre] : cases) {
    const integ_model tank = integ_prepare_solid(hull, *box_solid({10, 11, y_from, y_to, -far, 1}), side);
    EXPECT_EQ(sides_and_volumes(tank), parts) << y_from << " to " << y_to;
    EXPECT_NEAR(integ_maximum_weight(tank).transverse, centre, 1e-9);
    EXPECT_TRUE(integ_body_usable(tank));
  }
  // The first box touches the hull's side at y = 10 without entering it, the second lies beyond
  // the bow. Both give an empty model, which the queries below must accept and answer with
  // nothing.
  for (const box_bounds outside : {box_bounds{0, 100, 10, 11, 0, 12}, {200, 300, 0, 1, 0, 1}}) {
    const integ_model nothing = integ_prepare_solid(hull, *box_solid(outside));
    EXPECT_FALSE(nothing || integ_body_usable(nothing) || integ_body_has_sections(nothing) ||
                 integ_body_has_solids(nothing) || integ_body_solid(nothing));
  }
  // Less than a cubic millimetre is nothing, but what a grain 1 mm long and high holds counts whole, however the
  // centre plane halves it.
  const struct {
    double y_from, y_to;
    zijde_type side;
    std::size_t parts;
    double volume;
  } grains[] = {
      {-0.0006, 0.0006, no_specific_side, 2, 1.2e-9}, {-0.0003, 0.0009, no_specific_side, 2, 1.2e-9},
      {0, 0.0012, no_specific_side, 1, 1.2e-9},       {0, 0.0008, sb_and_ps, 2, 1.6e-9},
      {-0.0004, 0.0004, no_specific_side, 0, 0},      {0, 0.0004, sb_and_ps, 0, 0},
  };
  // The limit applies to both sides together. From -0.6 to 0.6 mm either half has 0.6 mm³, yet the
  // whole has 1.2 and both parts stay; 0 to 0.4 mm, mirrored, makes 0.8 and nothing is left.
  for (const auto& [y_from, y_to, side, parts, volume] : grains) {
    const integ_model grain = integ_prepare_solid(hull, *box_solid({10, 10.001, y_from, y_to, 1, 1.001}), side);
    EXPECT_EQ(parts_of(grain).size(), parts) << y_from << " to " << y_to;
    EXPECT_NEAR(volume_of(grain), volume, 1e-14) << y_from << " to " << y_to;
  }
}

// A face of the solid that passes a hair from a corner of the hull takes that corner for one of its own; the part
// holds what the face cuts off all the same, as it lies in the face's plane, and not a cone as high as the hair.
TEST_F(PreparedSolids, AFaceAHairFromACornerOfTheHullHoldsWhatItsPlaneCutsOff) {
  const integ_model hull = launch(box_frames(100, 10, 12));
  // A slab 0.1 m deep under a plane that slopes down from the hull's corner at (100, 10, 12) to 10 m at (0, -10), and
  // so 0.1 m deep over the hull's 2000 m² wherever it lies.
  for (const double hair : {6e-9, -6e-9, 9e-9, -3e-9, 0.0}) {
    // Height of the slab's upper plane: 12 - hair at the corner (100, 10). A positive hair puts it
    // just under the corner, a negative one just over.
    const auto top = [&](double x, double y) { return 12 - hair - 0.01 * (100 - x) - 0.05 * (10 - y); };
    // The box reaches 1 m past the hull's sides and ends, so that these bound the slab. Its
    // heights 0 and 1 serve as marks that tell lower corners from upper ones in the loop below.
    hexahedron_corners corners = box_corners(vector_make(-1, -11, 0), vector_make(101, 11, 1));
    for (vector_type0& corner : corners) corner.z = top(corner.x, corner.y) - (corner.z == 0 ? 0.1 : 0);
    const owned_solid slab = make_hexahedron_solid(corners);
    // Whole, and halved by the centre plane.
    for (const zijde_type side : {zijde_type::sb_only, zijde_type::no_specific_side}) {
      EXPECT_NEAR(volume_of(integ_prepare_solid(hull, *slab, side)), 200, 1e-9) << hair;
    }
  }
}

TEST_F(PreparedSolids, AConcaveTankHasItsOwnCornersAndFacesAndCanBeCutAgain) {
  const integ_model hull = integ_create_box(barge);
  // A U in section. The hull leaves it a floor 20 m wide and 2 m high and two walls 2 m thick from
  // z = 2 to 12, so 40 + 40 m² over 20 m, centred at (40·1 + 40·7) / 80 = 4 above the keel.
  const owned_solid cradle =
      prism_solid({{-far, -far}, {far, -far}, {far, far}, {8, far}, {8, 2}, {-8, 2}, {-8, far}, {-far, far}}, 10, 30);
  const integ_model tank = integ_prepare_solid(hull, *cradle);
  expect_same(tank.shape()->whole(), centred_at(1600, 20, 0, 4), 1600);
  // The U has 8 corners, so its prism has 16 vertices, 24 edges and 8 + 2 faces. A tank still
  // split along the centre plane would have more.
  EXPECT_EQ(euler_counts(integ_body_solid(tank).get()), (element_counts{16, 24, 0, 10}));

  // The tank now takes the place of the hull. The box finds 3 m² of floor inside the wall and 12
  // m² of wall; the factor 0.5 halves the volume to 150 but leaves the extent alone.
  const integ_model filled = integ_prepare_solid(tank, *box_solid({0, 100, 5, far, 1, 7}), zijde_type::sb_only,
                                                 preparation_level::solids, 0.5);
  EXPECT_NEAR(volume_of(filled), 0.5 * 20 * (3 + 12), 1e-9);
  EXPECT_EQ(integ_model_extent(filled).low, vector_make(10, 5, 1));
  EXPECT_EQ(integ_model_extent(filled).high, vector_make(30, 10, 7));
}

TEST_F(PreparedSolids, ANegativePartLeavesAHoleInTanksSolidsAndSections) {
  const integ_model parts[] = {integ_create_box(barge, 0.9), integ_create_box({40, 50, 2, 6, 0, 12}, -1)};
  // The tank is 30 × 10 × 2 m less the 10 × 4 × 2 m of the negative box, so 520 m³; the barge's
  // factor of 0.9 does not pass to it.
  const integ_model tank = integ_prepare_solid(integ_compose_model(parts), *box_solid({30, 60, 0, far, 1, 3}));
  EXPECT_NEAR(volume_of(tank), 2 * (300 - 40), 1e-9);
  // A box with a shaft through it: 8 + 8 vertices, 12 + 12 edges, 6 + 4 faces, and 2 hole loops
  // where the shaft opens into bottom and top.
  EXPECT_EQ(euler_counts(integ_part_solid(tank).get()), (element_counts{16, 24, 2, 10}));
  // The four numbers are a, b, c and d of a·x + b·y + c·z + d = 0, so this is z = 2, halfway up
  // the tank.
  const Tpoly_polygon deck = integ_plane_section(tank, vector_make(0, 0, 1, -2));
  ASSERT_EQ(deck.contours.size(), 2);
  EXPECT_TRUE(deck.contours[1].hole);
  EXPECT_NEAR(poly_polygon_area(deck), 260, 1e-6);
}

TEST_F(PreparedSolids, TheLevelDecidesWhatABodyGivesAndItsTimeStays) {
  const integ_model hull = launch(wigley::polyline_frames(10, 4));
  EXPECT_TRUE(integ_body_has_sections(hull) && integ_body_has_solids(hull));
  for (const auto level :
       {preparation_level::sections_and_solids, preparation_level::sections, preparation_level::solids}) {
    const integ_model tank = integ_prepare_solid(hull, *box_solid({15, 35, 0, far, 0, 5}), zijde_type::sb_only, level);
    // Taken before sections and solid are asked for and compared again at the end: reading a body
    // must not stamp it anew.
    const FILETIME made = integ_body_time(tank);
    bool gave_sections = false;
    integ_for_each_section(tank, [&](double, const Tpoly_polygon&) { gave_sections = true; });
    EXPECT_EQ(gave_sections, level != preparation_level::solids);
    EXPECT_EQ(integ_body_has_sections(tank), gave_sections);
    EXPECT_EQ(integ_part_solid(tank) != nullptr, level != preparation_level::sections);
    EXPECT_EQ(integ_body_has_solids(tank), level != preparation_level::sections);
    EXPECT_FALSE(time_stamp_is_unset(made));
    EXPECT_EQ(integ_body_time(tank), made);
  }
}

TEST_F(PreparedSolids, SectionsStandAtTheStationsEndsAndBreaksInOrder) {
  const Tpoly_polygon full{{rectangle(0, 10, 0, 12)}};
  const Tpoly_polygon narrow{{rectangle(0, 6, 0, 12)}};
  // The two frames at x = 40 make a step from a half-breadth of 10 to one of 6. Up to z = 2, both
  // sides together have 2·10·2 = 40 m² before it and 2·6·2 = 24 m² after it.
  const integ_model hull = launch({{{0, full}, {20, full}, {40, full}, {40, narrow}, {60, narrow}, {100, narrow}}});
  hexahedron_corners corners = box_corners(vector_make(15, -far, 0), vector_make(50, far, 2));
  // In a corner's index, 4 stands for forward, 2 for the larger y and 1 for the upper end. So 4
  // and 6 are the lower forward corners, and the bulkhead runs from x = 45 at z = 0 to 50 at z =
  // 2.
  corners[4].x = corners[6].x = 45;  // the forward bulkhead leans forward

  // The step at 40 appears once from either side, 45 is where the bulkhead starts to cut in, and
  // at 50 nothing is left.
  EXPECT_EQ(areas_along(integ_prepare_solid(hull, *make_hexahedron_solid(corners))),
            (section_areas{{15, 40}, {20, 40}, {40, 40}, {40, 24}, {45, 24}, {50, 0}}));
}

TEST_F(PreparedSolids, SectionsShowAGapAndWhatFillsItInWhateverOrderThePartsCome) {
  const integ_model gap = integ_create_box({40, 50, -10, 10, 0, 12}, -1);
  const integ_model halves = integ_compose_model(std::array{gap, integ_create_box(barge)});
  // At 40 and 50 the barge's 20·12 = 240 and the gap's 0 stand at the same x, so the jump is not
  // smeared over a length.
  EXPECT_EQ(areas_along(halves), (section_areas{{0, 240}, {40, 240}, {40, 0}, {50, 0}, {50, 240}, {100, 240}}));
  EXPECT_TRUE(integ_plane_section(halves, vector_make(1, 0, 0, -45)).contours.empty());

  // Inside the gap the bridge fills what the negative box took out; elsewhere it overlaps the
  // barge. Either way the area counts once: 100 × 20 = 2000.
  const integ_model bridged = integ_compose_model(std::array{integ_create_box({0, 100, -10, 10, 0, 2}), halves});
  EXPECT_NEAR(poly_polygon_area(integ_plane_section(bridged, vector_make(0, 0, 1, -1))), 2000, 1e-6);
}

TEST_F(PreparedSolids, APlaneSectionIsInTheFrameOfItsPlane) {
  const integ_model hull = launch(wigley::polyline_frames());
  const auto section = [&](const vector_type0& plane) {
    // The contours come in the plane's own coordinates; the transform by the same plane takes them
    // back to the ship's, in which the centres below are given.
    return doorsnedes_area_centroid(doorsnedes_transform_by(plane, integ_plane_section(hull, plane)), vector_zero());
  };
  // The hull is 10 m broad and deep, curved up to z = 6.25 and upright above. At x = 50 that makes
  // 2/3·10·6.25 = 125/3 plus 10·3.75 = 37.5. The plane z = 7 + 0.02·x stays in the upright part,
  // so its section is the waterplane stretched by the slope. The first plane has a normal of
  // length 2, which must not scale the area.
  const struct {
    vector_type0 plane;
    double area;
    vector_type0 centre;
  } cases[] = {
      {{0, 0, -2, 12.5}, wigley::waterplane, {50, 0, 6.25}},
      {{0, 0, 1, -10}, wigley::waterplane, {50, 0, 10}},  // the deck itself
      {{0, 1, 0, 0}, 1000, {50, 0, 5}},
      {{1, 0, 0, -50}, 125.0 / 3 + 37.5, {50, 0, 5.9046}},
      {{0.02, 0, -1, 7}, wigley::waterplane * std::hypot(1, 0.02), {50, 0, 8}},
      {{1, 0, 0, -101}, 0, {0, 0, 0}},
  };
  for (const auto& [plane, area, centre] : cases) {
    const area_and_centroid found = section(plane);
    EXPECT_NEAR(found.area, area, 0.0005 * area) << vector_to_text(plane, 1, 2);
    EXPECT_NEAR(point_distance(found.centroid, centre), 0, 0.001) << vector_to_text(plane, 1, 2);
  }
}

TEST_F(PreparedSolids, ATanksSurfaceSectionIsTheWaterplaneOfItsCutSeenFromAbove) {
  // Along x against the waterplane of the tank's own cut, which is found from other edges by other sums; across the
  // ship against a layer and tilts, which are as exact as their steps.
  const auto expect_like_its_cut = [](const integ_model& tank, const water_surface& surface) {
    SCOPED_TRACE(testing::Message() << surface.level << " " << surface.trim << " " << surface.heel);
    const section_moments found = integ_surface_section(tank, surface);
    std::optional<waterplane_moments> cut;
    integ_hull_properties(tank, surface, 1, cut);
    ASSERT_TRUE(cut);
    // Absolute because the cosine turns negative past 90 degrees: at a heel of 170 it is -0.985,
    // while an area stays positive.
    const double per_level = std::abs(std::cos(radians(surface.heel)));
    ASSERT_GT(found.area, 1);
    EXPECT_NEAR(found.area, per_level * cut->area, 1e-9 * found.area);
    // The tolerances grow with the lever, 100 m here and its square below.
    EXPECT_NEAR(found.longitudinal, per_level * cut->longitudinal, 1e-9 * found.area * 100);
    EXPECT_NEAR(found.longitudinal_square, per_level * cut->longitudinal_square, 1e-9 * found.area * 1e4);
    const small_heel_properties measured = integ_small_heel_properties(surface, [&](const water_surface& at) {
      volume_moments sums;
      integ_sum_part_properties(tank, 1, at, sums);
      return weighed(sums, 1);
    });
    EXPECT_NEAR(found.transverse / found.area, measured.waterplane_transverse, 1e-4);
    // Shifts the second moment from y = 0 to the section's own centre, the axis of the measured
    // inertia.
    const double across = found.transverse_square - found.transverse * found.transverse / found.area;
    EXPECT_NEAR(across, measured.transverse_inertia, 2e-4 * across);
  };
  const owned_solid wing = box_solid({30, 50, 2, far, -far, far});
  for (const bool of_triangles : {true, false}) {
    const integ_model hull = of_triangles ? launch(wigley::triangles()) : launch(wigley::polyline_frames());
    const owned_model tank(integ_prepare_solid(hull, *wing, zijde_type::sb_only));
    for (const water_surface& surface :
         std::initializer_list<water_surface>{{5}, {4, 1, 10}, {7, -0.5, -25}, {5, 0.5, 170}})
      expect_like_its_cut(tank, surface);
  }
  const integ_model parts[] = {integ_create_box(barge, 0.9), integ_create_box({40, 50, 2, 6, 0, 12}, -1)};
  const integ_model holed = integ_prepare_solid(integ_compose_model(parts), *box_solid({30, 60, 0, far, 1, 3}));
  expect_like_its_cut(holed, {2, 0.5, 5});
}

TEST_F(PreparedSolids, ATwistedTankIsCutByEachOfItsManyFaces) {
  const integ_model hull = integ_create_box(barge);
  hexahedron_corners corners = box_corners(vector_make(20, 0, -6), vector_make(40, 4, 6));
  corners[7].y = 8;  // so that the side is y = 4 + (x - 20)·(z + 6) / 60
  const integ_model tank = integ_prepare_solid(hull, *make_hexahedron_solid(corners));
  // The barge cuts the solid off at z = 0. That leaves 20·4·6 = 480, and the twist adds the
  // integral of x - 20 over the length, 200, times that of z + 6 from 0 to 6, 54, over 60, so 180.
  EXPECT_NEAR(volume_of(tank), 480 + 200 * 54 / 60.0, 0.1);
  expect_solid_of_same_volume(tank);
}

// Where the shells overlap, their faces cross the cuts together, and an edge can run twice along a lid.
TEST_F(PreparedSolids, ShellsThatOverlapAreCutLikeEachAlone) {
  tri_file file = tri_file_of(unit_cube());
  file.objects.push_back(file.objects[0]);
  // The copy must refer to its own eight vertices, which are appended after the first eight.
  for (std::uint32_t& corner : file.objects[1].facets | std::views::join) corner += 8;
  for (int i = 0; i < 8; ++i) file.vertices.push_back(vector_add(file.vertices[i], vector_make(0.5, 0.25, 0.15)));
  // Scaling comes after the shift, so the second cube, of edge 2, starts at (1, 0.5, 0.3).
  for (vector_type0& corner : file.vertices) corner = vector_scale(corner, 2);
  const owned_model hull(register_parts({integ_read_tri_solid(file, "f")}, model_role::buoyant));
  const owned_solid block = make_hexahedron_solid(box_corners(vector_make(1.25, 1.25, 1.25), vector_make(9, 9, 9)));
  const owned_model tank(integ_prepare_solid(hull, *block, zijde_type::sb_only));
  for (const auto& part : parts_of(tank)) EXPECT_TRUE(is_closed(part->shape));
  // The second cube ends at (3, 2.5, 2.3), which leaves 1.75, 1.25 and 1.05 beyond 1.25. What the
  // two shells share counts twice.
  EXPECT_NEAR(volume_of(tank), 0.75 * 0.75 * 0.75 + 1.75 * 1.25 * 1.05, 1e-12);
}

// On a coarse grid, planes keep passing through corners and along edges and faces. Off it by a hair, they just fail to.
TEST_F(PreparedSolids, TwoSolidsCutEachOtherAlikeHoweverTheyCoincide) {
  std::mt19937 random(12);
  const auto step = [&](unsigned most) { return static_cast<double>(random() % (most + 1)); };
  const auto sheared_solid = [&](double hair) {
    const vector_type0 low = vector_make(step(2), step(4) - 4, step(2));
    const std::array shear{step(1) / 2, step(1) / 2, step(2) / 2 - 0.5};
    hexahedron_corners corners = box_corners(low, vector_add(low, vector_make(4, 4, 4)));
    for (vector_type0& corner : corners) {
      // An axis leans on the next one as it stands at that moment, so z takes the x already
      // sheared. The hair is drawn anew for each coordinate, and a face's corners can thus leave
      // their common plane.
      for (int axis = 0; axis < 3; ++axis) corner[axis] += shear[axis] * corner[(axis + 1) % 3] + hair * step(2);
    }
    return make_hexahedron_solid(corners);
  };
  const integ_model all_space = integ_create_box({-far, far, -far, far, -far, far});
  for (int round = 0; round < 300; ++round) {
    const double hair = std::array{0.0, 0.0, 1e-9, 1e-8, 1e-7, 1e-4}[round % 6];
    SCOPED_TRACE(testing::Message() << "round " << round << ", hair " << hair);
    const owned_solid a = sheared_solid(hair);
    const owned_solid b = sheared_solid(hair);
    const owned_model whole_a(integ_prepare_solid(all_space, *a));
    const owned_model whole_b(integ_prepare_solid(all_space, *b));
    EXPECT_NEAR(volume_of(whole_a), solid_volume(a.get()), 1e-5);
    const owned_model a_in_b(integ_prepare_solid(whole_b, *a));
    const owned_model b_in_a(integ_prepare_solid(whole_a, *b));
    EXPECT_NEAR(volume_of(a_in_b), volume_of(b_in_a), 1e-5);
    // Solids that miss or merely touch give an empty model, on which the helper would fail.
    if (a_in_b.get()) expect_solid_of_same_volume(a_in_b);
  }
}

}  // namespace
}  // namespace sombrelk
