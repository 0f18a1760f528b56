// What the screens show, under a real X server: a picture of each with data in it, every cell's text whole in its
// cell or cut with an ellipsis, no two cells over each other, the cursor's text readable, and the drawing whole
// after the window's size changes.

#include <gmock/gmock.h>

#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "screens/settings/frame_spacing.hpp"
#include "settings/store.hpp"
#include "tests/shared/screens/screen_gallery.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "ui/contrast.hpp"
#include "ui/table/drawn_cells.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

// size() counts bytes, and in UTF-8 this one character takes three, so the lengths worked out
// below are in bytes and not in characters.
constexpr std::string_view ellipsis = "\u2026";

// Goes by the environment variable alone. An unset one gives a null pointer, which must not reach
// string_view, so it is tested first and counts as no X server.
bool under_x() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return platform && std::string_view(platform) == "xcb";
}

QWidget& whole_window(const window_info_type& frame) { return *qt_widget(frame.hwnd)->window(); }

QImage picture_of(const window_info_type& frame) { return whole_window(frame).grab().toImage(); }

// Strips spaces only, not tabs; text of nothing but spaces becomes empty. For "  ab " the first
// kept position is 2 and the last 3, so 3 - 2 + 1 = 2 characters are copied.
std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

/// What is wrong with the cells that the table's window shows now; empty when nothing is.
std::vector<std::string> faults_of_cells(const window_info_type& window) {
  std::vector<std::string> faults;
  const auto& cells = genmenu_drawn_cells(window);
  const int width = window.client_rect.width();
  for (const auto& cell : cells) {
    const std::string where = "line " + std::to_string(cell.line) + " \"" + cell.text + "\": ";
    // Passes over only the checks of the text for a cell that runs past the right edge; the
    // contrast and overlap loops below still see it.
    if (cell.cell.right > width) continue;  // not in view
    const std::string given = trimmed(cell.text);
    const bool cut = cell.shown != given;
    if (cut && !cell.shown.ends_with(ellipsis))
      faults.push_back(where + "shows \"" + cell.shown + "\" without an ellipsis");
    // "Engine room" may be shown as "Engi" plus the ellipsis: taking off its three bytes leaves
    // "Engi", a true beginning. If fewer bytes are shown than the ellipsis has, the unsigned
    // length wraps to a huge one and substr takes all there is.
    if (cut && !given.starts_with(cell.shown.substr(0, cell.shown.size() - ellipsis.size())))
      faults.push_back(where + "shows \"" + cell.shown + "\", which is not how it begins");
    // Text that touches an edge of its cell is a fault too; a cell that shows nothing has no
    // extent to test.
    if (!cell.shown.empty() && (cell.text_left <= cell.cell.left || cell.text_right >= cell.cell.right))
      faults.push_back(where + "runs from " + std::to_string(cell.text_left) + " to " +
                       std::to_string(cell.text_right) + " in a cell from " + std::to_string(cell.cell.left) + " to " +
                       std::to_string(cell.cell.right));
  }
  for (const auto& cell : cells)
    if (cell.marked && !cell.shown.empty() && Y_contrast_ratio(cell.ink, cell.paper) < readable_contrast)
      faults.push_back("line " + std::to_string(cell.line) + " \"" + cell.text + "\": hard to read where it is marked");
  for (std::size_t a = 0; a < cells.size(); ++a)
    for (std::size_t b = a + 1; b < cells.size(); ++b) {
      const auto& one = cells[a];
      const auto& other = cells[b];
      // Edges that only touch are no overlap: for cells from 10 to 50 and from 50 to 90, 50 < 50
      // is false. Had the first ended at 51, the pair would be reported.
      if (one.line == other.line && one.cell.left < other.cell.right && other.cell.left < one.cell.right)
        faults.push_back("line " + std::to_string(one.line) + ": \"" + one.text + "\" and \"" + other.text +
                         "\" overlap");
    }
  return faults;
}

TEST(ScreenGallery, EveryScreenIsShownInTheDocumentation) {
  std::ifstream file(std::filesystem::path(SOURCE_FOLDER) / "docs" / "screens.md");
  const std::string page{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // A page that cannot be opened reads as empty; stopping here gives one failure instead of one
  // for every screen.
  ASSERT_FALSE(page.empty());
  const screen_gallery gallery;
  for (const auto& entry : gallery.screens())
    EXPECT_NE(page.find("(screens/" + entry.name + ".png)"), std::string::npos) << entry.name;
}

TEST(Screenshot, EachScreenWithItsData) {
  if (!under_x()) GTEST_SKIP() << "needs an X server (xvfb-run)";
  const std::filesystem::path folder(screenshot_folder());
  std::filesystem::create_directories(folder);
  const screen_gallery gallery;
  for (const auto& entry : gallery.screens()) {
    const std::string& name = entry.name;
    const auto picture = (folder / (name + ".png")).string();
    show_screen(entry, [&](window_info_type& frame, window_info_type&) {
      EXPECT_TRUE(ui_session().backend().save_screenshot(frame.hwnd, picture)) << name;
    });
    // Reads the file back, so this tests what reached the disk; a missing or unreadable file gives
    // a null image of width 0.
    EXPECT_GT(QImage(QString::fromStdString(picture)).width(), 400) << name;
  }
}

// At the size a table opens with, and in a window of half its width, where texts must give way.
TEST(Screenshot, EveryCellOfEveryScreenKeepsItsTextInsideAndNoneOverlaps) {
  if (!under_x()) GTEST_SKIP() << "needs an X server (xvfb-run)";
  const screen_gallery gallery;
  for (const auto& entry : gallery.screens()) {
    const std::string& name = entry.name;
    std::vector<std::string> cut_at_full_size;
    show_screen(entry, [&](window_info_type& frame, window_info_type& window) {
      // An ASSERT in a lambda returns from the lambda only, so the loop still goes on to the next
      // screen.
      ASSERT_NE(window.genmenu, nullptr) << name;
      // A table that drew nothing would have no faults, so the next check means something only
      // when there are cells.
      EXPECT_GT(genmenu_drawn_cells(window).size(), 1U) << name;
      EXPECT_THAT(faults_of_cells(window), testing::IsEmpty()) << name;
      for (const auto& cell : genmenu_drawn_cells(window))
        if (cell.shown.ends_with(ellipsis)) cut_at_full_size.push_back(cell.text);
      QWidget& whole = whole_window(frame);
      whole.resize(whole.width() / 2, whole.height());
      // The cells must be laid out anew for the narrow window before they are read, so pending
      // events run first.
      settle_windows();
      EXPECT_THAT(faults_of_cells(window), testing::IsEmpty()) << name << " at half the width";
    });
    EXPECT_THAT(cut_at_full_size, testing::IsEmpty()) << name << ": texts cut where the window has room for them";
  }
}

TEST(Screenshot, ATableShrunkAndGrownAgainIsDrawnAsBefore) {
  if (!under_x()) GTEST_SKIP() << "needs an X server (xvfb-run)";
  const screen_gallery gallery;
  for (const auto& entry : gallery.screens()) {
    const std::string& name = entry.name;
    if (name != "frame_spacing" && name != "frame_spacings") continue;
    QImage before, shrunk, after;
    std::size_t cells_when_narrow = 0;
    show_screen(entry, [&](window_info_type& frame, window_info_type& table) {
      QWidget& whole = whole_window(frame);
      const QSize size = whole.size();
      before = picture_of(frame);
      whole.resize(size.width() / 3, size.height() / 2);
      settle_windows();
      shrunk = picture_of(frame);
      cells_when_narrow = genmenu_drawn_cells(table).size();
      whole.resize(size);
      settle_windows();
      after = picture_of(frame);
    });
    // Two null images compare equal, so if the pictures were never taken the last check would
    // pass; this stops that.
    ASSERT_FALSE(before.isNull()) << name;
    EXPECT_LT(shrunk.width(), before.width()) << name;
    EXPECT_GT(cells_when_narrow, 2U) << name << ": a narrow window shows its first column, cut where it must be";
    EXPECT_TRUE(after == before) << name;
  }
}

TEST(Screenshot, ATableShrunkAndGrownWhileACellIsEditedIsDrawnAsBefore) {
  if (!under_x()) GTEST_SKIP() << "needs an X server (xvfb-run)";
  const screen_gallery gallery;
  for (const auto& entry : gallery.screens()) {
    const std::string& name = entry.name;
    if (name != "frame_spacings") continue;
    QImage before, after;
    show_screen(entry, [&](window_info_type& frame, window_info_type& table) {
      QWidget& whole = whole_window(frame);
      const QSize size = whole.size();
      press_key(table.hwnd, Qt::Key_Right);  // the spacing
      // The window changes its size while the cell's editor waits for keys.
      soon([&] {
        settle_windows();
        // Taken with the editor already open, so that both pictures include it and only the
        // resizing lies between them.
        before = picture_of(frame);
        whole.resize(size.width() / 3, size.height() / 2);
        settle_windows();
        whole.resize(size);
        settle_windows();
        after = picture_of(frame);
        press_key(table.hwnd, Qt::Key_Escape);
      });
      // Pressed after the steps above are queued: the press may not return until the editor
      // closes, and they have to run while it is open.
      press_key(table.hwnd, Qt::Key_F2);
      settle_windows();
    });
    ASSERT_FALSE(before.isNull()) << name;
    EXPECT_TRUE(after == before) << name;
  }
}

}  // namespace
}  // namespace sombrelk
