// What the main window keeps for the next start: whether it was maximised and where it stood.

#include <gtest/gtest.h>

#include <QApplication>
#include <optional>
#include <string_view>

#include "base/system/user_store.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "ui/detail/registry_values.hpp"
#include "ui/detail/status_bar.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

// The two kinds of main window keep their maximised state under separate names.
constexpr std::string_view canvas_maximised = "YWIN_CANVAS_MAXIMIZED";
constexpr std::string_view frame_maximised = "YWIN_MULTIWINDOW_MAXIMIZED";
constexpr std::string_view placement = "YWIN_CANVAS_PLACEMENT";
// An option bit for opening: the window then ignores the stored maximised state.
constexpr std::uint32_t no_stored_maximised = 0x80000000;

// Every test needs a store without these three values and no open window, since the first window
// without a parent becomes the root. Both ends of the fixture see to that.
class MainWindowMemory : public testing::Test {
 protected:
  MainWindowMemory() {
    ui_session();
    EXPECT_EQ(Y_root_window(), nullptr) << "a window that an earlier test left open would be the root";
    forget();
  }
  // Closing the root writes to the store, so the values are removed only after the last window has
  // gone.
  ~MainWindowMemory() override {
    while (window_info_type* open = Y_root_window()) Y_close_window(*open);
    forget();
  }
  static void forget() {
    for (const auto name : {canvas_maximised, frame_maximised, placement})
      registry_delete(name, user_section::General, registry_mode::delete_value);
  }
  // A label_placement of 1 opens the window maximised. The events are processed so that its state
  // and geometry have settled before a test reads them.
  static window_info_type* open(Y_window_type kind, std::uint8_t label_placement = 0, std::uint32_t options = 0) {
    window_info_type* made = nullptr;
    Y_open_window(kind, nullptr, label_placement, 100, 100, 1500, 1000, options, 0, "Main", nullptr, made, {});
    QApplication::processEvents();
    return made;
  }
  // A negative answer means that nothing is stored. Returning no value keeps that apart from a
  // stored 0, which means not maximised.
  static std::optional<std::int32_t> stored_number(std::string_view name) {
    std::int32_t value = -1;
    if (registry_value(value, name, user_section::General, registry_mode::read) < 0) return std::nullopt;
    return value;
  }
  static std::optional<registry_rectangle> stored_rectangle() {
    registry_rectangle value{};
    if (registry_value(value, placement, user_section::General, registry_mode::read) < 0) return std::nullopt;
    return value;
  }
  static void store(std::string_view name, std::int32_t value) {
    registry_value(value, name, user_section::General, registry_mode::write);
  }
  static bool maximised(const window_info_type* window) { return ui_session().backend().is_maximised(window->hwnd); }
  window_backend& backend = ui_session().backend();
};

TEST_F(MainWindowMemory, ClosingTheRootWritesWhetherItWasMaximisedAndWhereItStood) {
  window_info_type* main = open(Y_window_type::Y_mainwindow);
  // The numbers are edges: 600 pixels wide and 400 high.
  backend.set_geometry(main->hwnd, {140, 120, 740, 520});
  QApplication::processEvents();
  Y_close_window(*main);
  EXPECT_EQ(stored_number(canvas_maximised), 0);
  EXPECT_EQ(stored_rectangle(), (registry_rectangle{140, 120, 740, 520}));

  // Maximised this time, yet closing must write the same rectangle as before and not that of the
  // whole screen.
  main = open(Y_window_type::Y_mainwindow, 1);
  ASSERT_TRUE(maximised(main));
  Y_close_window(*main);
  EXPECT_EQ(stored_number(canvas_maximised), 1);
  EXPECT_EQ(stored_rectangle(), (registry_rectangle{140, 120, 740, 520})) << "where it stands when not maximised";
  EXPECT_EQ(stored_number(frame_maximised), std::nullopt);
}

TEST_F(MainWindowMemory, AFrameWritesItsOwnValueAndAChildClearsItsParentsStatusText) {
  window_info_type* frame = open(Y_window_type::Y_mdiframe, 1);
  window_info_type* child = nullptr;
  Y_open_window(Y_window_type::Y_singlegraphic, frame, 0, 0, 0, 800, 600, 0, 0, "Child", nullptr, child, {});
  Y_set_statusbar_text(frame, "Calculating");
  Y_close_window(*child);
  // The text is cleared to a single space, not to an empty string.
  EXPECT_EQ(Y_get_statusbar_text(frame), " ");
  Y_close_window(*frame);
  EXPECT_EQ(stored_number(frame_maximised), 1);
  // Neither the frame nor its child may touch the value that belongs to the canvas.
  EXPECT_EQ(stored_number(canvas_maximised), std::nullopt);
}

TEST_F(MainWindowMemory, TheNextStartOpensMaximisedWhereTheStoreSaysUnlessTheWindowAsksNotToLook) {
  store(canvas_maximised, 1);
  store(frame_maximised, 0);
  window_info_type* main = open(Y_window_type::Y_mainwindow);
  EXPECT_TRUE(maximised(main));
  Y_close_window(*main);
  // Closing has just written this value, so it is set again to make sure that 1 is stored. Only
  // the option can then keep the next window from opening maximised.
  store(canvas_maximised, 1);
  main = open(Y_window_type::Y_mainwindow, 0, no_stored_maximised);
  EXPECT_FALSE(maximised(main));
  Y_close_window(*main);
  EXPECT_FALSE(maximised(open(Y_window_type::Y_mdiframe)));
}

TEST_F(MainWindowMemory, TheFirstWindowTakesTheStoredPlaceAndOthersTheirOwn) {
  registry_rectangle kept{60, 80, 660, 480};
  registry_value(kept, placement, user_section::General, registry_mode::write);
  window_info_type* first = open(Y_window_type::Y_mainwindow);
  // Opened while the first is still there, so the stored place is already taken and this window
  // uses its own.
  window_info_type* second = open(Y_window_type::Y_mdiframe);
  EXPECT_EQ(backend.client_geometry(first->hwnd), (pixel_rect{60, 80, 660, 480}));
  EXPECT_NE(backend.client_geometry(second->hwnd), (pixel_rect{60, 80, 660, 480}));
  Y_close_window(*second);
  Y_close_window(*first);

  // Left of the only screen, the stored place is not taken.
  kept = {-300, 80, 300, 480};
  // Written after both windows have closed, because closing the root stores its own placement over
  // this one. The right half, from 0 to 300, would still lie on a screen that starts at 0, so a
  // partial overlap is not enough.
  registry_value(kept, placement, user_section::General, registry_mode::write);
  first = open(Y_window_type::Y_mainwindow);
  EXPECT_NE(backend.client_geometry(first->hwnd).left, -300);
}

}  // namespace
}  // namespace sombrelk
