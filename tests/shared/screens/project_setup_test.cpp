#include <gmock/gmock.h>

#include <Qt>

#include "screens/settings/project_setup.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/scripted_user.hpp"
#include "ui/table/table_screen.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

TEST(ProjectSetup, OpensItsEntriesByNumberAndOneAtATime) {
  ASSERT_EQ(project_setup_entries().size(), 7U);
  EXPECT_EQ(project_setup_entries()[0].hidden_options, (option_codes{130, 180, 400}));
  ui_session();
  scripted_user user;
  EXPECT_FALSE(run_project_setup_entry(150));
  EXPECT_TRUE(user.messages.empty());

  EXPECT_TRUE(run_project_setup_entry(2800));
  EXPECT_TRUE(user.was_told("does not use stability criteria"));

  bool second = true;
  soon(
      [&] {
        second = run_project_setup_entry(800);
        window_info_type* shown = nullptr;
        Y_for_each_window([&](window_info_type& window) {
          if (window.genmenu) shown = &window;
        });
        ASSERT_NE(shown, nullptr);
        press_key(shown->hwnd, Qt::Key_Escape);
      },
      50);
  EXPECT_TRUE(run_project_setup_entry(800));
  EXPECT_FALSE(second);
  EXPECT_TRUE(user.was_told("This menu has already been invoked through Project Setup"));
}

}  // namespace
}  // namespace sombrelk
