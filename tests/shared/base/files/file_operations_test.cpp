/*
 * Exercises copying, renaming, removing, probing, dating and locating files on a real file system.
 * Tests that may report to the user share a fixture with a working folder and a scripted user,
 * whose recorded messages show what was reported. Several tests depend on order: later
 * expectations rest on files that earlier calls moved or created. Names are given relative to the
 * working folder, and some carry surrounding blanks that must be ignored. The checks assume a
 * case-sensitive system with POSIX permissions.
 */
#include "base/files/file_operations.hpp"

#include <gmock/gmock.h>

#include "base/files/detail/temporary_files.hpp"
#include "base/files/file_formats.hpp"
#include "base/files/file_names.hpp"
#include "base/program/program_location.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

using namespace testing;
namespace fs = std::filesystem;

struct FileOperations : Test {
  working_folder folder;
  scripted_user user;
};

TEST_F(FileOperations, CopyRenameAndRemoveReplaceTheirTargetsWithoutAWord) {
  const std::string contents(200'000, 'x');
  make_file("a", contents);
  make_file("b", "old");
  make_file("c", "old");
  // Copying a file onto itself must succeed without emptying it: the contents travel from a to b
  // to c and are compared at the end.
  EXPECT_TRUE(copy_file("a", "a"));
  EXPECT_TRUE(copy_file("a", "b"));
  EXPECT_EQ(fs::last_write_time("b"), fs::last_write_time("a"));
  EXPECT_TRUE(rename_file(" b ", " c "));
  EXPECT_TRUE(remove_file("a"));
  // A missing source counts as success for renaming and removing, and c must survive the attempt.
  // Copying from a missing file is an error, as the next test shows.
  EXPECT_TRUE(rename_file("missing", "c") && remove_file("missing"));
  EXPECT_THAT(folder.names(), ElementsAre("c"));
  EXPECT_EQ(contents_of("c"), contents);
  EXPECT_THAT(user.messages, IsEmpty());
}

TEST_F(FileOperations, AFailureReachesBothTheUserAndTheCaller) {
  make_file("a", "kept");
  fs::create_directory("folder");
  // The missing source must be noticed before the target is touched, since a has to keep its
  // contents.
  EXPECT_FALSE(copy_file("missing", "a"));
  EXPECT_FALSE(rename_file("a", "no/b"));
  EXPECT_FALSE(remove_file("folder"));
  EXPECT_THAT(user.message_texts(),
              ElementsAre("File copy failed: Copy from missing to a: No such file or directory",
                          "Rename file failed: Attempting to rename file a to no/b: No such file or directory",
                          "Remove file failed: folder: Is a directory"));
  EXPECT_EQ(user.messages.at(0).caption, "System error");
  EXPECT_EQ(contents_of("a"), "kept");
}

TEST_F(FileOperations, TellFilesFoldersAndProtectedFilesApart) {
  make_file("plain", "");
  make_file("protected", "");
  fs::create_directory("folder");
  for (const auto* name : {"protected", "folder"}) make_read_only(name);

  using enum file_state_type;
  // A folder does not count as an existing file and cannot be written as one, yet its state is
  // writable even when it is protected. A new name is writable only if its folder exists.
  const std::tuple<const char*, bool, file_state_type, bool> cases[] = {{"plain", true, writable, true},
                                                                        {"protected", true, read_only, false},
                                                                        {"folder", false, writable, false},
                                                                        {"new", false, missing, true},
                                                                        {"no/new", false, missing, false}};
  for (const auto& [name, exists, state, can_write] : cases) {
    // The last expected value is exists again: opening must succeed just for the files that are
    // there.
    EXPECT_THAT(std::tuple(file_exists(name), file_state(name), file_is_writable(name), try_open_file(name, 2, 0)),
                FieldsAre(exists, state, can_write, exists))
        << name;
    warn_if_read_only(name, "Layout");
  }
  EXPECT_THAT(user.message_texts(), ElementsAre(StartsWith("The file protected appears to be read only, so you will "
                                                           "not be able to save the Layout data in this file")));
  // The probes for new and no/new must not leave a file behind.
  EXPECT_THAT(folder.names(), ElementsAre("folder", "plain", "protected"));
  EXPECT_EQ(longest_file_name_length("."), std::string("./protected").size());
  EXPECT_FALSE(disk_is_full("no/new"));
  // A place where no file can be created counts as full, but a folder that does not exist does
  // not.
  EXPECT_TRUE(disk_is_full("/proc/ship"));
}

TEST_F(FileOperations, TimesGoInAsUtcAndComeOutAsLocalTime) {
  // In POSIX notation the sign is reversed, so EET-2 lies two hours ahead of UTC.
  const scoped_variable zone("TZ", "EET-2");
  // File times count steps of 100 nanoseconds: 3600 seconds * 10,000,000 = 36,000,000,000.
  constexpr std::uint64_t hour = 36'000'000'000;
  constexpr auto moment = FILETIME::ticks_before_1970 + 300'000 * hour + 1234567;
  EXPECT_FALSE(get_file_time("ship"));
  // The file does not exist yet, so setting its time has to create it.
  set_file_time(" ship ", FILETIME::from_ticks(moment));
  EXPECT_EQ(get_file_time("ship").value().ticks(), moment + 2 * hour);

  make_file("ship", "four");
  touch_file("ship");
  EXPECT_THAT(get_file_info("ship").value(), Field(&file_info::size, 4));
}

TEST_F(FileOperations, SizeAndDateTellTheLayoutOfARecordFile) {
  using namespace std::chrono;
  make_file("empty", "");
  make_file("twelve", std::string(12, 'x'));
  // The flags tell a missing file from an empty one: both are false for the first, and only the
  // second is true for the other.
  EXPECT_THAT(file_size_in_records("missing", 4, 5), FieldsAre(false, false));
  EXPECT_THAT(file_size_in_records("empty", 4, 5), FieldsAre(false, true));
  EXPECT_THAT(file_size_in_records("twelve", 4, 5), FieldsAre(true, false));

  const auto past = 1990y / 7 / 18;
  const auto future = 2200y / 1 / 1;
  // Positions count from 1. Twelve bytes hold no whole number of records of 5 or 7, so nothing
  // fits in the first case; in the second only 4 fits, whatever its date. In the last, 3, 4 and 6
  // all fit, 6 drops out because its date has passed, and the later of the other two wins.
  const std::pair<std::vector<file_format_candidate>, int> cases[] = {
      {{{5, future}, {7, future}}, file_format_unknown},
      {{{5, future}, {4, past}}, 2},
      {{{3, past}, {4, past}}, file_format_undecided},
      {{{3, future}, {4, future}, {5, future}, {6, past}}, 2}};
  for (const auto& [candidates, position] : cases) EXPECT_EQ(select_file_format("twelve", candidates), position);
  EXPECT_EQ(select_file_format("missing", cases[1].first), file_format_undecided);
}

TEST_F(FileOperations, TemporaryFilesArePrivateAndFallBackOnTheCurrentFolder) {
  const scoped_variable no_such_folder("TMPDIR", folder / "missing");
  text_file file;
  const auto name = make_temp_text_file(file);
  file.write("text");
  file.close();
  EXPECT_THAT(name, StartsWith(folder / "ruv"));
  EXPECT_EQ(contents_of(name), "text\r\n");
  EXPECT_EQ(fs::status(name).permissions(), fs::perms(0600));

  // Once the folder named by TMPDIR exists, the next call uses it, so the fallback is not
  // remembered.
  fs::create_directory("missing");
  EXPECT_THAT(make_temp_text_file(file), StartsWith(folder / "missing/ruv"));
}

TEST(FileNames, SplitBehindTheLastSeparatorAndExpandOneAmpersand) {
  EXPECT_THAT(split_path("C:\\a\\b.txt"), FieldsAre("C:\\a\\", "b.txt"));
  EXPECT_THAT(split_path("b.txt"), FieldsAre("", "b.txt"));
  EXPECT_THAT(split_path("C:b"), FieldsAre("C:", "b"));
  EXPECT_THAT(split_path("  x/y/  "), FieldsAre("x/y/", ""));

  // Without a project the ampersand expands to nothing. With one it becomes the project's folder,
  // but only as the first character after blanks, and only once.
  EXPECT_EQ(expand_file_name("&x"), "x");
  const scoped_project project("/Ships/demo");
  EXPECT_EQ(expand_file_name("  &sub/f.dat "), "/Ships/sub/f.dat");
  EXPECT_EQ(expand_file_name("&&f"), "/Ships/&f");
  EXPECT_EQ(expand_file_name(" f&g"), "f&g");
}

TEST(FileNames, AreLocatedInTheProjectTheProgramFolderAndThePathInThatOrder) {
  const working_folder here;
  const temporary_folder ship;
  const temporary_folder elsewhere;
  const scoped_project project(ship / "demo");
  const scoped_variable path("PATH", "/missing::" + elsewhere.path());
  const auto program = program_name_and_folder().name;

  // A name found nowhere comes back as a path in the working folder.
  EXPECT_EQ(locate_file("Ruvo.cfg"), here / "Ruvo.cfg");
  // The program's name now exists both on the path and in the program folder, and the latter must
  // win until the project folder has it too.
  for (const auto& name : {std::string("Ruvo.cfg"), program}) make_file(elsewhere / name, "");
  EXPECT_EQ(locate_file("Ruvo.cfg"), elsewhere / "Ruvo.cfg");
  EXPECT_EQ(locate_file(program), program_folder() + program);
  make_file(ship / program, "");
  EXPECT_EQ(locate_file(program), ship / program);
}

TEST(FileNames, AreFoundWithoutRegardToCaseWhenTheExactOneIsMissing) {
  const working_folder folder;
  fs::create_directory("Hulls");
  // The two spellings of twin show that an exact match goes before one that ignores case, and the
  // accented letter that case is ignored beyond ASCII.
  for (const auto* name : {"Hulls/Écluse.HYD", "Hulls/twin", "Hulls/TWIN"}) make_file(name, "");
  EXPECT_EQ(find_file_ignoring_case("hulls\\écluse.hyd"), "Hulls/Écluse.HYD");
  EXPECT_EQ(find_file_ignoring_case(folder / "HULLS/twin"), folder / "Hulls/twin");
  // Only the parts that exist take the spelling on disk; the rest stays as given, so the name can
  // serve for a new file.
  EXPECT_EQ(find_file_ignoring_case("hulls/New/File"), "Hulls/New/File");
}

}  // namespace
}  // namespace sombrelk
