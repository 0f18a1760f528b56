/*
 * Runs the backup jobs on a small project in a working folder, with a scripted user who supplies
 * answers, texts and ticks. Most tests make a backup, overwrite the project files with edit(), run
 * a job and compare the files with what was saved or edited. Others check the stored bytes or feed
 * in damaged ones. The numbered names matter: start_run writes ship.mod.000, while numbered and
 * spare backups count up from 001.
 */
#include <gmock/gmock.h>

#include <map>

#include "base/backup/backup_jobs.hpp"
#include "base/program/program_identification.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using namespace testing;
using enum backup_job;
using file_map = std::map<std::string, std::string>;

constexpr std::size_t first_entry = 2374;

struct Backups : Test {
  Backups() {
    // There is no ship.def, though the groups name it, so a backup must also record that a file
    // was absent.
    make_file("ship.abc", "abc");
    make_file("ship.tank", binary);
  }
  ~Backups() override { program_name = old_name; }

  bool run(backup_job job, const backup_callback& routine = no_conversion_backup_callback) {
    return backup_action("ship", job, groups, routine);
  }

  bool restore(const std::string& name, restore_mode mode = restore_mode::everything) {
    return restore_backup(backup_set("ship", groups), name, mode);
  }

  /// Everything in the folder but the backups.
  file_map project_files() const {
    file_map files;
    for (const auto& name : folder.names())
      if (!name.starts_with("ship.mod.")) files[name] = contents_of(name);
    return files;
  }

  static void edit() {
    // Also creates ship.def, which a full restore has to remove again.
    for (const auto* name : {"ship.abc", "ship.def", "ship.tank"}) make_file(name, "edited");
  }

  working_folder folder;
  scripted_user user;
  // Backup names contain the program's name in lower case, here "mod". The destructor puts the old
  // name back for tests that follow.
  std::string old_name = std::exchange(program_name, "Mod");
  // The character \1 separates the extensions of one group; the number is the code that the
  // conversion routine receives.
  std::vector<backup_file_group> groups = {{"Hull", "abc\1.def", 7}, {"Tanks", "tank", 8}};
  // Must stay above the map of saved files, which copies it when the members are initialised in
  // order.
  const std::string binary = hex_bytes("00 0D 0A 1A FF");
  const file_map saved = {{"ship.abc", "abc"}, {"ship.tank", binary}};
  const file_map edited = {{"ship.abc", "edited"}, {"ship.def", "edited"}, {"ship.tank", "edited"}};
};

TEST_F(Backups, AreLaidOutByteForByte) {
  backup_preset preset{"Café\r\nmore", {1, 2}};
  groups = {{"Hull", "abc\1.def", 7, &preset}};
  const auto new_year_1970 = std::chrono::file_clock::from_sys(std::chrono::system_clock::time_point());
  // A fixed file time makes the stored time predictable.
  std::filesystem::last_write_time("ship.abc", new_year_1970);
  ASSERT_TRUE(run(make_numbered));

  // The header of 2374 bytes, an entry of 113 with the 3 bytes of ship.abc, and an entry of 113
  // for the absent ship.def make 2603.
  byte_image image(2603);
  image.put(0, 1).put(4, 2).put_short_string(8, 30, "mod").put(40, 1).put(44, 2).put_short_string(48, 254, "ship");
  // The description is stored with one byte for the é, which is two bytes in UTF-8. The number at
  // 2354 is the count of entries.
  image.put_short_string(304, 2048, "Caf\xE9\r\nmore").put(2354, 2);
  for (const auto& [entry, extension] : {std::pair{first_entry, ".abc"}, {first_entry + 113 + 3, ".def"}})
    image.put_short_string(entry, 20, extension).put_short_string(entry + 31, 60, "Hull").put(entry + 97, 7);
  // Time, presence and length are set for ship.abc alone; in the entry of the absent file they
  // stay zero.
  image.put(first_entry + 22, FILETIME::ticks_before_1970).put(first_entry + 30, true).put(first_entry + 93, 3);
  EXPECT_EQ(contents_of("ship.mod.001"), image.put_bytes(first_entry + 113, "abc").bytes());
  EXPECT_THAT(user.messages, IsEmpty());

  restore("ship.mod.001");
  // The backup holds both lines of the description, but the preset ends up with the first only.
  EXPECT_EQ(preset.description, "Café");
}

TEST_F(Backups, AreNumberedAboveAllOthersAndDescribedByTheUser) {
  // The next number is 004: upper and lower case count alike, while $$$ is no number and the 050
  // belongs to another program.
  for (const auto* name : {"ship.mod.000", "SHIP.Mod.003", "ship.mod.$$$", "ship.other.050"}) make_file(name, "");
  user.typed_texts = {"Before the refit"};
  EXPECT_TRUE(run(make_numbered) && run(make_spare));
  EXPECT_EQ(read_backup_header("ship.mod.004").description, "Before the refit");
  EXPECT_EQ(read_backup_header("ship.mod.005").description, "Spare backup, created at Restore");
  EXPECT_THAT(user.message_texts(), ElementsAre("A backup has been made."));

  // Numbers beyond the range of a signed 32-bit integer still have to count.
  for (const auto* name : {"ship.mod.2147483647", "ship.mod.2147483648"}) make_file(name, "");
  EXPECT_EQ(next_backup_name(backup_set("ship", groups)), "ship.mod.2147483649");
}

TEST_F(Backups, RestoreEveryByteAndEveryAbsence) {
  // An empty file must come back empty, and not be taken for an absent one.
  make_file("ship.abc", "");
  ASSERT_TRUE(run(start_run));
  edit();
  // The first answer declines, which must change nothing and leave the backup usable for the
  // second attempt.
  user.answers = {false, true};
  EXPECT_FALSE(run(quit_without_save));
  EXPECT_EQ(project_files(), edited);
  EXPECT_TRUE(run(quit_without_save));
  EXPECT_EQ(project_files(), (file_map{{"ship.abc", ""}, {"ship.tank", binary}}));
}

TEST_F(Backups, ThatAreCutShortOrHostileChangeNoFile) {
  run(start_run);
  const auto good = contents_of("ship.mod.000");
  // The entry of ship.tank comes last: 113 bytes, then its contents up to the end of the backup.
  const auto last_entry = good.size() - binary.size() - 113;
  const auto changed = [&] { return byte_image(good.size()).put_bytes(0, good); };
  const auto naming = [&](std::string_view extension) {
    return changed().put_short_string(last_entry, 20, extension).bytes();
  };
  // Extensions that would lead to another folder, lack their leading dot, are empty, name a backup
  // or contain a null. The explicit length of 5 keeps that null in the string.
  std::vector<std::string> bad = {
      naming("/../evil"), naming(".x/../../evil"),         naming(".x\\evil"), naming("2.abc"), naming(""),
      naming(".MOD.001"), naming(std::string(".abc\0", 5))};
  // The right count of entries is 3: with 2, bytes are left over, and with 4 the data runs out.
  for (const int number : {-1, 2, 4, INT32_MAX}) bad.push_back(changed().put(2354, number).bytes());
  // The right length is 5, so 6 reaches one byte past the end.
  for (const int number : {-1, 6, INT32_MAX}) bad.push_back(changed().put(last_entry + 93, number).bytes());
  // Cuts at nothing at all, after the header, inside the first file's contents, before the last
  // entry and one byte short of the end.
  for (const std::size_t size : {0ul, first_entry, first_entry + 114, last_entry, good.size() - 1})
    bad.push_back(good.substr(0, size));

  edit();
  for (const auto& bytes : bad) {
    make_file("ship.mod.000", bytes);
    EXPECT_FALSE(run(undo_run)) << &bytes - bad.data();
    // Stops at the first change, because later cases rely on the edited files still being in
    // place.
    ASSERT_EQ(project_files(), edited) << &bytes - bad.data();
  }
  EXPECT_THAT(user.message_texts(),
              AllOf(SizeIs(bad.size()), Each("Backup file ship.mod.000 does not exist or cannot be read")));
}

TEST_F(Backups, AreNotRestoredInPartWhenOneFileCannotBeWritten) {
  run(start_run);
  edit();
  // The restore must find this out before it touches ship.abc, or the project would end up half
  // old and half new.
  make_read_only("ship.tank");
  user.answers = {true};
  EXPECT_FALSE(run(recover_after_crash));
  EXPECT_EQ(project_files(), edited);
  EXPECT_TRUE(user.was_told("Open file ship.tank to save data"));
  EXPECT_THAT(folder.names(), Contains("ship.mod.000"));
}

TEST_F(Backups, SurviveAFailedAttemptToReplaceThem) {
  run(start_run);
  const auto old = contents_of("ship.mod.000");
  // A folder in the place of a project file makes the new backup fail, and the old one must
  // outlive that.
  std::filesystem::create_directory("ship.def");
  EXPECT_FALSE(run(start_run));
  EXPECT_TRUE(user.was_told("ship.def"));
  EXPECT_EQ(contents_of("ship.mod.000"), old);
}

TEST_F(Backups, OnlyTheAutomaticOneIsRecoveredOrDiscarded) {
  user.answers = {true, true};
  run(start_run);
  run(end_run);
  EXPECT_FALSE(run(recover_after_crash));

  run(start_run);
  edit();
  EXPECT_TRUE(run(recover_after_crash));
  // A recovery that succeeds removes its backup as well as the added ship.def.
  EXPECT_THAT(folder.names(), ElementsAre("ship.abc", "ship.tank"));

  run(make_spare);
  // A spare backup under the automatic one's name is still refused, so the name alone does not
  // decide.
  std::filesystem::rename("ship.mod.001", "ship.mod.000");
  EXPECT_FALSE(run(recover_after_crash) || run(end_run));
  EXPECT_THAT(folder.names(), Contains("ship.mod.000"));
  EXPECT_THAT(user.messages, IsEmpty());
}

TEST_F(Backups, AreImportedByTypeAfterAQuestion) {
  user.typed_texts = {"First\r\nsecond"};
  run(make_spare);
  run(start_run);
  edit();
  EXPECT_FALSE(restore("ship.mod.000", restore_mode::import));
  EXPECT_TRUE(user.was_told("no usual backup"));
  EXPECT_FALSE(restore("ship.mod.001", restore_mode::import)) << "declined";
  EXPECT_FALSE(restore("ship.mod.001", restore_mode::choose_types)) << "cancelled";
  EXPECT_EQ(project_files(), edited);

  user.answers = {true};
  // Only the second type, the tanks, is ticked, so the hull files keep their edits.
  user.ticks = {std::vector{false, true}};
  EXPECT_TRUE(restore("ship.mod.001", restore_mode::import));
  EXPECT_THAT(user.questions.back().text, EndsWith("reads: \"First\" . Are you sure ?"));
  EXPECT_THAT(user.choices.back(), FieldsAre("Import which data types?", ElementsAre("Hull", "Tanks"), _));
  EXPECT_EQ(project_files(), (file_map{{"ship.abc", "edited"}, {"ship.def", "edited"}, {"ship.tank", binary}}));
}

TEST_F(Backups, AreConvertedByARefreshThatLeavesTheCurrentFilesAsTheyWere) {
  EXPECT_FALSE(run(refresh));
  user.typed_texts = {"Old"};
  run(make_spare);
  run(start_run);
  const auto before = read_backup_header("ship.mod.001");
  edit();
  // The code 8 seen below must therefore come from the backup itself.
  groups.pop_back();  // the tanks are in the old backup only

  std::vector<std::string> seen;
  const auto convert = [&](const std::string& extension, const std::string& line, std::int32_t code, bool& resave) {
    // Records the contents of ship.abc to show that the routine runs with the old files in place,
    // and that its second call sees what the first one wrote.
    seen.push_back(line + extension + std::to_string(code) + contents_of("ship.abc"));
    make_file("ship.abc", "new");
    resave = true;
  };
  for (const auto job : {refresh, refresh_and_resave}) {
    seen.clear();
    EXPECT_TRUE(run(job, convert));
    // The second job sees "abc" again, so a plain refresh does not store the conversion even
    // though the routine asks for it.
    EXPECT_THAT(seen, ElementsAre("Old.abc7abc", "Old.tank8new"));
    EXPECT_EQ(project_files(), edited);
    EXPECT_THAT(list_backup_files("ship.mod."), ElementsAre("ship.mod.000", "ship.mod.001"));
  }
  const auto after = decode_backup(contents_of("ship.mod.001"));
  EXPECT_EQ(after.files.at(0).contents, "new");
  EXPECT_EQ(after.header.description, "Old");
  // A resaved backup takes the new contents but keeps its description and time.
  EXPECT_EQ(after.header.time, before.time);
}

TEST_F(Backups, AnInterruptedRefreshLosesNothing) {
  run(make_spare);
  // Leaves the folder as if a refresh had stopped halfway, with the backup under its temporary
  // name only. The next refresh must give it back its number, even though the conversion then
  // throws.
  std::filesystem::rename("ship.mod.001", "ship.mod.$$$");
  edit();
  const auto fail = [](auto&&...) { throw recoverable_error("cannot convert"); };
  EXPECT_EQ(recoverable_error_of([&] { run(refresh, fail); }), "cannot convert");
  EXPECT_EQ(project_files(), edited);
  EXPECT_TRUE(restore("ship.mod.001"));
  EXPECT_EQ(project_files(), saved);
}

}  // namespace
}  // namespace sombrelk
