/*
 * Drives the dialog that asks for a first page and a chapter, and checks the wording of the output
 * destination. The destination goes from the shared output settings into a medium, from which the
 * dialog and the text function take it, so settings are filled in before the selection and reset
 * at the end.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "settings/record/output.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "ui/output_settings.hpp"

namespace sombrelk {
namespace {

TEST(ChapterDialog, ShowsTheDestinationAndTakesNineDigitsOfPage) {
  ui_session();
  Y_output_settings() = {.output_choice = 0, .output_mode = 1};
  uitvoermedium_type medium;
  Y_select_output_destination(medium);
  EXPECT_EQ(medium.uitvoer_naar_file, printer_uitvoer_type::printer_roll);
  chapter_page_texts texts{.first_page = "1", .chapter = "Stability"};
  soon([] {
    auto* destination = qobject_cast<QLabel*>(dialog_control(703));
    ASSERT_NE(destination, nullptr);
    EXPECT_EQ(destination->text().toStdString(), "Output destination: Preview/Clipboard.");
    // The digits come after the "1" already there, and the field stops at nine: 1 and then
    // 23456789.
    type_into(701, "23456789012");
    click(1);
  });
  EXPECT_TRUE(Y_ask_chapter_and_page(texts, medium));
  EXPECT_EQ(texts.first_page, "123456789");
  soon([] {
    type_into(702, " and trim");
    // Button 2 cancels, so the added words do not reach the caller's texts.
    click(2);
  });
  EXPECT_FALSE(Y_ask_chapter_and_page(texts, medium));
  EXPECT_EQ(texts.chapter, "Stability");
  Y_output_settings() = {};
}

TEST(ChapterDialog, NamesTheNamedPrinterOrTheFile) {
  Y_output_settings() = {.output_choice = 1, .named_printer = "Deck office"};
  uitvoermedium_type medium;
  Y_select_output_destination(medium);
  EXPECT_EQ(Y_output_destination_text(medium), "printer Deck office");
  Y_output_settings().output_choice = 2;
  // Output choice 2 takes the kind of file from this field, so it is set before the selection.
  medium.uitvoer_naar_file_in_setup = printer_uitvoer_type::xlsx_file;
  Y_select_output_destination(medium);
  EXPECT_EQ(Y_output_destination_text(medium), "XLSX file");
  Y_output_settings() = {};
}

}  // namespace
}  // namespace sombrelk
