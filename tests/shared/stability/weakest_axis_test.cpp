/*
 * Tests the righting arms when the ship may turn about the axis that resists least, which need not
 * be its length. The fixture selects that method and its angles; the tests change hull or load,
 * calculate, and compare the arms with those of a wall-sided box. The last test reads back the
 * files that heel() writes while the dump switch is on.
 */
#include "base/project/project_name.hpp"
#include "stability/heeling/weakest_axis_dump.hpp"
#include "stability/model/developer_switches.hpp"
#include "tests/shared/stability/barge.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class WeakestAxis : public Barge {
 protected:
  WeakestAxis() {
    use_method(stabiliteit_berekeningswijze_type::weakest_axis);
    use_angles({0, 5, 10, 15, 20, 25});
  }
};

TEST_F(WeakestAxis, OfALongShipIsItsLength) {
  for (const float list : {10, -10}) {
    // wall_sided_arm(10) is 0.28512; divided by cos 10 it gives the 0.28951 at which weight off
    // the centreline balances the arm, so the ship rests at a list of 10.
    model.MVO_TCG = 0.28951F * list / 10;
    const static_heel rest = calculate();
    EXPECT_NEAR(rest.hoek, list, 5e-3);
    EXPECT_NEAR(at(0).GZ, -model.MVO_TCG, 1e-5);
    for (const float angle : {5, 20, -5, -20}) {
      const double arm = wall_sided_arm(std::abs(angle)) - at(angle).teken * model.MVO_TCG * std::cos(radians(angle));
      EXPECT_NEAR(at(angle).GZ, arm, 1e-4) << angle;
      EXPECT_NEAR(at(angle).azimuth_resultaten->dwarscomponent, angle, 1e-3);
    }
    HYDLIB_set_floating_position_at_heel(computed(), list * 0.75F);
    EXPECT_NEAR(model.MVO_dwarscomponent_bij_hoek, list * 0.75, 1e-3);
  }
}

TEST_F(WeakestAxis, OfABoxWiderThanLongLiesAthwartships) {
  // Turning about its 100 m side, the box is again 20 m across, so the arm at 10 degrees is the
  // barge's own 0.28512.
  use_hull({{0, 20, -50, 50, 0, 12}}, 20);
  model.MVO_LCG = 10;
  calculate();
  for (const float angle : {10, -10}) {
    EXPECT_NEAR(at(angle).GZ, 0.28512, 1e-4);
    EXPECT_NEAR(std::abs(at(angle).azimuth_resultaten->azimuth), 90, 0.01);
    EXPECT_NEAR(at(angle).trim, 20 * std::tan(radians(angle)), 1e-3);
  }
  // Only the lengthwise moment works about this axis: 1200 / 12000 = 0.1 comes off, not 6000 /
  // 12000 = 0.5.
  model.MVO_FSMDWARS = 6000;
  model.MVO_FSMLANGS = 1200;
  calculate();
  EXPECT_NEAR(at(10).GZ, wall_sided_arm(10, 14.0 / 9 - 0.1), 1e-4);
}

TEST_F(WeakestAxis, ThePortAnglesFloatToPortInEveryMode) {
  use_hull({{0, 100, -5, 15, 0, 12}});
  model.MVO_TCG = 5;
  for (const auto sides : {helling_zijde_type::both_sides, helling_zijde_type::portside}) {
    use_sides(sides);
    calculate();
    // The hull's middle, 5 m to starboard, keeps a draught of 6, so at y = 0 a heel to port gives
    // 6.88; to starboard it would be 5.12.
    EXPECT_NEAR(at(-10).diepgang, 6 + 5 * std::tan(radians(10)), 1e-3);
    EXPECT_NEAR(at(-10).GZ, 0.28512, 1e-4);
  }
}

TEST_F(WeakestAxis, FeelsAFreeSurfaceWhetherGivenOrCalculated) {
  model.MVO_FSMDWARS = 1200;
  calculate();
  EXPECT_NEAR(at(10).GZ, wall_sided_arm(10, 14.0 / 9 - 0.1), 1e-4);
  model = loaded();
  add_slack_tank();
  calculate();
  EXPECT_NEAR(at(10).GZ, wall_sided_arm(10, 14.0 / 9 - 0.13889, 50.0 / 9 - 0.13889), 1e-4);
}

TEST_F(WeakestAxis, FeelsFloodWaterLostCargoAndAHeelingMoment) {
  HYDLIB_VO_type& hold = add_breach();
  hold.intact_gewicht = 1200;
  hold.lcg = 50;
  hold.vcg = 2.5;
  model.MVO_extra_hellend_moment = 108;
  calculate();
  // 10800 t are left, with their KG at 7.5 m.
  const double shift = 0.01 * std::cos(radians(10));
  EXPECT_NEAR(at(10).GZ, wall_sided_arm(10, 14.0 / 9 - 0.5) - shift, 1e-4);

  // Counted as weight, the same water gives the same moment on 12000 t.
  model.MVO_pass_eindstadium = content_pass::added_weight;
  calculate();
  // The factor 0.9 is 10800 / 12000. To port the heeling moment works the other way, so the shift
  // is added.
  EXPECT_NEAR(at(-10).GZ, 0.9 * (wall_sided_arm(10, 14.0 / 9 - 0.5) + shift), 2e-4);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(WeakestAxis, IsDumpedAsATableAndAsSurfaces) {
  use_angles({0, 10});
  model.MVO_naam = "Departure";
  calculate();
  const temporary_folder folder;
  set_project_name(folder / "missing/ship");
  HYDLIB_write_weakest_axis_dump(model);
  set_project_name(folder / "ship");
  weakest_axis_dump_switch = true;
  heel();
  weakest_axis_dump_switch = false;
  // Switch and name are shared by the whole program and go back before the first ASSERT, which
  // would leave the test at once.
  set_project_name("");
  ASSERT_THAT(folder.names(), ElementsAre("ship.weakest.stl", "ship.weakest.txt"));

  const std::string table = contents_of(folder / "ship.weakest.txt");
  EXPECT_THAT(table,
              StartsWith("Full intermediate results\r\n\r\n"
                         "    psi  alpha TransComp.  LongComp.     Trim  Azimuth       GZ       ld       le\r\n"));
  // At psi 90 the whole angle is lengthwise, and 100 x tan 10 = 17.633 of trim.
  EXPECT_THAT(table, HasSubstr("\n  90.00  10.00      -0.00     -10.00  -17.633   -90.00"));
  EXPECT_THAT(table, HasSubstr("curve for alpha=10.00\r\n     1.736     9.848"));
  EXPECT_EQ(occurrences(table, "  <== PSresult\r\n"), 2);
  EXPECT_EQ(occurrences(table, "\n"), 1 + 2 * 40 + 2 + 2 * 38 + 2 * 4);

  const std::string surfaces = contents_of(folder / "ship.weakest.stl");
  EXPECT_THAT(surfaces, StartsWith("solid valleyDeparture\r\n  facet normal 0 0 0\r\n    outer loop\r\n      vertex "));
  EXPECT_EQ(occurrences(surfaces, "  endfacet\r\n"), 72 + 2 + 2);
  EXPECT_EQ(occurrences(surfaces, "endsolid\r\nsolid pathDeparture\r\n"), 2);
}

}  // namespace
}  // namespace sombrelk
