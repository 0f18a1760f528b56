// A plane that would meet another within the ship at too slight an angle to be cut exactly, reached by a move or a
// turn of a plane that is there, or held by a layout file as it is opened.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "geom/plane.hpp"
#include "layout/files/detail/layout_file_writer.hpp"
#include "layout/files/detail/open_layout.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "tests/shared/layout/subdivision_model.hpp"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using testing::HasSubstr;

/// The plane through the line x = 50, z = `height` of the box ship, turned by `angle` (rad) about y from level.
vector_type0 turned_deck(double angle, double height) {
  return vector_make(std::sin(angle), 0, std::cos(angle), -50 * std::sin(angle) - height * std::cos(angle));
}

class NearlyParallelPlanes : public SubdivisionModel {
 protected:
  static std::vector<double> leaf_volumes() {
    std::vector<double> found;
    for (BSP_node_type* leaf : leaves())
      if (leaf->space_solid.solid) found.push_back(solid_volume(leaf->space_solid.solid.get()));
    std::ranges::sort(found);
    return found;
  }

  /// The leaves of the box ship of 100 x 20 x 10 m cut by the deck z = 4 and the plane through x = 50 on that deck
  /// turned by `angle`: two wedges of 20 · 50² / 2 · tan(angle) m³ each, and what remains below and above.
  static std::vector<double> crossing_leaves(double angle) {
    const double wedge = 25000 * std::tan(angle);
    return {wedge, wedge, 8000 - wedge, 12000 - wedge};
  }

  static void expect_leaves(const std::vector<double>& expected) {
    const std::vector<double> found = leaf_volumes();
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], expected[i], 1e-9 * expected[i]) << i;
  }

  /// The box hull of 100 x 10 x 10 m, from x 0, y -5 and z 0, with its layout started.
  void narrow_box_ship() {
    clear_subdivision();
    launch(box_frames(100, 5, 10));
    LL_start_layout(true);
  }

  /// The plane is refused with the reason, or taken in: what went wrong, if anything.
  static std::string insert_unless_refused(const vector_type0& plane, const std::string& name) {
    if (const std::optional<std::string> refusal = FV_plane_too_near_another(plane)) {
      return refusal->find("cannot be cut exactly") == std::string::npos ? name + " refused as: " + *refusal + "; "
                                                                         : "";
    }
    insert_plane(plane);
    return "";
  }

  /// Whether the plane has corners of the box ship on both of its sides.
  static bool cuts_the_box(FV_physical_plane_class& plane) {
    const vector_type0 e = FV_absolute_plane_equation(plane);
    bool above = false;
    bool below = false;
    for (const double x : {0.0, 100.0})
      for (const double y : {-5.0, 5.0})
        for (const double z : {0.0, 10.0}) {
          const double h = e.x * x + e.y * y + e.z * z + e.w;
          above = above || h > 0;
          below = below || h < 0;
        }
    return above && below;
  }

  /// Every plane taken in that cuts the box splits some cell of the subdivision.
  static std::string planes_without_space() {
    std::string found;
    for (const auto& plane : FV_physical_plane_list) {
      if (cuts_the_box(*plane) && plane->leaf_nodes.empty())
        found += fmt::format("plane {} bounds no space; ", plane->ID);
    }
    return found;
  }

  scripted_user user;
};

TEST_F(NearlyParallelPlanes, APlaneNearlyMeetingAnotherAtTwoMicroradiansWithPlanesBetweenIsRefused) {
  // N1 lies 0.017 to 0.046 mm from N2 over the box and would meet it some 8 m beyond; either sense, any planes
  // between.
  const vector_type0 N2 =
      vector_make(0.049127250567015224, -0.04946146186027131, 0.014997014425765827, -2.9212530672522763);
  const vector_type0 N1 =
      vector_make(0.04091037841657171, -0.041188524633960215, 0.012488670677877275, -2.432651481180533);
  const std::vector<vector_type0> between{
      vector_make(0.3036008390116821, 0, 0, -12.43789619152256),
      vector_make(0, 0, -6.173925331108509, 8.336663110403384),
      vector_make(0.1827011892013065, -0.42788488758139825, -0.18110494334114438, -15.485144244380562),
      vector_make(15.538015813670208, 0, 0, -308.3471537079475)};
  for (const std::size_t count : {std::size_t{4}, std::size_t{0}}) {
    for (const double sense : {1.0, -1.0}) {
      SCOPED_TRACE(fmt::format("{} planes between, sense {}", count, sense));
      narrow_box_ship();
      insert_plane(N2);
      for (std::size_t i = 0; i < count; ++i) insert_plane(between[i]);
      const std::optional<std::string> refusal =
          FV_plane_too_near_another(vector_make(sense * N1.x, sense * N1.y, sense * N1.z, sense * N1.w));
      ASSERT_TRUE(refusal.has_value());
      EXPECT_THAT(*refusal, HasSubstr("cannot be cut exactly"));
      EXPECT_THAT(*refusal, HasSubstr("plane 7 "));
    }
  }
}

TEST_F(NearlyParallelPlanes, EveryNearlyParallelPairIsRefusedOrBothOfItsPlanesBoundSpaces) {
  // A plane, up to four others, then one turned from the first by less than the least angle and moved from it by a
  // micrometre to ten centimetres, through a point of the first, at any length and in either sense.
  std::mt19937 random(63);
  const auto uniform = [&](double a, double b) { return std::uniform_real_distribution(a, b)(random); };
  const auto direction = [&] {
    std::normal_distribution normal;
    return vector_normalise(vector_make(normal(random), normal(random), normal(random)));
  };
  const auto written = [&](const vector_type0& normal, const vector_type0& point) {
    const double length = std::exp(uniform(std::log(0.05), std::log(20.0))) * (uniform(0, 1) < 0.5 ? 1 : -1);
    const vector_type0 n = vector_scale(vector_normalise(normal), length);
    return vector_make(n.x, n.y, n.z, -vector_dot_product(n, point));
  };
  const auto inner_point = [&] { return vector_make(uniform(0, 100), uniform(-5, 5), uniform(0, 10)); };
  std::string faults;
  int refused = 0;
  constexpr int layouts = 300;
  for (int layout = 0; layout < layouts && faults.size() < 2000; ++layout) {
    narrow_box_ship();
    vector_type0 normal = direction();
    if (uniform(0, 1) < 0.3) normal = vector_make(0, 0, 1);
    const vector_type0 at = inner_point();
    std::string fault = insert_unless_refused(written(normal, at), "the first");
    const int between = static_cast<int>(uniform(0, 5));
    for (int i = 0; i < between; ++i) fault += insert_unless_refused(written(direction(), inner_point()), "another");
    const vector_type0 across = vector_normalise(vector_cross_product(normal, direction()));
    const double angle = std::pow(10.0, uniform(-7, std::log10(least_angle_between_planes)));
    const vector_type0 turned =
        vector_add(vector_scale(normal, std::cos(angle)), vector_scale(across, std::sin(angle)));
    const double gap = std::pow(10.0, uniform(-6, -1)) * (uniform(0, 1) < 0.5 ? 1 : -1);
    const std::size_t planes = FV_physical_plane_list.size();
    fault += insert_unless_refused(written(turned, vector_add(at, vector_scale(normal, gap))), "the turned");
    if (FV_physical_plane_list.size() == planes) ++refused;
    fault += planes_without_space();
    if (!fault.empty()) faults += fmt::format("layout {} (angle {:.2g}, gap {:.2g}): {}\n", layout, angle, gap, fault);
  }
  EXPECT_EQ(faults, "");
  // Both outcomes are met: the pairs that nearly meet are refused, those farther apart are taken in.
  EXPECT_GT(refused, layouts / 10);
  EXPECT_LT(refused, layouts * 9 / 10);
}

TEST_F(NearlyParallelPlanes, AMoveOrTurnOntoADeckAtASlightAngleIsRefusedAndASteeperOneCutExactly) {
  const struct {
    const char* name;
    double angle;
    bool turn;  // else a move of a plane already at that angle, from where it meets no other plane
    bool taken;
  } cases[] = {
      {"turned 1e-6 rad", 1e-6, true, false},
      {"moved at 1e-6 rad", 1e-6, false, false},
      {"turned 1e-2 rad", 1e-2, true, true},
      {"moved at 1e-2 rad", 1e-2, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clear_subdivision();
    box_ship();
    insert_plane(vector_make(0, 0, 1, -4));
    FV_physical_plane_class& plane = insert_plane(c.turn ? vector_make(0, 0, 1, -8) : turned_deck(c.angle, 8));
    const double target = plane_signed_offset(turned_deck(c.angle, 4));
    const std::vector<double> before = leaf_volumes();
    RV_reference_plane_equation_type definition = plane.plane_definition;
    user.messages.clear();
    if (c.turn) {
      FV_redefine_physical_plane(plane, RV_make_plane_equation(turned_deck(c.angle, 4)), false, false);
    } else {
      FV_set_plane_position(plane, target, false);
    }
    if (c.taken) {
      EXPECT_THAT(user.message_texts(), testing::IsEmpty());
      EXPECT_NEAR(plane_signed_offset(FV_absolute_plane_equation(plane)), target, 1e-12);
      expect_leaves(crossing_leaves(c.angle));
      expect_sound_subdivision("taken");
    } else {
      EXPECT_TRUE(user.was_told("cannot be cut exactly")) << testing::PrintToString(user.message_texts());
      EXPECT_EQ(RV_plane_equation(plane.plane_definition), RV_plane_equation(definition));
      EXPECT_EQ(leaf_volumes(), before);
    }
  }
}

TEST_F(NearlyParallelPlanes, ALayoutFileWithSuchAPairOpensWithBothPlanesAndTellsTheUser) {
  temporary_folder folder;
  scoped_project project{folder / "ship"};
  for (const double angle : {1e-6, 1e-2}) {
    SCOPED_TRACE(angle);
    clear_subdivision();
    box_ship();
    insert_plane(vector_make(0, 0, 1, -4));
    insert_plane(turned_deck(angle, 4));  // as a layout of before the refusal may hold it
    ASSERT_TRUE(write_layout_file(false).written);
    user.messages.clear();
    ASSERT_EQ(open_layout_project({}), layout_read_status::read);
    EXPECT_EQ(FV_number_of_physical_planes(), 8);
    if (angle < least_angle_between_planes) {
      ASSERT_EQ(user.messages.size(), 1u) << testing::PrintToString(user.message_texts());
      EXPECT_THAT(user.messages[0].text, HasSubstr("cannot be cut exactly"));
      EXPECT_THAT(user.messages[0].text, HasSubstr("keeps both planes"));
    } else {
      EXPECT_THAT(user.message_texts(), testing::IsEmpty());
      expect_leaves(crossing_leaves(angle));
    }
  }
}

}  // namespace
}  // namespace sombrelk
