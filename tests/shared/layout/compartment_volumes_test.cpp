/*
 * Checks the volumes, centres, extents, names and solids of compartments against numbers that can
 * be worked out by hand. Each test launches a hull, builds compartments from boxes or from a file,
 * and asks for results derived from both. Volumes are reached by two routes: the fixture's own sum
 * over the parts' integration models, which leaves permeabilities out, and CP_net_tank_volume,
 * which comes to 0.98 of that sum here. Several tests then change a shape, the ship's box or the
 * hull and ask again, so that a result kept from before would show.
 */
#include <gtest/gtest.h>

#include "brep/geometry/face_planes.hpp"
#include "hull/models/integration.hpp"
#include "layout/compartments/detail/compartment_solids.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/compartments/detail/names.hpp"
#include "layout/compartments/detail/stability_views.hpp"
#include "layout/planes/detail/change_stamps.hpp"
#include "tests/shared/hull/test_hulls.hpp"
#include "tests/shared/layout/layout_model.hpp"

namespace sombrelk {
namespace {

constexpr double far = 500;

class CompartmentVolumes : public LayoutModel, protected shipyard {
 protected:
  /// The volume and moments of a compartment's bodies below a level, without permeabilities.
  static volume_moments below(CP_compartment_class& compartment, double level = 1e5) {
    volume_moments sums;
    for (const subcompartment_view& part : CP_compartment_view(compartment).subcompartments) {
      // A part without an integration model adds nothing, so a compartment whose shape has no body
      // gives 0. The sign makes a negative part take its volume and moments off.
      if (part.integration_model) integ_sum_part_properties(part.integration_model, part.sign, {level}, sums);
    }
    return sums;
  }

  // The default level of 1e5 lies far above the hulls of these tests, so nothing is left out at
  // the top.
  static double volume(CP_compartment_class& compartment) { return below(compartment).volume; }
};

TEST_F(CompartmentVolumes, TheDefaultShapeIsTheStarboardHalfOfOneMetreOfTheBoxHull) {
  launch(box_frames(100, 10, 10));
  CP_compartment_class& c = CP_new_compartment(1);
  CP_new_subcompartment(c, 1, true);
  // 1 m long, 10 m from the centre plane to the side and 10 m high makes 100; the default
  // permeability for tank volume then gives 0.98 x 100 = 98.
  EXPECT_NEAR(volume(c), 100, 1e-9);
  EXPECT_NEAR(CP_net_tank_volume(c), 98, 1e-4);
  // It reaches 490 m beyond the hull, but its extents end with the ship's.
  for (const bool precise : {false, true}) {
    const compartment_extent extent = CP_compartment_extents(c, precise);
    EXPECT_NEAR(extent.maximum.y, 10, 1e-9);
    EXPECT_NEAR(extent.minimum.z, 0, 1e-9);
    EXPECT_NEAR(extent.maximum.x, 1, 1e-9);
  }
}

TEST_F(CompartmentVolumes, TheRenumberingFindsACentreAgainOnceAPointOrTheShipsBoxChanged) {
  launch(box_frames(100, 10, 10));
  CP_compartment_class& c = box_compartment(vector_make(10, 0, 0), vector_make(20, 4, 4));
  CP_subcompartment_shape_type& shape = *c.subcompartments.front()->shape;
  const auto centre_after_renumbering = [&c] {
    // The second time the points are resolved, and the centre can be found from them alone.
    CP_renumber_compartments();
    CP_renumber_compartments();
    return c.centre;
  };
  // The centre is the middle of the extents: (10 + 20) / 2 = 15 here, (10 + 30) / 2 = 20 after the
  // new box and (10 + 40) / 2 = 25 once the forward corners stand at 40.
  EXPECT_NEAR(centre_after_renumbering().x, 15, 1e-9);
  CP_set_box_frustum(shape, 10, 30, 0, 4, 0, 4);
  EXPECT_NEAR(centre_after_renumbering().x, 20, 1e-9);
  // A point written in place, without a touch of the shape.
  for (int pair = 1; pair <= 4; ++pair) RV_set_absolute_position(shape.point(pair, forward_end)[0], 40, -1);
  EXPECT_NEAR(centre_after_renumbering().x, 25, 1e-9);
  // The extents end with the ship's box.
  const ship_extent_box before = ship_extents;
  // The compartment runs from y = 0 to 4, so a ship's side at 3 puts the centre at 1.5; with the
  // old side at 10 it is 4 / 2 = 2 again.
  ship_extents.maximum.y = 3;
  EXPECT_NEAR(centre_after_renumbering().y, 1.5, 1e-9);
  ship_extents = before;
  EXPECT_NEAR(centre_after_renumbering().y, 2, 1e-9);
}

TEST_F(CompartmentVolumes, TheAutomaticSecondNameTellsTheLengthOnceItIsSwitchedOn) {
  launch(box_frames(100, 10, 10));
  CP_compartment_class& c = box_compartment(vector_make(10, 0, 0), vector_make(20, 4, 4));
  CP_apply_automatic_second_name(c);
  EXPECT_TRUE(c.second_name.empty());
  const std::uint8_t on = 1;
  automatic_second_name_setting = &on;
  CP_apply_automatic_second_names();
  // The setting points at a local variable, so it goes back to null before the test ends and that
  // variable is gone.
  automatic_second_name_setting = nullptr;
  EXPECT_EQ(c.second_name, "10.000 m ~ 20.000 m / ");
}

TEST_F(CompartmentVolumes, AShapeFromAFileIsReadShiftedAndNotCut) {
  launch(box_frames(100, 10, 10));
  write_frames_file(folder / "tank", box_frames(4, 1, 2));
  CP_compartment_class& c = CP_new_compartment(1);
  CP_subcompartment_shape_type& shape = *CP_new_subcompartment(c, 1, true).shape;
  shape.shape_type = CP_subcompartment_shape_types::shapetype_external_file;
  shape.side = zijde_type::sb_and_ps;
  // A blank file name gives no body and hence no volume, yet the body's file time is set all the
  // same.
  shape.external_file_name = "  ";
  CP_touch_shape(shape);
  EXPECT_EQ(volume(c), 0);
  EXPECT_TRUE(stamp_is_set(shape.body().external_file_time));

  shape.external_file_name = folder / "tank";
  // The file's box is 4 long, 2 wide and 2 high. Shifted, it runs from x = 20 to 24 and from z = 9
  // to 11, which puts its centre at 22 and 10. The hull's top lies at 10, so a cut there would
  // halve the volume of 16 and lower the centre to 9.5.
  shape.shift_vector = RV_point_as_absolute_constraints(20, 0, 9);
  CP_touch_shape(shape);
  const volume_moments sums = below(c);
  EXPECT_NEAR(sums.volume, 4 * 2 * 2, 1e-9);
  EXPECT_NEAR(sums.longitudinal / sums.volume, 22, 1e-9);
  EXPECT_NEAR(sums.vertical / sums.volume, 10, 1e-9);
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(CompartmentVolumes, FrameContoursUniteThePositivePartsAndMarkTheEnds) {
  launch(box_frames(100, 10, 10));
  CP_compartment_class& c = box_compartment(vector_make(10, 0, 0), vector_make(20, 4, 4));
  add_box(c, vector_make(20, 0, 0), vector_make(30, 2, 4));
  add_box(c, vector_make(12, 0, 0), vector_make(14, 1, 1), zijde_type::sb_only, -1);
  CP_update_compartment_solid(c, compartment_stage::parts, update_mode::body);
  std::vector<std::pair<double, CP_2Dspant_type>> contours;
  for (const auto& contour : c.frame_contours()) contours.emplace_back(contour->position, contour->kind);
  using enum CP_2Dspant_type;
  // One positive box ends at x = 20 where the other begins, and that gives one contour, not two.
  // The negative box has contours of its own at 12 and 14.
  EXPECT_EQ(contours,
            (std::vector<std::pair<double, CP_2Dspant_type>>{
                {10, positive_end}, {12, negative_end}, {14, negative_end}, {20, positive_end}, {30, positive_end}}));
  // The sections at x = 20 are 4 x 4 and 2 x 4, the second within the first: their union is 16,
  // where a sum would give 24.
  EXPECT_NEAR(poly_polygon_area(c.frame_contours()[3]->polygon), 16, 1e-9) << "the union of both sections at x = 20";
}

TEST_F(CompartmentVolumes, ASpaceAcrossTheCentreLineCountsOnceAndItsMirrorImageJoinsIt) {
  launch(box_frames(100, 10, 10));
  const struct {
    zijde_type side;
    double expected;
  } cases[] = {{zijde_type::no_specific_side, 10 * 8 * 4},
               {zijde_type::sb_only, 10 * 8 * 4},
               {zijde_type::ps_only, 10 * 8 * 4},
               {zijde_type::sb_and_ps, 10 * 10 * 4}};
  // The box runs from y = -3 to 5. Given to one side it is not trimmed at the centre line and
  // stays 8 wide. For both sides its mirror image runs from -5 to 3, and the two together are 10
  // wide: 400, not 2 x 320.
  for (const auto& [side, expected] : cases) {
    CP_compartment_class& c = box_compartment(vector_make(10, -3, 0), vector_make(20, 5, 4), side);
    EXPECT_NEAR(volume(c), expected, 1e-6) << static_cast<int>(side);
    const compartment_extent extent = CP_compartment_extents(c, true);
    EXPECT_NEAR(extent.maximum.y - extent.minimum.y, side == zijde_type::sb_and_ps ? 10 : 8, 1e-9);
  }
  // A negative part takes its volume off.
  CP_compartment_class& hollow =
      box_compartment(vector_make(10, -3, 0), vector_make(20, 5, 4), zijde_type::no_specific_side);
  add_box(hollow, vector_make(12, 0, 0), vector_make(14, 2, 4), zijde_type::sb_only, -1);
  EXPECT_NEAR(volume(hollow), 320 - 16, 1e-6);
  EXPECT_NEAR(CP_net_tank_volume(hollow), 0.98 * (320 - 16), 1e-3);
}

TEST_F(CompartmentVolumes, TheBodySolidIsTheNetSolidCutByTheHullAsItLies) {
  launch(box_frames(100, 10, 10));
  // A port tank defined on either side lies on one side once sided, and its body neither moves nor doubles it; the
  // part across the centre line counts once.
  for (const double y : {2.0, -4.0}) {
    SCOPED_TRACE(y);
    CP_compartment_class& c =
        box_compartment(vector_make(10, -3, 0), vector_make(20, 5, 4), zijde_type::no_specific_side);
    add_box(c, vector_make(30, y, 0), vector_make(32, y + 2, 4), zijde_type::ps_only);
    // A part beyond the hull's bottom and sides is cut off.
    add_box(c, vector_make(40, -12, -2), vector_make(41, 12, 1), zijde_type::no_specific_side);
    CP_update_compartment_solid(c, compartment_stage::body_solid, update_mode::body);
    ASSERT_TRUE(c.net_solid.solid && c.body_solid().solid);
    // The last part is 24 wide and 3 high as defined, so 72 in the net solid; the hull, 10 to
    // either side and upward from z = 0, leaves 20 x 1 = 20 of it. The port tank is 2 x 2 x 4 = 16
    // in both solids, whichever sign its y was given with.
    EXPECT_NEAR(solid_volume(c.net_solid.solid.get()), 320 + 16 + 1 * 24 * 3, 1e-6);
    EXPECT_NEAR(solid_volume(c.body_solid().solid.get()), 320 + 16 + 1 * 20 * 1, 1e-6);
    EXPECT_NEAR(CP_compartment_extents(c, true).minimum.y, -10, 1e-9);
  }
}

TEST_F(CompartmentVolumes, CompartmentsThatFillTheWigleyHullAddUpToIt) {
  // Four boxes that meet at x = 50 and on the centre plane and otherwise reach far outside, where
  // only the hull bounds them. The port boxes are given with the same positive y as the starboard
  // ones; their side alone puts them across.
  const auto quarters = [] {
    for (const auto& [aft, fore] : {std::pair{-far, 50.0}, {50.0, far}}) {
      for (const zijde_type side : {zijde_type::sb_only, zijde_type::ps_only}) {
        box_compartment(vector_make(aft, 0, -far), vector_make(fore, far, far), side);
      }
    }
  };
  for (const bool from_triangles : {false, true}) {
    SCOPED_TRACE(from_triangles ? "triangles" : "frames");
    // Otherwise the first round's four compartments would be counted again in the second round's
    // sums.
    clear();
    const integ_model hull = from_triangles ? launch(wigley::triangles()) : launch(wigley::polyline_frames());
    quarters();
    volume_moments sums;
    double below_deck = 0;
    double just_above = 0;
    double just_below = 0;
    CP_for_each_compartment([&](CP_compartment_class& c) {
      sums += below(c, wigley::draught);
      below_deck += volume(c);
      // Two volumes 0.01 apart in level give the area of the waterplane as a difference quotient,
      // checked below.
      just_above += below(c, wigley::draught + 0.005).volume;
      just_below += below(c, wigley::draught - 0.005).volume;
    });
    const volume_properties displaced = integ_hull_properties(hull, {wigley::draught}, 1);
    // The tolerance is a millionth against the same hull integrated whole, but about a thousandth
    // against the fixed figures, since frames and triangles only approach the curved hull.
    EXPECT_NEAR(sums.volume, displaced.volume, 1e-6 * displaced.volume);
    EXPECT_NEAR(sums.volume, 2777.8, 2.8);
    EXPECT_NEAR(sums.vertical / sums.volume, 3.906, 0.0039);
    EXPECT_NEAR(sums.longitudinal / sums.volume, 50, 0.02);
    EXPECT_NEAR((just_above - just_below) / 0.01, 666.7, 0.67);
    EXPECT_NEAR(below_deck, wigley::volume, 0.001 * wigley::volume);
  }
}

TEST_F(CompartmentVolumes, FollowTheirShapeAndTheHullOfTheShipThatIsOpen) {
  launch(box_frames(100, 10, 10));
  CP_compartment_class& c = box_compartment(vector_make(0, 0, 0), vector_make(10, 5, 5));
  EXPECT_NEAR(CP_net_tank_volume(c), 0.98 * 250, 1e-3);
  // Two changes in a row, as quick as the clock ticks.
  CP_subcompartment_shape_type& shape = *CP_subcompartment(&c, 1)->shape;
  CP_set_box_frustum(shape, 0, 20, 0, 5, 0, 5);
  CP_set_box_frustum(shape, 0, 10, 0, 5, 0, 2);
  // Were the second change missed, the volume would still follow the first, 20 x 5 x 5 = 500, and
  // not 10 x 5 x 2 = 100.
  EXPECT_NEAR(CP_net_tank_volume(c), 0.98 * 100, 1e-3);

  // The next ship has a narrower hull.
  CP_close_ship();
  launch(box_frames(100, 1, 10));
  // The compartment outlives the closing of its ship and is still defined 5 wide; the new hull
  // cuts it to 1. The refresh comes after the launch and before the volume is asked for.
  CP_refresh_times_after_body_change();
  EXPECT_NEAR(CP_net_tank_volume(c), 0.98 * 10 * 1 * 2, 1e-3);
}

}  // namespace
}  // namespace sombrelk
