/*
 * Runs real print jobs into the preview window and works that window as a user would, by keys,
 * menu, wheel and dialogs. A job does not return until its preview is closed, so each test hands
 * preview_pages a callback that runs while the window is open. Checks on the window belong inside
 * that callback; what is needed later is copied out of it. The tests cover paging and scrolling,
 * copying, the drawing of sheet and page, the owner window, resizing and printing from the
 * preview.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "output/formatting/detail/formatting.hpp"
#include "output/job/detail/backend_printers.hpp"
#include "output/job/detail/page_replay.hpp"
#include "output/preview/detail/preview_window.hpp"
#include "tests/shared/output/print_fixture.hpp"
#include "tests/shared/output/print_server.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "ui/message_loop.hpp"
#include "ui/window_open.hpp"

namespace sombrelk {
namespace {

namespace command = preview_command;

/// A job whose pages go to the preview window, which the test works as a user would while it is open.
class PreviewWindow : public qt_started, public PrintJob {
 protected:
  // The fixture's base has already chosen a file as output, which is replaced here by the preview
  // printer. It saved the settings before this body runs, so its destructor also takes these
  // changes back.
  PreviewWindow() {
    Y_output_settings().output_choice = 0;
    Y_output_settings().current_printer_name = preview_printer;
    send_to(printer_uitvoer_type::printer_sheets, "");
  }

  /// Prints `pages` pages, each a line naming it, in `mode`; `user` runs once the preview shows, and the preview is
  /// closed after it if the user left it open.
  void preview_pages(int pages, const std::function<void()>& user, PRS_job_mode mode = PRS_job_mode::print) {
    // Has to be set up before the job starts, because the call below comes back only after the
    // preview has closed.
    when([] { return PRS_preview_window() != nullptr; },
         [&] {
           user();
           // An ASSERT that fails in `user` leaves only that callback, so the window is still
           // closed here and the job can end. The check is needed because a command such as
           // print_and_quit may have closed it already.
           if (PRS_preview_window()) press(Qt::Key_Escape);
         });
    PRS_print_procedure(
        mode,
        [pages](PRS_print_kind) {
          for (int page = 1; page <= pages; ++page) {
            PRS_begin_page();
            // Every line names its page and number, so a copied text shows which pages it came
            // from and whether it is complete.
            for (int line = 1; line <= 40; ++line)
              PRS_print_line("page " + std::to_string(page) + " line " + std::to_string(line));
            PRS_end_page(false);
          }
        },
        0, "", false);
    EXPECT_EQ(PRS_preview_window(), nullptr);
  }

  // Keys go to the page window inside the frame, while the title and the menu bar belong to the
  // frame.
  static void press(int key, bool control = false) { press_key(PRS_preview_page_window()->hwnd, key, control); }
  static std::string title() { return qt_widget(PRS_preview_window()->hwnd)->windowTitle().toStdString(); }

  /// The commands of the preview's menu bar, of its popups too, with whether each is enabled.
  static std::vector<std::pair<int, bool>> menu() {
    std::vector<std::pair<int, bool>> items;
    // A std::function, because a lambda has no name by which to call itself. An action that opens
    // a popup adds the popup's entries and not itself.
    const std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
      for (QAction* action : actions)
        if (action->menu())
          walk(action->menu()->actions());
        else
          items.emplace_back(action->data().toInt(), action->isEnabled());
    };
    walk(qt_widget(PRS_preview_window()->hwnd)->findChild<QMenuBar*>()->actions());
    return items;
  }
};

TEST_F(PreviewWindow, PagesThroughByMenuAndKeysAndScrollsWithinAPage) {
  Y_output_settings().page_height = 5000;  // sheets higher than the window
  preview_pages(3, [] {
    EXPECT_EQ(title(), "Preview (1/3)");
    EXPECT_THAT(menu(), testing::IsSupersetOf({std::pair(command::previous, false), std::pair(command::next, true),
                                               std::pair(command::print_and_quit, true),
                                               std::pair(command::copy_all_rtf, true)}));
    choose_menu_item(PRS_preview_window()->hwnd, command::next);
    EXPECT_EQ(PRS_preview_current_page(), 2);
    EXPECT_EQ(title(), "Preview (2/3)");
    // With a maximum of 0 the top and bottom would be the same position, and the scrolling checks
    // below would prove nothing.
    ASSERT_GT(PRS_preview_scroll_maximum(), 0) << "a page is higher than the window";
    press(Qt::Key_PageDown, true);
    EXPECT_EQ(PRS_preview_current_page(), 3);
    EXPECT_THAT(menu(), testing::Contains(std::pair(command::next, false)));
    press(Qt::Key_End);
    EXPECT_EQ(PRS_preview_scroll_position(), PRS_preview_scroll_maximum()) << "the bottom of the page";
    press(Qt::Key_Up);
    // One press of Up moves a fortieth of the scroll range, in whole numbers: a maximum of 1000
    // would give 975.
    EXPECT_EQ(PRS_preview_scroll_position(), PRS_preview_scroll_maximum() - PRS_preview_scroll_maximum() / 40);
    // Qt counts 120 for a wheel notch, so -240 is two notches down. Only one step is left to the
    // bottom, and the position must stop there.
    turn_wheel(PRS_preview_page_window()->hwnd, -240);
    EXPECT_EQ(PRS_preview_scroll_position(), PRS_preview_scroll_maximum()) << "two notches down, stopped at the end";
    press(Qt::Key_Home);
    EXPECT_EQ(PRS_preview_scroll_position(), 0);
    // Page Up turns to the page before because the view is already at the top; Home above is what
    // brings it there.
    press(Qt::Key_PageUp);
    EXPECT_EQ(PRS_preview_current_page(), 2);
    EXPECT_EQ(PRS_preview_scroll_position(), 0) << "a new page starts at its top";
    press(Qt::Key_Left, true);
    EXPECT_EQ(PRS_preview_current_page(), 1);
  });
}

TEST_F(PreviewWindow, GoesToTheAskedPageWithinTheJobsPages) {
  const struct {
    const char* typed;
    // A number outside the job is brought to the nearest page, 0 to 1 and 99 to 3, and spaces
    // around a number are ignored.
    int page;
  } cases[] = {{"2", 2}, {"0", 1}, {"99", 3}, {" 3 ", 3}};
  preview_pages(3, [&] {
    for (const auto& [typed, page] : cases) {
      // The dialog opened by G holds up the key press until it is answered, so the answer has to
      // be arranged first.
      when([] { return dialog_has_control(51); },
           [typed] {
             auto* edit = qobject_cast<QLineEdit*>(dialog_control(51));
             ASSERT_NE(edit, nullptr);
             edit->setFocus();
             // Selecting everything makes the typed text replace what the field holds instead of
             // being added to it.
             edit->selectAll();
             QTest::keyClicks(edit, typed);
             click(1);
           });
      press(Qt::Key_G);
      EXPECT_EQ(PRS_preview_current_page(), page) << typed;
    }
  });
}

TEST_F(PreviewWindow, OnePageOffersNeitherPagingNorCopyAllAndAPreviewJobNoPrinting) {
  preview_pages(1, [] {
    EXPECT_EQ(title(), "Preview");
    std::vector<int> commands;
    for (const auto& [id, enabled] : menu()) commands.push_back(id);
    // An exact list, so paging or copy-all entries on a single page would fail the test even if
    // they were disabled.
    EXPECT_THAT(commands, testing::UnorderedElementsAre(command::quit, command::print_and_quit, command::copy_page_rtf,
                                                        command::copy_page_text, command::copy_page_tabbed,
                                                        command::copy_page_image));
  });
  // Holds whether the print command is disabled or left out altogether; only an enabled one fails.
  preview_pages(
      1, [] { EXPECT_THAT(menu(), testing::Not(testing::Contains(std::pair(command::print_and_quit, true)))); },
      PRS_job_mode::preview);
}

TEST_F(PreviewWindow, CopiesAPageOrAllAsTextAndAPageAsItsPicture) {
  preview_pages(2, [] {
    // Moves off page 1 first, so that copying a page is seen to take the current page, and copying
    // all to begin at page 1 in spite of it.
    choose_menu_item(PRS_preview_window()->hwnd, command::next);
    choose_menu_item(PRS_preview_window()->hwnd, command::copy_page_text);
    const std::string page_two = qt_backend().clipboard_text().value_or("");
    EXPECT_THAT(page_two, testing::StartsWith("page 2 line 1\r\n"));
    EXPECT_THAT(page_two, testing::Not(testing::HasSubstr("page 1")));
    choose_menu_item(PRS_preview_window()->hwnd, command::copy_all_text);
    const std::string both = qt_backend().clipboard_text().value_or("");
    EXPECT_THAT(both, testing::StartsWith("page 1 line 1\r\n"));
    EXPECT_THAT(both, testing::EndsWith("page 2 line 40\r\n"));
    choose_menu_item(PRS_preview_window()->hwnd, command::copy_page_image);
    const QImage picture = QGuiApplication::clipboard()->image();
    // Recorded pages count from 0, so this is page 2. The picture has the size of the recorded
    // page and not the scaled size in the window.
    const recorded_page& page = PRS_job().recorded_pages[1];
    EXPECT_EQ(picture.size(), QSize(page.width, page.height));
  });
}

TEST_F(PreviewWindow, ShowsTheSheetWithItsMarginsAndOnItThePageAsTheReplayOfItsDisplayList) {
  preview_pages(1, [] {
    drawing_backend& drawing = *qt_backend().drawing();
    window_info_type* view = PRS_preview_page_window();
    const surface_id shown = drawing.window_surface(view->hwnd);
    const pixel_point size = drawing.surface_size(shown);
    const int width = size.x - qt_backend().metrics().scroll_bar_width;
    const recorded_page& page = PRS_job().recorded_pages[0];
    ASSERT_GT(page.width, 0);
    const Y_color lavender = Y_color_of(221, 221, 255), white = Y_color_of(255, 255, 255);
    const pixel_rect sheet = PRS_preview_sheet();
    const page_placement at = PRS_preview_page_placement();

    // Background around the sheet, an edge, then paper, and the text within the margins of the printer.
    ASSERT_GT(sheet.left, 0);
    ASSERT_LT(sheet.right, width);
    // The sheet may reach below the window, so the middle is taken of its visible part; a pixel
    // further down could not be read from the surface.
    const int middle = (sheet.top + std::min(sheet.bottom, size.y)) / 2;
    EXPECT_EQ(drawing.pixel(shown, {sheet.left / 2, middle}), lavender);
    EXPECT_EQ(drawing.pixel(shown, {(sheet.right + width) / 2, middle}), lavender);
    EXPECT_EQ(drawing.pixel(shown, {sheet.left / 2, sheet.top / 2}), lavender) << "above the sheet";
    EXPECT_NE(drawing.pixel(shown, {sheet.left, middle}), white) << "the sheet's edge";
    EXPECT_NE(drawing.pixel(shown, {sheet.left, middle}), lavender) << "the sheet's edge";
    // Pixels for each millimetre of an A4 sheet, 210 mm wide. On a sheet of 420 pixels that is 2,
    // so the left margin is 30 pixels and the text 370, which leaves 10 mm on the right.
    const double per_mm = static_cast<double>(sheet.width()) / 210;
    EXPECT_NEAR(at.left - sheet.left, 15 * per_mm, 1) << "the left margin of 15 mm";
    EXPECT_NEAR(at.top - sheet.top, 15 * per_mm, 1) << "the top margin of 15 mm";
    EXPECT_NEAR(page.width * at.scale, 185 * per_mm, 1) << "the text between the margins";
    // Starts at the far right and moves left as rows are scanned. Each row stops at its first
    // pixel that is not white, so the result is the leftmost ink; the scan begins one pixel inside
    // the sheet to pass over its edge.
    int first_ink = width;
    for (int y = sheet.top + 1; y < std::min(sheet.bottom, size.y) - 1; ++y)
      for (int x = sheet.left + 1; x < sheet.right - 1; ++x)
        if (drawing.pixel(shown, {x, y}) != white) {
          first_ink = std::min(first_ink, x);
          EXPECT_GE(y, at.top - 1) << "nothing in the top margin";
          break;
        }
    EXPECT_GE(first_ink, at.left - 1) << "nothing in the left margin";
    EXPECT_LT(first_ink, at.left + 10) << "the text begins at the margin";

    // The text area is the page's display list, replayed by hand.
    const surface_id expected = drawing.create_surface(size.x, size.y);
    // The replay draws only what the page recorded, so the paper has to be laid down first, in the
    // same white as the sheet.
    drawing.rectangle(expected, {.color = white}, {.kind = brush_kind::solid, .color = white}, {0, 0, size.x, size.y});
    PRS_replay_page(drawing, expected, page, at);
    const int right = std::min(sheet.right - 1, width), bottom = std::min(sheet.bottom - 1, size.y);
    // Counts the differences so that a wrong drawing gives one failure instead of one for each
    // pixel.
    int differing = 0;
    for (int y = sheet.top + 1; y < bottom; ++y)
      for (int x = sheet.left + 1; x < right; ++x)
        differing += drawing.pixel(shown, {x, y}) != drawing.pixel(expected, {x, y});
    EXPECT_EQ(differing, 0);
    // This surface was created by the test and is released by it; the shown one belongs to the
    // window.
    drawing.destroy_surface(expected);
  });
}

TEST_F(PreviewWindow, StandsOverItsOwnerWhichTakesNoInputMeanwhile) {
  window_info_type* owner = nullptr;
  Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 100, 100, 3000, 2000, window_option::caption, 0, "Stability",
                nullptr, owner, {});
  window_backend& backend = qt_backend();
  const pixel_rect around = backend.frame_geometry(owner->hwnd);
  for (const int breadth : {0, 80}) {
    Y_output_settings().preview_window_breadth = breadth;
    pixel_rect placed;
    // Starts as true, so the check below fails if the callback never runs.
    bool owner_enabled = true;
    preview_pages(1, [&] {
      placed = backend.frame_geometry(PRS_preview_window()->hwnd);
      owner_enabled = backend.is_enabled(owner->hwnd);
    });
    const double part = (breadth == 0 ? 50 : breadth) / 100.0;
    // A breadth of 0 stands for 50%. The result is at least 500 pixels but no wider than the
    // owner: an owner of 1200 gives 600, one of 600 gives 500 instead of 300, and one of 400 gives
    // 400.
    EXPECT_EQ(placed.width(), std::lround(std::max(around.width() * part, std::min(500.0, 1.0 * around.width()))))
        << breadth << "%";
    EXPECT_NEAR((placed.left + placed.right) / 2.0, (around.left + around.right) / 2.0, 1) << "centred";
    EXPECT_FALSE(owner_enabled);
    EXPECT_TRUE(backend.is_enabled(owner->hwnd)) << "given back";
    EXPECT_EQ(Y_current_window(), owner);
  }
  Y_output_settings().preview_window_breadth = 0;
  // The owner was opened by this test and not by the fixture, so it has to be closed here.
  Y_close_window(*owner);
}

TEST_F(PreviewWindow, ThePageFollowsTheWidthOfTheWindow) {
  preview_pages(1, [] {
    window_backend& backend = qt_backend();
    const window_id frame = PRS_preview_window()->hwnd;
    const pixel_rect before = backend.client_geometry(frame);
    const int maximum_before = PRS_preview_scroll_maximum();
    // Doubles the width and keeps the height, so a larger scroll range can only come from a page
    // that has grown with the width.
    backend.set_geometry(frame, {before.left, before.top, before.left + 2 * before.width(), before.bottom});
    // Lets the pending resize events reach the windows before their sizes are read.
    QApplication::processEvents();
    const pixel_rect area = backend.child_area(frame);
    EXPECT_EQ(backend.client_geometry(PRS_preview_page_window()->hwnd), area) << "the page fills the frame";
    EXPECT_GT(PRS_preview_scroll_maximum(), maximum_before) << "a wider page is higher too";
  });
}

TEST_F(PreviewWindow, Screenshot) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || std::string_view(platform) != "xcb") GTEST_SKIP() << "needs an X server (xvfb-run)";
  const std::filesystem::path picture = std::filesystem::path(screenshot_folder()) / "preview.png";
  std::filesystem::create_directories(picture.parent_path());
  // Copied out of the callback, since the widgets are gone once the preview has closed. A value
  // left at 0 makes the check on the bar's height fail.
  int bar_height = 0, view_top = 0;
  preview_pages(2, [&] {
    QWidget* frame = qt_widget(PRS_preview_window()->hwnd);
    frame->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(qt_backend().save_screenshot(PRS_preview_window()->hwnd, picture.string()));
    bar_height = frame->findChild<QMenuBar*>()->height();
    view_top = qt_widget(PRS_preview_page_window()->hwnd)->geometry().top();
  });
  const QImage shot(QString::fromStdString(picture.string()));
  ASSERT_FALSE(shot.isNull());
  EXPECT_GT(bar_height, 0);
  EXPECT_GE(view_top, bar_height) << "the page lies below the menu bar";
  const QColor paper = shot.pixelColor(shot.width() / 2, shot.height() - 3);
  EXPECT_EQ(paper, QColor(221, 221, 255)) << "the preview's background below the page's last line";
}

TEST_F(PreviewWindow, PrintAndQuitPrintsThePreviewedPagesOnTheChosenPrinter) {
  if (!private_print_server::available() || !have_program("pdfinfo"))
    GTEST_SKIP() << "cups, printer-driver-cups-pdf or poppler-utils is not installed";
  const private_print_server server(folder);
  install_backend_printers();
  // Two seconds of slack let a PDF count as new even when file times are coarser than the clock.
  const auto start = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(2);
  int previewed = 0;
  preview_pages(2, [&] {
    previewed = static_cast<int>(PRS_job().recorded_pages.size());
    // The print command opens a modal dialog, so its acceptance is arranged before the command is
    // chosen.
    when([] { return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()) != nullptr; },
         [] { qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())->accept(); });
    choose_menu_item(PRS_preview_window()->hwnd, command::print_and_quit);
  });
  // Takes back the printers installed above, so that later tests do not print through them.
  install_printer_port(nullptr);
  EXPECT_EQ(previewed, 2);
  const std::string pdf = pdf_made_since(start);
  ASSERT_FALSE(pdf.empty()) << "no PDF from the printer";
  const auto info = platform::run_process({"pdfinfo", pdf});
  // The newline after the 2 keeps a count such as 20 from matching.
  EXPECT_THAT(info.output, testing::ContainsRegex("Pages: +2\n")) << info.output;
  std::filesystem::remove(pdf);
}

}  // namespace
}  // namespace sombrelk
