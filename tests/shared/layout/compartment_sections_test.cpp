/*
 * Checks the cross-section of a compartment with a plane, and the short number derived from its
 * ID. Each section test builds box tanks in a box-shaped hull, cuts them with a plane and compares
 * the polygon areas with sums worked out by hand. Adding parts are united, negative parts are
 * taken off, and the overlap between adding parts comes back separately when asked for.
 */
#include <gtest/gtest.h>

#include "layout/compartments/detail/compartment_sections.hpp"
#include "tests/shared/hull/test_hulls.hpp"
#include "tests/shared/layout/layout_model.hpp"

namespace sombrelk {
namespace {

class CompartmentSections : public LayoutModel, protected shipyard {
 protected:
  CompartmentSections() { launch(box_frames(100, 10, 10)); }

  /// The transverse plane at `x`.
  static vector_type0 at_x(double x) {
    // A plane holds the points where normal · p + w = 0, so x = 15 needs w = -15.
    vector_type0 plane = vector_make(1, 0, 0);
    plane.w = -x;
    return plane;
  }
};

TEST_F(CompartmentSections, WhatIsTakenOffLeavesTheSectionAndOnlyRealOverlapsCount) {
  CP_compartment_class& tank = box_compartment(vector_make(10, 0, 0), vector_make(20, 4, 4));
  EXPECT_NEAR(poly_polygon_area(
                  CP_compartment_section(tank, at_x(15), section_reporting::none, section_overlaps::skip).section),
              16, 1e-6);

  add_box(tank, vector_make(10, 0, 0), vector_make(20, 2, 2), zijde_type::sb_only, -1);
  int reported = 0;
  int holes = 0;
  // The 4 by 4 section loses a 2 by 2 corner: 16 - 4 = 12. The callback receives both parts, the
  // negative one too, and the hole flag on a contour shows what is taken off.
  const compartment_section less =
      CP_compartment_section(tank, at_x(15), section_reporting::each_subcompartment, section_overlaps::find,
                             [&](const Tpoly_polygon& polygon, CP_subcompartment_class&) {
                               ++reported;
                               for (const auto& contour : polygon.contours) holes += contour.hole;
                             });
  EXPECT_NEAR(poly_polygon_area(less.section), 12, 1e-6);
  EXPECT_EQ(reported, 2);
  EXPECT_GE(holes, 1);
  EXPECT_TRUE(less.overlap.contours.empty());  // a single adding part overlaps nothing

  // Two adding parts: one that shares 1 m² with the first, one that shares 0.005 m² with it.
  CP_compartment_class& hold = box_compartment(vector_make(30, 0, 0), vector_make(40, 2, 2));
  // Two squares of 4 m² share 1 m², which counts once in the section: 4 + 4 - 1 = 7.
  add_box(hold, vector_make(30, 1, 1), vector_make(40, 3, 3));
  CP_compartment_class& sliver = box_compartment(vector_make(50, 0, 0), vector_make(60, 2, 2));
  // The shared strip is 0.1 by 0.05 m, and an overlap that small is dropped from the result.
  add_box(sliver, vector_make(50, 1.9, 1.95), vector_make(60, 3, 3));
  const compartment_section both =
      CP_compartment_section(hold, at_x(35), section_reporting::none, section_overlaps::find);
  EXPECT_NEAR(poly_polygon_area(both.section), 7, 1e-6);
  EXPECT_NEAR(poly_polygon_area(both.overlap), 1, 1e-6);
  EXPECT_TRUE(CP_compartment_section(sliver, at_x(55), section_reporting::none, section_overlaps::find)
                  .overlap.contours.empty());
}

TEST_F(CompartmentSections, ASectionOnTheCentreLinePlaneIsMovedOffIt) {
  // A compartment on both sides, 0.5 mm either side of the centre line: the plane y = 0 lies 1 mm off.
  CP_compartment_class& thin =
      box_compartment(vector_make(10, -0.0005, 0), vector_make(20, 0.0005, 4), zijde_type::no_specific_side);
  vector_type0 centre = vector_make(0, 1, 0);
  centre.w = 0;
  EXPECT_TRUE(
      CP_compartment_section(thin, centre, section_reporting::none, section_overlaps::skip).section.contours.empty());
  // Reaches well past the 1 mm shift, so the moved plane still cuts the full 10 by 4 section.
  CP_compartment_class& wide =
      box_compartment(vector_make(10, -2, 0), vector_make(20, 2, 4), zijde_type::no_specific_side);
  EXPECT_NEAR(
      poly_polygon_area(CP_compartment_section(wide, centre, section_reporting::none, section_overlaps::skip).section),
      40, 1e-6);
}

TEST_F(CompartmentSections, AnIDBeyond16BitsGetsTheSmallestFreeShortNumber) {
  CP_compartment_class& a = box_compartment(vector_make(10, 0, 0), vector_make(20, 4, 4));
  CP_compartment_class& b = box_compartment(vector_make(20, 0, 0), vector_make(30, 4, 4));
  CP_compartment_class& c = box_compartment(vector_make(30, 0, 0), vector_make(40, 4, 4));
  a.ID = 1;
  b.ID = 70000;  // 70000 & 0xFFFF = 4464
  c.ID = 12;
  EXPECT_EQ(CP_short_number(c), 12);
  // 1 is taken by the first compartment, so the search ends at 2; 12 is free to stay as it is,
  // because an ID that fits in 16 bits is returned unchanged.
  EXPECT_EQ(CP_short_number(b), 2);
  // 65538 has 2 as its low 16 bits, which rules out 2, and 1 is still in use: the answer becomes
  // 3.
  b.ID = 65536 + 2;  // its own lowest bits count too
  EXPECT_EQ(CP_short_number(b), 3);
}

}  // namespace
}  // namespace sombrelk
