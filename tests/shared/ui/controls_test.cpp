/*
 * Operates real Qt controls through the framework's numbered operations and checks which events
 * come back when a user works with them. The fixture opens a main window for each test; controls
 * opened on it share a recorder that appends to one list of events and one of texts. Tests fill a
 * control by operations, act on the Qt widget beneath it with simulated clicks, keys and drops,
 * then compare the lists. Changes made by operations should mostly stay silent, so several tests
 * check for an empty list first. The last test moves the real mouse pointer and uses a window of
 * its own.
 */
#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "compat/values/arrays.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "ui/control_operations.hpp"
#include "ui/detail/bitmaps.hpp"
#include "ui/event_dispatch.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

// One recorded event with the two numbers that matter for it, which are not always the first two
// parameters of the call. Comparison and printing let whole lists be compared and shown when a
// test fails.
struct heard {
  Y_event_type event;
  std::intptr_t p1;
  std::intptr_t p2;
  friend bool operator==(const heard&, const heard&) = default;
  friend std::ostream& operator<<(std::ostream& out, const heard& got) {
    return out << "{" << static_cast<int>(got.event) << ", " << got.p1 << ", " << got.p2 << "}";
  }
};

/// A canvas whose controls record, in order, the events that their procedures hear. Texts that an event points to
/// are copied as they are at the call.
class Controls : public testing::Test {
 protected:
  void SetUp() override {
    ui_session();
    Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 100, 100, 2000, 1400, 0, 0, "Controls", nullptr, canvas, {});
    QWidget* shown = qt_widget(canvas->hwnd);
    shown->show();
    shown->activateWindow();
    // Focus and key input go to the active window, so a test does not begin before the window is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
  }
  void TearDown() override {
    // The canvas is still null if the setup stopped before opening it.
    if (canvas) Y_close_window(*canvas);
  }
  window_info_type* open(Y_window_type kind, std::uint32_t options = 0, std::string_view title = "") {
    window_info_type* control = nullptr;
    Y_open_window(kind, canvas, 0, 100, 100, 800, 600, options, 0, title, nullptr, control, recorder());
    return control;
  }
  // The procedure holds a pointer to the fixture and writes to its lists, so the controls must not
  // outlive it. Where a parameter is the address of a text, a 0 is recorded in its place, because
  // addresses differ from run to run.
  window_event_procedure recorder() {
    return [this](window_info_type&, Y_event_type event, std::intptr_t p1, std::intptr_t p2, std::intptr_t p3,
                  std::intptr_t, std::int32_t&) {
      switch (event) {
        case Y_event_type::Y_ev_text:
          texts.push_back(*reinterpret_cast<const std::string*>(p1));
          events.push_back({event, 0, p2});
          break;
        case Y_event_type::Y_ev_tree_label:
          texts.push_back(*reinterpret_cast<const std::string*>(p2));
          events.push_back({event, p1, 0});
          break;
        case Y_event_type::Y_ev_key:
          // The key code comes in the third parameter and is kept as the first number.
          events.push_back({event, p3, 0});
          break;
        case Y_event_type::Y_ev_select:
        case Y_event_type::Y_ev_list_double:
        case Y_event_type::Y_ev_button:
        case Y_event_type::Y_ev_tree_select:
        case Y_event_type::Y_ev_tree_click:
        case Y_event_type::Y_ev_tree_right_click:
        case Y_event_type::Y_ev_tree_double:
        case Y_event_type::Y_ev_tree_expand:
        case Y_event_type::Y_ev_tree_drop:
        case Y_event_type::Y_ev_slider:
          events.push_back({event, p1, p2});
          break;
        // Other events are left out, so that the expected lists hold only what the controls
        // report.
        default:
          break;
      }
    };
  }
  static std::intptr_t op(window_info_type* control, control_operation operation, std::intptr_t a = 0,
                          std::intptr_t b = 0, std::string_view text = {}) {
    return Y_control_message(control, operation, a, b, text);
  }
  template <class Widget>
  static Widget& widget_of(window_info_type* control) {
    // A control has its Qt widget under `control_hwnd`, whereas the tests reach the canvas through
    // `hwnd`. The cast also checks that the framework chose the expected class of widget.
    auto* found = qobject_cast<Widget*>(qt_widget(control->control_hwnd));
    EXPECT_NE(found, nullptr);
    return *found;
  }

  window_info_type* canvas = nullptr;
  std::vector<heard> events;
  std::vector<std::string> texts;
};

TEST_F(Controls, AListPutsTheTextAfterATabAtTheStopItWasGiven) {
  window_info_type* list = open(Y_window_type::Y_listbox);
  op(list, control_operation::append_item, 0, 0, "A\tB");
  QListWidget& shown = widget_of<QListWidget>(list);
  // Where the second run of dark columns (the B) begins in the first row, as drawn.
  const auto second_letter_at = [&](int stop) {
    // The operation gets the number of stops and the address of this array, which counts from one;
    // only the first stop is filled in.
    StaticArray<std::int32_t, 1, 25> stops;
    stops[1] = stop;
    op(list, control_operation::set_tab_stops, 1, reinterpret_cast<std::intptr_t>(&stops));
    const QImage row = shown.viewport()->grab(shown.visualItemRect(shown.item(0))).toImage();
    int runs = 0;
    bool in_run = false;
    for (int x = 0; x < row.width(); ++x) {
      bool dark = false;
      for (int y = 0; y < row.height() && !dark; ++y) dark = qGray(row.pixel(x, y)) < 128;
      // A run begins where a dark column follows a light one. The A is the first run, so the
      // second start is the left edge of the B.
      if (dark && !in_run && ++runs == 2) return x;
      in_run = dark;
    }
    // No second run was found; the comparisons below fail on this value.
    return -1;
  };
  const int character = ui_session().backend().metrics().dialog_unit_x;
  // The distances below are multiples of this unit and would say nothing if it were 0.
  ASSERT_GT(character, 0);
  const int near = second_letter_at(10);
  const int far = second_letter_at(30);
  ASSERT_GT(near, 10 * character);
  // The stops differ by 30 - 10 = 20 characters. Taking the difference removes the margin of the
  // row and the space in front of the B itself; one pixel is left for rounding.
  EXPECT_NEAR(far - near, 20 * character, 1);
}

TEST_F(Controls, AListCountsFromOneAndReportsWhatTheUserPicks) {
  window_info_type* list = open(Y_window_type::Y_listbox);
  for (const char* item : {"keel", "deck", "hold"}) op(list, control_operation::append_item, 0, 0, item);
  // Position 2 gives keel, frame, deck, hold; deleting position 1 then leaves frame, deck, hold.
  op(list, control_operation::insert_item, 2, 0, "frame");
  op(list, control_operation::delete_item, 1);
  QListWidget& shown = widget_of<QListWidget>(list);
  ASSERT_EQ(shown.count(), 3);
  EXPECT_EQ(shown.item(0)->text(), "frame");
  // As positions count from one, 0 means that nothing is selected; selecting 0 below clears the
  // selection.
  EXPECT_EQ(op(list, control_operation::selected_item), 0);
  op(list, control_operation::select_item, 3);
  EXPECT_EQ(op(list, control_operation::selected_item), 3);
  op(list, control_operation::select_item, 0);
  EXPECT_EQ(op(list, control_operation::selected_item), 0);
  EXPECT_TRUE(events.empty()) << "the framework's own selections are not reported";

  // Qt counts from zero, so its item 1 is position 2 in the events. The double click lands on an
  // item already selected, so it adds no second select event.
  const QPoint second = shown.visualItemRect(shown.item(1)).center();
  QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, second);
  double_click(shown.viewport(), second);
  const std::vector<heard> expected = {{Y_event_type::Y_ev_select, 2, 0}, {Y_event_type::Y_ev_list_double, 2, 0}};
  EXPECT_EQ(events, expected);
}

TEST_F(Controls, AListWithSeveralSelectionsFillsAnArrayFromOne) {
  constexpr std::uint32_t several = 0x80000000;
  window_info_type* list = open(Y_window_type::Y_listbox, several);
  for (const char* item : {"a", "b", "c", "d"}) op(list, control_operation::append_item, 0, 0, item);
  // The first number switches the selection on or off, the second is the position.
  op(list, control_operation::set_item_selected, 1, 1);
  op(list, control_operation::set_item_selected, 1, 3);
  // The operation receives the address of this array, fills it from index 1 and returns how many
  // positions it wrote. Only that many entries count; there is room here for more than the four
  // items.
  Array<std::int32_t> positions(index_range{1, 5});
  EXPECT_EQ(op(list, control_operation::selected_items, reinterpret_cast<std::intptr_t>(&positions)), 2);
  EXPECT_EQ(positions[1], 1);
  EXPECT_EQ(positions[2], 3);
  op(list, control_operation::set_item_selected, 0, 1);
  // With position 1 switched off, the remaining 3 moves up to the first entry.
  EXPECT_EQ(op(list, control_operation::selected_items, reinterpret_cast<std::intptr_t>(&positions)), 1);
  EXPECT_EQ(positions[1], 3);
}

TEST_F(Controls, AnEditReportsFocusAndEveryChangeWhenAskedTo) {
  constexpr std::uint32_t every_change = 0x40000000;
  for (const bool every : {true, false}) {
    events.clear();
    texts.clear();
    window_info_type* edit = open(Y_window_type::Y_editbox, every ? every_change : 0, "draught");
    window_info_type* other = open(Y_window_type::Y_editbox);
    QLineEdit& field = widget_of<QLineEdit>(edit);
    field.setFocus();
    // Puts the caret at the end with nothing selected, so that the typed digits follow "draught"
    // and do not replace it.
    field.end(false);
    QTest::keyClicks(&field, "12");
    // Moving the focus away makes the first field report its final text.
    widget_of<QLineEdit>(other).setFocus();
    // The second number tells the occasion: 2 when the field gains focus, 1 after a change, 0 when
    // it loses focus. With every change asked for, typing 12 gives 2, 1, 1, 0; without it only 2
    // and 0.
    std::vector<heard> expected = {{Y_event_type::Y_ev_text, 0, 2}};
    std::vector<std::string> expected_texts = {"draught"};
    if (every) {
      expected.insert(expected.end(), {{Y_event_type::Y_ev_text, 0, 1}, {Y_event_type::Y_ev_text, 0, 1}});
      expected_texts.insert(expected_texts.end(), {"draught1", "draught12"});
    }
    expected.push_back({Y_event_type::Y_ev_text, 0, 0});
    expected_texts.push_back("draught12");
    // The other field's own focus comes after.
    ASSERT_GE(events.size(), expected.size()) << every;
    // Both fields write to the same lists, so what the second one adds is cut off before
    // comparing.
    events.resize(expected.size());
    texts.resize(expected_texts.size());
    EXPECT_EQ(events, expected) << every;
    EXPECT_EQ(texts, expected_texts) << every;
    // The text comes back as the address of a string, passed as a number.
    EXPECT_EQ(*reinterpret_cast<const std::string*>(op(edit, control_operation::get_text)), "draught12");
    Y_close_window(*other);
    Y_close_window(*edit);
  }
}

TEST_F(Controls, AComboBoxReportsTheChoiceThenItsText) {
  window_info_type* combo = open(Y_window_type::Y_combobox);
  for (const char* item : {"fresh", "salt"}) op(combo, control_operation::append_item, 0, 0, item);
  QComboBox& shown = widget_of<QComboBox>(combo);
  ASSERT_TRUE(shown.isEditable());
  shown.lineEdit()->setFocus();
  // Drops whatever taking the focus reported, so that only the choice remains.
  events.clear();
  texts.clear();
  shown.setCurrentIndex(1);
  // Qt sends this signal only for a choice by the user, not for an index set from code, so the
  // test sends it itself.
  emit shown.activated(1);
  EXPECT_EQ(events, (std::vector<heard>{{Y_event_type::Y_ev_select, 2, 0}}));
  EXPECT_EQ(op(combo, control_operation::selected_item), 2);
}

TEST_F(Controls, ATreeTakesItemsInTheirPlaceAndReportsTheUser) {
  window_info_type* tree = open(Y_window_type::Y_treeview, 0x08000000);
  // The first number is the parent, with 0 for the top level. The second is the place: 0 for the
  // end, -1 for the start, or the item to come after. The top level grows from hull, deck to keel,
  // hull, deck and then keel, hull, frame, deck.
  const std::intptr_t hull = op(tree, control_operation::insert_tree_item, 0, 0, "hull");
  const std::intptr_t deck = op(tree, control_operation::insert_tree_item, 0, 0, "deck");
  const std::intptr_t keel = op(tree, control_operation::insert_tree_item, 0, -1, "keel");
  const std::intptr_t frame = op(tree, control_operation::insert_tree_item, 0, hull, "frame");
  const std::intptr_t plate = op(tree, control_operation::insert_tree_item, hull, 0, "plate");
  window_backend& backend = ui_session().backend();
  EXPECT_EQ(backend.tree_children(tree->control_hwnd, 0), (std::vector<tree_item>{keel, hull, frame, deck}));
  EXPECT_EQ(backend.tree_children(tree->control_hwnd, hull), (std::vector<tree_item>{plate}));
  // The number 1 makes the text bold; the deck is by now the fourth item at the top level.
  op(tree, control_operation::set_tree_item_text, deck, 1, "main deck");
  QTreeWidget& shown = widget_of<QTreeWidget>(tree);
  EXPECT_TRUE(shown.topLevelItem(3)->font(0).bold());
  EXPECT_EQ(op(tree, control_operation::select_tree_item, deck), 1);
  EXPECT_EQ(op(tree, control_operation::selected_tree_item), deck);
  EXPECT_TRUE(events.empty()) << "the framework's own changes are not reported";

  shown.setFocus();
  const QPoint at = shown.visualItemRect(shown.topLevelItem(1)).center();
  // The deck is selected, so a click on the hull changes the selection, and that is reported
  // before the click.
  QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, at);
  shown.expandItem(shown.topLevelItem(1));
  QTest::keyClick(&shown, Qt::Key_F5);
  shown.editItem(shown.topLevelItem(0));
  // While an item is being edited, Qt keeps a line edit as a child of the tree. The keys typed
  // into it do not appear among the recorded events.
  auto* editor = shown.findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "bar keel");
  QTest::keyClick(editor, Qt::Key_Return);
  // Qt's item delegate hands over the text through a queued call after Return, so the label event
  // comes only once the queue is served.
  QCoreApplication::processEvents();
  const std::vector<heard> expected = {{Y_event_type::Y_ev_tree_select, hull, 0},
                                       {Y_event_type::Y_ev_tree_click, hull, 0},
                                       {Y_event_type::Y_ev_tree_expand, hull, 0},
                                       {Y_event_type::Y_ev_key, 116, 0},
                                       {Y_event_type::Y_ev_tree_label, keel, 0}};
  EXPECT_EQ(events, expected);
  EXPECT_EQ(texts, (std::vector<std::string>{"bar keel"}));

  events.clear();
  // The hull is the selected item, so taking away the others changes no selection and reports
  // nothing.
  for (const std::intptr_t item : {keel, frame, deck}) op(tree, control_operation::delete_tree_item, item);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(op(tree, control_operation::delete_tree_item, 0), 0);
  // The plate goes with its parent, yet there is a single event, with 0 for no selection.
  op(tree, control_operation::delete_tree_item, hull);
  EXPECT_EQ(events, (std::vector<heard>{{Y_event_type::Y_ev_tree_select, 0, 0}})) << "the last item went";
}

TEST_F(Controls, ATreeReportsRightClicksDoubleClicksAndCollapses) {
  window_info_type* tree = open(Y_window_type::Y_treeview);
  const std::intptr_t hull = op(tree, control_operation::insert_tree_item, 0, 0, "hull");
  const std::intptr_t plate = op(tree, control_operation::insert_tree_item, hull, 0, "plate");
  const std::intptr_t deck = op(tree, control_operation::insert_tree_item, 0, 0, "deck");
  // The hull has to be open, or collapsing it further on would change nothing and send no event.
  op(tree, control_operation::expand_tree_item, hull, 0);
  QTreeWidget& shown = widget_of<QTreeWidget>(tree);
  const auto centre = [&shown](QTreeWidgetItem* item) { return shown.visualItemRect(item).center(); };
  QTreeWidgetItem* deck_item = shown.topLevelItem(1);
  // The test builds the context menu event itself, because a simulated right click does not
  // produce one. It carries the place both within the viewport and on the screen.
  QContextMenuEvent menu(QContextMenuEvent::Mouse, centre(deck_item), shown.viewport()->mapToGlobal(centre(deck_item)));
  QCoreApplication::sendEvent(shown.viewport(), &menu);
  // The window record remembers which item was under the right click.
  EXPECT_EQ(tree->tree_item, deck);
  QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, centre(deck_item));
  double_click(shown.viewport(), centre(deck_item));
  op(tree, control_operation::select_tree_item, plate);
  shown.collapseItem(shown.topLevelItem(0));
  // Pressing an item selects it and clicks it as well; what matters here is the rest, in order.
  std::erase_if(events, [](const heard& got) {
    return got.event == Y_event_type::Y_ev_tree_click || got.event == Y_event_type::Y_ev_tree_select;
  });
  const std::vector<heard> expected = {{Y_event_type::Y_ev_tree_right_click, deck, 0},
                                       {Y_event_type::Y_ev_tree_double, deck, 0},
                                       {Y_event_type::Y_ev_tree_expand, hull, -1}};
  EXPECT_EQ(events, expected);
}

TEST_F(Controls, ATreeReportsAnItemDroppedOntoAnotherOrOntoNothing) {
  window_info_type* tree = open(Y_window_type::Y_treeview);
  const std::intptr_t hull = op(tree, control_operation::insert_tree_item, 0, 0, "hull");
  const std::intptr_t deck = op(tree, control_operation::insert_tree_item, 0, 0, "deck");
  const std::intptr_t keel = op(tree, control_operation::insert_tree_item, 0, 0, "keel");
  QTreeWidget& shown = widget_of<QTreeWidget>(tree);
  op(tree, control_operation::select_tree_item, keel);
  events.clear();
  // As in a real drag of a tree item: the tree takes the drag's entry, then the drop.
  const auto drop_at = [&shown](QPoint at) {
    QMimeData dragged;
    // This is the type under which Qt's item views pass their own items. Its data are empty, so
    // the dragged item in the events cannot come from them; it is the selected keel.
    dragged.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray());
    QDragEnterEvent enter(at, Qt::MoveAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(shown.viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::MoveAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(shown.viewport(), &drop);
  };
  drop_at(shown.visualItemRect(shown.topLevelItem(0)).center());
  // Close to the lower edge, below the three rows, there is no item, and the target is reported as
  // 0.
  drop_at({5, shown.viewport()->height() - 2});
  const std::vector<heard> expected = {{Y_event_type::Y_ev_tree_drop, keel, hull},
                                       {Y_event_type::Y_ev_tree_drop, keel, 0}};
  EXPECT_EQ(events, expected);
  EXPECT_EQ(ui_session().backend().tree_children(tree->control_hwnd, 0), (std::vector<tree_item>{hull, deck, keel}))
      << "the tree itself moves nothing";
}

TEST_F(Controls, ATreeCanBeKeptFromOpeningItemsOnADoubleClickAndFromSearching) {
  for (const bool suppressed : {false, true}) {
    window_info_type* tree = open(Y_window_type::Y_treeview);
    // The flags are set on the record of an open tree and count for the input that follows.
    tree->suppress_tree_double_click = suppressed;
    tree->suppress_tree_typing = suppressed;
    const std::intptr_t hull = op(tree, control_operation::insert_tree_item, 0, 0, "hull");
    op(tree, control_operation::insert_tree_item, hull, 0, "plate");
    const std::intptr_t deck = op(tree, control_operation::insert_tree_item, 0, 0, "deck");
    QTreeWidget& shown = widget_of<QTreeWidget>(tree);
    shown.setFocus();
    const QPoint at = shown.visualItemRect(shown.topLevelItem(0)).center();
    QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, at);
    double_click(shown.viewport(), at);
    EXPECT_EQ(shown.topLevelItem(0)->isExpanded(), !suppressed) << suppressed;
    // Qt searches by typed letter, so D moves the selection from the hull to the deck unless
    // typing is suppressed.
    QTest::keyClick(&shown, Qt::Key_D);
    EXPECT_EQ(op(tree, control_operation::selected_tree_item) == deck, !suppressed) << suppressed;
    Y_close_window(*tree);
  }
}

TEST_F(Controls, ABitmapButtonShowsItsPicture) {
  constexpr std::uint32_t stretched = 0x40000000;
  for (const bool stretch : {false, true}) {
    window_info_type* button = open(Y_window_type::Y_bitmapbutton, stretch ? stretched : 0, "Go");
    Y_bitmap_type* picture = nullptr;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(Y_open_bitmapEx("GO", {}, Y_bitmap_source::text, picture, width, height, 0xFFFFFF, 0));
    op(button, control_operation::set_button_bitmap, reinterpret_cast<std::intptr_t>(picture));
    auto& shown = widget_of<QAbstractButton>(button);
    EXPECT_FALSE(shown.icon().isNull()) << stretch;
    // A stretched picture fills the button; otherwise it keeps the size that opening it returned.
    const QSize expected = stretch ? shown.size() : QSize(width, height);
    EXPECT_EQ(shown.iconSize(), expected) << stretch;
    // The button goes first, so that it does not outlive the picture it shows.
    Y_close_window(*button);
    Y_close_bitmap(picture);
  }
}

TEST_F(Controls, AVerticalSliderHasItsMaximumAtTheTopAndAWideRange) {
  window_info_type* slider = open(Y_window_type::Y_vslider);
  op(slider, control_operation::set_slider_minimum, 0);
  op(slider, control_operation::set_slider_maximum, 100);
  op(slider, control_operation::set_slider_position, 30);
  window_backend& backend = ui_session().backend();
  // The widget holds the mirrored value, minimum + maximum - position: 0 + 100 - 30 = 70.
  EXPECT_EQ(backend.position(slider->control_hwnd), 70);
  QSlider& shown = widget_of<QSlider>(slider);
  EXPECT_EQ(shown.tickInterval(), 10);
  // The widget's minimum of 0 is reported as 100 by the same mirroring. The second number is 0 for
  // a move and 1 when the slider is let go, which the two calls below imitate.
  shown.triggerAction(QAbstractSlider::SliderToMinimum);
  shown.setSliderDown(true);
  shown.setSliderDown(false);
  const std::vector<heard> expected = {{Y_event_type::Y_ev_slider, 100, 0}, {Y_event_type::Y_ev_slider, 100, 1}};
  EXPECT_EQ(events, expected);
  EXPECT_EQ(shown.toolTip(), "100");

  // Kept in 16 bits, 200000 would turn into 3392. The ticks stay at a tenth of the range.
  op(slider, control_operation::set_slider_maximum, 200000);
  EXPECT_EQ(backend.range(slider->control_hwnd), (std::pair{0, 200000})) << "not cut to 16 bits";
  EXPECT_EQ(shown.tickInterval(), 20000);
}

TEST_F(Controls, AButtonReportsItsPressAndACommandSentToIt) {
  window_info_type* button = open(Y_window_type::Y_button, 0, "Calculate");
  widget_of<QAbstractButton>(button).click();
  // The command is heard just like a press: its number 7 appears in neither of the recorded
  // numbers.
  op(button, control_operation::send_command, 7);
  EXPECT_EQ(events, (std::vector<heard>{{Y_event_type::Y_ev_button, 0, 0}, {Y_event_type::Y_ev_button, 0, 0}}));
  op(button, control_operation::set_caption, 0, 0, "Again");
  EXPECT_EQ(widget_of<QAbstractButton>(button).text(), "Again");
}

TEST_F(Controls, OperationsWithoutAControlOrOfAnotherKindDoNothing) {
  window_info_type* edit = open(Y_window_type::Y_editbox);
  EXPECT_EQ(op(nullptr, control_operation::append_item, 0, 0, "x"), 0);
  // An edit field has no items, so list and tree operations return 0 and leave its text alone.
  EXPECT_EQ(op(edit, control_operation::append_item, 0, 0, "x"), 0);
  EXPECT_EQ(op(edit, control_operation::insert_tree_item, 0, 0, "x"), 0);
  EXPECT_EQ(op(edit, control_operation::unused_30, 1, 2, "x"), 0);
  EXPECT_EQ(widget_of<QLineEdit>(edit).text(), "");
}

TEST_F(Controls, ABusyWindowHearsNavigationKeysButNoTyping) {
  window_info_type* child = nullptr;
  std::vector<std::intptr_t> keys;
  Y_open_window(Y_window_type::Y_singlegraphic, canvas, 0, 0, 0, 800, 600, 0, 0, "Busy", nullptr, child,
                [&](window_info_type&, Y_event_type event, std::intptr_t, std::intptr_t, std::intptr_t p3,
                    std::intptr_t, std::int32_t&) {
                  // Keys and characters go into one list, so that their order relative to each
                  // other can be checked.
                  if (event == Y_event_type::Y_ev_key || event == Y_event_type::Y_ev_char) keys.push_back(p3);
                });
  Y_set_input_blocked(*child, true, false);
  press_key(child->hwnd, Qt::Key_A);
  press_key(child->hwnd, Qt::Key_F5);
  qt_widget(child->hwnd)->close();
  // F5 arrives as 116, while the letter typed before it is lost.
  EXPECT_EQ(keys, (std::vector<std::intptr_t>{116}));
  EXPECT_EQ(Y_find_window_by_handle(child->hwnd), child) << "a busy window cannot be closed";
  Y_set_input_blocked(*child, false, false);
  press_key(child->hwnd, Qt::Key_A);
  // The letter typed while the window was busy is not delivered late: only the new one is added.
  EXPECT_EQ(keys, (std::vector<std::intptr_t>{116, 'a'}));
}

}  // namespace
}  // namespace sombrelk

namespace sombrelk {
namespace {

TEST(ArrowKeys, MoveThePointerByAStepThatCtrlHalvesAndDoubles) {
  ui_session();
  window_info_type* canvas = nullptr;
  Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 100, 100, 1000, 800, 0, 0, "Arrows", nullptr, canvas, {});
  // Closed however the test ends, so that no later test finds this window as the root.
  const std::unique_ptr<window_info_type, void (*)(window_info_type*)> closing(
      canvas, [](window_info_type* window) { Y_close_window(*window); });
  std::vector<std::intptr_t> keys;
  window_info_type* child = nullptr;
  Y_open_window(Y_window_type::Y_singlegraphic, canvas, 0, 0, 0, 1000, 1000, window_option::per_mille, 0, "", nullptr,
                child,
                [&](window_info_type&, Y_event_type event, std::intptr_t, std::intptr_t, std::intptr_t p3,
                    std::intptr_t, std::int32_t&) {
                  if (event == Y_event_type::Y_ev_key) keys.push_back(p3);
                });
  QWidget* shown = qt_widget(child->hwnd);
  // An X server shows the window, and then tells of the pointer that moved over it, a moment later; it tells only of
  // a move, so a pointer that stands there already goes away first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(shown->window()));
  const QPoint start = shown->mapToGlobal(QPoint(40, 30));
  if (QCursor::pos() == start) QCursor::setPos(start + QPoint(10, 10));
  QCursor::setPos(start);
  ASSERT_TRUE(served_until([&] {
    ui_session().backend().dispatch_pending();
    return child->last_mouse_pixels == pixel_point{40, 30};
  }));
  // Six halvings bring the step down to its lower limit of 1; the two doublings after that give 1,
  // 2, 4.
  for (int press = 0; press < 6; ++press) press_key(child->hwnd, Qt::Key_Left, true);
  EXPECT_EQ(Y_cursor_key_step(), 1) << "halved, never below 1";
  press_key(child->hwnd, Qt::Key_Right, true);
  press_key(child->hwnd, Qt::Key_Right, true);
  EXPECT_EQ(Y_cursor_key_step(), 4);
  press_key(child->hwnd, Qt::Key_Up);
  // One press moves by the step, from 30 to 26. The x is still 40, so with Ctrl the arrows changed
  // the step and not the pointer.
  EXPECT_EQ(QCursor::pos(), shown->mapToGlobal(QPoint(40, 26)));
  // The toolkit hears of the move only when the server tells of it. Were the window closed before, the toolkit would
  // keep the old place as the pointer's, and a later move back there would pass unseen.
  EXPECT_TRUE(served_until([&] {
    ui_session().backend().dispatch_pending();
    return child->last_mouse_pixels == pixel_point{40, 26};
  })) << "the window hears where the arrow moved the pointer";
  press_key(child->hwnd, Qt::Key_PageDown);
  EXPECT_EQ(keys, (std::vector<std::intptr_t>{34})) << "the arrows raise no event";
  // With this switched off, an arrow is a key like any other: Up is reported as 38.
  child->arrow_keys_move_cursor = false;
  press_key(child->hwnd, Qt::Key_Up);
  EXPECT_EQ(keys, (std::vector<std::intptr_t>{34, 38}));
}

}  // namespace
}  // namespace sombrelk
