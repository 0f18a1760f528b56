/*
 * Tests of the screen that lists the Excel formats and of the two that edit one format, its
 * general settings and its columns. All three work directly on the global Ruvoinstellingen, so the
 * tests check the stored entry as well as the cells. Typed values, picks and answers are queued in
 * the scripted table and user before the call that consumes them.
 */
#include <gmock/gmock.h>

#include "screens/settings/spreadsheet_formats.hpp"
#include "settings/store.hpp"
#include "tests/shared/screens/scripted_table.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;

// The settings are global, so they are emptied before and after each test. The constructor body
// runs after the members are made, so the list exists before the settings are reset.
class SpreadsheetFormats : public testing::Test {
 protected:
  SpreadsheetFormats() { Ruvoinstellingen = {}; }
  ~SpreadsheetFormats() override { Ruvoinstellingen = {}; }

  // Entries count from 1: insert_row(0, ...) on the empty list makes format(1). The reference lets
  // a test change the stored entry behind the screen's back.
  static excelsheetdata_type& format(int number) {
    return Ruvoinstellingen.excelsheetdata_instellingen.excelsheetdata_instellingen[number];
  }

  scripted_user user;
  scripted_table table;
  spreadsheet_formats_list list{VTO_types::general_cargo};
};

TEST_F(SpreadsheetFormats, ANewFormatGetsTheColumnsOfItsKindAndTheListItsLimit) {
  EXPECT_TRUE(list.insert_row(0, true));
  EXPECT_THAT(column_texts(list, 1), ElementsAre("New Excel format"));
  EXPECT_EQ(format(1).sheetnaam, "Sheet1");
  EXPECT_GT(format(1).aantal_kolommen, 0);

  spreadsheet_format_general general(format(1));
  user.picks.push_back(2);  // the first category of weights
  general.enter(2, 2, table);
  ASSERT_EQ(format(1).aantal_kolommen, 8);
  std::vector<std::string> keys;
  for (int i = 1; i <= 8; ++i) keys.push_back(format(1).kolommen[i].kolom_soort);
  EXPECT_THAT(keys, ElementsAre("Naam", "Gewicht", "LCG", "TCG", "VCG", "Achter grens", "Voor grens", "Gewichtsgroep"));
  // A changed column serves as a marker: if choosing the same kind filled the columns again, it
  // would read Naam.
  format(1).kolommen[1].kolom_soort = "Gewicht";
  user.picks.push_back(2);
  general.enter(2, 2, table);  // the same kind changes nothing
  EXPECT_EQ(format(1).kolommen[1].kolom_soort, "Gewicht");

  // Setting the count by hand reaches the limit without twenty inserts.
  Ruvoinstellingen.excelsheetdata_instellingen.aantal_excelsheetdata_instellingen = 20;
  EXPECT_FALSE(list.insert_row(1, true));
  EXPECT_TRUE(user.was_told("The maximum number of 20 Excel formats has been reached"));
}

TEST_F(SpreadsheetFormats, LettersFoldersAndFreeTypesAreKeptAsTheyMayBe) {
  list.insert_row(0, true);
  spreadsheet_format_general general(format(1));
  user.picks.push_back(2);
  general.enter(2, 2, table);
  spreadsheet_format_columns columns(format(1));
  table.type(columns, 1, 1, "a1-b");
  EXPECT_EQ(columns.cell(1, 1).text, "AB");

  // The typed text ends in three backslashes, and all of them are dropped.
  table.type(general, 7, 2, "D:\\Data\\\\\\");
  EXPECT_EQ(format(1).default_locatie_file, "D:\\Data");
  table.type(general, 7, 2, "C:\\");
  EXPECT_EQ(format(1).default_locatie_file, "C");

  // The eight columns of this kind use up every type, so the ninth has none to offer. Deleting row
  // 2 frees Gewicht and moves the ninth row up to 8.
  EXPECT_TRUE(columns.insert_row(8, true));
  columns.enter(9, 2, table);
  EXPECT_THAT(user.choices.back().lines, ElementsAre("All columns are already in use"));
  EXPECT_TRUE(columns.delete_row(2));
  columns.enter(8, 2, table);
  EXPECT_THAT(user.choices.back().lines, ElementsAre(column_type_label("Gewicht", VTO_types::weight_category_1)));
}

TEST_F(SpreadsheetFormats, AFormatOpensInAWindowOfTwoPagesAndIsPastedAfterAQuestion) {
  list.insert_row(0, true);
  list.insert_row(1, true);
  table.values.push_back("Deck cargo");
  list.alter(2, 1, table);
  EXPECT_THAT(column_texts(list, 1), ElementsAre("New Excel format", "Deck cargo"));
  list.enter(2, 1, table);
  EXPECT_THAT(table.tab_titles, ElementsAre("Settings Excel format: Deck cargo"));
  EXPECT_EQ(table.opened.size(), 2U);

  // Pasting overwrites row 1, so it asks first: the refusal leaves the old name, the consent
  // replaces it.
  EXPECT_TRUE(list.copy_row(2));
  user.answers.push_back(false);
  list.paste_row(1);
  EXPECT_EQ(format(1).naam, "New Excel format");
  user.answers.push_back(true);
  list.paste_row(1);
  EXPECT_EQ(format(1).naam, "Deck cargo");
}

}  // namespace
}  // namespace sombrelk
