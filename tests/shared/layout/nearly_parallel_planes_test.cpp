// A plane that would meet another within the ship at too slight an angle to be cut exactly, reached by a move or a
// turn of a plane that is there, or held by a layout file as it is opened.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

  scripted_user user;
};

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
