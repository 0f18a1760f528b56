/*
 * Exercises windows, menus, toolbars, child layout, tooltips and scroll bars through the
 * framework's own calls and then looks at the Qt widgets behind them. Tests that open windows
 * first call ui_session(), open a canvas, act on it, read the result back through qt_widget or the
 * backend, and close the canvas again, since the stack of open windows carries over from one test
 * to the next. Others fill window, menu or button records by hand and need no session. Slots of
 * menu items and toolbar buttons count from 1.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QWidget>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "tests/shared/ui/qt_driver.hpp"
#include "ui/detail/child_layout.hpp"
#include "ui/detail/menu_record.hpp"
#include "ui/detail/table_record.hpp"
#include "ui/detail/toolbar.hpp"
#include "ui/detail/tooltips.hpp"
#include "ui/menus.hpp"
#include "ui/message_loop.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"
#include "ui/window_services.hpp"

namespace sombrelk {
namespace {

// Y_open_window hands the window back through its reference argument. The caller closes it;
// whatever the procedure captures by reference has to live until then.
window_info_type* open_canvas(std::uint32_t options = 0, Y_winopstart_opties_type* start = nullptr,
                              window_event_procedure procedure = {}) {
  window_info_type* canvas = nullptr;
  Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 100, 100, 2000, 1400, options, 0, "Canvas", start, canvas,
                std::move(procedure));
  return canvas;
}

TEST(CommandIdentities, AreFreeAndLieApartInsideAFrame) {
  window_info_type frame;
  frame.window_kind = Y_window_type::Y_mdiframe;
  window_info_type canvas;
  canvas.window_kind = Y_window_type::Y_mainwindow;
  canvas.parent = &frame;
  Y_menugegevens_type taken;
  taken.id = 50002;
  Y_menugegevens_type other;
  other.id = 50001;
  for (auto* window : {&frame, &canvas}) {
    window->menu_items[1] = &taken;
    window->menu_items[2] = &other;
    window->menu_item_count = 2;
  }
  // -1 asks for a new identity; the 12 given further on is one that must survive the call.
  std::int32_t id = -1;
  Y_new_command_id(frame, id);
  EXPECT_EQ(id, 50003) << "50000 and two records is in use: the first free one from 50001";
  // A canvas inside a frame gets its number from a different place, 50798, so its commands do not
  // meet the frame's 50003.
  id = -1;
  Y_new_command_id(canvas, id);
  EXPECT_EQ(id, 50798);
  id = 12;
  Y_new_command_id(frame, id);
  EXPECT_EQ(id, 12) << "an identity given stays";
}

TEST(ToolbarPictures, TakeTheFirstNameThatExists) {
  struct example {
    std::set<std::string> exist;
    std::string chosen;
  };
  // For size 16 the order is save16, save, save32, save24. When none of them exists the plain name
  // comes back, so the result need not name an existing picture.
  for (const auto& [exist, chosen] :
       {example{{"save16", "save", "save32"}, "save16"}, example{{"save", "save32"}, "save"},
        example{{"save32", "save24"}, "save32"}, example{{"save24"}, "save24"}, example{{}, "save"}}) {
    const auto exists = [&exist](std::string_view name) { return exist.contains(std::string(name)); };
    EXPECT_EQ(Y_toolbar_picture_name("save", 16, exists), chosen);
  }
}

TEST(Toolbars, ButtonsAreMenuRecordsAndGiveTheirCommands) {
  ui_session();
  Y_winopstart_opties_type start;
  const std::string help = "Saves the ship";
  // Command -1 has the window give the button an identity of its own, read back below from its
  // menu record.
  start.toolbar_buttons[1] = {.command = -1, .has_bitmap = true, .help_text = &help, .bitmap_name = "save"};
  // Without a bitmap the entry becomes a separator. It still takes a menu record, which is why
  // three records stand against two buttons.
  start.toolbar_buttons[2] = {.command = -1, .has_bitmap = false};
  start.toolbar_buttons[3] = {.command = 4711, .has_bitmap = true, .bitmap_name = "print"};
  start.toolbar_button_count = 3;
  std::vector<std::intptr_t> commands;
  window_info_type* canvas = open_canvas(window_option::toolbar, &start,
                                         [&](window_info_type&, Y_event_type event, std::intptr_t, std::intptr_t,
                                             std::intptr_t p3, std::intptr_t, std::int32_t&) {
                                           if (event == Y_event_type::Y_ev_framework_command) commands.push_back(p3);
                                         });
  ASSERT_EQ(canvas->menu_item_count, 3);
  EXPECT_TRUE(canvas->menu_items[1]->is_toolbar_button);
  EXPECT_EQ(canvas->menu_items[1]->help_text, help);
  const std::int32_t save = canvas->menu_items[1]->id;
  EXPECT_GE(save, 50000);
  auto* bar = qt_widget(canvas->hwnd)->findChild<QToolBar*>();
  ASSERT_NE(bar, nullptr);
  std::vector<QAction*> buttons;
  int separators = 0;
  for (QAction* action : bar->actions()) action->isSeparator() ? ++separators : (buttons.push_back(action), 0);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(separators, 1);
  // The check that follows runs no message loop, so a trigger has to deliver its command at once.
  for (QAction* button : buttons) button->trigger();
  EXPECT_EQ(commands, (std::vector<std::intptr_t>{save, 4711}));
  EXPECT_NE(qt_widget(canvas->hwnd)->findChild<QStatusBar*>(), nullptr);
  Y_close_window(*canvas);
}

// The same call that changes a menu item enables, checks and highlights a toolbar button; deleting leaves it.
TEST(Toolbars, AButtonIsEnabledCheckedAndHighlightedByItsCommand) {
  ui_session();
  Y_winopstart_opties_type start;
  start.toolbar_buttons[1] = {.command = 4711, .has_bitmap = true, .bitmap_name = "print"};
  start.toolbar_buttons[2] = {.command = 4712, .has_bitmap = true, .bitmap_name = "save"};
  start.toolbar_button_count = 2;
  window_info_type* canvas = open_canvas(window_option::toolbar, &start);
  // The command is kept as data of the action. Looking it up afresh for each check finds the
  // button even if a new layout has replaced its action.
  const auto button = [&](int command) -> QAction* {
    for (QAction* action : qt_widget(canvas->hwnd)->findChild<QToolBar*>()->actions())
      if (action->data().toInt() == command) return action;
    return nullptr;
  };
  // The highlight is a property of the widget that shows the action, not of the action itself, so
  // it needs a separate look.
  const auto highlighted = [&](int command) {
    QWidget* shown = qt_widget(canvas->hwnd)->findChild<QToolBar*>()->widgetForAction(button(command));
    return shown && shown->backgroundRole() == QPalette::Highlight;
  };
  using op = menu_item_operation;
  Y_set_menu_item_state(canvas, 4711, op::disable);
  Y_set_menu_item_state(canvas, 4712, op::check);
  Y_set_menu_item_state(canvas, 4712, op::highlight);
  ASSERT_TRUE(button(4711) && button(4712));
  EXPECT_FALSE(button(4711)->isEnabled());
  EXPECT_TRUE(button(4712)->isChecked());
  EXPECT_TRUE(highlighted(4712));
  EXPECT_FALSE(highlighted(4711));
  Y_set_menu_item_state(canvas, 4712, op::remove);
  ASSERT_NE(button(4712), nullptr) << "deleting does nothing to a button";
  // A toolbar laid out again keeps what was set.
  Y_autosize_toolbar(*canvas);
  EXPECT_FALSE(button(4711)->isEnabled());
  EXPECT_TRUE(button(4712)->isChecked());
  EXPECT_TRUE(highlighted(4712));
  Y_set_menu_item_state(canvas, 4711, op::enable);
  Y_set_menu_item_state(canvas, 4712, op::uncheck);
  Y_set_menu_item_state(canvas, 4712, op::unhighlight);
  EXPECT_TRUE(button(4711)->isEnabled());
  EXPECT_FALSE(button(4712)->isChecked());
  EXPECT_FALSE(highlighted(4712));
  Y_close_window(*canvas);
}

// While a table screen shows its own menus, the items that it put away are found in it, those of the innermost
// table that has one first.
TEST(MenuItems, AreFoundInTheTableScreensOfTheFramesWindowsWhenTheFrameHasNone) {
  window_info_type frame;
  frame.window_kind = Y_window_type::Y_mainwindow;
  window_info_type plain, shows_tables;
  plain.window_kind = shows_tables.window_kind = Y_window_type::Y_singlegraphic;
  // The search has to walk past plain, which has no table, to its sibling, and from the inner
  // table by way of previous to the outer one.
  frame.first_child = &plain;
  plain.next_sibling = &shows_tables;
  genmenu_info_type inner, outer;
  inner.previous = &outer;
  shows_tables.genmenu = &inner;
  Y_menugegevens_type own{.id = 7}, outer_item{.id = 8}, inner_item{.id = 8}, later_inner_item{.id = 8};
  frame.menu_items[1] = &own;
  frame.menu_item_count = 1;
  outer.saved_menu_items[1] = &outer_item;
  // Three records carry 8. The one in slot 5 must win from slot 2 of the same table, and both from
  // the outer table.
  inner.saved_menu_items[2] = &inner_item;
  inner.saved_menu_items[5] = &later_inner_item;
  EXPECT_EQ(Y_find_menu_item(&frame, 7), &own);
  EXPECT_EQ(Y_find_menu_item(&frame, 8), &later_inner_item);
  // With these two slots empty the inner table no longer answers, and the search goes on to the
  // outer one.
  inner.saved_menu_items[2] = inner.saved_menu_items[5] = nullptr;
  EXPECT_EQ(Y_find_menu_item(&frame, 8), &outer_item);
  EXPECT_EQ(Y_find_menu_item(&frame, 9), nullptr);
  outer.saved_menu_items[1] = nullptr;
}

TEST(Toolbars, AVerticalToolbarStandsAtTheLeftDownToTheStatusBar) {
  ui_session();
  window_backend& backend = ui_session().backend();
  Y_winopstart_opties_type start;
  for (int button = 1; button <= 4; ++button)
    start.toolbar_buttons[button] = {.command = -1, .has_bitmap = true, .bitmap_name = "tank"};
  start.toolbar_button_count = 4;
  for (const Y_window_type kind : {Y_window_type::Y_mainwindow, Y_window_type::Y_mdiframe}) {
    window_info_type* window = nullptr;
    Y_open_window(kind, nullptr, 0, 100, 100, 2000, 1400, window_option::toolbar, toolbar_option::vertical, "Canvas",
                  &start, window, {});
    QWidget* shown = qt_widget(window->hwnd);
    auto* bar = shown->findChild<QToolBar*>();
    auto* status = shown->findChild<QStatusBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(status, nullptr);
    const QRect placed = bar->geometry();
    EXPECT_EQ(placed.left(), 0) << static_cast<int>(kind);
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so one is added to
    // reach the edge where the status bar begins; right() works the same way.
    EXPECT_EQ(placed.bottom() + 1, status->geometry().top()) << static_cast<int>(kind);
    EXPECT_GT(placed.height(), placed.width()) << static_cast<int>(kind);
    // Starts at -1 so that a first button at 0 passes as well.
    int last_top = -1;
    for (QAction* action : bar->actions()) {
      const QRect button = bar->actionGeometry(action);
      EXPECT_GT(button.top(), last_top) << "the buttons stand one below the other";
      last_top = button.top();
    }
    // The area for the window's children starts right of the toolbar (a frame's area may have a thin border).
    const int area_left = backend.child_area(window->hwnd).left;
    // right() + 1 is the first column beside the bar; the upper limit leaves room for a border of
    // three pixels.
    EXPECT_GE(area_left, placed.right() + 1) << static_cast<int>(kind);
    EXPECT_LE(area_left, placed.right() + 4) << static_cast<int>(kind);
    Y_close_window(*window);
  }
}

TEST(Toolbars, AWindowWithoutStatusBarOrToolbarHasNeither) {
  ui_session();
  window_info_type* canvas = open_canvas(window_option::no_status_bar);
  EXPECT_EQ(qt_widget(canvas->hwnd)->findChild<QStatusBar*>(), nullptr);
  EXPECT_EQ(qt_widget(canvas->hwnd)->findChild<QToolBar*>(), nullptr);
  EXPECT_EQ(canvas->statusbar_hwnd, window_id::none);
  Y_close_window(*canvas);
}

TEST(ButtonRows, ShrinkToFitButNeverGrow) {
  struct example {
    int parent_width;
    double scale;
    int right_button_x;  // laid out
  };
  // A left part of 485 + 15 and a right part of 15 + 485 pixels: 1000 in all.
  for (const auto [parent_width, scale, right_button_x] : {example{500, 0.5, 258}, example{2000, 1.0, 1515}}) {
    // At 500 the scale is 500 / 1000 = 0.5. The right button is then 242.5 wide, rounded to 243,
    // and starts at 500 - 242.5 = 257.5, rounded to 258. At 2000 the scale stops at 1 and the
    // button starts at 2000 - 485 = 1515.
    pseudo_toolbar_info_type row;
    row.buttons[1] = {.x = 0, .y = 0, .width = 485, .height = 30};
    row.buttons[2] = {.right_aligned = true, .x = 515, .y = 10, .width = 485, .height = 30};
    row.button_count = 2;
    // The last argument limits the height to a multiple of the width; the largest double takes
    // that limit away.
    Y_layout_button_row(row, parent_width, std::numeric_limits<double>::max());
    EXPECT_DOUBLE_EQ(row.scale, scale) << parent_width;
    EXPECT_EQ(row.buttons[2].computed_x, right_button_x) << parent_width << ": the right part keeps to the right";
    EXPECT_EQ(row.buttons[2].computed_width, static_cast<int>(485 * scale + 0.5)) << parent_width;
    EXPECT_EQ(row.buttons[2].computed_height, 30) << "the design height without an aspect ratio";
    // Offset of the lower button, its height and one pixel more: 5 + 30 + 1 = 36 at half scale, 41
    // at full scale.
    EXPECT_EQ(row.needed_height, static_cast<int>(10 * scale + 0.5) + 30 + 1) << parent_width;
  }
  pseudo_toolbar_info_type row;
  row.buttons[1] = {.x = 0, .y = 0, .width = 100, .height = 30};
  row.button_count = 1;
  row.minimum_button_height = 20;
  // A ratio of 0.1 gives a button of at most 100 wide a height of 10 or less, so the minimum of 20
  // decides.
  Y_layout_button_row(row, 50, 0.1);
  EXPECT_EQ(row.buttons[1].computed_height, 20) << "the height follows the width, down to the minimum";
}

TEST(ChildLayout, ChildrenFollowTheirCanvas) {
  ui_session();
  window_info_type* canvas = open_canvas();
  window_info_type* list = nullptr;
  // With per_mille the sizes are thousandths of the parent's child area: 500 is half of it,
  // whatever the size of the canvas.
  Y_open_window(Y_window_type::Y_listbox, canvas, 0, 0, 0, 500, 500, window_option::per_mille, 0, "", nullptr, list,
                {});
  window_backend& backend = ui_session().backend();
  const pixel_rect before = backend.client_geometry(list->hwnd);
  const pixel_rect area = backend.child_area(canvas->hwnd);
  EXPECT_NEAR(before.width(), area.width() / 2, 1);
  QWidget* shown = qt_widget(canvas->hwnd);
  shown->resize(shown->width() * 2, shown->height());
  const pixel_rect after = backend.client_geometry(list->hwnd);
  EXPECT_NEAR(after.width(), backend.child_area(canvas->hwnd).width() / 2, 1);
  // The check against half the area would also pass if nothing had changed; this one shows that
  // the child did grow.
  EXPECT_GT(after.width(), before.width() * 3 / 2);
  Y_close_window(*canvas);
}

TEST(ChildLayout, ASnapshotPutsThePictureBack) {
  ui_session();
  drawing_backend& drawing = *ui_session().backend().drawing();
  const pen_spec red{.color = Y_color_of(255, 0, 0)};
  // The picture is drawn when the window paints, as the snapshot brings it up to date first.
  window_info_type* canvas = open_canvas(
      window_option::double_buffered, nullptr,
      [&](window_info_type& window, Y_event_type event, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
          std::int32_t&) {
        if (event == Y_event_type::Y_ev_paint)
          drawing.rectangle(window.memory_dc, red, {.kind = brush_kind::solid, .color = red.color}, {0, 0, 20, 20});
      });
  // There is neither a memory image nor a snapshot yet, so there is nothing to fill from.
  EXPECT_FALSE(Y_fill_from_snapshot(*canvas));
  Y_resize_memory_bitmap(*canvas);
  ASSERT_NE(canvas->memory_dc, surface_id::none);
  // Makes a paint pending. Without one, taking the snapshot would have nothing to bring up to date
  // and the red square would be missing from it.
  ui_session().backend().invalidate(canvas->hwnd, std::nullopt);
  Y_take_snapshot(*canvas);
  const pen_spec blue{.color = Y_color_of(0, 0, 255)};
  // Blue covers the same square, so the check for red fails unless the picture is put back.
  drawing.rectangle(canvas->memory_dc, blue, {.kind = brush_kind::solid, .color = blue.color}, {0, 0, 20, 20});
  EXPECT_TRUE(Y_fill_from_snapshot(*canvas));
  EXPECT_EQ(drawing.pixel(canvas->memory_dc, {5, 5}), red.color);
  Y_resize_memory_bitmap(*canvas);
  EXPECT_EQ(canvas->snapshot_brush, surface_id::none) << "a new memory image forgets the snapshot";
  Y_close_window(*canvas);
}

TEST(Tooltips, KeepTheirAreaUntilUpdatedAndLeaveTheOwnerInItsPlace) {
  ui_session();
  window_info_type* canvas = open_canvas();
  window_backend& backend = ui_session().backend();
  const pixel_rect client = backend.client_geometry(canvas->hwnd);
  // An empty rectangle stands for the whole client area as it is now. It is not followed
  // afterwards: when the window grows by 100, the tooltip keeps the old width.
  const object_id tip = Y_create_tooltip(*canvas, "Column", true, {});
  ASSERT_NE(tip, object_id::none);
  const auto tool = static_cast<int>(static_cast<std::uint64_t>(tip));
  const auto given = backend.area_tooltip(canvas->hwnd, tool);
  ASSERT_TRUE(given);
  EXPECT_EQ(given->first, (pixel_rect{0, 0, client.width(), client.height()}));
  QWidget* shown = qt_widget(canvas->hwnd);
  shown->resize(shown->width() + 100, shown->height());
  EXPECT_EQ(backend.area_tooltip(canvas->hwnd, tool)->first.right, client.width());
  Y_update_tooltip(*canvas, tip, "Draught", {10, 10, 60, 30});
  EXPECT_EQ(*backend.area_tooltip(canvas->hwnd, tool), (std::pair{pixel_rect{10, 10, 60, 30}, std::string("Draught")}));
  // An identity that was never handed out must be ignored, without making a new tooltip for it.
  Y_update_tooltip(*canvas, static_cast<object_id>(987654), "Never", {0, 0, 1, 1});
  EXPECT_FALSE(backend.area_tooltip(canvas->hwnd, 987654));
  EXPECT_FALSE(shown->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  Y_close_window(*canvas);
}

TEST(WindowStack, TheCanvasBelowBecomesCurrentAgainAndAHundredAreKept) {
  ui_session();
  window_info_type* first = open_canvas();
  window_info_type* second = open_canvas();
  EXPECT_EQ(Y_current_window(), second);
  Y_close_window(*second);
  EXPECT_EQ(Y_current_window(), first);

  std::vector<window_info_type*> more;
  // Opening one window too many brings up a message box that would wait for an answer; from here
  // on boxes are answered by themselves, and the loop stops at the first one.
  keep_answering_boxes();
  while (boxes_answered() == 0 && more.size() < 100) more.push_back(open_canvas(window_option::start_hidden));
  stop_answering_boxes();
  EXPECT_EQ(boxes_answered(), 1);
  EXPECT_LE(more.size(), 100u) << "with the first, the hundred-and-first is one too many";
  // The window that found no place on the stack is still opened, marked unstacked, and has to be
  // closed like the rest.
  EXPECT_TRUE(more.back()->unstacked);
  Y_close_window(*more.back());
  more.pop_back();
  EXPECT_EQ(Y_current_window(), more.back()) << "closing one that is not stacked keeps the stack";
  // Closes the oldest first, so windows leave from the middle of the stack while newer ones stay
  // on it.
  for (auto* canvas : more) Y_close_window(*canvas);
  EXPECT_EQ(Y_current_window(), first);
  Y_close_window(*first);
}

TEST(Canvases, AMinimisedCanvasIsShownAgainWhenItBecomesActive) {
  ui_session();
  window_info_type* canvas = open_canvas();
  window_backend& backend = ui_session().backend();
  backend.show(canvas->hwnd, window_show::minimised);
  ASSERT_TRUE(backend.is_minimised(canvas->hwnd));
  QWidget* shown = qt_widget(canvas->hwnd);
  // The window system may grant activation later, so the test waits for it before it looks at the
  // state.
  shown->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
  EXPECT_FALSE(backend.is_minimised(canvas->hwnd));
  Y_close_window(*canvas);
}

TEST(Cursors, KindSevenIsTheWestEastArrow) {
  ui_session();
  window_info_type* canvas = open_canvas();
  Y_set_cursor(canvas, Y_cursortype::west_east);
  EXPECT_EQ(qt_widget(canvas->hwnd)->cursor().shape(), Qt::SizeHorCursor);
  Y_close_window(*canvas);
}

}  // namespace
}  // namespace sombrelk

namespace sombrelk {
namespace {

TEST(ScrollBars, AreTouchedOnlyWhenAValueChangesAndOnlyWhereAsked) {
  ui_session();
  window_info_type* canvas = open_canvas();
  window_info_type* child = nullptr;
  Y_open_window(Y_window_type::Y_singlegraphic, canvas, 0, 0, 0, 1000, 1000,
                window_option::per_mille | window_option::vertical_scroll_bar, 0, "", nullptr, child, {});
  QScrollBar* vertical = nullptr;
  for (auto* bar : qt_widget(child->hwnd)->findChildren<QScrollBar*>())
    if (bar->orientation() == Qt::Vertical) vertical = bar;
  ASSERT_NE(vertical, nullptr);
  EXPECT_EQ(qt_widget(child->hwnd)->findChildren<QScrollBar*>().size(), 1) << "no horizontal bar was asked for";
  Y_set_scrollbar(child, false, 20, 0, 100, 10);
  EXPECT_EQ(vertical->value(), 20);
  vertical->setValue(35);  // as the user leaves it
  // The values are compared with those of the previous call, not with the bar itself, which stands
  // at 35 by now.
  Y_set_scrollbar(child, false, 20, 0, 100, 10);
  EXPECT_EQ(vertical->value(), 35) << "the same values again leave the bar alone";
  Y_set_scrollbar(child, false, 25, 0, 100, 10);
  EXPECT_EQ(vertical->value(), 25);
  Y_close_window(*canvas);
}

TEST(ChildLayout, AControlFillsItsWindow) {
  ui_session();
  window_info_type* canvas = open_canvas();
  window_info_type* list = nullptr;
  Y_open_window(Y_window_type::Y_listbox, canvas, 0, 0, 0, 400, 400, window_option::per_mille, 0, "", nullptr, list,
                {});
  QWidget* shown = qt_widget(canvas->hwnd);
  shown->resize(shown->width() + 200, shown->height() + 100);
  window_backend& backend = ui_session().backend();
  const pixel_rect host = backend.client_geometry(list->hwnd);
  // The listbox has two windows: hwnd is the host that the layout places, control_hwnd the list
  // inside it. In the host's coordinates the list must start at 0, 0 and have the size of the
  // host.
  EXPECT_EQ(backend.client_geometry(list->control_hwnd), (pixel_rect{0, 0, host.width(), host.height()}));
  Y_close_window(*canvas);
}

TEST(Refresh, ModeTwoRepaintsTheWindowsOfTheTreeAfterInputButNotAfterScrolling) {
  ui_session();
  window_info_type* canvas = open_canvas();
  int paints = 0;
  window_info_type* typing = nullptr;
  window_info_type* other = nullptr;
  Y_open_window(Y_window_type::Y_singlegraphic, canvas, 0, 0, 0, 500, 500, window_option::per_mille, 0, "", nullptr,
                typing, {});
  Y_open_window(Y_window_type::Y_singlegraphic, canvas, 0, 500, 0, 500, 500, window_option::per_mille, 0, "", nullptr,
                other,
                [&](window_info_type&, Y_event_type event, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                    std::int32_t&) { paints += event == Y_event_type::Y_ev_paint; });
  // The mode is set on the window that gets the input, while the paints are counted in its
  // sibling.
  typing->refresh_mode = 2;
  // Paints from opening the windows may still be queued; they are worked off before the counter
  // goes to 0.
  QCoreApplication::processEvents();
  paints = 0;
  turn_wheel(typing->hwnd, 120);
  QCoreApplication::processEvents();
  EXPECT_EQ(paints, 0);
  press_key(typing->hwnd, Qt::Key_A);
  QCoreApplication::processEvents();
  EXPECT_EQ(paints, 1);
  Y_close_window(*canvas);
}

}  // namespace
}  // namespace sombrelk
