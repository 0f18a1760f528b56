/*
 * Opens a frame with the Setup menus and checks its items, as Qt actions and as the framework's
 * own menu records, together with what the commands do to the store, the settings and the tables.
 * Commands go either through the menu or straight to the framework's handler, and the frame's
 * procedure records those that reach the program. The tables and openers that tests install are
 * process-wide, so each test puts the previous one back. The tests at the end do without the
 * fixture: they cover the limit on menu records, a table screen that adds menus to its canvas, and
 * settings that last from one process to the next.
 */
#include "ui/detail/setup_menu.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <string>
#include <vector>

#include "base/program/library_startup.hpp"
#include "base/program/stop_flag.hpp"
#include "base/system/interaction_language.hpp"
#include "base/system/user_store.hpp"
#include "base/threads/processors.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/files.hpp"
#include "tests/support/scripted_user.hpp"
#include "ui/detail/framework_commands.hpp"
#include "ui/detail/table_record.hpp"
#include "ui/menus.hpp"
#include "ui/output_settings.hpp"
#include "ui/table/table_screen.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

using namespace setup_command;

// One event as the window's procedure heard it, with the command or menu number that came along.
// Whole lists of these are compared, so a test also notices an event too many.
struct heard {
  Y_event_type event;
  std::intptr_t p3;
  friend bool operator==(const heard&, const heard&) = default;
};

void clear_store() {
  for (auto section : {user_section::General, user_section::Columnorder, user_section::Columnwidth})
    clear_user_section(section);
}

/// A frame opened with the Setup menus, whose procedure records the commands and setup events it hears, and the
/// settings that the menu shows put back afterwards.
class SetupMenu : public testing::Test {
 protected:
  // The store is emptied before the frame opens, so that nothing left from earlier can show in the
  // menus built for it.
  void SetUp() override {
    ui_session();
    clear_store();
    open_frame();
  }
  void TearDown() override {
    // The frame is still null if opening it failed, and TearDown runs even then.
    if (frame) Y_close_window(*frame);
    clear_store();
    set_maximum_processors_setting(0);
    // The icon size and the keyboard mode live in memory, where clearing the store does not reach
    // them. These are the values that the tests expect to start from.
    Y_output_settings().toolbar_bitmap_size = 24;
    edit_mode = true;
  }
  // Tests call this again when they need menus built anew, for instance after installing a project
  // table. It closes the frame in use first and then points to the new one.
  void open_frame() {
    if (frame) Y_close_window(*frame);
    Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 100, 100, 2000, 1400, window_option::setup_menus, 0, "Setup",
                  nullptr, frame,
                  [this](window_info_type&, Y_event_type event, std::intptr_t, std::intptr_t, std::intptr_t p3,
                         std::intptr_t, std::int32_t&) {
                    // Only these three kinds are recorded; resizes, paints and the like would
                    // drown them.
                    if (event == Y_event_type::Y_ev_framework_command || event == Y_event_type::Y_ev_framework_39 ||
                        event == Y_event_type::Y_ev_framework_40)
                      events.push_back({event, p3});
                  });
    Y_set_active_hwnd(frame->hwnd);
  }
  QAction* item(int command) { return menu_action(frame->hwnd, command); }
  // An item that does not exist counts as not ticked, so a false answer alone does not prove that
  // the item is there.
  bool checked(int command) {
    QAction* found = item(command);
    return found && found->isChecked();
  }
  // Goes past the menu, so even the command of a disabled item arrives. The project table test
  // makes use of that.
  void command(std::int32_t id) {
    std::int32_t result = 0;
    Y_handle_framework_command(*frame, id, result);
  }

  window_info_type* frame = nullptr;
  std::vector<heard> events;
};

TEST_F(SetupMenu, TheProcessorsItemShowsALimitOnlyWhenThereIsOne) {
  for (const auto& [limit, text] : {std::pair{0, std::string("&Maximum number of Ruvo processors")},
                                    {4, "&Maximum number of Ruvo processors : 4"}}) {
    set_maximum_processors_setting(limit);
    // The limit was changed without the menu knowing, so the menu has to be brought up to date
    // before its text is read.
    Y_update_menu_checks(frame);
    ASSERT_NE(item(processors), nullptr);
    EXPECT_EQ(item(processors)->text().toStdString(), text) << limit;
  }
}

TEST_F(SetupMenu, TicksTheIconSizeTheKeyboardModeAndTheLanguageInUse) {
  EXPECT_TRUE(checked(medium_icons));
  EXPECT_FALSE(checked(small_icons));
  EXPECT_FALSE(checked(large_icons));
  EXPECT_TRUE(checked(edit_keys));
  EXPECT_FALSE(checked(command_keys));
  const Y_menugegevens_type* english = nullptr;
  // The ids of the languages are not known beforehand, so the frame's records, numbered from 1,
  // are searched for the one with the code en_US. Items that are no language give a null pointer.
  for (int slot = 1; slot <= frame->menu_item_count; ++slot)
    if (const std::string* code = Y_language_of_item(frame->menu_items[slot]->id); code && *code == "en_US")
      english = frame->menu_items[slot];
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(english->text, "English (en_US)");
  EXPECT_TRUE(checked(english->id)) << "no catalogue is in use, so the program's own English is";
  EXPECT_FALSE(item(project_setup)->isEnabled());
}

TEST_F(SetupMenu, ChoosingAnIconSizeOrAKeyboardModeKeepsItAndMovesTheTick) {
  // This goes through the menu item itself, so it also covers the way from the Qt action to the
  // handler.
  choose_menu_item(frame->hwnd, large_icons);
  EXPECT_EQ(read_user_number(user_section::General, "TOOLBAR_BITMAPSIZE"), 32);
  EXPECT_EQ(Y_output_settings().toolbar_bitmap_size, 32);
  EXPECT_TRUE(checked(large_icons));
  EXPECT_FALSE(checked(medium_icons));

  choose_menu_item(frame->hwnd, command_keys);
  EXPECT_EQ(read_user_text(user_section::General, "RUVO_MODE"), "COMMAND");
  EXPECT_FALSE(edit_mode);
  EXPECT_TRUE(checked(command_keys));
  EXPECT_FALSE(checked(edit_keys));
  EXPECT_TRUE(events.empty()) << "the framework's own commands reach no procedure";
}

TEST_F(SetupMenu, EachTextCategoryHasAForegroundAndABackgroundItem) {
  ASSERT_NE(item(first_text_colour), nullptr);
  EXPECT_EQ(item(first_text_colour)->text().toStdString(), "Title of input windows or selection window");
  ASSERT_NE(item(last_text_colour), nullptr);
  EXPECT_EQ(item(last_text_colour)->text().toStdString(), "Warning");
  // Foreground and background items alternate in number, so the last but one is a foreground and
  // shares its menu with the first. The last is a background and sits in the other menu.
  EXPECT_EQ(item(first_text_colour)->parent(), item(last_text_colour - 1)->parent());
  EXPECT_NE(item(first_text_colour)->parent(), item(last_text_colour)->parent());
}

TEST_F(SetupMenu, ItemsWithAPictureShowANeutralOne) {
  EXPECT_FALSE(item(print_options)->icon().isNull());
  EXPECT_TRUE(item(processors)->icon().isNull());
  const surface_id help_picture = Y_menu_bitmap("help", 0, 0);
  EXPECT_NE(help_picture, surface_id::none);
  // Asking again for the same name and size gives the same surface and not a second copy. Another
  // size gives another surface, and an unknown name gives none.
  EXPECT_EQ(Y_menu_bitmap("help", 0, 0), help_picture);
  EXPECT_NE(Y_menu_bitmap("help", 24, 24), help_picture);
  EXPECT_EQ(Y_menu_bitmap("no such picture", 0, 0), surface_id::none);
}

TEST_F(SetupMenu, TheHelpMenuHoldsOnlyTheUsersItemsWithoutDeveloperDiagnostics) {
  Y_add_help_menu(*frame);
  ASSERT_NE(item(help_reader), nullptr);
  const auto* help_menu = qobject_cast<QMenu*>(item(help_reader)->parent());
  ASSERT_NE(help_menu, nullptr);
  std::vector<int> commands;
  // Each action carries its command number as data. A separator has none and would show up as 0,
  // so the list compared below also proves that there are no separators.
  for (const QAction* action : help_menu->actions()) commands.push_back(action->data().toInt());
  EXPECT_EQ(commands, (std::vector<int>{help_reader, help_pdf, version, print_version}));
  EXPECT_EQ(Y_find_menu_item(frame, help)->text, "&Help");
}

TEST_F(SetupMenu, HelpOpensTheTablesOwnPageOnlyWhenItHasOne) {
  scripted_user user;
  window_info_type* screen = nullptr;
  Y_open_window(Y_window_type::Y_singlegraphic, frame, 0, 0, 0, 500, 500, 0, 0, "Table", nullptr, screen, {});
  genmenu_info_type table;
  // The topic alone is not enough: as long as the flag has_manual_topic is off, the first command
  // opens the index.
  table.manual_topic = "loading.html";
  screen->genmenu = &table;
  // The commands are sent to the frame, but the page is chosen by the active window, so the
  // table's window is made active first.
  Y_set_active_hwnd(screen->hwnd);
  command(help_reader);
  table.state_flags[has_manual_topic] = true;
  command(help_reader);
  // The same table, flag and all, now hangs on the main window, and the index is opened again.
  frame->genmenu = &table;
  Y_set_active_hwnd(frame->hwnd);
  command(help_reader);
  // The table is a local variable, while the frame lives on until TearDown, so neither window may
  // keep pointing to it.
  frame->genmenu = screen->genmenu = nullptr;
  EXPECT_EQ(user.manual_pages, (std::vector<std::string>{"index.html", "loading.html", "index.html"}))
      << "only a graphic window shows a table screen";
}

TEST_F(SetupMenu, RestoringAllColumnLayoutsWithNoneStoredOnlySaysSo) {
  scripted_user user;
  command(restore_all_columns);
  ASSERT_EQ(user.messages.size(), 1U);
  EXPECT_EQ(user.messages[0].caption, "Restore column layout");
  // Nothing was restored, so the item for this table stays available; after a real restore, in the
  // next test, it is disabled.
  EXPECT_TRUE(item(restore_this_columns)->isEnabled());
}

TEST_F(SetupMenu, RestoringColumnLayoutsForgetsThemAndResetsTheTables) {
  scripted_user user;
  genmenu_info_type table;
  // The topic also serves as the name under which the table's layout is stored, so it has to match
  // the "tanks" written below.
  table.manual_topic = "tanks";
  table.column_layout = {{0, 2, 30}};
  table.column_order[1] = 3;
  table.state_flags[column_order_loaded] = true;
  table.layout_count = 1;
  frame->genmenu = &table;
  // Twelve bytes are one entry of column widths, and the 4000 bytes on the next line are one full
  // column order.
  write_user_bytes(user_section::Columnwidth, "tanks", std::string(12, '\0'));
  write_user_bytes(user_section::Columnorder, "holds", std::string(4000, '\0'));

  command(restore_this_columns);
  EXPECT_FALSE(read_user_bytes(user_section::Columnwidth, "tanks"));
  EXPECT_TRUE(read_user_bytes(user_section::Columnorder, "holds")) << "another table's layout stays";
  EXPECT_TRUE(table.column_layout.empty());
  EXPECT_EQ(table.layout_count, 0);
  // A restored order is zero again and no longer counts as loaded.
  EXPECT_EQ(table.column_order[1], 0);
  EXPECT_FALSE(table.state_flags[column_order_loaded]);
  EXPECT_FALSE(item(restore_this_columns)->isEnabled());

  // The layout is filled in again so that the second command has something to reset, and it must
  // also remove what is stored for "holds".
  table.column_layout = {{0, 2, 30}};
  command(restore_all_columns);
  frame->genmenu = nullptr;
  EXPECT_FALSE(read_user_bytes(user_section::Columnorder, "holds"));
  EXPECT_TRUE(table.column_layout.empty());
  // Something was stored this time, so the message of the previous test does not appear.
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(SetupMenu, AProjectItemWithoutASettingsMenuTellsTheWindow) {
  std::int32_t id = first_project_item;
  // The menu number is 0 here, so the window is told with Y_ev_framework_39 and no opener is
  // called. The item added further down has number 7 and goes to the opener, followed by
  // Y_ev_framework_40 with that 7.
  Y_append_menu_item_ex(frame, nullptr, id, project_setup, 0, menu_flag_string, "Hull", "", "");
  std::int32_t opened = -1;
  const settings_menu_opener previous = install_settings_menu_opener([&](int number) {
    opened = number;
    return true;
  });
  command(first_project_item);
  EXPECT_EQ(opened, -1) << "no menu is opened";
  id = first_project_item + 1;
  Y_append_menu_item_ex(frame, nullptr, id, project_setup, 7, menu_flag_string, "Tanks", "", "");
  command(first_project_item + 1);
  // The opener writes to a local variable of this test, so it has to be gone before the test ends.
  install_settings_menu_opener(previous);
  EXPECT_EQ(opened, 7);
  EXPECT_EQ(events, (std::vector<heard>{{Y_event_type::Y_ev_framework_39, 0}, {Y_event_type::Y_ev_framework_40, 7}}));
}

TEST_F(SetupMenu, TheProjectSetupTableGivesTheItemsThatOpenSettingsMenus) {
  EXPECT_FALSE(item(project_setup)->isEnabled()) << "no table, no items";
  const project_setup_table previous_table = install_project_setup_table([] {
    std::vector<project_setup_entry_type> entries = {
        {500, false, "Calculation methods", "How to calculate"}, {0, false, "Nothing", ""}, {900, true, "Tanks", ""}};
    // Together with the three above this makes 23 entries, more than the menu takes.
    for (int more = 0; more < 20; ++more) entries.push_back({1000 + more, false, "More", ""});
    return entries;
  });
  const auto popup_enabled = [this] { return Y_find_menu_item(frame, project_setup)->enabled; };
  std::vector<int> asked;
  const settings_menu_opener previous_opener = install_settings_menu_opener([&](int number) {
    asked.push_back(number);
    // Refuses menu 900, to show that the window hears only of menus that were really opened.
    return number != 900;
  });
  // The frame from SetUp was built without a table, so a new one is opened while the table is
  // installed.
  open_frame();
  // The table can go right after the opening, because the items carry their menu numbers in their
  // own records.
  install_project_setup_table(previous_table);
  ASSERT_NE(item(first_project_item), nullptr);
  ASSERT_NE(item(first_project_item + 1), nullptr);
  EXPECT_TRUE(popup_enabled());
  EXPECT_EQ(item(first_project_item)->text().toStdString(), "Calculation methods");
  EXPECT_EQ(Y_find_menu_item(frame, first_project_item)->menu_number, 500);
  EXPECT_FALSE(item(first_project_item + 1)->isEnabled()) << "a disabled entry; the one of no menu has no item";
  EXPECT_EQ(Y_find_menu_item(frame, first_project_item + 1)->menu_number, 900);
  // The limit counts entries, not items: the first 15 are 500, 0, 900 and twelve of the rest. The
  // one numbered 0 gets no item, which leaves 14 items, from first_project_item to
  // first_project_item + 13.
  EXPECT_NE(item(first_project_item + 13), nullptr) << "15 entries fit";
  EXPECT_EQ(item(first_project_item + 14), nullptr) << "the 16th does not";

  command(first_project_item);
  // The item is disabled, but the command still arrives and the opener is asked. It says no, so no
  // event follows.
  command(first_project_item + 1);
  install_settings_menu_opener(previous_opener);
  EXPECT_EQ(asked, (std::vector<int>{500, 900}));
  EXPECT_EQ(events, (std::vector<heard>{{Y_event_type::Y_ev_framework_40, 500}})) << "only an opened menu is told";

  // The final true clears the project items, and with none left the popup is disabled. Adding
  // starts again from the first id, so 7 takes that one and 8 the next.
  Y_add_project_setup_item(*frame, 0, false, "", "", true);
  EXPECT_EQ(item(first_project_item), nullptr);
  EXPECT_FALSE(popup_enabled());
  for (const int number : {7, 8}) {
    Y_add_project_setup_item(*frame, number, false, "Item", "", false);
    EXPECT_TRUE(popup_enabled()) << number;
  }
  EXPECT_EQ(Y_find_menu_item(frame, first_project_item + 1)->menu_number, 8);
}

TEST_F(SetupMenu, UnlistedFrameworkCommandsAreIgnoredAndProgramCommandsPassOn) {
  // 60299 and 60510 stand for no item of the framework and reach nobody. 1234 is a program's own
  // command and is passed to the procedure.
  command(60300 - 1);
  command(60450 + 60);
  command(1234);
  EXPECT_EQ(events, (std::vector<heard>{{Y_event_type::Y_ev_framework_command, 1234}}));
}

TEST_F(SetupMenu, StopCalculationSetsTheFlagFromTheAnswerAndAsksOnlyOnce) {
  EXPECT_FALSE(Y_windows_not_started()) << "cleared when the first window opened";
  scripted_user user;
  // Two answers serve three commands. The third finds the stop already requested, so it only shows
  // the message to wait.
  user.answers = {false, true};
  command(stop_calculation);
  EXPECT_FALSE(Y_windows_not_started()) << "No leaves the calculation running";
  command(stop_calculation);
  EXPECT_TRUE(Y_windows_not_started());
  open_frame();
  EXPECT_TRUE(Y_windows_not_started()) << "a later window does not undo the request";
  command(stop_calculation);
  // The flag holds for the whole process, so it is cleared before the ASSERT below, which could
  // leave the test early and let later tests run with a stop requested.
  Y_set_windows_started();
  ASSERT_EQ(user.questions.size(), 2U);
  EXPECT_EQ(user.questions[0].text, "Are you sure that you want to stop the calculation?");
  EXPECT_EQ(user.message_texts(), std::vector<std::string>{"The calculation will be stopped shortly. Please wait."});
  EXPECT_TRUE(events.empty()) << "the window's procedure does not hear it";
}

TEST_F(SetupMenu, ChoosingALanguageSaysThatARestartCompletesIt) {
  scripted_user user;
  std::int32_t english = 0;
  for (int slot = 1; slot <= frame->menu_item_count && english == 0; ++slot)
    if (const std::string* code = Y_language_of_item(frame->menu_items[slot]->id); code && *code == "en_US")
      english = frame->menu_items[slot]->id;
  ASSERT_NE(english, 0);
  command(english);
  ASSERT_EQ(user.messages.size(), 1U);
  EXPECT_EQ(user.messages[0].caption, "Language changed");
  EXPECT_EQ(user.messages[0].text, "For the change to English to take fully effect, please restart the program.");
  // The choice is remembered at once, although the message says that a restart completes it.
  EXPECT_EQ(preferred_interaction_language(), "en_US");
  EXPECT_TRUE(checked(english));
}

TEST(MenuRecords, AWindowTakesThreeHundredAndRefusesMore) {
  ui_session();
  scripted_user user;
  window_info_type window;
  // The window was never opened; a bare record is enough, because only its list of menu records is
  // filled.
  for (int i = 0; i < maximum_menu_items; ++i) ASSERT_NE(Y_new_menu_record(&window, ""), nullptr);
  // The refused record is reported to the user and returned as null, and the count stays at its
  // maximum.
  EXPECT_EQ(Y_new_menu_record(&window, "one too many"), nullptr);
  EXPECT_EQ(window.menu_item_count, maximum_menu_items);
  ASSERT_EQ(user.messages.size(), 1U);
  EXPECT_EQ(user.messages[0].text, "Programming Error");
  // No Y_close_window follows for this window, so its records are freed by hand.
  Y_free_menu_records(window);
}

}  // namespace
}  // namespace sombrelk

namespace sombrelk {
namespace {

TEST(TableScreenMenus, ATableThatAsksForThemGetsTheSetupAndHelpMenus) {
  ui_session();
  window_info_type* canvas = nullptr;
  window_info_type* screen = nullptr;
  Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 100, 100, 2000, 1400, 0, 0, "Canvas", nullptr, canvas, {});
  Y_open_window(Y_window_type::Y_singlegraphic, canvas, 0, 0, 0, 500, 500, 0, 0, "Table", nullptr, screen, {});
  // The canvas was opened without the Setup option, so it has no such items yet. The table screen
  // inside it asks for them, and they appear on the canvas, not on the screen's own window.
  EXPECT_EQ(menu_action(canvas->hwnd, setup_command::print_options), nullptr);
  genmenu_begin(*screen, genmenu_option::settings_menus | genmenu_option::help_menu);
  EXPECT_NE(menu_action(canvas->hwnd, setup_command::print_options), nullptr);
  EXPECT_NE(menu_action(canvas->hwnd, setup_command::restore_this_columns), nullptr);
  EXPECT_NE(menu_action(canvas->hwnd, setup_command::help_reader), nullptr);
  // The table is ended while its window still exists; closing the canvas comes after.
  genmenu_end(*screen);
  Y_close_window(*canvas);
}

TEST(SettingsAcrossRuns, TheToolbarSizeAndTheOutputChosenHoldInTheNextRun) {
  // Two runs of a program, one after the other, that share one user's store.
  const temporary_folder home;
  // Points the programs' settings folder into the temporary one, so that the runs share a store
  // with each other and not with the user of this machine.
  const std::vector<std::string> shared_store{"XDG_CONFIG_HOME=" + home.path()};
  const auto run = [&](const char* what) {
    child_process program({WINDOW_SETTINGS_PEER_PATH, what}, shared_store);
    // What the toolkit warns of comes on the same stream.
    std::optional<std::string> told;
    // Skips lines until one starts with "toolbar" or the output ends. The condition does all the
    // work, so the body is empty.
    while ((told = program.read_line()) && !told->starts_with("toolbar")) {
    }
    EXPECT_EQ(program.wait(), 0) << what;
    // A program that ended without such a line gives "nothing", which matches no expected text and
    // shows up clearly in the failure.
    return told.value_or("nothing");
  };
  EXPECT_EQ(run("report"), "toolbar 24, output to 0, destination 0") << "nothing chosen yet";
  // The run that makes the choice still reports destination 0; only the next one, which starts
  // from the store, reports 1.
  EXPECT_EQ(run("choose"), "toolbar 32, output to 2, destination 0");
  EXPECT_EQ(run("report"), "toolbar 32, output to 2, destination 1") << "to a file: an ASCII file, by default";
}

}  // namespace
}  // namespace sombrelk
