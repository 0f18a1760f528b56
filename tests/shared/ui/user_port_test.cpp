#include <gtest/gtest.h>

#include <clocale>

#include "base/user_port.hpp"
#include "tests/shared/ui/qt_driver.hpp"

namespace sombrelk {
namespace {

TEST(UserPort, NumbersKeepTheirPointAfterQtStarts) {
  ui_session();
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST(UserPort, TheLibrarysTicksChoicesAndTextsRunAsPopups) {
  ui_session();
  const std::vector<std::string> lines = {"Port side", "Starboard side", "Both sides"};
  soon([] {
    click(52);
    click(1);
  });
  EXPECT_EQ(Y_popup_ticks("Sides", lines, {true, false, false}), (std::vector<bool>{true, true, false}));
  soon([] { click(2); });
  EXPECT_EQ(Y_popup_ticks("Sides", lines, {true, false, false}), std::nullopt);

  // A short choice is a popup menu, once the backend has menus.
  soon([] { choose_popup_item(3); });
  EXPECT_EQ(Y_popup_choice("Side", lines, 0), 2u);

  soon([] {
    type_into(51, " changed");
    click(1);
  });
  EXPECT_EQ(Y_popup_edit_text("Remarks", "Ballast", 40, 5), "Ballast changed");
}

}  // namespace
}  // namespace sombrelk
