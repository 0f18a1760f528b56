/*
 * Checks the printer settings dialog from its data up to the finished picture. The first tests go
 * without a visible dialog: a printer_settings_state is filled with printers and lines, measured
 * and arranged in two columns, and Y_take_output_settings then carries the entered values into the
 * program's settings. Later tests open the real dialog through its setup command and look at what
 * reached the user store. Settings, printer font and stored values outlive a single test, so the
 * fixture saves or clears them around each one.
 */
#include "ui/detail/printer_settings.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDialog>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/system/user_store.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/scripted_user.hpp"
#include "tests/support/surroundings.hpp"
#include "ui/detail/framework_commands.hpp"
#include "ui/detail/setup_commands.hpp"
#include "ui/detail/setup_menu.hpp"
#include "ui/output_settings.hpp"
#include "ui/popup/popup_layout.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

// The lines of the dialog: each group's box, then its members.
constexpr int box_t = 1, box_f = 5, box_p = 8, box_s = 10, box_m = 14;
constexpr int control(int line) { return 50 + line; }

std::vector<std::string> printer_names(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("printer " + std::to_string(i));
  return names;
}

class PrinterSettings : public testing::Test {
 protected:
  void SetUp() override {
    ui_session();
    // Cleared before and after each test, so that a test finds only what it has stored itself.
    clear_user_section(user_section::General);
    saved = Y_output_settings();
  }
  void TearDown() override {
    // Y_output_settings gives access to the settings themselves, so assigning to it changes them
    // for the whole program.
    Y_output_settings() = saved;
    Y_printer_font() = {};
    clear_user_section(user_section::General);
  }
  output_settings_type saved;
};

TEST_F(PrinterSettings, TheDefaultPrinterComesFirstAndTheConfiguredOneStaysSelected) {
  struct listing {
    int count;
    std::string configured;
    std::string default_name;
    std::string first;
    int selected;
  };
  for (const auto& [count, configured, default_name, first, selected] : {
           // Printer 30 of 35 lies beyond the number that is listed, so nothing is selected and
           // the result is -1.
           listing{35, "printer 30", "", "printer 1", -1},
           listing{3, "printer 1", "printer 3", "printer 3", 3},
           listing{3, "printer 3", "printer 3", "printer 3", 1},
           listing{3, "printer 2", "", "printer 1", 2},
       }) {
    Y_output_settings().named_printer = configured;
    printer_settings_state state;
    const auto names = printer_names(count);
    // The default printer changes places with the first one. With printer 3 as default the list
    // reads 3, 2, 1, so the configured printer 1 is found at index 3.
    Y_list_printers(state, names, default_name);
    EXPECT_EQ(state.printer_count, std::min(count, most_listed_printers)) << configured;
    EXPECT_EQ(state.printers[1].name, first) << configured;
    EXPECT_EQ(state.selected_printer, selected) << configured;
    if (selected > 0) {
      EXPECT_EQ(state.printers[selected].name, configured);
      EXPECT_TRUE(state.printers[selected].is_configured);
    }
    EXPECT_EQ(state.printers[1].is_default, !default_name.empty());
  }
}

/// The lines filled and laid out, as the dialog has them just before it is shown.
printer_settings_state arranged(int printers) {
  printer_settings_state state;
  const auto names = printer_names(printers);
  // The order of these steps counts: the lines are made from the listed printers, measuring gives
  // them their sizes, and only then can the groups be moved side by side.
  Y_list_printers(state, names, "");
  Y_fill_printer_lines(state);
  state.parameters = {.lines = &state.lines, .titel = "Ruvo printer settings", .measure_only = true};
  Y_popup_menu_execute(state.parameters);
  Y_arrange_output_lines(state);
  return state;
}

TEST_F(PrinterSettings, TheGroupsStandInTwoColumns) {
  const printer_settings_state state = arranged(2);
  const auto& lines = state.lines;
  EXPECT_EQ(state.output_to_line, box_t);
  EXPECT_EQ(state.output_as_line, box_f);
  EXPECT_EQ(state.choose_printer_line, box_p);
  EXPECT_EQ(state.output_settings_line, box_s);
  EXPECT_EQ(state.miscellaneous_line, box_m);
  // The counter stands at the last line in use, the preview width.
  EXPECT_EQ(state.line_counter, box_m + 2);
  EXPECT_EQ(lines[box_t].width, lines[box_f].width);
  EXPECT_EQ(lines[box_s].width, lines[box_m].width);
  EXPECT_EQ(lines[box_s].y, lines[box_t].y);
  EXPECT_EQ(lines[box_m].y, lines[box_f].y);
  EXPECT_EQ(lines[box_s].x, lines[box_t].x + lines[box_t].width + 10);
  // The printer box spans both columns and the gap of 10 between them; its list keeps 1 free on
  // either side.
  EXPECT_EQ(lines[box_p].width, lines[box_s].width + lines[box_t].width + 10);
  EXPECT_EQ(lines[box_p + 1].width, lines[box_p].width - 2);
  // Moving a box must take its members along: each of them has to lie to the right of the first
  // column.
  for (int member = box_s + 1; member < box_m; ++member) EXPECT_GT(lines[member].x, lines[box_t].width) << member;
}

TEST_F(PrinterSettings, PageHeightAndPreviewWidthAreTakenWithinTheirLimits) {
  // The height is typed in per cent and kept as 36 times that number, within 50 to 150 per cent:
  // 20 is taken as 50 and gives 1800, 200 as 150 and gives 5400. The preview width is kept as
  // typed, within 10 to 100.
  for (const auto& [height, kept_height, breadth, kept_breadth] :
       {std::tuple{"100", 3600, "5", 10}, {"20", 1800, "250", 100}, {"200", 5400, "60", 60}}) {
    printer_settings_state state = arranged(0);
    state.lines[box_m + 1].value = height;
    state.lines[box_m + 2].value = breadth;
    Y_take_output_settings(state);
    EXPECT_EQ(Y_output_settings().page_height, kept_height) << height;
    EXPECT_EQ(Y_output_settings().preview_window_breadth, kept_breadth) << breadth;
  }
}

TEST_F(PrinterSettings, APageHeightOrPreviewWidthThatIsNoWholeNumberIsRefusedAndTheSettingStays) {
  Y_output_settings().page_height = 3600;
  Y_output_settings().preview_window_breadth = 60;
  // Receives the messages in place of a person and keeps them, so that they can be counted.
  scripted_user user;
  // The second text ends in the letter O, not a zero. Texts that begin with a digit must be
  // refused as a whole, not read up to the first character that does not fit.
  for (const char* typed : {"abc", "1O", "5-", "-", "7.5"}) {
    printer_settings_state state = arranged(0);
    state.lines[box_m + 1].value = typed;
    state.lines[box_m + 2].value = typed;
    Y_take_output_settings(state);
    EXPECT_EQ(Y_output_settings().page_height, 3600) << typed;
    EXPECT_EQ(Y_output_settings().preview_window_breadth, 60) << typed;
  }
  // Five texts in two fields each make ten messages.
  EXPECT_EQ(user.messages.size(), 10U) << "each field refused says so";
}

TEST_F(PrinterSettings, ThePrinterChosenIsTakenAndAFontHeightStaysWhenNoPrinterCanBeReached) {
  Y_output_settings().named_printer = "printer 1";
  Y_printer_font().height = -40;
  printer_settings_state state = arranged(3);
  // No default was given, so the list keeps its order and index 3 is printer 3.
  state.lines[box_p + 1].selected_item = 3;
  // Ticking a line by hand does not clear the others as a click in the dialog would, so the line
  // ticked on filling stays ticked too.
  state.lines[box_t + 3].checked = true;
  state.lines[box_f + 2].checked = true;
  state.lines[box_s + 3].checked = true;
  Y_take_output_settings(state);
  const output_settings_type& settings = Y_output_settings();
  EXPECT_EQ(settings.named_printer, "printer 3");
  EXPECT_EQ(Y_printer_font().height, -40);
  EXPECT_EQ(settings.output_choice, 2) << "of two checked lines the last wins";
  EXPECT_EQ(settings.output_mode, 1);
  EXPECT_EQ(settings.printer_black_white, 1);
}

TEST_F(PrinterSettings, StoredValuesAreThoseThatTheOutputSystemReadsAtStart) {
  Y_output_settings().named_printer = "plotter";
  Y_output_settings().output_choice = 2;
  Y_output_settings().output_mode = 1;
  Y_output_settings().page_height = 1800;
  Y_output_settings().preview_window_breadth = 70;
  Y_output_settings().printer_black_white = 0;
  Y_store_output_settings();
  // Emptied between storing and reading, so the values compared below can only have come from the
  // user store.
  Y_output_settings() = {};
  Y_read_output_settings();
  EXPECT_EQ(Y_output_settings().named_printer, "plotter");
  EXPECT_EQ(Y_output_settings().output_choice, 2);
  EXPECT_EQ(Y_output_settings().output_mode, 1);
  EXPECT_EQ(Y_output_settings().page_height, 1800);
  EXPECT_EQ(Y_output_settings().preview_window_breadth, 70);
  // A missing entry reads as a question mark and fails the check, so the entry must really have
  // been written.
  EXPECT_EQ(read_user_text(user_section::General, "PRINTER_COLOR").value_or("?"), "");
}

/// The dialog with no printer on the system: Qt asks a print server that is not there.
class PrinterSettingsDialog : public PrinterSettings {
 protected:
  void SetUp() override {
    // The base class comes first: it starts the session and saves the settings before a window is
    // opened. TearDown goes the other way round.
    PrinterSettings::SetUp();
    Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 100, 100, 2000, 1400, window_option::setup_menus, 0, "Setup",
                  nullptr, frame, {});
    Y_set_active_hwnd(frame->hwnd);
  }
  void TearDown() override {
    Y_close_window(*frame);
    PrinterSettings::TearDown();
  }
  // As a member it is set before SetUp starts the session, and it stays in force until the test is
  // torn down.
  scoped_variable no_print_server{"CUPS_SERVER", "127.0.0.1:9"};
  window_info_type* frame = nullptr;
};

TEST_F(PrinterSettingsDialog, WithoutPrintersThePreviewIsChosenAndTheFontButtonStillWorks) {
  // Starts from the printer, so the 0 expected at the end must come from the dialog itself.
  Y_output_settings().output_choice = 1;
  bool font_dialog_shown = false;
  soon([&] {
    EXPECT_EQ(text_of(control(box_p + 1)), "There are no printers available");
    EXPECT_FALSE(is_enabled(control(box_t + 2))) << "Printer cannot be chosen";
    EXPECT_FALSE(is_enabled(control(box_s + 1))) << "nor its page setup";
    // Queued before the click on the Font button, because that click does not return until the
    // font dialog is closed.
    soon([&] {
      auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      font_dialog_shown = true;
      dialog->accept();
    });
    click(control(box_s + 2));
    ASSERT_NE(modal_dialog(), nullptr) << "the Font button leaves the dialog open";
    // The field already shows 100, so the added zero makes it 1000. That is brought down to 150
    // per cent, and 150 × 36 = 5400.
    type_into(control(box_m + 1), "0");
    click(popup_ok_button);
  });
  std::int32_t result = 0;
  Y_handle_framework_command(*frame, setup_command::print_options, result);
  EXPECT_TRUE(font_dialog_shown);
  EXPECT_EQ(Y_output_settings().output_choice, 0);
  EXPECT_EQ(read_user_number(user_section::General, "Ruvo_output_to"), 0);
  EXPECT_EQ(read_user_number(user_section::General, "RUVO_PAGE_HEIGHT"), 5400) << "1000 per cent is taken as 150";
  // A fresh description read from the user store, so the check does not rest on the font held in
  // memory.
  Y_font_description printer;
  EXPECT_EQ(registry_value(printer, "Printerfont", user_section::General, registry_mode::read), 60);
  EXPECT_FALSE(printer.face_name.empty());
}

TEST_F(PrinterSettingsDialog, ACancelledDialogStoresNothing) {
  soon([] {
    // Changes the output choice, so that Cancel has something to throw away.
    click(control(box_t + 3));
    soon([] {
      auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->reject();
    });
    click(control(box_s + 2));
    click(popup_cancel_button);
  });
  choose_menu_item(frame->hwnd, setup_command::print_options);
  EXPECT_EQ(Y_output_settings().output_choice, saved.output_choice);
  // The result is empty when there is no such entry, so this checks that nothing was written at
  // all, not that a zero was.
  EXPECT_FALSE(read_user_number(user_section::General, "Ruvo_output_to"));
  EXPECT_EQ(Y_printer_font(), Y_font_description{}) << "a cancelled font leaves the printer's own to be taken";
  EXPECT_FALSE(read_user_bytes(user_section::General, "Printerfont"));
}

TEST(Screenshot, ThePrinterSettingsInTwoColumns) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || std::string_view(platform) != "xcb") GTEST_SKIP() << "needs an X server (xvfb-run)";
  ui_session();
  const scoped_variable no_print_server{"CUPS_SERVER", "127.0.0.1:9"};
  // This test has no fixture behind it, so it saves the settings and puts them back itself.
  const output_settings_type saved = Y_output_settings();
  window_info_type* frame = nullptr;
  Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 100, 100, 2000, 1400, window_option::setup_menus, 0, "Setup",
                nullptr, frame, {});
  Y_set_active_hwnd(frame->hwnd);
  const std::filesystem::path picture = std::filesystem::path(screenshot_folder()) / "printer_settings.png";
  std::filesystem::create_directories(picture.parent_path());
  soon(
      [&] {
        QWidget* dialog = modal_dialog();
        ASSERT_NE(dialog, nullptr);
        // The picture is drawn from the dialog widget itself, so nothing else on the screen gets
        // into it.
        dialog->activateWindow();
        ASSERT_TRUE(dialog->grab().save(QString::fromStdString(picture.string())));
        const QRect output_to = dialog_control(control(box_t))->geometry();
        const QRect output_settings = dialog_control(control(box_s))->geometry();
        const QRect miscellaneous = dialog_control(control(box_m))->geometry();
        const QRect printers = dialog_control(control(box_p))->geometry();
        EXPECT_GT(output_settings.left(), output_to.right()) << "side by side";
        EXPECT_EQ(output_settings.top(), output_to.top());
        EXPECT_GT(miscellaneous.top(), output_settings.bottom());
        EXPECT_GT(printers.top(), miscellaneous.bottom());
        // The right edges may differ by up to 2 pixels.
        EXPECT_GE(printers.right(), miscellaneous.right() - 2) << "the printers span both columns";
        click(popup_cancel_button);
      },
      300);
  // Returns when the queued function has cancelled the dialog; by then the picture is on disk.
  choose_menu_item(frame->hwnd, setup_command::print_options);
  Y_close_window(*frame);
  Y_output_settings() = saved;
  // Read back from the file, which shows that a usable picture was written. The window is closed
  // and the settings are back by now, so a failure here leaves nothing behind.
  const QImage shot(QString::fromStdString(picture.string()));
  ASSERT_FALSE(shot.isNull());
  EXPECT_GT(shot.width(), shot.height()) << "two columns make the dialog wider than high";
}

}  // namespace
}  // namespace sombrelk
