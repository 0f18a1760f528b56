/*
 * Works the Setup dialogs as a user would and checks what they leave in memory, in the user store
 * and on the screen. A dialog is modal, so a test first queues its clicks and typing with soon and
 * then calls command, which returns once the dialog has closed. Messages to the user are caught by
 * a scripted_user, which has to exist before the command runs. The processor limit, the fonts and
 * the colours belong to the whole process, so the fixture puts them back along with the store.
 */
#include "ui/detail/setup_commands.hpp"

#include <gmock/gmock.h>

#include <QApplication>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "base/system/user_store.hpp"
#include "base/threads/processors.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/scripted_user.hpp"
#include "ui/backend.hpp"
#include "ui/colours.hpp"
#include "ui/detail/framework_commands.hpp"
#include "ui/detail/setup_menu.hpp"
#include "ui/detail/table_record.hpp"
#include "ui/output_settings.hpp"
#include "ui/popup/popup_layout.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

using namespace setup_command;

/// The controls of a popup line.
constexpr int line(int number) { return 50 + number; }

/// Types `text` over what a line holds, with the keys a user presses: to its end, back over all of it, then the text.
void retype(int control, std::string_view text) {
  type_into(control, "");
  for (int i = 0; i < 16; ++i) QTest::keyClick(dialog_control(control), Qt::Key_Backspace);
  type_into(control, text);
}

/// A window with the Setup menus that shows a table screen, and records the resize events it hears.
class SetupDialogs : public testing::Test {
 protected:
  void SetUp() override {
    ui_session();
    clear_user_section(user_section::General);
    Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 100, 100, 2000, 1400, window_option::setup_menus, 0, "Setup",
                  nullptr, frame,
                  [this](window_info_type&, Y_event_type event, std::intptr_t, std::intptr_t, std::intptr_t,
                         std::intptr_t, std::int32_t&) {
                    // Only resize events are counted; whatever else the window hears is dropped.
                    if (event == Y_event_type::Y_ev_resized) ++resizes;
                  });
    Y_set_active_hwnd(frame->hwnd);
    // The table is a member of the fixture and the frame only points to it, so TearDown takes the
    // pointer away again before it closes the window.
    frame->genmenu = &table;
    // Opening the window may itself have raised resize events, so counting starts after it.
    resizes = 0;
  }
  void TearDown() override {
    frame->genmenu = nullptr;
    Y_close_window(*frame);
    clear_user_section(user_section::General);
    set_maximum_processors_setting(0);
    Y_screen_font() = Y_default_screen_font();
    Y_default_table_colors();
  }
  // Hands the command straight to the framework's handler without going through the menu, and
  // ignores the result.
  void command(std::int32_t id) {
    std::int32_t result = 0;
    Y_handle_framework_command(*frame, id, result);
  }
  std::optional<std::string> stored(std::string_view name) { return read_user_text(user_section::General, name); }

  window_info_type* frame = nullptr;
  genmenu_info_type table;
  int resizes = 0;
};

TEST_F(SetupDialogs, AProcessorLimitIsKeptWithinWhatTheProgramMayUse) {
  // Read before any limit is typed, since it is the ceiling the dialog is expected to apply. With
  // 8 processors in use, a typed 999 is kept as 8.
  const int most = number_of_processors_used();
  for (const auto& [typed, kept] : {std::pair{"0", 0}, {"-3", 0}, {"1", 1}, {"999", std::min(999, most)}}) {
    // SetUp runs once for the whole test, so each round clears the limit of the previous one
    // itself, both in memory and in the store.
    set_maximum_processors_setting(0);
    remove_user_value(user_section::General, "MAXIMUM_NUMBER_OF_RUVO_PROCESSORS");
    soon([typed] {
      click(line(4));
      EXPECT_TRUE(is_enabled(line(5)));
      type_into(line(5), typed);
      click(popup_ok_button);
    });
    command(processors);
    EXPECT_EQ(maximum_processors_setting(), kept) << typed;
    const auto written = read_user_number(user_section::General, "MAXIMUM_NUMBER_OF_RUVO_PROCESSORS");
    // No limit is kept as 0 in memory but as no value at all in the store, so 0 and -3 must leave
    // nothing behind.
    EXPECT_EQ(written, kept == 0 ? std::nullopt : std::optional<std::int32_t>(kept)) << typed;
    const std::string text = menu_action(frame->hwnd, processors)->text().toStdString();
    EXPECT_EQ(text.ends_with(" : " + std::to_string(kept)), kept > 0) << text;
  }
}

TEST_F(SetupDialogs, CancellingTheProcessorsDialogChangesNothing) {
  set_maximum_processors_setting(1);
  soon([] {
    // Another choice is clicked first, so that cancelling has something to throw away.
    click(line(3));
    click(popup_cancel_button);
  });
  command(processors);
  EXPECT_EQ(maximum_processors_setting(), 1);
  // The limit of 1 was set in memory only. A value in the store would mean that the cancelled
  // dialog had written after all.
  EXPECT_FALSE(read_user_number(user_section::General, "MAXIMUM_NUMBER_OF_RUVO_PROCESSORS"));
}

TEST_F(SetupDialogs, TheInteroperabilityPortsAreKeptAsTheirNumbers) {
  const struct {
    const char* client;
    const char* server;
    std::string kept_client, kept_server;
  } cases[] = {
      {"160", "5000", "160", "5000"},
      {"1e1", "65535", "10", "65535"},  // a number in any form is kept as the exchange reads it
      {" 1", "", "1", ""},              // an empty port is the default
      {"  ", "5000", "", "5000"},       // and so is one of blanks
  };
  for (const auto& c : cases) {
    // A port is stored beforehand so that an emptied box has something to overwrite: the empty
    // port must replace 5001 and not leave it standing.
    write_user_text(user_section::General, "xmlclientport", "5001");
    scripted_user user;
    soon([&c] {
      EXPECT_FALSE(is_enabled(line(4)));
      retype(line(1), c.client);
      retype(line(2), c.server);
      click(line(3));
      retype(line(4), "10.0.0.2");
      click(popup_ok_button);
    });
    command(interoperability);
    EXPECT_EQ(stored("xmlclientport"), c.kept_client) << c.client;
    EXPECT_EQ(stored("xmlserverport"), c.kept_server) << c.server;
    EXPECT_EQ(stored("xmlclientipaddress"), "10.0.0.2");
    ASSERT_EQ(user.messages.size(), 1U) << c.client;
    EXPECT_EQ(user.messages[0].caption, "First leave module, then restart");
    EXPECT_EQ(user.messages[0].icon, message_icon::information);
    remove_user_value(user_section::General, "xmlclientipaddress");
  }
}

TEST_F(SetupDialogs, APortThatIsNoWholeNumberFrom1To65535IsRefusedAndNothingIsSaved) {
  // Takes all three values at once, so one comparison shows whether any of them changed. A missing
  // value differs from an empty one.
  const auto stored_values = [this] {
    return std::vector{stored("xmlclientport"), stored("xmlserverport"), stored("xmlclientipaddress")};
  };
  write_user_text(user_section::General, "xmlclientport", "5001");
  write_user_text(user_section::General, "xmlserverport", "6001");
  write_user_text(user_section::General, "xmlclientipaddress", "10.0.0.2");
  const auto before = stored_values();
  for (const int port_line : {1, 2}) {
    // Covers letters, a letter O in place of a zero, trailing characters, overflow, values that
    // are not finite, an inner blank, a fraction, and the numbers just outside the range, 0 and
    // 65536.
    for (const std::string typed :
         {"abc", "1O", "5-", "-", "1e999", "nan", "inf", "1 2", "70000", "-3", "0", "65536", "80.5"}) {
      scripted_user user;
      soon([port_line, &typed] {
        retype(line(port_line), typed);
        // 3 - port_line is the other of the two lines: 2 for 1, and 1 for 2.
        retype(line(3 - port_line), "160");  // the other port is one, but is not kept either
        click(line(3));                      // the address is forgotten only with the ports
        click(popup_ok_button);
      });
      command(interoperability);
      EXPECT_EQ(stored_values(), before) << "line " << port_line << ": \"" << typed << '"';
      ASSERT_EQ(user.messages.size(), 1U) << "no word that the settings were saved, after \"" << typed << '"';
      EXPECT_THAT(user.messages[0].text, testing::HasSubstr('"' + typed + '"'));
      EXPECT_THAT(user.messages[0].text, testing::HasSubstr("The value stays as it was"));
    }
  }
  scripted_user user;
  soon([] {
    retype(line(1), "abc");
    retype(line(2), "-");
    click(popup_ok_button);
  });
  command(interoperability);
  EXPECT_EQ(stored_values(), before);
  ASSERT_EQ(user.messages.size(), 2U) << "each refused port is told";
  EXPECT_THAT(user.messages[1].text, testing::HasSubstr("\"-\""));
}

TEST_F(SetupDialogs, AServerOnThisComputerForgetsTheAddressThatTheBoxStillShows) {
  scripted_user user;
  write_user_text(user_section::General, "xmlclientipaddress", "10.0.0.2");
  soon([] {
    EXPECT_EQ(text_of(line(4)), "10.0.0.2");
    click(line(3));
    click(popup_ok_button);
  });
  command(interoperability);
  EXPECT_FALSE(stored("xmlclientipaddress"));
  // The port is stored as an empty text, which stands for the default. The removal tested next
  // takes the values out of the store altogether.
  EXPECT_EQ(stored("xmlclientport"), "");
}

TEST_F(SetupDialogs, RemovingTheInteroperabilityValuesForgetsAllThree) {
  scripted_user user;
  for (const char* name : {"xmlclientport", "xmlserverport", "xmlclientipaddress"})
    write_user_text(user_section::General, name, "1");
  // This button ends the dialog by itself, so no click on OK follows.
  soon([] { click(line(6)); });
  command(interoperability);
  for (const char* name : {"xmlclientport", "xmlserverport", "xmlclientipaddress"}) EXPECT_FALSE(stored(name)) << name;
  EXPECT_EQ(user.messages.size(), 1U);
}

// Gives null when the active modal window is missing or is no font dialog, so callers check it
// before use.
QFontDialog* font_dialog() { return qobject_cast<QFontDialog*>(QApplication::activeModalWidget()); }

TEST_F(SetupDialogs, ACancelledScreenFontChangesNothing) {
  const Y_font_description before = Y_screen_font();
  soon([] {
    ASSERT_NE(font_dialog(), nullptr);
    font_dialog()->reject();
  });
  command(screen_font);
  EXPECT_EQ(Y_screen_font(), before);
  EXPECT_FALSE(read_user_bytes(user_section::General, "Screenfont"));
  EXPECT_EQ(resizes, 0);
}

TEST_F(SetupDialogs, AChosenScreenFontIsKeptAndResizesTheTables) {
  // Takes the first family the machine reports instead of a fixed name, which might not be
  // installed.
  const QString family = QFontDatabase::families().value(0);
  soon([family] {
    ASSERT_NE(font_dialog(), nullptr);
    font_dialog()->setCurrentFont(QFont(family, 10));
    font_dialog()->accept();
  });
  command(screen_font);
  EXPECT_EQ(Y_screen_font().face_name, family.toStdString());
  EXPECT_LT(Y_screen_font().height, 0);
  Y_font_description kept;
  EXPECT_EQ(registry_value(kept, "Screenfont", user_section::General, registry_mode::read), 60);
  // The font in the store and the one in memory have to be the same, or the next run would start
  // with another font than this one shows.
  EXPECT_EQ(kept, Y_screen_font());
  EXPECT_EQ(resizes, 1);
  EXPECT_GT(table.char_width, 0);
}

TEST_F(SetupDialogs, DefaultFontTypesResetTheScreenFontAndLetThePrinterChoose) {
  Y_screen_font().face_name = "Courier";
  Y_printer_font().face_name = "Courier";
  command(default_fonts);
  EXPECT_EQ(Y_screen_font(), Y_default_screen_font());
  // The question mark shows that the read really replaced the name: an empty face is stored, not a
  // missing value.
  Y_font_description printer{.face_name = "?"};
  registry_value(printer, "Printerfont", user_section::General, registry_mode::read);
  EXPECT_EQ(printer.face_name, "");
  EXPECT_EQ(resizes, 1);
}

TEST_F(SetupDialogs, AMinimisedTableTakesTheNewFontWithoutBeingResized) {
  window_backend& backend = *ui_backend();
  backend.show(frame->hwnd, window_show::minimised);
  ASSERT_TRUE(backend.is_minimised(frame->hwnd));
  Y_screen_font().face_name = "Courier";
  // Set to 0 so that a width above 0 afterwards can only come from measuring the new font.
  table.char_width = 0;
  command(default_fonts);
  // The window is shown normally again before the count is checked, so that a resize merely put
  // off until then would be noticed too.
  backend.show(frame->hwnd, window_show::normal);
  EXPECT_EQ(Y_screen_font(), Y_default_screen_font());
  EXPECT_GT(table.char_width, 0) << "its metrics follow the font";
  EXPECT_EQ(resizes, 0);
}

TEST_F(SetupDialogs, NightColoursSwitchAndAreKept) {
  command(night_colours);
  EXPECT_LT(Y_night_factor(), 1.0F);
  EXPECT_EQ(stored("NIGHT_COLOR"), "YES");
  command(night_colours);
  EXPECT_EQ(Y_night_factor(), 1.0F);
  // Switching back stores an empty text. A missing value would give "?" here, so the two cannot be
  // confused.
  EXPECT_EQ(stored("NIGHT_COLOR").value_or("?"), "");
}

TEST_F(SetupDialogs, AColourCommandChangesOneColourOfOneCategory) {
  soon([] {
    auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->setCurrentColor(QColor(1, 2, 3));
    dialog->accept();
  });
  const auto before = Y_table_colors().fontcolors[9][0];
  command(last_text_colour);
  EXPECT_EQ(Y_table_colors().fontcolors[9][1], Y_rgb(1, 2, 3)) << "the background of category 9";
  EXPECT_EQ(Y_table_colors().fontcolors[9][0], before);
  const auto pairs = read_user_bytes(user_section::General, "fontcolors");
  // Ten categories, 0 to 9, of two colours with four bytes each make the 80 bytes.
  ASSERT_TRUE(pairs && pairs->size() >= 80);
  // Category 9 begins at byte 72 and its background, the second colour, at 76. Red, green and blue
  // follow in that order; the fourth byte is not compared.
  EXPECT_EQ(pairs->substr(9 * 8 + 4, 3), std::string("\x01\x02\x03", 3));

  command(standard_colours);
  EXPECT_NE(Y_table_colors().fontcolors[9][1], Y_rgb(1, 2, 3));
}

}  // namespace
}  // namespace sombrelk
