/*
 * Drives the popups and the status text of the user port through a live Qt session. A popup holds
 * up its caller until it is answered, so each popup test queues the clicks with soon() first and
 * then checks what the popup returned.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "base/user_port.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "ui/detail/status_bar.hpp"
#include "ui/table/table_screen.hpp"
#include "ui/window_registry.hpp"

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
  // The click on 52 flips the second tick and button 1 accepts, so {true, false, false} becomes
  // {true, true, false}; button 2 below gives nullopt instead of the ticks.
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

TEST(UserPort, TheLibrarysStatusTextGoesToTheMainWindowsStatusBar) {
  ui_session();
  std::string shown;
  genmenu_open_window(
      60, 10, "Main",
      [&](window_info_type&) {
        Y_set_statusbar_text("Selected file is demo");
        shown = Y_get_statusbar_text(Y_root_window());
      },
      [](window_info_type&) {});
  EXPECT_EQ(shown, "Selected file is demo");
}

}  // namespace
}  // namespace sombrelk
