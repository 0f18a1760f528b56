/*
 * Registers one error and one warning before each fixture test, reports them in different ways and
 * checks the counts, grouped rows, log file, window text and stored colours that result. The
 * message table outlives a test, so the fixture empties it afterwards. CER.log and the user's
 * settings land in a folder of the test, and scripted_user takes the place of the person at the
 * screen, recording what is shown and supplying answers.
 */
#include <gmock/gmock.h>

#include "base/messages/message_table.hpp"
#include "base/messages/small_dialogs.hpp"
#include "base/program/manual_topics.hpp"
#include "base/program/program_identification.hpp"
#include "base/system/user_store.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

using namespace testing;
using enum CER_nature_of_message_type;

const std::string rule = std::string(80, '-') + "\r\n";

struct Messages : Test {
  ~Messages() override { CER_clear_messages(); }

  working_folder folder;
  scoped_variable own_store{"XDG_CONFIG_HOME", folder.path()};
  scripted_user user;
  // The manual page is registered with blanks around it, and later expectations see deck.html#line
  // without them.
  std::int32_t error = CER_register_message({99, "Input", "No deck", " deck.html#line ", Error, true, "decks"});
  std::int32_t warning = CER_register_message({.title = "Advice", .description = "Low deck", .nature = Warning});
};

TEST_F(Messages, AreCountedByNatureAndGroupedInOrderOfValueAndReport) {
  EXPECT_EQ(warning, error + 1);
  EXPECT_FALSE(CER_report_message(false, error, 0, "never"));
  EXPECT_TRUE(CER_report_message(true, error, 1, " a "));
  // A blank text still counts as a report but adds no line, so three errors leave only " a " and
  // "b" below the empty line.
  CER_report_message(true, error, 1, "  ");
  CER_report_message(true, warning);
  CER_report_message(true, error, 1, "b");
  EXPECT_EQ(CER_count_messages(Error), 3);
  EXPECT_EQ(CER_count_messages(Warning), 1);
  // The warning, reported without a value, precedes the error with value 1 although it was
  // registered and reported later.
  EXPECT_THAT(CER_message_rows(), ElementsAre(FieldsAre(_, 1, ElementsAre("Low deck", "")),
                                              FieldsAre(_, 3, ElementsAre("No deck", "", " a ", "b"))));
  // Zero and the number after the last one registered belong to no message, and reporting them
  // raises an error instead of being ignored.
  for (const auto unknown : {0, warning + 1})
    EXPECT_NE(program_error_of([&] { CER_report_message(true, unknown); }), "no error");
}

TEST_F(Messages, ShownAtOnceAreNotRecordedAndLendTheirManualPageToTheBox) {
  // Adds the topic that is current while the box is open to the recorded text, since it is gone
  // again once the report returns.
  struct : scripted_user {
    void message(std::string_view caption, std::string_view text, message_icon icon) override {
      scripted_user::message(caption, std::string(text) + " at " + current_manual_topic(), icon);
    }
  } reader;
  CER_report_message(true, error, 0, "extra", true);
  EXPECT_THAT(reader.messages, ElementsAre(FieldsAre("Input", "No deck at deck.html#line", message_icon::exclamation)));
  EXPECT_EQ(current_manual_topic(), "");
  EXPECT_EQ(CER_count_messages(Error), 0);
}

TEST_F(Messages, HiddenWarningsAreLoggedOnlyBesideAnError) {
  CER_set_shows_warnings(false);
  CER_report_message(true, warning);
  CER_show_messages(false);
  EXPECT_FALSE(std::filesystem::exists("CER.log"));
  // Showing empties the counts even when hidden warnings leave nothing to log.
  EXPECT_EQ(CER_count_messages(Warning), 0);

  CER_report_message(true, warning);
  CER_report_message(true, error, 0, "frame 7");
  CER_show_messages(false);
  const auto error_rows = "Input\r\nNo deck\r\n\r\nframe 7\r\n" + rule;
  EXPECT_THAT(contents_of("CER.log"), AllOf(StartsWith("Date log file written: "),
                                            EndsWith(rule + "\r\nAdvice\r\nLow deck\r\n\r\n" + rule + error_rows)));
  EXPECT_THAT(user.windows, ElementsAre(Field(&text_window::text, error_rows)));
}

TEST_F(Messages, StoredColoursAreFourColoursOrTheDefaults) {
  EXPECT_EQ(CER_colours(), CER_message_colours{});
  const CER_message_colours chosen{0x010203, 0x040506, 0x070809, 0x0A0B0C};
  CER_set_colours(chosen);
  EXPECT_EQ(CER_colours(), chosen);
  // Each colour takes four bytes, lowest first, so 0x010203 becomes 03 02 01 00. The explicit
  // length 16 keeps the zero bytes, at which a C string would end.
  EXPECT_EQ(read_user_bytes(user_section::General, "CER_cell_colors"),
            std::string("\x03\x02\x01\x00\x06\x05\x04\x00\x09\x08\x07\x00\x0C\x0B\x0A\x00", 16));
  write_user_bytes(user_section::General, "CER_cell_colors", "short");
  EXPECT_EQ(CER_colours(), CER_message_colours{});
}

TEST_F(Messages, AreListedForTranslators) {
  const scoped_variable no_viewer("XDG_DATA_DIRS", folder.path());
  CER_write_registered_messages();
  EXPECT_THAT(contents_of("CER_messages_" + program_name + ".txt"),
              HasSubstr("Registered in module \"decks\" with message ID: " + std::to_string(error) +
                        "\r\nTitle: Input\r\nDescription: No deck\r\nManual: deck.html#line\r\nNature: Error\r\n"
                        "Message body can be description: Yes\r\n" +
                        rule));
}

TEST(MessagesDeathTest, HaltingAfterThemIsAFailure) {
  EXPECT_EXIT(CER_show_messages(true), ExitedWithCode(1), "must first be resolved");
}

TEST(SmallDialogs, PreselectTheValueAndTellCancellingFromNo) {
  scripted_user user;
  user.picks = {0, 1};
  EXPECT_EQ(ask_yes_no("Sure", false), true);
  EXPECT_EQ(ask_yes_no("Sure", true), false);
  // Both picks are used up here, which counts as cancelling and differs from answering No.
  EXPECT_EQ(ask_yes_no("Sure", true), std::nullopt);
  EXPECT_THAT(user.choices.at(0), FieldsAre("Sure", ElementsAre("Yes", "No"), 1));

  report_maximum_reached("layers", 50);
  EXPECT_TRUE(
      user.was_told("The maximum number of 50 layers has been reached, it is not possible to define new layers."));
}

}  // namespace
}  // namespace sombrelk
