/*
 * Checks what starting a layout sets up around a hull: its two envelopes, the walls of the
 * subdivision, the hull sections that are kept, and the names and colours of the object types.
 * Most of the state is global to the process, so a test launches box-shaped frames, starts the
 * layout and then looks at the globals. Boxes are used because their volumes, corners and section
 * areas can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "brep/model/walks.hpp"
#include "compat/errors.hpp"
#include "tests/shared/layout/subdivision_model.hpp"

namespace sombrelk {
namespace {

class LayoutStart : public SubdivisionModel {};

TEST_F(LayoutStart, BuildsTheEnvelopesOfTheShipAndLinksTheirFacesToTheWalls) {
  launch(box_frames(100, 10, 20));
  LL_start_layout(true);
  const struct {
    // The wide envelope grows by 10 % of each whole dimension, half of it at either end: the
    // length of 100 gives 5 fore and aft, the breadth of 20 and the height of 20 give 1 on each
    // side.
    const solid_type* envelope;
    vector_type0 low;
    vector_type0 high;
  } cases[] = {{LL_exact_hull_envelope.get(), vector_make(0, -10, 0), vector_make(100, 10, 20)},
               {LL_wide_hull_envelope.get(), vector_make(-5, -11, -1), vector_make(105, 11, 21)}};
  for (const auto& [envelope, low, high] : cases) {
    ASSERT_TRUE(envelope);
    EXPECT_EQ(solid_defect(envelope), std::nullopt);
    const vector_type0 size = vector_subtract(high, low);
    EXPECT_NEAR(solid_volume(envelope), size.x * size.y * size.z, 1e-6);
    // The volume alone would also fit a box that is shifted or of other proportions, so every
    // corner must have each coordinate at one of the two bounds.
    for (const vertex_type* v : vertices_of(envelope)) {
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_TRUE(std::abs(v->point[axis] - low[axis]) < 1e-9 || std::abs(v->point[axis] - high[axis]) < 1e-9);
      }
    }
  }
  EXPECT_EQ(LL_wide_hull_envelope->name, "Envelop romp + 10.00 %");
  // Each face of the exact envelope lies in one of the six walls of the subdivision.
  std::set<const FV_physical_plane_class*> walls;
  // Several faces may share a wall; the set counts each plane once, so six means that no wall is
  // left without a face.
  for (const face_type* face : faces_of(LL_exact_hull_envelope.get())) {
    ASSERT_TRUE(face->aux_ref_1());
    walls.insert(static_cast<const BSP_node_type*>(face->aux_ref_1())->physical_plane);
  }
  EXPECT_EQ(walls.size(), 6u);
}

TEST_F(LayoutStart, CachesHullSectionsWithinTheirTolerance) {
  launch(box_frames(100, 10, 10));
  LL_start_layout(true);
  const Tpoly_polygon first = LL_hull_section_polygon(vector_make(1, 0, 0, -50));
  // A breadth of 20 by a height of 10 gives 200; the absolute value makes the direction of the
  // contour irrelevant.
  EXPECT_NEAR(std::abs(poly_polygon_area(first)), 200, 1e-9);
  for (const auto& contour : first.contours) {
    for (const auto& v : contour.vertices) EXPECT_EQ(v.tag, -77);
  }
  // With a narrower hull in its place, a plane 0.05 mm away still gets the section that is kept; one 0.2 mm away its
  // own. Once the ship closes, none is kept.
  CP_close_ship();
  // Half the breadth lets the area tell where a section comes from: 200 is the kept one, 10 by 10
  // = 100 is cut from the new hull.
  launch(box_frames(100, 5, 10));
  EXPECT_EQ(LL_hull_section_polygon(vector_make(1, 0, 0, -50.00005)), first);
  EXPECT_NEAR(std::abs(poly_polygon_area(LL_hull_section_polygon(vector_make(1, 0, 0, -50.0002)))), 100, 1e-9);
  // The plane that still got the old section above now gets 100, so this call is what drops the
  // kept sections; CP_close_ship left them.
  LL_close_ship_model();
  EXPECT_NEAR(std::abs(poly_polygon_area(LL_hull_section_polygon(vector_make(1, 0, 0, -50.00005)))), 100, 1e-9);
}

TEST_F(LayoutStart, BuildsNoSubdivisionOfAShipWithoutHull) {
  LL_start_layout(true);
  EXPECT_EQ(FV_number_of_physical_planes(), 0);
  EXPECT_FALSE(BSP_tree_root);
  // The subdivision's answers are installed all the same.
  EXPECT_NE(dynamic_cast<geimplementeerde_BSP_functies_class*>(&BSP_functions()), nullptr);
}

TEST_F(LayoutStart, NamesTheObjectTypes) {
  EXPECT_EQ(LL_object_type_name(12, true), "Overlap compartments");
  EXPECT_EQ(LL_object_type_name(0, true), "Hull lines");
  EXPECT_EQ(LL_object_type_name(1, true), "Hull lines");
  EXPECT_EQ(LL_object_type_name(3, false), "Physical transverse plane");
  EXPECT_EQ(LL_object_type_name(13, false), "");
  std::string name = "Piping (general)";
  // The space and bracket together become one hyphen and the closing bracket at the end leaves
  // none; below, ")/" likewise becomes one, and a name is cut at 30 characters.
  LL_sanitise_name(name);
  EXPECT_EQ(name, "Piping-general");
  name = "A (1)/B";
  LL_sanitise_name(name);
  EXPECT_EQ(name, "A-1-B");
  name = std::string(40, 'x');
  LL_sanitise_name(name);
  EXPECT_EQ(name, std::string(30, 'x'));
}

TEST_F(LayoutStart, GivesTheObjectTypesTheirNamesAndFirstColours) {
  box_ship();
  const auto& types = LL_layout_view.object_types;
  EXPECT_EQ(types[8].name, "Piping-general");
  EXPECT_EQ(types[12].name, "Overlap-compartments");
  EXPECT_EQ(LL_layout_view.count, 5);
  EXPECT_EQ(LL_layout_view.entries[5], 8);
  for (std::uint8_t type = 0; type <= last_object_type; ++type) {
    const bool shown = type != 2 && type != 11 && type != 12;
    EXPECT_EQ(types[type].flags, (std::array<bool, 2>{shown, shown})) << int(type);
  }
  using rgba = std::array<float, 4>;
  const auto f = [](double v) { return static_cast<float>(v); };
  // The rows differ in which colours part ways: type 0 only in its view colours, type 7 only in
  // its own pair, while 3 and 4 share view colours that are not their own.
  const struct {
    int type;
    rgba colour_0, colour_1, view_0, view_1;
  } expected[] = {
      // Palette colours 7 and 12: blue and magenta.
      {3, {0, 0, 1, 1}, {0, 0, 1, 1}, {f(55 / 255.0), 0, 1, 1}, {f(55 / 255.0), 0, 1, 1}},
      {4, {1, 0, 1, 1}, {1, 0, 1, 1}, {f(55 / 255.0), 0, 1, 1}, {f(55 / 255.0), 0, 1, 1}},
      {0, {0.6f, 0.6f, 0.6f, 0.65f}, {0.6f, 0.6f, 0.6f, 0.65f}, {0, 0, 0, 0.65f}, {1, 1, 0, 0.65f}},
      {7,
       {f(27 / 255.0), f(122 / 255.0), f(29 / 255.0), 0.7f},
       {f(66 / 255.0), f(213 / 255.0), f(69 / 255.0), 0.7f},
       {f(27 / 255.0), f(122 / 255.0), f(29 / 255.0), 0.7f},
       {f(27 / 255.0), f(122 / 255.0), f(29 / 255.0), 0.7f}},
      // Palette colour 14: olive.
      {9,
       {f(127 / 255.0), f(127 / 255.0), 0, 1},
       {f(127 / 255.0), f(127 / 255.0), 0, 1},
       {f(127 / 255.0), f(127 / 255.0), 0, 1},
       {f(127 / 255.0), f(127 / 255.0), 0, 1}},
  };
  for (const auto& e : expected) {
    // Names the type in a failure, which the bare comparisons below would not tell.
    SCOPED_TRACE(e.type);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(types[e.type].colour[0][i], e.colour_0[i]);
      EXPECT_FLOAT_EQ(types[e.type].colour[1][i], e.colour_1[i]);
      EXPECT_FLOAT_EQ(types[e.type].view_set[0][i], e.view_0[i]);
      EXPECT_FLOAT_EQ(types[e.type].view_set[1][i], e.view_1[i]);
    }
  }
  // Each call has one number that its setter must refuse: 24, 2 and 21.
  EXPECT_THROW(LL_set_object_type_palette_colour(0, 3, 24), program_error);
  EXPECT_THROW(LL_set_object_type_colour(2, 3, 0, 0, 0, 1), program_error);
  EXPECT_THROW(LL_set_object_type_vector(0, 21, 0, 0, 0), program_error);
}

}  // namespace
}  // namespace sombrelk
