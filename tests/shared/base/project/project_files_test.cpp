/*
 * Selects the ship project and resolves file names that belong to it, using real folders. The
 * current folder and the ship's folder are mostly kept apart, so a result shows which of the two
 * was used; an & in front of a name stands for the ship's folder. A project name comes from a
 * variable or typed text and is checked first; only an accepted one changes the project and
 * reports usage.
 */
#include <gmock/gmock.h>

#include "base/project/detail/project_selection.hpp"
#include "base/project/relative_names.hpp"
#include "base/project/ship_files.hpp"
#include "tests/shared/base/project/ship_settings.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

using namespace testing;

struct ProjectFiles : Test {
  std::optional<std::string> select() {
    return select_project([this](int kind) { usage_reports.push_back(kind); });
  }

  working_folder here;
  temporary_folder ship_folder;
  scoped_project project{ship_folder / "demo"};
  ship_settings ship;
  scripted_user user;
  std::vector<int> usage_reports;
};

TEST_F(ProjectFiles, AMissingHullFormIsTakenFromNextToTheShip) {
  make_file(ship_folder / "Hull.tri", "");
  std::string given = "C:\\old\\hull";
  // Hull.tri does not count yet, because the ship is not marked as triangulated: the name is
  // returned without an explanation and given stays as it was.
  EXPECT_THAT(resolve_file_next_to_ship(given, true), FieldsAre(ship_folder / "hull", ""));

  ship.triangulated = true;
  const auto resolved = resolve_file_next_to_ship(given, true);
  EXPECT_EQ(given, "&hull");
  // The file is found in spite of its capital and returned as spelled on disk, while given gets
  // the relative form with its own spelling.
  EXPECT_THAT(resolved,
              FieldsAre(ship_folder / "Hull", AllOf(HasSubstr("\r\nC:\\old\\hull\r\n"), EndsWith("\n&hull"))));

  make_file("hull.frames", "");
  given = here / "hull";
  EXPECT_THAT(resolve_file_next_to_ship(given, true), FieldsAre(here / "hull", ""));
  EXPECT_THAT(user.message_texts(), ElementsAre(StartsWith("Filename C:\\old\\hull does not exist")));
}

TEST_F(ProjectFiles, ATypedNameIsOfferedItsRelativeFormWhereThatMakesSense) {
  const struct {
    std::string typed, after_yes, question;
  } cases[] = {
      {"old", "old", ""},
      {" &x ", "&x", ""},
      {"", "", ""},
      {"/elsewhere/x", "/elsewhere/x", ""},
      {ship_folder / "x", "&x", "replace the path by the &-symbol"},
      {"x", "&x", "moment the path " + here / " will be used, while the ship resides on " + ship_folder / "."}};
  // Questions come only for a name in the ship's folder or a bare one that would otherwise land in
  // the current folder; the rest is stored without asking.
  for (const auto& [typed, after_yes, question] : cases) {
    user.questions.clear();
    user.answers = {true};
    std::string stored = "old";
    accept_entered_file_name(typed, stored, false);
    EXPECT_EQ(stored, after_yes);
    ASSERT_EQ(user.questions.size(), question.empty() ? 0 : 1) << typed;
    for (const auto& asked : user.questions) EXPECT_THAT(asked.text, HasSubstr(question));
  }

  set_project_name("demo");
  std::string stored;
  accept_entered_file_name("x", stored, false);
  // The answer was used up in the last case above, and having none counts as no, so the name stays
  // as typed.
  EXPECT_EQ(stored, "x");
  EXPECT_THAT(user.questions.back().text, HasSubstr("where the ship itself resides: " + here / "."));

  make_file("hull.hyd", "");
  accept_entered_file_name("/gone/hull", stored, true);
  EXPECT_EQ(stored, "&hull");
  EXPECT_THAT(user.message_texts(), ElementsAre(StartsWith("Here a ship hull shape")));
}

TEST_F(ProjectFiles, TheProjectOfAnExternalVariableIsSelectedAsItIsSpelled) {
  const scoped_variable second_choice("RUVONAME", "other");
  const scoped_variable first_choice("DIVORORA", here / "Tanker");
  ship.destination = {printer_uitvoer_type::rtf_file, "&out.rtf"};
  EXPECT_EQ(select(), here / "Tanker");
  EXPECT_EQ(project_name(), here / "Tanker");
  EXPECT_EQ(ship.refreshes, 1);
  EXPECT_THAT(usage_reports, ElementsAre(1));
  EXPECT_THAT(user.status_texts,
              ElementsAre("Selected file is " + here / "Tanker", "Output is redirected to file " + here / "out.rtf."));
  // Selecting a project must leave no file behind in its folder.
  EXPECT_THAT(here.names(), IsEmpty());
}

TEST_F(ProjectFiles, ABareNameIsQuestionedUnlessItsFilesAreHere) {
  user.typed_texts = {" demo ", "demo"};
  make_file("demonstration.ins", "");
  EXPECT_FALSE(select());
  make_file("demo.ins", "");
  EXPECT_EQ(select(), "demo");
  // demonstration.ins only begins with the name and so does not spare the question; demo.ins does,
  // which leaves the count at one.
  EXPECT_EQ(user.questions.size(), 1);
}

TEST_F(ProjectFiles, AnUnusableNameIsRefusedWithItsReason) {
  std::filesystem::create_directory("locked");
  make_read_only("locked");
  // A name of 257 characters breaks the length limit, while the last one, 256 with its "./",
  // passes it; but 254 with an extension such as .ins makes 258, above the 255 that Linux file
  // systems commonly allow.
  const std::pair<std::string, std::string> cases[] = {{std::string(257, 'x'), "longer than 260."},
                                                       {"  ", "A file name should be given."},
                                                       {"no/demo", "Folder " + here / "no/ does not exist"},
                                                       {"locked/demo", "no write permission. Consequently"},
                                                       {"./" + std::string(254, 'x'), "cannot be used"}};
  for (const auto& [name, reason] : cases) {
    user.messages.clear();
    user.typed_texts = {name};
    EXPECT_FALSE(select());
    EXPECT_THAT(user.message_texts(), ElementsAre(HasSubstr(reason)));
  }
  // No typed text is left, which stands for cancelling.
  EXPECT_FALSE(select()) << "cancelled";
  EXPECT_EQ(project_name(), ship_folder / "demo");
  EXPECT_THAT(usage_reports, IsEmpty());
}

TEST_F(ProjectFiles, TheCountsOfAHullFileFollowItsFormatIndicator) {
  // With -1 the first three values are the counts, 2.5 and -2.5 rounding to 3 and -3, and 7 is
  // next. With the other three indicators the counts start at the fourth value, so 10 is next.
  const std::pair<float, std::array<int, 4>> cases[] = {
      {-1, {-1, 3, -3, 7}}, {-1.6f, {7, 8, 9, 10}}, {-11, {7, 8, 9, 10}}, {-12, {7, 8, 9, 10}}};
  for (const auto& [first, expected] : cases) {
    byte_image image(28);
    for (std::size_t i = 0; const float value : {first, 2.5f, -2.5f, 7.f, 8.f, 9.f, 10.f}) image.put(4 * i++, value);
    make_file("HULL.HYD", image.bytes());
    Bindable<float> file;
    open_hullform_for_reading("hull", file);
    EXPECT_THAT(read_hullform_header(file), FieldsAre(expected[0], expected[1], expected[2]));
    EXPECT_EQ(file.buffer(), expected[3]);
    EXPECT_EQ(user.was_told("new format"), first == -12);
  }
}

TEST(ShipFilesDeathTest, AFileThatTheProgramCannotDoWithoutEndsItWithCodeOne) {
  const working_folder folder;
  const scoped_project project("demo");
  EXPECT_EXIT(ensure_file_present("demo.hyd"), ExitedWithCode(1), "The file demo.hyd is not present.");

  make_file("demo.win", "");
  check_old_wind_lever_files();
  // An empty demo.win was accepted; with content it ends the program while demo.wd2 is absent,
  // even though demo.wd1 exists.
  make_file("demo.win", "levers");
  make_file("demo.wd1", "");
  EXPECT_EXIT(check_old_wind_lever_files(), ExitedWithCode(1), "old file format of windlevers");
  make_file("demo.wd2", "");
  check_old_wind_lever_files();
}

}  // namespace
}  // namespace sombrelk
