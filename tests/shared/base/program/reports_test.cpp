/*
 * Sends messages, questions, manual pages and remarks to the user and compares what arrives. A
 * test that declares a scripted_user catches them there; the first one declares none, so they go
 * to the error output. Topics and remark buffers live outside the tests, which therefore have to
 * leave both empty.
 */
#include <gmock/gmock.h>

#include <cerrno>
#include <cstdlib>

#include "base/program/internal_error.hpp"
#include "base/program/manual_topics.hpp"
#include "base/program/remarks.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(ConsolePort, WritesToTheErrorOutputAndNeverWaitsForAnAnswer) {
  const std::string lines[] = {"one", "two"};
  testing::internal::CaptureStderr();
  Y_message("Too heavy", message_kind::error);
  EXPECT_FALSE(Y_question("Go on?"));
  EXPECT_EQ(Y_popup_choice("Pick", lines), std::nullopt);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error message: Too heavy\nQuestion: Go on? No\n");
}

TEST(SystemError, IsShownWithItsNumberItsMeaningAndTheAction) {
  scripted_user user;
  Y_windows_error_message("Saving", EACCES);
  EXPECT_THAT(user.message_texts(),
              ElementsAre("Windows error number 13 (0x000000000000000D).  Description: Permission denied\r\n"
                          "Ruvo action at that moment: Saving.\r\nThis is a message from Windows, not from Ruvo."));
}

TEST(InternalError, AsksForAReportAndReturns) {
  scripted_user user;
  internal_error("No frames");
  EXPECT_THAT(user.messages,
              ElementsAre(scripted_user::shown_text{
                  "Internal error",
                  "Please report to TULM and include all (BRENVASK)RUVO ship files. The error message is: No frames",
                  message_icon::exclamation}));
}

TEST(HaltDeathTest, FlushesButDestroysNothing) {
  const auto halt_with_buffered_output = [] {
    // Were exit handlers run, this one would end the process with 99, so code 3 proves that they
    // are passed over.
    std::atexit([] { std::_Exit(99); });
    // A second stream on the error output is buffered, unlike stderr, so the words appear only if
    // the halt flushes open streams.
    std::fputs("last words", fdopen(dup(STDERR_FILENO), "w"));
    halt_with_exit_code(3);
  };
  EXPECT_EXIT(halt_with_buffered_output(), testing::ExitedWithCode(3), "last words");
}

TEST(ManualTopics, OpenAtTheInnermostOneThatHasAPage) {
  scripted_user user;
  pop_manual_topic();
  // No page belongs to this topic, so opening the manual here shows nothing and only three pages
  // are recorded below.
  set_manual_topic("nowhere");
  open_manual_for_current_topic();
  push_manual_topic("outer", true);
  push_manual_topic("table", true);
  set_manual_topic("intro.html#start");
  push_manual_topic("cell", false);
  EXPECT_EQ(current_manual_topic(), "base_tests.html#cell");
  // From the inside out: cell has no page and falls back on intro.html#start, that topic then
  // opens its own, and outer opens the third.
  for (int depth = 3; depth > 0; --depth) {
    open_manual_for_current_topic();
    pop_manual_topic();
  }
  EXPECT_THAT(user.manual_pages, ElementsAre("intro.html#start", "intro.html#start", "base_tests.html#outer"));
  EXPECT_EQ(current_manual_topic(), "");
}

class Remarks : public testing::Test {
 protected:
  Remarks() { clear_remarks(1); }
  ~Remarks() override { clear_remarks(1); }

  scripted_user user;
};

TEST_F(Remarks, AreShownUnderTheirHeadingAndThenCleared) {
  bool first = true;
  PRS_add_remark_with_heading(first, "Tanks", "aaa bbb ccc");
  PRS_add_remark_with_heading(first, "Tanks", " 1 KG");
  EXPECT_EQ(PRS_number_of_remarks(), 4);
  EXPECT_TRUE(PRS_remarks_contain("KG"));
  EXPECT_FALSE(PRS_remarks_contain("kg"));

  constexpr unsigned unseen = PRS_fill_return_buffer | PRS_do_NOT_show_simple_texteditor;
  // Keeping white space cuts at exactly 6 characters, into "aaa bb" and "b ccc"; word wrap below
  // breaks at the blanks and drops the one before "1 KG".
  EXPECT_EQ(PRS_print_remarksEx(1, "", 6, 0, unseen | PRS_keep_white_space),
            "\r\nTanks\r\naaa bb\r\nb ccc\r\n 1 KG\r\n");
  PRS_print_remarks("Check", 6, 0, PRS_read_only | PRS_word_wrap | PRS_clear_after_printing);
  EXPECT_THAT(user.windows,
              ElementsAre(testing::FieldsAre("Check", "\r\nTanks\r\naaa\r\nbbb\r\nccc\r\n1 KG\r\n", 6, 9, true)));
  EXPECT_EQ(PRS_number_of_remarks(), 0);
  EXPECT_THAT(user.messages, IsEmpty());
}

TEST_F(Remarks, ThatAreAllEmptyShowNothing) {
  PRS_add_remark("");
  PRS_print_remarks("Check", 0, 0, PRS_clear_after_printing);
  EXPECT_THAT(user.windows, IsEmpty());
  EXPECT_EQ(PRS_number_of_remarks(), 0);
}

TEST_F(Remarks, TheShortPrintRefusesToHideItsWindow) {
  for (int line = 0; line < 50; ++line) PRS_add_remark("x");
  PRS_print_remarks("Check", 0, 0, PRS_do_NOT_show_simple_texteditor);
  EXPECT_TRUE(user.was_told("These flags are not applied"));
  // Each of the 50 lines is one letter with CR and LF, hence 150 characters; zero sizes become 80
  // and 30.
  EXPECT_THAT(user.windows, ElementsAre(testing::FieldsAre("Check", testing::SizeIs(150), 80, 30, false)));
}

TEST_F(Remarks, BeyondBufferTenAreTheRegistrysOrNobodys) {
  add_remark("kept", 11);
  add_remark("lost", 13);
  EXPECT_EQ(remarks_count(0), 0);
  // The three calls named buffers 11, 13 and 0, and each complained once.
  EXPECT_EQ(user.messages.size(), 3);
  EXPECT_TRUE(user.was_told("index_remarks_buffer must be between 1 and 10"));

  const remarks_internal_use registry;
  EXPECT_TRUE(remarks_contain("kept", 11));
  // The fixture clears buffer 1 alone, so 11 is emptied here while the registry object still
  // permits it.
  clear_remarks(11);
  EXPECT_EQ(user.messages.size(), 3);
}

}  // namespace
}  // namespace sombrelk
