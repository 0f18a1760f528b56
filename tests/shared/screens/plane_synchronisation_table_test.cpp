/*
 * Builds a small ship whose local planes differ from a remote set in three ways, and checks how
 * the synchronisation table shows, edits and applies those differences. The fixture fills one
 * exchange state, and each screen under test works on that state, so a test acts through the
 * screen and reads the outcome back from the state. Some tests call the screen directly with a
 * scripted table; others run it in a table window and drive it with keys and menu items. Rows are
 * looked up by plane, because resolving buddies or applying changes can alter the rows.
 */
#include <gmock/gmock.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <functional>

#include "base/time/time_stamps.hpp"
#include "layout/constraints/layout_optimisation.hpp"
#include "screens/layout/plane_synchronisation_table.hpp"
#include "tests/shared/layout/subdivision_model.hpp"
#include "tests/shared/screens/scripted_table.hpp"
#include "tests/shared/screens/table_window.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;

/// The item with the caption `caption` in the menu bar of the window that shows `table`, or in its menus; null for
/// none.
QAction* bar_item(const window_info_type& table, std::string_view caption) {
  // Held in a std::function so that the lambda can call itself for submenus. An action's own
  // caption is compared before its submenu is searched, so the title of a menu wins over an entry
  // inside it.
  const std::function<QAction*(const QList<QAction*>&)> among = [&](const QList<QAction*>& actions) -> QAction* {
    for (QAction* action : actions) {
      if (action->text().remove('&').toStdString() == caption) return action;
      if (action->menu())
        if (QAction* found = among(action->menu()->actions())) return found;
    }
    return nullptr;
  };
  // The search starts from the top-level window, since the menu bar belongs to that and not to the
  // widget that draws the table.
  auto* bar = qt_widget(table.hwnd)->window()->findChild<QMenuBar*>();
  return bar ? among(bar->actions()) : nullptr;
}

/// Chooses the menu item, as a user would click it.
bool choose_item(const window_info_type& table, std::string_view caption) {
  QAction* item = bar_item(table, caption);
  // A greyed item counts as not chosen, so a test that expects the choice fails here instead of
  // going on as if it had been made.
  if (!item || !item->isEnabled()) return false;
  item->trigger();
  return true;
}

/// Whether the menu item is enabled, and whether it is ticked.
std::pair<bool, bool> item_state(const window_info_type& table, std::string_view caption) {
  if (const QAction* item = bar_item(table, caption)) return {item->isEnabled(), item->isChecked()};
  // A missing item is recorded as a failure and read as neither enabled nor ticked, which lets the
  // table's loop run to its end.
  ADD_FAILURE() << "no item " << caption;
  return {};
}

class PlaneSynchronisationTable : public SubdivisionModel {
 protected:
  PlaneSynchronisationTable() {
    box_ship();
    // Both versions of the bulkhead get this one stamp, so their date cells read alike: 14:35,
    // without the seconds.
    modified_at = *date_to_time_stamp(2026, 12, 14, 14, 35, 27);
    // A bulkhead that the remote system moved from 30 to 35 m, and one at 50 m that either side made on its own.
    bulkhead = &insert_plane(vector_make(1, 0, 0, -30));
    bulkhead->name = "30 m";
    bulkhead->last_modification_time = modified_at;
    // The fourth coefficient is minus the position: x - 35 = 0 lies at 35 m.
    FV_physical_plane_class& moved = remote_plane(vector_make(1, 0, 0, -35), "35 m");
    // The shared GUID and ID make this the remote version of the bulkhead; the ID replaces the
    // 1000 that remote_plane handed out.
    moved.GUID = bulkhead->GUID;
    moved.ID = bulkhead->ID;
    moved.last_modification_time = modified_at;
    local_new = &insert_plane(vector_make(1, 0, 0, -50));
    local_new->name = "50 m";
    remote_plane(vector_make(1, 0, 0, -50), "50 m");
    for (const auto& plane : FV_physical_plane_list) {
      if (plane->ID <= 6) continue;  // the faces of the ship
      // The rows start with their local side alone, one for the bulkhead and one for the plane at
      // 50 m.
      state.table.push_back(std::make_unique<exchangevlakken_type>());
      state.table.back()->local_plane = plane.get();
    }
    state.refresh_callback = [this] { ++refreshed; };
    // Building adds the remote side: "35 m" joins the bulkhead's row and the remote plane at 50 m
    // gets a row of its own, which makes three rows.
    build_sync_table(state, true);
  }

  // Adds a plane to the remote set and numbers it from 1000 by the size of that set, so the second
  // one gets 1001, clear of the low numbers of the ship's faces.
  FV_physical_plane_class& remote_plane(const vector_type0& equation, std::string name) {
    std::unique_ptr<FV_physical_plane_class> made = FV_new_plane_with_contour(RV_make_plane_equation(equation));
    made->ID = 1000 + static_cast<std::int32_t>(state.remote.planes.size());
    made->name = std::move(name);
    state.remote.planes.push_back(std::move(made));
    // The set holds pointers to its planes, so this reference stays valid when later planes make
    // the set grow.
    return *state.remote.planes.back();
  }

  // Finds the row that has the plane on either side. Rows count from 1, so the entry in
  // state.table is the row less 1, and 0 means that there is none.
  int row_of(const FV_physical_plane_class* plane) const {
    for (std::size_t i = 0; i < state.table.size(); ++i)
      if (state.table[i]->local_plane == plane || state.table[i]->remote_plane == plane) return static_cast<int>(i) + 1;
    return 0;
  }
  // The first row without a local plane; in this fixture that is the remote plane at 50 m until
  // its buddy is resolved.
  int remote_new_row() const {
    for (std::size_t i = 0; i < state.table.size(); ++i)
      if (!state.table[i]->local_plane) return static_cast<int>(i) + 1;
    return 0;
  }

  // The folder must stand before the project, which is made from its path and has to be destroyed
  // before it.
  temporary_folder folder;
  scoped_project project{folder / "ship"};
  FILETIME modified_at;
  FV_physical_plane_class* bulkhead = nullptr;
  FV_physical_plane_class* local_new = nullptr;
  exchange_state state;
  int refreshed = 0;
  scripted_table table;
};

TEST_F(PlaneSynchronisationTable, ShowsBothSidesOfEachRowAndWhoIsABuddy) {
  plane_synchronisation_table screen(state);
  ASSERT_EQ(screen.row_count(), 3);
  std::vector<std::string> headings;
  // The loop relies on heading() giving nothing past the last column; the checks on columns 9 and
  // 0 below pin both ends.
  for (int column = 1; screen.heading(column); ++column) headings.push_back(screen.heading(column)->text);
  EXPECT_THAT(headings, ElementsAre("Name", "Local date", "Remote date", "Identical", "Sync date", "Assumed status",
                                    "Synchronize", "Remote name"));
  EXPECT_FALSE(screen.heading(9));
  EXPECT_FALSE(screen.heading(0));

  const int moved = row_of(bulkhead);
  std::vector<std::string> texts;
  for (int column = 1; column <= 8; ++column) texts.push_back(screen.cell(moved, column).text);
  // The two dates are equal, so "Remote modified" does not rest on a later remote date.
  EXPECT_THAT(texts, ElementsAre("30 m", "14-12-2026  14:35", "14-12-2026  14:35", "No", "-", "Remote modified", "Yes",
                                 "35 m"));
  EXPECT_FALSE(screen.cell(moved, 1).colours);
  EXPECT_EQ(screen.cell(moved, 7).alignment, cell_alignment::centred);
  EXPECT_EQ(screen.cell(moved, 8).alignment, cell_alignment::left);

  // These two rows hold the planes at 50 m, one on each side, which makes them each other's buddy.
  const int here = row_of(local_new);
  const int there = remote_new_row();
  EXPECT_EQ(screen.cell(here, 4).text, "No") << "a row without a remote plane";
  EXPECT_EQ(screen.cell(here, 3).text, "-");
  // A missing name is left blank, whereas a missing date shows a dash.
  EXPECT_EQ(screen.cell(there, 1).text, "");
  EXPECT_TRUE(screen.cell(here, 5).colours) << "a buddy's row is drawn in the buddy colours";
  EXPECT_EQ(screen.hint(here, 1), "Buddy: this plane equals plane \"50 m\" remote");
  EXPECT_EQ(screen.hint(there, 1), "Buddy: this plane equals plane \"50 m\" local");
  EXPECT_EQ(screen.hint(moved, 1), "");
}

TEST_F(PlaneSynchronisationTable, TheSynchronizeColumnTakesYesOrNoInAnyCase) {
  plane_synchronisation_table screen(state);
  const int moved = row_of(bulkhead);
  EXPECT_EQ(screen.set_text(moved, 7, "no", table), entry_answer::taken);
  EXPECT_FALSE(state.table[static_cast<std::size_t>(moved - 1)]->synchronize);
  EXPECT_EQ(screen.set_text(moved, 7, "YES", table), entry_answer::taken);
  EXPECT_TRUE(state.table[static_cast<std::size_t>(moved - 1)]->synchronize);
  EXPECT_EQ(screen.set_text(moved, 7, "maybe", table), entry_answer::refused);
  EXPECT_EQ(screen.set_text(moved, 6, "Yes", table), entry_answer::refused);
  // Neither the unknown word nor the text for column 6 has touched the choice, which was Yes
  // before both.
  EXPECT_TRUE(state.table[static_cast<std::size_t>(moved - 1)]->synchronize);
  // Enter flips the choice in column 7, here from Yes to No; in column 6 it does nothing.
  screen.enter(moved, 7, table);
  EXPECT_FALSE(state.table[static_cast<std::size_t>(moved - 1)]->synchronize);
  screen.enter(moved, 6, table);
  EXPECT_FALSE(state.table[static_cast<std::size_t>(moved - 1)]->synchronize);
}

TEST_F(PlaneSynchronisationTable, ResolvedBuddiesBecomeOneRowAndTheCommandIsGreyed) {
  plane_synchronisation_table screen(state);
  EXPECT_TRUE(screen.command_enabled("B", 1));
  screen.command("B", 1, 1, table);
  ASSERT_EQ(screen.row_count(), 2);
  // The row is looked up again because joining the buddies took a row out of the table.
  const int paired = row_of(local_new);
  EXPECT_NE(state.table[static_cast<std::size_t>(paired - 1)]->remote_plane, nullptr);
  EXPECT_EQ(screen.cell(paired, 4).text, "Yes");
  EXPECT_FALSE(screen.command_enabled("B", 1));
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(table.rebuilds, 1);

  // The equality settings rebuild the table; a row of a remote plane alone would stay.
  screen.command("SN", 1, 1, table);
  EXPECT_FALSE(state.name_in_equality_test);
  EXPECT_EQ(screen.command_checked("SN"), false);
  screen.command("SC", 1, 1, table);
  EXPECT_FALSE(state.contour_in_equality_test);
  screen.command("S", 1, 1, table);
  EXPECT_EQ(screen.row_count(), 2);
  // One rebuild came from resolving the buddies. The three commands since then add two, so they do
  // not all rebuild the table.
  EXPECT_EQ(table.rebuilds, 3);
}

TEST_F(PlaneSynchronisationTable, AppliedOnTheTableTheRemotePositionComesOver) {
  plane_synchronisation_table screen(state);
  // The GUID is kept by value, so the check after applying does not depend on the old local plane
  // object still being there.
  const GUID_type moved = bulkhead->GUID;
  // The count must come out the same: the moved bulkhead replaces its local version, and the
  // declined plane must not be added.
  const std::size_t planes = FV_physical_plane_list.size();
  ui_session();
  scripted_user user;
  std::pair<bool, bool> buddies{}, name_test{}, sort_enabled{};
  run_in_table_window(screen, [&](window_info_type&, window_info_type& window) {
    buddies = item_state(window, "resolve Buddies");
    name_test = item_state(window, "Name in equality test");
    // The remote one of the two planes at 50 m would be a second plane there: its row is declined.
    go_to_cell(window, remote_new_row(), 7);
    press_key(window.hwnd, Qt::Key_Return);
    settle_windows();
    EXPECT_FALSE(state.table[static_cast<std::size_t>(remote_new_row() - 1)]->synchronize);
    // The switch comes after the row was declined, so the plane count at the end also shows that
    // the choice outlasts it.
    EXPECT_TRUE(choose_item(window, "Name in equality test"));
    settle_windows();
    EXPECT_FALSE(item_state(window, "Name in equality test").second);
    EXPECT_TRUE(choose_item(window, "Apply changes"));
    settle_windows();
    sort_enabled = item_state(window, "sort on Column");
  });
  // The states were read inside the table's loop, before anything was changed: buddies can be
  // resolved, and the name test starts ticked.
  EXPECT_EQ(buddies, (std::pair{true, false}));
  EXPECT_EQ(name_test, (std::pair{true, true}));
  EXPECT_TRUE(sort_enabled.first);
  FV_physical_plane_class* applied = FV_find_physical_plane_by_GUID(FV_physical_plane_list, moved, false);
  ASSERT_NE(applied, nullptr);
  EXPECT_NEAR(plane_position_of(*applied), 35, 1e-9);
  EXPECT_EQ(FV_physical_plane_list.size(), planes);
  // The declined row is still there as a new remote plane, not taken over and not dropped.
  EXPECT_EQ(state.table[static_cast<std::size_t>(remote_new_row() - 1)]->status, status_type::remote_new);
  EXPECT_GE(refreshed, 1);
  EXPECT_FALSE(state.name_in_equality_test);
  expect_sound_subdivision("applied on the table");
}

/// The item of the menus, submenus too, with the caption; null for none.
QAction* item_in(const QList<QAction*>& actions, std::string_view caption) {
  // Submenus are searched before the action's own caption, so an entry inside a menu wins over the
  // title of that menu.
  for (QAction* action : actions) {
    if (action->menu())
      if (QAction* found = item_in(action->menu()->actions(), caption)) return found;
    if (action->text().remove('&').toStdString() == caption) return action;
  }
  return nullptr;
}
/// The item of the frame's menu bar with the caption; null for none.
QAction* frame_item(window_info_type& frame, std::string_view caption) {
  auto* bar = qt_widget(frame.hwnd)->findChild<QMenuBar*>();
  return bar ? item_in(bar->actions(), caption) : nullptr;
}
bool choose_frame_item(window_info_type& frame, std::string_view caption) {
  QAction* item = frame_item(frame, caption);
  if (!item || !item->isEnabled()) return false;
  item->trigger();
  return true;
}

TEST_F(PlaneSynchronisationTable, AChoiceIsUndoneAndRedoneAndCellsAreCopiedButNotPasted) {
  plane_synchronisation_table screen(state);
  ui_session();
  scripted_user user;
  const int moved = row_of(bulkhead);
  // Reads the state afresh at each call, so one expression serves after every step.
  const auto synchronised = [&] { return state.table[static_cast<std::size_t>(moved - 1)]->synchronize; };
  ASSERT_TRUE(synchronised());
  std::vector<bool> seen;
  // Starts as true, so the check at the end can pass only if the loop ran and found no paste item.
  bool paste_offered = true;
  std::string copied;
  run_in_table_window(screen, [&](window_info_type& frame, window_info_type& window) {
    go_to_cell(window, moved, 7);
    press_key(window.hwnd, Qt::Key_Return);
    settle_windows();
    seen.push_back(synchronised());
    EXPECT_TRUE(choose_frame_item(frame, "Undo"));
    settle_windows();
    seen.push_back(synchronised());
    EXPECT_TRUE(choose_frame_item(frame, "Redo"));
    settle_windows();
    seen.push_back(synchronised());
    // The choice goes to the clipboard; Ctrl+V does not bring a "Yes" back in.
    EXPECT_TRUE(choose_frame_item(frame, "Copy cell(s)"));
    copied = QGuiApplication::clipboard()->text().toStdString();
    // The cell stands at No by now, so a paste that got through would show as a change to Yes.
    QGuiApplication::clipboard()->setText("Yes");
    press_key(window.hwnd, Qt::Key_V, true);
    settle_windows();
    seen.push_back(synchronised());
    paste_offered = frame_item(frame, "Paste cell(s)") != nullptr;
  });
  // In order: Enter turned the choice off, Undo turned it on, Redo turned it off, and Ctrl+V left
  // it off.
  EXPECT_THAT(seen, ElementsAre(false, true, false, false));
  EXPECT_EQ(copied, "No");
  EXPECT_FALSE(paste_offered);
  EXPECT_TRUE(user.messages.empty());
}

}  // namespace
}  // namespace sombrelk
