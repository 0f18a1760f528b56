/*
 * Drives the dialog that asks for a chapter name and first page before printing, and checks what
 * it offers, what it hands back and how the answer numbers the pages. The fixture fills the shared
 * store of page headings, from which the dialog takes its proposals. A test then queues the user's
 * actions and opens the dialog, which those actions end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>

#include "output/headings/detail/heading_printing.hpp"
#include "tests/shared/output/print_fixture.hpp"
#include "tests/shared/output/print_server.hpp"

namespace sombrelk {
namespace {

/// Page headings whose first heading holds a page-number object and a chapter-name object.
class ChapterQuestion : public qt_started, public PrintJob {
 protected:
  // Headings and their objects are counted from 1, so slot 0 stays unused. The store is global and
  // the last test changes it, so the values are set afresh for each test.
  ChapterQuestion() {
    auto& store = PRS_global_page_headings();
    store.heading_count = 1;
    store.headings[1].level = 1;
    store.headings[1].object_count = 2;
    store.headings[1].objects[1].type = PRS_heading_object_type::page_number;
    store.headings[1].objects[1].text = "W";
    store.headings[1].objects[2].type = PRS_heading_object_type::chapter_name;
    store.headings[1].objects[2].text = "Hull";
    store.loaded = true;
  }

  struct answer {
    std::string chapter;
    // No test expects -1, so a page number that the dialog never filled in shows up.
    int first_page = -1;
    bool confirmed = false;
    std::string offered_page, offered_chapter;
  };

  /// Asks, and lets the user set the page field to `page` and end the dialog with the button `button`.
  answer ask(std::string_view page, int button = 1) {
    answer given;
    // The actions are queued before the dialog opens, since the asking call below returns only
    // once the dialog has ended. For that reason the references to the local answer stay valid.
    soon([&] {
      given.offered_page = text_of(701);
      given.offered_chapter = text_of(702);
      auto* edit = qobject_cast<QLineEdit*>(dialog_control(701));
      ASSERT_NE(edit, nullptr);
      edit->setFocus();
      edit->selectAll();
      // Typing replaces the selected text, but typing nothing would leave the old page number
      // standing, so an empty page needs the delete key.
      if (page.empty())
        edit->del();
      else
        QTest::keyClicks(edit, QString::fromUtf8(page.data(), static_cast<qsizetype>(page.size())));
      click(button);
    });
    PRS_ask_chapter_and_page(given.chapter, given.first_page, given.confirmed);
    return given;
  }
};

TEST_F(ChapterQuestion, OffersTheHeadingsValuesAndTakesWhatTheUserGives) {
  const auto typed = ask("12");
  EXPECT_EQ(typed.offered_page, "1") << "a page field of \"W\" offers page 1";
  EXPECT_EQ(typed.offered_chapter, "Hull");
  EXPECT_TRUE(typed.confirmed);
  EXPECT_EQ(typed.first_page, 12);
  EXPECT_EQ(typed.chapter, "Hull");

  const struct {
    const char* page;
    int first_page;
  } cases[] = {{"-3", 0}, {"", 1}, {"x", 0}};
  for (const auto& [page, first_page] : cases) EXPECT_EQ(ask(page).first_page, first_page) << '"' << page << '"';

  const auto cancelled = ask("40", 2);
  EXPECT_FALSE(cancelled.confirmed);
  EXPECT_EQ(cancelled.first_page, 1) << "the headings' value";
  EXPECT_EQ(cancelled.chapter, "Hull");
}

TEST_F(ChapterQuestion, TheAnswerNumbersThePagesOfTheJob) {
  const auto given = ask("12");
  ASSERT_TRUE(given.confirmed);
  PRS_print_procedure(
      PRS_job_mode::print,
      [](PRS_print_kind) {
        for (int page = 0; page < 2; ++page) {
          PRS_print_page_heading("Hydrostatics");
          PRS_print_line("body");
          PRS_end_page(false);
        }
      },
      given.first_page, given.chapter, false);
  // Two pages numbered from 12 end at 13, and the chapter name stands before the number.
  EXPECT_THAT(user.message_texts(), testing::ElementsAre("Last printed page : Hull.13"));
}

TEST_F(ChapterQuestion, IsNotAskedWithoutAPrintableHeadingThatNeedsIt) {
  auto& store = PRS_global_page_headings();
  // The order matters, as the object count is not restored: level 3 is tried first with both
  // objects in place, then level 1 with none.
  for (const int level : {3, 1}) {
    store.headings[1].level = level;
    if (level == 1) store.headings[1].object_count = 0;
    std::string chapter = "none";
    int first_page = -1;
    bool confirmed = false;
    // No user action is queued here, so the call must return without a dialog. It still overwrites
    // all three starting values and counts as confirmed.
    PRS_ask_chapter_and_page(chapter, first_page, confirmed);
    EXPECT_TRUE(confirmed) << "level " << level;
    EXPECT_EQ(first_page, 0);
    EXPECT_EQ(chapter, "");
  }
}

}  // namespace
}  // namespace sombrelk
