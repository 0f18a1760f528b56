/*
 * Checks the editing of page headings at two levels: the list of headings, and the list of objects
 * such as titles, dates, texts and images inside one heading. Both models write straight into the
 * global heading store, which the fixture resets to one default heading, so tests compare cell
 * texts with the stored fields. Scripted values answer the questions for input in the order in
 * which they are asked. Import, export and a test print are run against files in a temporary
 * project folder.
 */
#include <gmock/gmock.h>

#include <QListWidget>
#include <string>
#include <vector>

#include "base/files/file_operations.hpp"
#include "output/headings/page_headings.hpp"
#include "screens/output/page_heading_editor.hpp"
#include "settings/store.hpp"
#include "settings/view.hpp"
#include "tests/shared/screens/scripted_table.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"
#include "ui/output_settings.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using type = PRS_heading_object_type;

// Control numbers within the dialog that lets the user choose from a list.
constexpr int choice_list = 1;
constexpr int list_ok = 999;

// Sets just these three fields; the rest keep the defaults of the type.
PRS_heading_object object_on(type kind, int line, int font_size) {
  PRS_heading_object object;
  object.type = kind;
  object.line = line;
  object.font_size = font_size;
  return object;
}

class PageHeadingEditor : public testing::Test {
 protected:
  // The body runs after the members are built, so the list of headings exists before the store is
  // filled. It therefore has to read the store at each call and may not keep a copy.
  PageHeadingEditor() {
    PRS_forget_page_headings();
    store().heading_count = 1;
    PRS_default_page_heading(store());
  }
  ~PageHeadingEditor() override { PRS_forget_page_headings(); }

  static PRS_page_headings& store() { return PRS_global_page_headings(); }
  // Headings and objects are counted from 1, like the rows of the tables.
  static PRS_page_heading& first() { return store().headings[1]; }

  working_folder folder;
  scoped_project project{folder.path() + "/ship"};
  scripted_user user;
  scripted_table table;
  page_headings_list headings{"Page headings"};
};

TEST_F(PageHeadingEditor, TheListEditsDescriptionsAndKeepsEachLevelOnOneHeading) {
  EXPECT_EQ(headings.heading(1)->text, "Description page heading");
  EXPECT_FALSE(headings.heading(3));
  ASSERT_TRUE(headings.insert_row(1, true));
  EXPECT_THAT(column_texts(headings, 1), ElementsAre("Tulm", "Tulm"));
  // The inserted heading repeats the description but not the level, as a level may belong to one
  // heading only.
  EXPECT_THAT(column_texts(headings, 2), ElementsAre("1", "-"));

  // The two values are used in order: the first call takes the description and the second the
  // level. Giving level 1 to row 2 removes it from row 1.
  table.values = {"Harbour trials", "1"};
  headings.alter(2, 1, table);
  headings.alter(2, 2, table);
  EXPECT_THAT(table.asked_widths, ElementsAre(80, 1));
  EXPECT_THAT(column_texts(headings, 1), ElementsAre("Tulm", "Harbour trials"));
  EXPECT_THAT(column_texts(headings, 2), ElementsAre("-", "1"));
  table.values = {"2"};
  headings.alter(1, 2, table);
  // 7 is not accepted as a level, and the heading loses the level 1 that it had.
  table.values = {"7"};
  headings.alter(2, 2, table);
  EXPECT_THAT(column_texts(headings, 2), ElementsAre("2", "-"));

  // A pasted heading never takes a level from another; the question guards it.
  ASSERT_TRUE(headings.copy_row(1));
  // No answer is prepared for this first paste, so nothing is overwritten. The second one is
  // confirmed.
  headings.paste_row(2);
  EXPECT_EQ(std::string(store().headings[2].description), "Harbour trials");
  user.answers = {true};
  headings.paste_row(2);
  EXPECT_EQ(std::string(store().headings[2].description), "Tulm");
  // The copied heading has level 2, yet the target still has none after the paste.
  EXPECT_THAT(column_texts(headings, 2), ElementsAre("2", "-"));
  EXPECT_EQ(user.questions.at(0).text, "Are you sure that you want to overwrite this page heading?");

  while (headings.row_count() < 10) ASSERT_TRUE(headings.insert_row(1, false));
  EXPECT_FALSE(headings.insert_row(1, true));
  EXPECT_EQ(headings.row_count(), 10);
  EXPECT_TRUE(user.was_told("page headings"));
  ASSERT_TRUE(headings.delete_row(1));
  EXPECT_EQ(headings.row_count(), 9);
}

TEST_F(PageHeadingEditor, ObjectsOnOneLineShareTheirFontSizeAndNumbersKeepToTheirRanges) {
  auto& heading = first();
  heading.objects[4] = object_on(type::page_number, 2, 11);
  heading.object_count = 4;
  page_heading_objects objects(false, heading);

  table.type(objects, 1, 3, "");  // an enter does not edit
  table.values = {"9"};
  objects.alter(4, 3, table);
  // The size was typed for object 4, but object 2 is on the same line and follows. Object 1 is on
  // another line and keeps 11.
  EXPECT_EQ(heading.objects[2].font_size, 9);
  EXPECT_EQ(heading.objects[4].font_size, 9);
  EXPECT_EQ(heading.objects[1].font_size, 11);
  // The order counts: 14 is brought down to 11 and 3 up to 6, and "x" is no number, so the 6 of
  // the step before stays.
  for (const auto& [typed, stored] : std::vector<std::pair<std::string, int>>{{"14", 11}, {"3", 6}, {"x", 6}}) {
    table.values = {typed};
    objects.alter(2, 3, table);
    EXPECT_EQ(heading.objects[2].font_size, stored) << typed;
  }

  // Column 4 of six is the line: moving to line 1 takes that line's font size.
  EXPECT_EQ(objects.column_count(), 6);
  EXPECT_EQ(objects.heading(4)->text, "Line nr.");
  table.values = {"1"};
  objects.alter(4, 4, table);
  EXPECT_EQ(heading.objects[4].line, 1);
  EXPECT_EQ(heading.objects[4].font_size, 11);
  table.values = {"99"};
  objects.alter(4, 4, table);
  EXPECT_EQ(heading.objects[4].line, 30);
  table.values = {"500"};
  objects.alter(4, 6, table);
  EXPECT_EQ(objects.cell(4, 6).text, "184");

  table.values = {"w"};
  objects.alter(4, 2, table);
  EXPECT_EQ(std::string(heading.objects[4].text), "W");
  table.values = {"never asked"};
  objects.alter(1, 2, table);  // a title has no text of its own
  // The value is still waiting, which shows that no input was asked for.
  EXPECT_EQ(table.values.size(), 1U);
  EXPECT_THAT(column_texts(objects, 2).front(), HasSubstr("OUTPUT SPECIFIC"));

  // Choices typed as text match without regard to case, and the cell then shows the list's own
  // spelling.
  EXPECT_EQ(objects.set_text(1, 1, "date", table), entry_answer::taken);
  EXPECT_EQ(objects.set_text(1, 5, "right TAB", table), entry_answer::taken);
  EXPECT_EQ(objects.set_text(1, 1, "Image", table), entry_answer::taken);  // not offered outside developer mode
  EXPECT_EQ(objects.cell(1, 1).text, "Date");
  EXPECT_EQ(objects.cell(1, 5).text, "Right tab");
  // A font size cannot be set as text this way; the answer refers the caller to the edit action.
  EXPECT_EQ(objects.set_text(1, 3, "9", table), entry_answer::edit_by_action);
}

TEST_F(PageHeadingEditor, InsertedObjectsFollowTheirPlaceAndDeveloperModeShowsImageSizes) {
  auto& heading = first();
  page_heading_objects objects(true, heading);
  // Developer mode adds two columns for the image sizes at 4 and 5, which moves the line and tab
  // columns up from where the previous test has them.
  EXPECT_EQ(objects.column_count(), 8);
  // False inserts before row 3, so the new object takes index 3 and the date and time moves on to
  // 4.
  ASSERT_TRUE(objects.insert_row(3, false));
  const auto& added = heading.objects[3];
  EXPECT_EQ(added.type, type::normal_text);
  EXPECT_EQ(added.line, 3);
  EXPECT_EQ(added.tab_type, heading_tab_type::right);
  EXPECT_EQ(added.tab_position, 184);
  EXPECT_EQ(heading.objects[4].type, type::date_and_time);

  heading.objects[3].type = type::image;
  EXPECT_EQ(objects.cell(1, 5).text, "-");
  // The first value goes to column 5 and the second to column 4, where 0 is raised to 1.
  table.values = {"10", "0"};
  objects.alter(3, 5, table);
  objects.alter(3, 4, table);
  EXPECT_EQ(objects.cell(3, 5).text, "10(\u224828)");
  EXPECT_EQ(objects.cell(3, 4).text, "1");

  ASSERT_TRUE(objects.copy_row(3));
  user.answers = {true};
  objects.paste_row(1);
  EXPECT_EQ(heading.objects[1].type, type::image);
  EXPECT_EQ(user.questions.at(0).text, "Are you sure that you want to overwrite this object?");
  while (objects.row_count() < 100) ASSERT_TRUE(objects.insert_row(objects.row_count(), true));
  EXPECT_FALSE(objects.insert_row(1, true));
  EXPECT_TRUE(user.was_told("objects"));
}

TEST_F(PageHeadingEditor, AChosenImageIsStoredOnceAndKeepsItsProportion) {
  // A minimal BMP of 96 by 48 pixels: 54 bytes of headers and 3 bytes per pixel. A row takes 96 *
  // 3 = 288 bytes, a multiple of 4, so it needs no padding.
  byte_image bmp(54 + 96 * 3 * 48);
  bmp.put_bytes(0, "BM").put<std::uint32_t>(10, 54).put<std::uint32_t>(14, 40).put<std::int32_t>(18, 96);
  bmp.put<std::int32_t>(22, 48).put<std::uint16_t>(26, 1).put<std::uint16_t>(28, 24);
  make_file(folder / "logo.bmp", bmp.bytes());
  auto& heading = first();
  heading.objects[2].type = type::image;
  heading.objects[3].type = type::image;

  page_heading_objects outside(false, heading);
  outside.enter(2, 2, table);
  EXPECT_TRUE(user.file_requests.empty()) << "images are chosen in developer mode only";

  page_heading_objects objects(true, heading);
  // Choosing the same file for two objects must give one stored image that both refer to by number
  // 1.
  user.chosen_files = {folder / "logo.bmp", folder / "logo.bmp"};
  objects.enter(2, 2, table);
  objects.enter(3, 2, table);
  EXPECT_EQ(user.file_requests.at(0).title, "Select image");
  EXPECT_EQ(store().image_count, 1);
  EXPECT_EQ(heading.objects[2].image, 1);
  EXPECT_EQ(heading.objects[3].image, 1);
  // The image is twice as broad as high. Height 20 in column 5 gives breadth 40; then breadth 10
  // in column 4 gives height 5.
  table.values = {"20", "10"};
  objects.alter(2, 5, table);
  EXPECT_EQ(heading.objects[2].image_breadth, 40);
  objects.alter(2, 4, table);
  EXPECT_EQ(heading.objects[2].image_height, 5);
}

TEST_F(PageHeadingEditor, TheDialogsChooseTypesAndTabsFromTheirLists) {
  auto& object = first().objects[2];
  ui_session();
  // The developer's list has "Image" as an extra last entry, so picking the last row gives another
  // type in each pass.
  for (const bool developer : {false, true}) {
    page_heading_objects objects(developer, first());
    int offered = 0;
    std::string last;
    soon([&] {
      auto* list = qobject_cast<QListWidget*>(dialog_control(choice_list));
      offered = list->count();
      last = list->item(offered - 1)->text().toStdString();
      // Rows of the list count from 0, unlike those of the tables, so the last is the count minus
      // one.
      pick_row(choice_list, offered - 1);
      click(list_ok);
    });
    objects.alter(2, 1, table);
    EXPECT_EQ(offered, developer ? 11 : 10);
    EXPECT_EQ(last, developer ? "Image" : "Application date");
    EXPECT_EQ(object.type, developer ? type::image : type::application_date);
  }

  page_heading_objects objects(false, first());
  soon([] {
    pick_row(choice_list, 3);
    click(list_ok);
  });
  objects.alter(2, 5, table);
  EXPECT_EQ(object.tab_type, heading_tab_type::none);
  EXPECT_EQ(objects.cell(2, 5).text, "No tab");
}

TEST_F(PageHeadingEditor, ExportAndImportCarryHeadingsUpToTheLimit) {
  store().headings[1].description = "Harbour trials";
  ASSERT_TRUE(headings.insert_row(1, true));
  store().headings[2].description = "Later pages";
  set_heading_level(store(), 2, 2);

  // The project's own file is overwritten only on Yes; No opens the dialog again.
  user.chosen_files = {folder.path() + "/ship.GPH", folder.path() + "/other.gph"};
  user.answers = {false};
  PRS_import_export_page_headings(true);
  EXPECT_EQ(user.file_requests.size(), 2U);
  EXPECT_THAT(user.questions.at(0).text, HasSubstr("project \"" + folder.path() + "/ship.gph\" file?"));
  EXPECT_FALSE(file_exists("ship.gph"));
  ASSERT_TRUE(file_exists("other.gph"));

  // Starts again from one default heading, so what the list shows beyond it can only come from the
  // file.
  PRS_forget_page_headings();
  store().heading_count = 1;
  PRS_default_page_heading(store());
  user.chosen_files = {folder.path() + "/other.gph"};
  headings.command("FI", 1, 1, table);
  EXPECT_THAT(column_texts(headings, 1), ElementsAre("Tulm", "Harbour trials", "Later pages"));
  EXPECT_THAT(column_texts(headings, 2), ElementsAre("1", "-", "-"));  // level 1 is taken, and 2 is not carried

  while (headings.row_count() < 9) ASSERT_TRUE(headings.insert_row(1, false));
  // Nine headings leave room for one, so of the two in the file only the first is added.
  user.chosen_files = {folder.path() + "/other.gph"};
  PRS_import_export_page_headings(false);
  EXPECT_EQ(headings.row_count(), 10);
  EXPECT_EQ(std::string(store().headings[10].description), "Harbour trials");

  // No file is chosen here, and the headings stay as they are.
  user.chosen_files = {std::nullopt};
  PRS_import_export_page_headings(false);
  EXPECT_EQ(headings.row_count(), 10);
}

TEST_F(PageHeadingEditor, TheTestPrintWritesTheHeadingToTheOutputFile) {
  install_program_settings_view();
  // The output settings are global too, and the fixture does not reset them, so the test keeps
  // copies and puts them back at the end.
  const auto saved_output = Y_output_settings();
  const auto saved_medium = Ruvoinstellingen.uitvoermedium;
  Y_output_settings() = {};
  Y_output_settings().output_choice = 2;  // a file
  Ruvoinstellingen.uitvoermedium.uitvoer_naar_file = printer_uitvoer_type::rtf_file;
  Ruvoinstellingen.uitvoermedium.uitvoerfile_naam = folder.path() + "/test.rtf";

  auto& heading = first();
  // An extra text on a line of its own gives the print something recognisable beside the default
  // objects.
  heading.objects[4] = object_on(type::normal_text, 4, 11);
  heading.objects[4].text = "Harbour trials";
  heading.object_count = 4;
  page_heading_objects objects(false, heading);
  ASSERT_THAT(objects.commands(), testing::SizeIs(1));
  objects.command("P", 1, 1, table);
  const std::string rtf = contents_of(folder.path() + "/test.rtf");
  EXPECT_THAT(rtf, HasSubstr("TITLE (OUTPUT SPECIFIC)"));
  EXPECT_THAT(rtf, HasSubstr("Harbour trials"));
  // The last part of the project's path, set by the fixture.
  EXPECT_THAT(rtf, HasSubstr("ship"));

  Y_output_settings() = saved_output;
  Ruvoinstellingen.uitvoermedium = saved_medium;
}

}  // namespace
}  // namespace sombrelk
