// The table of reported messages, on the real backend.

#include <gmock/gmock.h>

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QRect>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "base/messages/message_table.hpp"
#include "screens/messages/message_table.hpp"
#include "screens/table/table_runner.hpp"
#include "tests/shared/screens/scripted_table.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"
#include "tests/support/surroundings.hpp"
#include "ui/contrast.hpp"
#include "ui/popup/popup_layout.hpp"
#include "ui/table/drawn_cells.hpp"
#include "ui/table/table_screen.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

using namespace testing;
using enum CER_nature_of_message_type;

/// The control of the settings dialog's first line.
constexpr int first_line = 51;
// The controls are numbered on from the first line: 51 is the box, 53 the warnings' sample with
// its buttons at 54 to 56, and 57 the errors' sample with its buttons at 58 to 60. A control added
// in between shifts all later numbers.
constexpr int warnings_box = first_line;
constexpr int warning_sample = first_line + 2;
constexpr int warning_default_button = first_line + 5;
constexpr int error_sample = first_line + 6;
constexpr int error_background_button = first_line + 8;

// Default-constructed, so the expectations follow the colours that the type itself starts with.
constexpr CER_message_colours defaults;

// Gives each test one error and one warning to report. The error has a manual page and lets an
// extra text replace its description; the warning has neither, so the two cover both cases in most
// columns.
class MessageTable : public Test {
 protected:
  // Reports are kept outside the fixture and would otherwise show up as rows in the next test.
  ~MessageTable() override { CER_clear_messages(); }

  // The order of the members matters: the variable needs the folder's path, and it is set before
  // the session is asked for. On destruction the variable goes first and the folder after it.
  working_folder folder;
  scoped_variable own_store{"XDG_CONFIG_HOME", folder.path()};
  const qt_backend_session& session = ui_session();
  scripted_user user;
  scripted_table table;
  // The error is registered before the warning, yet rows come in the order of the first reports,
  // as the next test shows by reporting the warning first.
  std::int32_t error = CER_register_message({.title = "Messages input",
                                             .description = "Deck missing",
                                             .manual = "deck.html#missing",
                                             .nature = Error,
                                             .message_body_can_be_description = true});
  std::int32_t warning =
      CER_register_message({.title = "Messages input", .description = "Low deck", .nature = Warning});
};

TEST_F(MessageTable, RowsAreDrawnInTheColoursOfTheirNatureAndShowALoneExtraTextAsTheDescription) {
  CER_report_message(true, warning, 0, "frame 12 to frame 20");
  CER_report_message(true, error, 0, "Deck 2");
  CER_report_message(true, warning);
  const auto rows = CER_message_rows();
  message_table_screen screen(rows);

  EXPECT_EQ(screen.title_lines(), std::vector<std::string>{"Messages input"});
  EXPECT_EQ(screen.row_count(), 2);
  // "Deck missing" has 12 characters. It sets the width although the row itself shows the shorter
  // "Deck 2".
  EXPECT_EQ(screen.width(1), 12) << "the longest description";
  EXPECT_EQ(screen.width(2), 10);
  // The count column is as wide as its heading, "No. of times given", which has 18 characters.
  EXPECT_EQ(screen.width(3), 18);
  // The columns take 12 + 10 + 18 = 40, and the window is 10 wider than that.
  EXPECT_EQ(screen.window_width(), 50);
  EXPECT_EQ(screen.window_height(), 7);
  EXPECT_EQ(screen.heading(3)->text, "No. of times given");
  EXPECT_FALSE(screen.heading(4));
  EXPECT_TRUE(screen.skipped_column(2) && screen.skipped_column(3) && !screen.skipped_column(1));

  // The warning: two reports, one with an extra text. The error: its one report's extra text stands for it.
  EXPECT_EQ(column_texts(screen, 1), (std::vector<std::string>{"Low deck", "Deck 2"}));
  EXPECT_EQ(column_texts(screen, 2), (std::vector<std::string>{"Yes", "Yes"}));
  EXPECT_EQ(column_texts(screen, 3), (std::vector<std::string>{"2", "1"}));
  for (int column = 1; column <= 3; ++column) {
    const auto warned = screen.cell(1, column).colours;
    const auto failed = screen.cell(2, column).colours;
    // The colours are optional, so this must stop the test before they are dereferenced below.
    ASSERT_TRUE(warned && failed);
    EXPECT_EQ(warned->text, defaults.warning_text);
    // The lowest byte of a colour is red: 0x7DBEFF is red FF, green BE and blue 7D.
    EXPECT_EQ(warned->background, 0x7DBEFFU) << "light orange";
    EXPECT_EQ(failed->text, 0xFFFFFFU);
    EXPECT_EQ(failed->background, defaults.error_background);
  }
}

TEST_F(MessageTable, AMessageReportedTwiceShowsItsDescriptionAndOneWithoutExtraTextHasNoMore) {
  CER_report_message(true, error, 0, "Deck 2");
  CER_report_message(true, error, 0, "Deck 3");
  CER_report_message(true, warning);
  const auto rows = CER_message_rows();
  message_table_screen screen(rows);
  // With "Deck 2" and "Deck 3" no single extra text can stand for the message, so the registered
  // description returns.
  EXPECT_EQ(column_texts(screen, 1), (std::vector<std::string>{"Deck missing", "Low deck"}));
  EXPECT_EQ(column_texts(screen, 2), (std::vector<std::string>{"Yes", "No"}));
}

TEST_F(MessageTable, ATooWideTableNarrowsTheCountColumn) {
  const auto long_one = CER_register_message({.title = "Messages calculation", .description = std::string(110, 'x')});
  CER_report_message(true, long_one);
  const auto rows = CER_message_rows();
  const message_table_screen screen(rows);
  // The description of 110 characters is cut to 100, and the count column gives up its heading's
  // width, going from 18 to 10. That makes 120 for the columns and again 10 more for the window.
  EXPECT_EQ(screen.width(1), 100);
  EXPECT_EQ(screen.width(2), 10);
  EXPECT_EQ(screen.width(3), 10);
  EXPECT_EQ(screen.window_width(), 130);
  EXPECT_EQ(screen.cell(1, 2).text, "Yes") << "the description is longer than its column";
}

TEST_F(MessageTable, HiddenWarningsLeaveTheErrorsUntilTheSettingsShowThemAgain) {
  // The warning is still reported and kept in the rows; only the screen leaves it out. That is why
  // the same rows can show it again further down.
  CER_set_shows_warnings(false);
  CER_report_message(true, warning);
  CER_report_message(true, error);
  const auto rows = CER_message_rows();
  message_table_screen screen(rows);
  EXPECT_EQ(column_texts(screen, 1), std::vector<std::string>{"Deck missing"});

  // The user ticks the box and puts the warnings' colours back to the defaults.
  const CER_message_colours stored{0x112233, 0x445566, 0x778899, 0xAABBCC};
  CER_set_colours(stored);
  message_table_screen coloured(rows);
  EXPECT_EQ(coloured.cell(1, 1).colours->background, stored.error_background);
  std::vector<QRect> buttons;
  // The clicks are queued before the command, because the dialog it opens must be answered before
  // the command returns and the checks can run.
  soon([&] {
    // Runs over controls 53 to 60, so the index is the control's number minus 53: the warnings'
    // group starts at 0 and the errors' at 4.
    for (int control = first_line + 2; control <= first_line + 9; ++control)
      buttons.push_back(dialog_control(control)->geometry());
    click(warnings_box);
    click(warning_default_button);
    click(popup_ok_button);
  });
  coloured.command("S", 1, 1, table);
  EXPECT_EQ(column_texts(coloured, 1), (std::vector<std::string>{"Low deck", "Deck missing"}));
  // The change in settings has to make the open table build its rows anew, here from one row to
  // two.
  EXPECT_EQ(table.rebuilds, 1);
  // Each group's sample, then its three buttons side by side; the second group right under the first.
  ASSERT_EQ(buttons.size(), 8U);
  for (const size_t group : {0, 4}) {
    EXPECT_GT(buttons[group + 1].top(), buttons[group].top());
    EXPECT_EQ(buttons[group + 2].top(), buttons[group + 1].top());
    EXPECT_EQ(buttons[group + 3].top(), buttons[group + 1].top());
    EXPECT_GT(buttons[group + 2].left(), buttons[group + 1].right());
    EXPECT_GT(buttons[group + 3].left(), buttons[group + 2].right());
  }
  EXPECT_GT(buttons[4].top(), buttons[3].bottom());
  // The gap between the groups stays below the height of one button.
  EXPECT_LT(buttons[4].top(), buttons[3].bottom() + buttons[3].height());
  EXPECT_TRUE(CER_shows_warnings());
  EXPECT_EQ(coloured.cell(1, 1).colours->background, defaults.warning_background);
  EXPECT_EQ(coloured.cell(2, 1).colours->background, stored.error_background);
  // The default button belongs to the warnings alone, so the errors keep the colours that were
  // stored before.
  EXPECT_EQ(CER_colours(), (CER_message_colours{defaults.warning_text, defaults.warning_background, stored.error_text,
                                                stored.error_background}))
      << "stored";

  // Cancelling changes nothing.
  soon([] {
    click(warnings_box);
    click(popup_cancel_button);
  });
  // The box was unticked before Cancel; had that been kept, the warning would be gone and one row
  // would be left.
  coloured.command("S", 1, 1, table);
  EXPECT_EQ(coloured.row_count(), 2);
  EXPECT_TRUE(CER_shows_warnings());
}

/// Picks `colour` in the colour chooser that opens next.
void choose_colour_next(Y_color colour) {
  // The chooser does not exist yet when this is called, so the action waits until the modal dialog
  // is a colour chooser. Until then the settings dialog may be the modal one, and the cast gives
  // null.
  when([] { return qobject_cast<QColorDialog*>(modal_dialog()) != nullptr; },
       [colour] {
         auto* chooser = qobject_cast<QColorDialog*>(modal_dialog());
         // Red sits in the low byte and blue in the third, so 0x0000FF becomes QColor(255, 0, 0).
         chooser->setCurrentColor(QColor(colour & 0xFF, (colour >> 8) & 0xFF, colour >> 16));
         chooser->accept();
       });
}

TEST_F(MessageTable, TheSamplesShowTheColoursThatTheButtonsGiveAndUndoTakesThemBack) {
  CER_report_message(true, error);
  const auto rows = CER_message_rows();
  const CER_message_colours stored{0x112233, 0x445566, 0x778899, 0xAABBCC};
  CER_set_colours(stored);
  message_table_screen screen(rows);
  constexpr Y_color chosen = 0x30C030;
  std::vector<control_paint> seen;
  // Takes both samples with the text colours now stored, so it suits moments at which the dialog
  // shows just those: right after opening and after Undo.
  const auto look = [&] {
    const auto colours = CER_colours();
    seen.push_back(paint_of(warning_sample, colours.warning_text));
    seen.push_back(paint_of(error_sample, colours.error_text));
  };
  soon([&] {
    look();
    click(warning_default_button);
    // This must come before the click, which opens the chooser that it waits for.
    choose_colour_next(chosen);
    click(error_background_button);
    // Before OK the store still has the old colours, so the expected text colours are named here
    // instead of read through look.
    seen.push_back(paint_of(warning_sample, defaults.warning_text));
    seen.push_back(paint_of(error_sample, stored.error_text));
    click(popup_ok_button);
  });
  screen.command("S", 1, 1, table);
  // The queued steps fill the list; if they did not run to their end, the indexing below would go
  // out of range.
  ASSERT_EQ(seen.size(), 4U);
  EXPECT_EQ(seen[0].corner, stored.warning_background);
  EXPECT_TRUE(seen[0].inked) << "the sample's text in the warnings' text colour";
  EXPECT_EQ(seen[1].corner, stored.error_background);
  EXPECT_TRUE(seen[1].inked);
  EXPECT_EQ(seen[2].corner, defaults.warning_background);
  EXPECT_TRUE(seen[2].inked);
  EXPECT_EQ(seen[3].corner, chosen);
  EXPECT_TRUE(seen[3].inked);
  // One colour of each source: the default pair for the warnings, the old text of the errors and
  // the chosen background.
  const CER_message_colours taken{defaults.warning_text, defaults.warning_background, stored.error_text, chosen};
  EXPECT_EQ(CER_colours(), taken);
  EXPECT_EQ(screen.cell(1, 1).colours->background, chosen);

  // What Undo takes back is not stored on OK.
  seen.clear();
  // The list was cleared, so index 0 is again the warnings' sample and index 1 the errors'.
  soon([&] {
    click(error_background_button - 1);  // "Text", for the error messages
    click(warnings_box);
    click(popup_undo_button);
    look();
    click(popup_ok_button);
  });
  // The chooser opened by the "Text" click gets red. Undo then has a real change to take back, as
  // red is not the stored text colour.
  choose_colour_next(0x0000FF);
  screen.command("S", 1, 1, table);
  ASSERT_EQ(seen.size(), 2U);
  EXPECT_EQ(seen[1].corner, chosen);
  EXPECT_TRUE(seen[1].inked) << "the error messages' text as it was";
  EXPECT_EQ(CER_colours(), taken);
}

TEST_F(MessageTable, ARowOpensItsWholeTextAndItsManualPage) {
  CER_report_message(true, error, 0, "Deck 2");
  CER_report_message(true, error, 0, "Deck 3");
  const auto rows = CER_message_rows();
  message_table_screen screen(rows);
  screen.enter(1, 1, table);
  ASSERT_THAT(user.windows, SizeIs(1));
  EXPECT_EQ(user.windows[0].title, "Messages input");
  // Two reports make one row, and its window holds the description together with both extra texts.
  EXPECT_THAT(user.windows[0].text, AllOf(HasSubstr("Deck missing"), HasSubstr("Deck 2"), HasSubstr("Deck 3")));
  screen.enter(1, 3, table);
  EXPECT_THAT(user.windows, SizeIs(1)) << "only the description opens it";

  screen.command("L", 1, 1, table);
  EXPECT_THAT(user.manual_pages, ElementsAre(HasSubstr("deck.html")));
}

// Handles the backend's pending work first and then Qt's events. The tests call it after a window
// opens or a key is pressed, before they look at the result.
void settle() {
  ui_session().backend().dispatch_pending();
  QApplication::processEvents();
}

constexpr std::string_view table_title = "Error messages and well-intentioned warnings";

/// The open window that shows a table, and the frame titled `title`.
window_info_type* table_window() {
  window_info_type* found = nullptr;
  Y_for_each_window([&](window_info_type& window) {
    // The search does not stop at a match, so with several tables open the last one visited is
    // returned; without one the result is null.
    if (window.genmenu) found = &window;
  });
  return found;
}

window_info_type* window_titled(std::string_view title) {
  window_info_type* found = nullptr;
  Y_for_each_window([&](window_info_type& window) {
    if (window.title == title) found = &window;
  });
  return found;
}

/// Shows what was reported through the table, with `look` run while it is open; Escape closes it after.
void show_reported_messages(const std::function<void(window_info_type& table)>& look) {
  // Installing an empty handler is the way to get hold of the current one, which is put back at
  // the end so that other tests keep theirs.
  const auto previous = CER_install_message_window({});
  install_message_table();
  // Queued first, since the table stays open inside CER_show_messages until Escape closes it.
  soon([&] {
    settle();
    auto* table = table_window();
    ASSERT_NE(table, nullptr);
    look(*table);
    settle();
    press_key(table->hwnd, Qt::Key_Escape);
  });
  CER_show_messages(false);
  CER_install_message_window(previous);
}

TEST_F(MessageTable, TheReportedMessagesAreShownInTheTable) {
  CER_report_message(true, error, 0, "Deck 2");
  CER_report_message(true, warning);
  bool framed = false;
  show_reported_messages([&](window_info_type& table) {
    // Noted while the table is open, because the frame can no longer be found once the messages
    // have been shown.
    framed = window_titled(table_title) != nullptr;
    press_key(table.hwnd, Qt::Key_Return);  // the first row's whole text
  });
  EXPECT_TRUE(framed);
  EXPECT_THAT(user.windows, ElementsAre(Field(&text_window::title, "Messages input")))
      << "the row's text, and no plain text of all rows";
  // Showing the messages also clears them, while the log file stays.
  EXPECT_EQ(CER_count_messages(Error), 0);
  EXPECT_TRUE(std::filesystem::exists("CER.log"));
}

TEST_F(MessageTable, ARowWithMoreTextIsMarkedInTheTopCornerOfItsDescription) {
  CER_report_message(true, error, 0, "Deck 2");
  CER_report_message(true, warning);
  const auto rows = CER_message_rows();
  const message_table_screen screen(rows);
  EXPECT_TRUE(screen.cell(1, 1).more_text);
  EXPECT_FALSE(screen.cell(2, 1).more_text);
  EXPECT_FALSE(screen.cell(1, 2).more_text) << "only the description carries it";

  std::vector<Y_color> corners, insides;
  show_reported_messages([&](window_info_type& table) {
    // Two pixels are taken per row, one in the corner and one away from it. Row 1 has an extra
    // text and must show the mark in the first only; row 2 has none and shows its plain background
    // there.
    for (const int row : {1, 2}) {
      corners.push_back(table_cell_pixel(table, row, 1, 1));
      insides.push_back(table_cell_pixel(table, row, 2, -2));
    }
  });
  const Y_color mark = table_mark_colour();
  EXPECT_THAT(corners, ElementsAre(mark, defaults.warning_background));
  EXPECT_THAT(insides, Each(Ne(mark))) << "only the corner";
}

// The cursor mixes its colours with those of the messages' nature; its text stays readable on either.
TEST_F(MessageTable, TheCursorKeepsItsTextReadableOnEveryNature) {
  CER_report_message(true, error, 0, "Deck 2");
  CER_report_message(true, warning);
  std::vector<double> on_error, on_warning;
  // Only marked cells with text count, as an empty cell has nothing to read. The contrast is taken
  // from the colours as drawn, after the cursor's mixing.
  const auto marked_contrasts = [](const window_info_type& table) {
    std::vector<double> found;
    for (const auto& cell : genmenu_drawn_cells(table))
      if (cell.marked && !cell.shown.empty()) found.push_back(Y_contrast_ratio(cell.ink, cell.paper));
    return found;
  };
  show_reported_messages([&](window_info_type& table) {
    on_error = marked_contrasts(table);  // the cursor stands on the first row
    press_key(table.hwnd, Qt::Key_Down);
    settle();
    on_warning = marked_contrasts(table);
  });
  // The size is checked too, because Each alone would pass on an empty list.
  EXPECT_THAT(on_error, AllOf(SizeIs(1), Each(Ge(readable_contrast))));
  EXPECT_THAT(on_warning, AllOf(SizeIs(1), Each(Ge(readable_contrast))));
}

/// Whether the menu item labelled `label` of the window that holds `table` can be chosen.
bool item_is_enabled(const window_info_type& table, std::string_view label) {
  // The menu bar is not inside the table's own widget, so the search starts from the top-level
  // window around it.
  for (auto* bar : qt_widget(table.hwnd)->window()->findChildren<QMenuBar*>())
    for (auto* item : bar->actions())
      if (item->text().remove('&').toStdString() == label) return item->isEnabled();
  ADD_FAILURE() << "no menu item " << label;
  return false;
}

TEST_F(MessageTable, TheManualIsOfferedOnlyOnARowWhoseMessageHasAPage) {
  CER_report_message(true, error);
  CER_report_message(true, warning);
  std::vector<bool> offered;
  show_reported_messages([&](window_info_type& table) {
    // The cursor starts on the error, which was registered with a manual page. One step down is
    // the warning without a page, where the log can still be opened.
    offered.push_back(item_is_enabled(table, "Link to manual"));
    press_key(table.hwnd, Qt::Key_Down);
    settle();
    offered.push_back(item_is_enabled(table, "Link to manual"));
    offered.push_back(item_is_enabled(table, "Open log"));
  });
  EXPECT_EQ(offered, (std::vector<bool>{true, false, true}));
}

// Runs without the fixture, so it sets up its own folder and settings store and clears the
// messages itself at the end. On any platform but xcb it is skipped.
TEST(Screenshot, MessageTable) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || std::string_view(platform) != "xcb") GTEST_SKIP() << "needs an X server (xvfb-run)";
  const std::filesystem::path pictures(screenshot_folder());
  std::filesystem::create_directories(pictures);
  const working_folder folder;
  const scoped_variable own_store{"XDG_CONFIG_HOME", folder.path()};
  ui_session();
  const auto error = CER_register_message(
      {.title = "Messages input", .description = "The deck has no compartment below it", .nature = Error});
  const auto warning = CER_register_message(
      {.title = "Messages input", .description = "Frame spacing is larger than 1 m", .nature = Warning});
  CER_report_message(true, error, 0, "Deck 2");
  CER_report_message(true, error, 0, "Deck 3");
  CER_report_message(true, warning);
  // Not the gallery's name for this screen: the gallery's test may be writing that picture meanwhile.
  const auto picture = (pictures / "message_table_reported.png").string();
  show_reported_messages([&](window_info_type& table) {
    // If the titled frame is not found, the table's own window is pictured instead.
    auto* frame = window_titled(table_title);
    EXPECT_TRUE(ui_session().backend().save_screenshot(frame ? frame->hwnd : table.hwnd, picture));
  });
  // An image that cannot be loaded has width 0, so this also fails when no picture was written.
  EXPECT_GT(QImage(QString::fromStdString(picture)).width(), 300);

  // The settings dialog, over the table's rows.
  CER_report_message(true, error, 0, "Deck 2");
  // Showing the table cleared the earlier reports, so the dialog's part needs the new one just
  // made to have a row.
  const auto rows = CER_message_rows();
  message_table_screen screen(rows);
  scripted_table table;
  const auto dialog_picture = (pictures / "message_table_settings.png").string();
  soon([&] {
    settle();
    EXPECT_TRUE(modal_dialog()->grab().save(QString::fromStdString(dialog_picture)));
    // Only the corner is compared here, so the ink colour passed as 0 has no influence.
    EXPECT_EQ(paint_of(warning_sample, 0).corner, defaults.warning_background);
    EXPECT_EQ(paint_of(error_sample, 0).corner, defaults.error_background);
    click(popup_cancel_button);
  });
  screen.command("S", 1, 1, table);
  CER_clear_messages();
  EXPECT_GT(QImage(QString::fromStdString(dialog_picture)).width(), 100);
}

}  // namespace
}  // namespace sombrelk
