/*
 * Tests the project set-up menu by running entries by number and checking their return value, the
 * messages the user is told and the headings file left behind. An entry that opens a window holds
 * control until that window closes, so the tests first queue a callback with soon. The callback
 * runs inside the entry's loop, acts there and ends with Escape, and the checks follow once the
 * entry has returned.
 */
#include <gmock/gmock.h>

#include <QAction>
#include <QApplication>
#include <QWidget>
#include <Qt>

#include "output/headings/page_headings.hpp"
#include "screens/settings/project_setup.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"
#include "ui/table/table_screen.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

TEST(ProjectSetup, OpensItsEntriesByNumberAndOneAtATime) {
  ASSERT_EQ(project_setup_entries().size(), 8U);
  EXPECT_EQ(project_setup_entries()[6].id, 4200);
  EXPECT_EQ(project_setup_entries()[0].hidden_options, (option_codes{130, 180, 400}));
  // A menu that is left saves the settings beside the project.
  const working_folder folder;
  const scoped_project ship(folder.path() + "/ship");
  ui_session();
  scripted_user user;
  EXPECT_FALSE(run_project_setup_entry(150));
  EXPECT_TRUE(user.messages.empty());

  EXPECT_TRUE(run_project_setup_entry(2800));
  EXPECT_TRUE(user.was_told("does not use stability criteria"));

  // Starts as true so that the check for false further down also fails when the callback never
  // ran.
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
  // This first call is still open when the callback makes the second one, which is what gets the
  // second refused.
  EXPECT_TRUE(run_project_setup_entry(800));
  EXPECT_FALSE(second);
  EXPECT_TRUE(user.was_told("This menu has already been invoked through Project Setup"));
}

/// Chooses the first menu item of that label, as a user would.
void trigger_menu_item(const QString& label) {
  for (QWidget* top : QApplication::topLevelWidgets())
    for (QAction* action : top->findChildren<QAction*>())
      if (QString(action->text()).remove('&') == label) {
        action->trigger();
        return;
      }
  ADD_FAILURE() << "no menu item " << label.toStdString();
}

/// The table window of the set-up, once it is open.
window_info_type* open_table_window() {
  window_info_type* shown = nullptr;
  Y_for_each_window([&](window_info_type& window) {
    if (window.genmenu) shown = &window;
  });
  return shown;
}

TEST(ProjectSetup, ThePageHeadingEntryEditsTheProjectsHeadingsFile) {
  const working_folder folder;
  const scoped_project ship(folder.path() + "/ship");
  PRS_forget_page_headings();
  ui_session();
  scripted_user user;
  // Stays 0 unless the callback runs, so the later check for 1 proves both that it ran and that
  // one heading was there before the insert.
  int rows = 0;
  soon(
      [&] {
        window_info_type* shown = open_table_window();
        ASSERT_NE(shown, nullptr);
        rows = PRS_global_page_headings().heading_count;
        trigger_menu_item("Insert");  // a heading above the default one
        press_key(shown->hwnd, Qt::Key_Escape);
      },
      50);
  EXPECT_TRUE(run_project_setup_entry(4200));
  EXPECT_EQ(rows, 1);
  PRS_page_headings written;
  PRS_read_page_headings(written, folder.path() + "/ship");
  EXPECT_EQ(written.heading_count, 2);
  // Headings count from 1: the inserted one, with level 0, takes place 1 and pushes the default
  // one, with level 1, to place 2.
  EXPECT_EQ(written.headings[1].level, 0);
  EXPECT_EQ(written.headings[2].level, 1);
  PRS_forget_page_headings();
}

}  // namespace
}  // namespace sombrelk
