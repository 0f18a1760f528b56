/*
 * Checks that compartments taken from the layout model count in stability calculations just as
 * plain boxes of the same bounds do. Each comparison makes one box twice, through the layout model
 * and directly, puts both through the same calculation and compares the outcomes within a small
 * tolerance. The last test looks compartments up by ID and GUID. The layout model is shared by the
 * whole program, so the fixture empties it before and after each test.
 */
#include <gtest/gtest.h>

#include "layout/compartments/detail/stability_views.hpp"
#include "tests/shared/layout/layout_model.hpp"
#include "tests/shared/stability/flooding/piped_barge.hpp"

namespace sombrelk {
namespace {

/// The barge of the stability tests, whose compartments come from the layout model or, to compare, from boxes.
class LayoutBarge : public PipedBarge {
 protected:
  LayoutBarge() { clear_layout_model(); }
  ~LayoutBarge() override { clear_layout_model(); }

  /// A compartment of the layout model that lets in all that its box holds.
  HYDLIB_VO_type content_of_layout(const box_bounds& box) {
    CP_compartment_class& compartment = LayoutModel_box(box);
    // Both permeabilities are set because the same content serves as a breach in one test and as a
    // tank in others.
    for (const auto& s : compartment.subcompartments) {
      s->permeability_for_damage_stability = 1;
      s->permeability_for_tank_volume = 1;
    }
    return content_of(CP_compartment_view(compartment).subcompartments);
  }

  // Appends a compartment with a single subcompartment. The directory test keeps the returned
  // reference while it adds another compartment, so adding one must not move those already there.
  static CP_compartment_class& LayoutModel_box(const box_bounds& box) {
    CP_compartment_class& compartment = CP_new_compartment(CP_number_of_compartments() + 1);
    CP_subcompartment_class& s = CP_new_subcompartment(compartment, 1, true);
    CP_set_box_frustum(*s.shape, box.x_from, box.x_to, box.y_from, box.y_to, box.z_from, box.z_to);
    s.shape->side = zijde_type::no_specific_side;
    // Every coordinate of the corner points is marked finite, so that the box alone bounds the
    // shape.
    for (int pair = 1; pair <= 4; ++pair) {
      for (int end = aft_end; end <= forward_end; ++end) {
        for (int axis = 0; axis < 3; ++axis) s.shape->point(pair, end)[axis].kind = RV_oneindig_type::finite;
      }
    }
    // Comes last, when the points and their kinds are all in place.
    CP_touch_shape(*s.shape);
    return compartment;
  }

  /// What the model gives, upright and at two heels.
  std::vector<double> outcome() {
    const static_heel equilibrium = calculate();
    return {equilibrium.GM_rechtop, at(0).diepgang, at(-20).GZ, at(30).GZ, at(20).maximaal_gewicht};
  }
};

void expect_same(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance) {
  // Sizes that differ have to stop the comparison, as the loop would otherwise read past the end
  // of a shorter `expected`.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << i;
}

constexpr box_bounds breach_box{45, 55, -10, 10, 0, 12};
constexpr box_bounds tank_box{40, 60, -5, 5, 0, 4};

TEST_F(LayoutBarge, ACompartmentOpenToTheSeaFloodsAsTheSameBoxDoes) {
  HYDLIB_VO_type& breach = model.MVO_VO_lijst.emplace_back(content_of_layout(breach_box));
  breach.is_lek = true;
  const std::vector<double> from_layout = outcome();
  // These known values check the outcome itself; the comparison below would also pass if both ways
  // were wrong alike.
  EXPECT_NEAR(from_layout[0], 1.3333, 1e-3);
  EXPECT_NEAR(from_layout[1], 6.6667, 2e-4);

  // Without this the second run would have both breaches.
  model.MVO_VO_lijst.clear();
  add_breach(breach_box);
  expect_same(from_layout, outcome(), 1e-6);
}

TEST_F(LayoutBarge, ATankHasTheFreeSurfaceOfTheSameBox) {
  // The tank box holds 20 x 10 x 4 = 800, so a weight of 400 fills half of it, up to z = 2, with
  // its centre at x = 50 and z = 1.
  const auto slack = [](HYDLIB_VO_type& tank) {
    tank.is_tank_met_meebewegend_oppervlak = true;
    tank.intact_gewicht = 400;
    tank.lcg = 50;
    tank.vcg = 1;
  };
  slack(model.MVO_VO_lijst.emplace_back(content_of_layout(tank_box)));
  const std::vector<double> from_layout = outcome();
  model.MVO_VO_lijst.clear();
  slack(model.MVO_VO_lijst.emplace_back(content_of({space(tank_box)})));
  expect_same(from_layout, outcome(), 1e-6);
  EXPECT_NEAR(model.MVO_VO_lijst[0].details(at(30).index).volume, 400, 1e-3);
}

TEST_F(LayoutBarge, ATankFloodsThroughAPipeAsTheSameBoxDoes) {
  const box_bounds box{45, 55, -5, 5, 0, 10};
  // Replaces the networks first, so that the second run has no pipe left from the first.
  const auto flooded = [&](HYDLIB_VO_type content) {
    networks = {{}};
    HYDLIB_VO_type& tank = tanks.emplace_back(std::move(content));
    tank.MVO = &model;
    tank.cf_data = {.cf_volume = 0, .cf_soortelijk_gewicht = 1};
    find_level(tank);
    pipe(sea(), into(tank));
    for (int time = 0; time < 300; ++time) step(1);
    return volume_in(tank);
  };
  const double from_layout = flooded(content_of_layout(box));
  // The box holds 10 x 10 x 10 = 1000. Two tanks that both stayed empty would agree as well, so
  // this makes sure that water came in.
  EXPECT_GT(from_layout, 100);
  EXPECT_NEAR(from_layout, flooded(content_of({space(box)})), 1e-6);
}

TEST_F(LayoutBarge, DamageCasesFindTheCompartmentsByIDAndGUID) {
  CP_compartment_class& first = LayoutModel_box(breach_box);
  CP_compartment_class& second = LayoutModel_box(tank_box);
  CP_subcompartment_class& extra = CP_new_subcompartment(second, 2, true);
  const layout_compartment_directory directory;
  EXPECT_EQ(directory.compartment_GUID(first.ID), first.GUID);
  EXPECT_EQ(directory.compartment_ID(second.GUID), second.ID);
  EXPECT_EQ(directory.subcompartment_GUID(second.ID, 2), extra.GUID);
  EXPECT_EQ(directory.owner_ID(extra.GUID), second.ID);
  // Keys that belong to nothing give a result that tests false: `first` has no subcompartment 2,
  // and the last GUID is newly made.
  EXPECT_FALSE(directory.compartment_GUID(99));
  EXPECT_FALSE(directory.subcompartment_GUID(first.ID, 2));
  EXPECT_FALSE(directory.owner_ID(create_GUID()));
}

}  // namespace
}  // namespace sombrelk
