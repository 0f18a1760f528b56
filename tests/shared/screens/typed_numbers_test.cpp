// What a layout screen does with a typed text that is no number, and with a name as long as a plane may hold.

#include <gmock/gmock.h>

#include <string>

#include "layout/planes/reference_plane_edits.hpp"
#include "screens/layout/reference_plane_list.hpp"
#include "tests/shared/screens/plane_screens.hpp"
#include "tests/shared/screens/scripted_table.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using namespace plane_screens;

TEST_F(PlaneDialogs, APositionThatIsNoNumberLeavesThePlaneWhereItWasAndANameKeepsItsFiftyCharacters) {
  scripted_user user;
  RV_reference_plane_class& plane = transverse_plane("B", 10);
  reference_plane_list_screen screen(false, false, nullptr);
  screen.limits = [](const RV_reference_plane_class&, double& lower, double& upper) {
    lower = -1e10;
    upper = 1e10;
  };
  scripted_table table;
  for (const char* typed : {"abc", "-", "1 0"}) {
    table.values.push_back(typed);
    screen.alter(1, 4, table);
    EXPECT_DOUBLE_EQ(reference_plane_position(plane), 10) << typed;
  }
  EXPECT_EQ(user.messages.size(), 3U) << "each refusal is told";
  table.values.push_back("12.5");
  screen.alter(1, 4, table);
  EXPECT_DOUBLE_EQ(reference_plane_position(plane), 12.5);

  const std::string name(50, 'n');
  table.values.push_back(name);
  screen.alter(1, 2, table);
  EXPECT_EQ(table.asked_widths.back(), 50) << "the field takes as much as the name may hold";
  EXPECT_EQ(std::string(plane.name), name);
}

}  // namespace
}  // namespace sombrelk
