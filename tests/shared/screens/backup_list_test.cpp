/*
 * Exercises the list of a project's backups, and the backup actions behind it, on real files in a
 * working folder. Backups are made through backup_action, after which a screen built on the same
 * file groups is driven by row, column and command letter. The scripted user hands out answers,
 * ticks and texts, so these must be queued before the call that asks for them. Outcomes are read
 * from the folder as well as from the screen. Clicks on the restore popup are scheduled with soon
 * before the command, because the command does not return until the popup is closed.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <map>

#include "base/backup/backup_jobs.hpp"
#include "base/program/program_identification.hpp"
#include "screens/backups/backup_list.hpp"
#include "tests/shared/screens/scripted_table.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"
#include "ui/popup/popup_layout.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;
using file_map = std::map<std::string, std::string>;

// Control number of the popup's first text line; other lines are addressed relative to it, so the
// quit choice below is 51 + 3 = 54.
constexpr int first_line = 51;

class BackupList : public testing::Test {
 protected:
  BackupList() {
    make_file("ship.abc", "abc");
    make_file("ship.tank", "tank");
  }
  // The program name is a global that outlives the test, so the value saved in old_name has to go
  // back.
  ~BackupList() override { program_name = old_name; }

  /// A numbered backup of the files as they are, described as `description`, that was written `age` ago.
  std::string make_backup(const std::string& description, std::chrono::hours age) {
    // The Hull group points at this preset, which is how the description reaches the backup
    // without being an argument.
    preset.description = description;
    EXPECT_TRUE(backup_action("ship", backup_job::make_numbered, groups));
    const auto name = next_name();
    // Backups made moments apart would have nearly equal write times, so the time is set back by
    // hand to give the list a definite order.
    std::filesystem::last_write_time(name, std::filesystem::file_time_type::clock::now() - age);
    return name;
  }

  std::string next_name() {
    // Finds the highest name that exists already, or an empty string when there is no backup.
    // Comparing text works because the numbers have leading zeros: ship.mod.002 sorts after
    // ship.mod.001.
    std::string newest;
    for (const auto& file : list_backup_files("ship.mod.")) newest = std::max(newest, file);
    return newest;
  }

  // Maps name to contents for everything in the folder except the backups of ship, so files of
  // another project would be counted too.
  file_map project_files() const {
    file_map files;
    for (const auto& name : folder.names())
      if (!name.starts_with("ship.mod.")) files[name] = contents_of(name);
    return files;
  }

  // Members are built in this order and destroyed in reverse, so the folder is there before the
  // project and outlasts it.
  working_folder folder;
  scoped_project project{"ship"};
  const qt_backend_session& session = ui_session();
  scripted_user user;
  scripted_table table;
  // Saves the old program name and installs the test's own in one step, before the constructor
  // body writes its files.
  std::string old_name = std::exchange(program_name, "Mod");
  backup_preset preset;
  // Holds the address of preset, so a later change of preset.description is seen through the group
  // without rebuilding this list.
  std::vector<backup_file_group> groups = {{"Hull", "abc", 1, &preset}, {"Tanks", "tank", 2}};
};

TEST_F(BackupList, ShowsTheNewestFileFirstWithItsDescription) {
  // Ages of 3, 1 and 2 hours go to numbers 001, 002 and 003, so newest first gives 002, 003, 001.
  // The line break in this description checks that a row shows just the first line.
  make_backup("Ten o'clock\r\nand more", std::chrono::hours(3));
  make_backup("Twelve o'clock", std::chrono::hours(1));
  make_backup("Eleven o'clock", std::chrono::hours(2));
  const backup_list_screen screen("ship", groups);
  EXPECT_THAT(column_texts(screen, 4), ElementsAre("Twelve o'clock", "Eleven o'clock", "Ten o'clock"));
  EXPECT_THAT(column_texts(screen, 1), ElementsAre("002", "003", "001"));
  EXPECT_THAT(column_texts(screen, 5), ElementsAre("Yes", "Yes", "Yes"));
  EXPECT_EQ(screen.title_lines()[1], "Files ship.mod.");
  // Column 5 tells whether a backup equals the present files. One changed file is enough to turn
  // the three rows to No, seen here on a newly built screen.
  make_file("ship.abc", "changed");
  EXPECT_THAT(column_texts(backup_list_screen("ship", groups), 5), ElementsAre("No", "No", "No"));
}

TEST_F(BackupList, TheAutomaticBackupCannotBeUsed) {
  ASSERT_TRUE(backup_action("ship", backup_job::start_run, groups));
  backup_list_screen screen("ship", groups);
  ASSERT_EQ(screen.row_count(), 1);
  EXPECT_TRUE(screen.cell(1, 4).greyed);
  EXPECT_EQ(screen.cell(1, 5).text, "-");
  // Editing, removing and restoring are each refused with a message, hence three messages and no
  // question.
  screen.enter(1, 4, table);
  screen.command("R", 1, 4, table);
  screen.command("O", 1, 4, table);
  EXPECT_EQ(user.messages.size(), 3U);
  EXPECT_TRUE(user.was_told("This backup is maintained by the program"));
  EXPECT_TRUE(user.questions.empty());
  EXPECT_TRUE(std::filesystem::exists("ship.mod.000"));
}

TEST_F(BackupList, AnEditedDescriptionChangesNothingElse) {
  const auto name = make_backup("Before", std::chrono::hours(1));
  const auto before = contents_of(name);
  backup_list_screen screen("ship", groups);
  user.typed_texts.push_back("After the trim\r\nsecond line");
  screen.enter(1, 4, table);
  EXPECT_EQ(screen.cell(1, 4).text, "After the trim");
  const auto after = contents_of(name);
  // The description is rewritten in place, so the file may not grow or shrink even though the new
  // text is longer than "Before".
  ASSERT_EQ(after.size(), before.size());
  const auto header = read_backup_header(name);
  EXPECT_EQ(std::string(header.description), "After the trim\r\nsecond line");
  // Bytes from 2374 on and the first 200 must be identical; differences are tolerated between
  // these two stretches, where the description is stored.
  constexpr size_t header_size = 2374;
  EXPECT_EQ(after.substr(header_size), before.substr(header_size));
  EXPECT_EQ(after.substr(0, 200), before.substr(0, 200));
}

TEST_F(BackupList, RemovingTheOnlyBackupLeavesAnEmptyList) {
  const auto name = make_backup("Only", std::chrono::hours(1));
  backup_list_screen screen("ship", groups);
  // The first answer declines and the row must survive; the second confirms, and both row and file
  // must go.
  user.answers.push_back(false);
  screen.command("R", 1, 1, table);
  EXPECT_EQ(screen.row_count(), 1);
  user.answers.push_back(true);
  screen.command("R", 1, 1, table);
  EXPECT_EQ(screen.row_count(), 0);
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_EQ(user.questions.at(0).text, "Are you shure to delete this backup (with extension 001) permanently ?");
}

TEST_F(BackupList, ABackupOfThePresentFilesMakesTheRestoreAskNothing) {
  make_backup("Old", std::chrono::hours(2));
  make_file("ship.abc", "new");
  make_backup("Present", std::chrono::hours(1));
  backup_list_screen screen("ship", groups);
  user.ticks.push_back(std::vector<bool>{true, true});
  // Row 2 is "Old", as the newer "Present" comes first. No popup click is scheduled, since the
  // present files already equal a backup and nothing would be lost.
  screen.command("O", 2, 1, table);
  ASSERT_EQ(user.choices.size(), 1U);
  EXPECT_EQ(user.choices[0].title, "Restore which data types?");
  EXPECT_TRUE(screen.restored());
  EXPECT_EQ(project_files(), (file_map{{"ship.abc", "abc"}, {"ship.tank", "tank"}}));
}

TEST_F(BackupList, ThePresentDataAreSavedInASpareBackupBeforeTheRestore) {
  make_backup("Old", std::chrono::hours(1));
  make_file("ship.abc", "unsaved");
  backup_list_screen screen("ship", groups);
  user.ticks.push_back(std::vector<bool>{true, true});
  preset.description = "Spare backup, created at Restore";
  std::string warning;
  soon([&] {
    warning = text_of(first_line);
    click(popup_ok_button);  // saving first is what the popup proposes
  });
  screen.command("O", 1, 1, table);
  EXPECT_EQ(warning, "If this backup is restored, all present data in this module will (consequently) be overwritten.");
  EXPECT_TRUE(screen.restored());
  EXPECT_EQ(contents_of("ship.abc"), "abc");
  EXPECT_EQ(screen.row_count(), 2);
  // The spare backup takes the next free number, 002, and its first file is that of the Hull group
  // with the contents from before the restore.
  EXPECT_EQ(decode_backup(contents_of("ship.mod.002")).files.at(0).contents, "unsaved");
}

TEST_F(BackupList, AFailedSaveStopsTheRestoreAndLosesNothing) {
  make_backup("Old", std::chrono::hours(1));
  make_file("ship.abc", "unsaved");
  // A folder where a file of the project should be cannot be saved.
  groups.push_back({"Decks", "def", 3});
  std::filesystem::create_directory("ship.def");
  backup_list_screen screen("ship", groups);
  soon([] { click(popup_ok_button); });
  screen.command("O", 1, 1, table);
  EXPECT_FALSE(screen.restored());
  EXPECT_EQ(contents_of("ship.abc"), "unsaved");
  EXPECT_EQ(list_backup_files("ship.mod.").size(), 1U);
  EXPECT_TRUE(user.was_told("ship.def"));

  // Remembers the message count, because a save attempted after choosing to quit would fail again
  // and add to it.
  const auto told = user.messages.size();
  soon([] {
    click(first_line + 3);  // quit
    click(popup_ok_button);
  });
  screen.command("O", 1, 1, table);
  EXPECT_EQ(contents_of("ship.abc"), "unsaved");
  EXPECT_EQ(user.messages.size(), told);  // no second try at saving
}

TEST_F(BackupList, NewProjectsAndImportsAreAskedFor) {
  user.answers.push_back(false);
  EXPECT_FALSE(backup_action("ship", backup_job::new_project, groups));
  EXPECT_EQ(project_files().size(), 2U);
  user.answers.push_back(true);
  EXPECT_TRUE(backup_action("ship", backup_job::new_project, groups));
  // This check has to precede the making of the other project's files, which project_files would
  // count as well.
  EXPECT_TRUE(project_files().empty());

  make_file("other.abc", "other");
  make_file("other.tank", "other tank");
  ASSERT_TRUE(backup_action("other", backup_job::make_numbered, groups));
  user.chosen_files.push_back("other.mod.001");
  user.answers.push_back(true);
  // One tick per group in order: Hull is left out and Tanks is taken, so ship.tank arrives and
  // ship.abc stays absent.
  user.ticks.push_back(std::vector<bool>{false, true});
  EXPECT_TRUE(backup_action("ship", backup_job::import_other, groups));
  ASSERT_EQ(user.file_requests.size(), 1U);
  EXPECT_EQ(user.file_requests[0].title, "Chose other project");
  EXPECT_EQ(user.file_requests[0].filters.at(0).patterns, "*.mod.*");
  EXPECT_EQ(project_files().at("ship.tank"), "other tank");
  EXPECT_FALSE(project_files().contains("ship.abc"));
}

}  // namespace
}  // namespace sombrelk
