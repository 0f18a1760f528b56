/*
 * Runs a second program on the same project and checks that the two share their settings. While
 * the other has its settings menu open, this one may not open its own; once that menu is closed
 * and a new density published, a broadcast brings the value into the table shown here. Each
 * command waits for the other program's answer, which keeps the steps in order.
 */
#include <gmock/gmock.h>

#include <Qt>
#include <filesystem>

#include "screens/settings/general_configuration.hpp"
#include "screens/settings/settings_menus.hpp"
#include "settings/loading.hpp"
#include "settings/sharing.hpp"
#include "settings/store.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"
#include "ui/table/table_screen.hpp"

namespace sombrelk {
namespace {

TEST(SharedSettingsMenu, WaitsForTheMenuOfAnotherProgramAndThenShowsItsChangeWithoutTheFiles) {
  const temporary_folder folder;
  const std::string ship = folder.path() + "/Tern";
  make_file(ship + ".cnf1", "500 180 1\n500 100 1.25\n");  // shared, and the density of the water
  const scoped_project project(ship);
  ui_session();
  scripted_user user;
  refresh_settings(true);
  open_shared_settings(1);

  child_process other({SETTINGS_PEER_PATH, ship, "1"});
  ASSERT_EQ(other.read_line(), "1.25");
  const auto ask = [&](const std::string& command) {
    other.write(command + '\n');
    return other.read_line().value_or("no answer");
  };
  ask("open_menu");
  auto menu = general_configuration_table("General", false, {});
  EXPECT_FALSE(run_settings_menu(menu));
  EXPECT_TRUE(user.was_told("The menu with settings has already been opened."));

  ask("close_menu");
  ask("publish 1.5");
  // With the file gone, the 1.5000 in the cell can only have come from the shared settings.
  std::filesystem::remove(ship + ".cnf1");
  user.arrived_broadcasts = {settings_changed_code};
  std::string shown;
  genmenu_open_window(
      90, 20, "General",
      [&](window_info_type& window) {
        // Queued first, as run_settings_menu does not return until the Escape.
        soon([&] {
          ui_session().backend().dispatch_pending();
          shown = menu.cell(6, 2).text;
          press_key(window.hwnd, Qt::Key_Escape);
        });
        EXPECT_TRUE(run_settings_menu(menu, &window));
      },
      [](window_info_type&) {});
  EXPECT_EQ(shown, "1.5000");
  EXPECT_EQ(ask("take"), "1.5");
  other.wait();
  // Puts the globals back, so that later tests do not start with this project's settings.
  load_shared_settings(1, folder.path() + "/None");
  Ruvoinstellingen = {};
  instellingen_niet_gelezen = true;
}

}  // namespace
}  // namespace sombrelk
