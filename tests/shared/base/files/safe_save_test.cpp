/*
 * Checks that saving replaces a file as a whole or leaves the old one untouched. New contents go
 * to a temporary file beside the target, named after it with eight hexadecimal digits, which takes
 * the target's place once writing has succeeded. The tests therefore compare both the contents and
 * the complete list of names in the folder. Child processes play the savers that are killed, run
 * out of room or are still at work, so that signals and limits do not touch the test program.
 */
#include "base/files/safe_save.hpp"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "tests/support/child_process.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using namespace testing;
namespace fs = std::filesystem;

TEST(SafeSave, WritesBytesStreamsAndLinesAndLeavesNothingElse) {
  const working_folder folder;
  make_file("bytes", "a longer old text");
  save_file("bytes", "new");
  // The backslash counts as a folder separator, so the file is listed as plain stream.
  save_file(".\\stream", [](file_stream& file) { file.write("12"); });
  // The \n is written as \r\n, and the unfinished last line gets an ending as well.
  save_text_file("lines", [](text_file& file) { file.write("one\n", "two"); });
  EXPECT_EQ(contents_of("bytes"), "new");
  EXPECT_EQ(contents_of("stream"), "12");
  EXPECT_EQ(contents_of("lines"), "one\r\ntwo\r\n");
  EXPECT_THAT(folder.names(), ElementsAre("bytes", "lines", "stream"));
}

TEST(SafeSave, KeepsTheOldFileWhenTheWriterFails) {
  const working_folder folder;
  make_file("ship", "old");
  const auto fail_halfway = [](file_stream& file) {
    file.write("half");
    throw recoverable_error("no more");
  };
  // The writer's own error has to reach the caller unchanged, after the half-written temporary
  // file is gone.
  EXPECT_EQ(recoverable_error_of([&] { save_file("ship", fail_halfway); }), "no more");
  EXPECT_EQ(contents_of("ship"), "old");
  EXPECT_THAT(folder.names(), ElementsAre("ship"));
}

TEST(SafeSave, KeepsTheOldFileWhenTheLastBytesFindNoRoom) {
  const working_folder folder;
  make_file("ship", "old");
  child_process saver([] {
    // Exceeding the size limit raises this signal, which would end the process. Ignored, it lets
    // the write fail with an error instead, so that the twelve bytes meet the limit of ten as an
    // ordinary failure.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit ten_bytes{10, 10};
    setrlimit(RLIMIT_FSIZE, &ten_bytes);
    return recoverable_error_of([] { save_file("ship", "eleven bytes"); }) == "no error" ? 1 : 0;
  });
  EXPECT_EQ(saver.wait(), 0);
  EXPECT_EQ(contents_of("ship"), "old");
  EXPECT_THAT(folder.names(), ElementsAre("ship"));
}

TEST(SafeSave, RemovesWhatKilledSavesOfTheSameFileLeftAndNothingElse) {
  const working_folder folder;
  make_file("ship", "old");
  // This saver stays alive with its temporary file open: it reports the name and then waits for
  // input. Without the flush the line could stay in the output buffer while the parent waits to
  // read it.
  child_process living([] {
    const file_replacement replacement("ship");
    std::printf("%s\n", replacement.temporary_name().c_str());
    std::fflush(stdout);
    std::getchar();
    return 0;
  });
  const std::string kept = fs::path(living.read_line().value_or("")).filename();
  child_process killed([] {
    save_file("ship", [](file_stream& file) {
      file.write("half");
      file.flush();
      // SIGKILL runs no destructors, so the temporary file stays behind. The parent sees the exit
      // as 128 + 9 = 137.
      std::raise(SIGKILL);
    });
    return 0;
  });
  EXPECT_EQ(killed.wait(), 128 + SIGKILL);
  // Each name misses the pattern in one way: no target name, another target, a trailing character,
  // or letters that are not eight hexadecimal digits.
  for (const auto* other : {".ruv0000ABCD.tmp", ".other.ruv0000ABCD.tmp", ".ship.ruv0000ABCD.tmp~", ".ship.ruvxyz.tmp"})
    make_file(other, "");
  // One match belongs to the living saver and one to the killed one. The next save may remove only
  // the latter.
  ASSERT_THAT(folder.names(), Contains(MatchesRegex(R"(\.ship\.ruv[0-9A-F]{8}\.tmp)")).Times(2));

  save_file("ship", "new");
  EXPECT_EQ(contents_of("ship"), "new");
  EXPECT_THAT(folder.names(), UnorderedElementsAre(".other.ruv0000ABCD.tmp", ".ruv0000ABCD.tmp",
                                                   ".ship.ruv0000ABCD.tmp~", ".ship.ruvxyz.tmp", kept, "ship"));
  // The living child now returns normally, and its replacement, never committed, removes its own
  // temporary file.
  EXPECT_EQ(living.wait(), 0);
  EXPECT_THAT(folder.names(), Not(Contains(kept)));
}

TEST(SafeSave, KeepsLinksAndPermissionsAndReplacesALinkThatLeadsNowhere) {
  const working_folder folder;
  make_file("ship", "old");
  fs::permissions("ship", fs::perms(0640));
  fs::create_symlink("ship", "link");
  // Saving through a link must replace the file it leads to, not the link, and keep that file's
  // permissions of 0640.
  save_file("link", "new");
  EXPECT_TRUE(fs::is_symlink("link"));
  EXPECT_EQ(contents_of("ship"), "new");
  EXPECT_EQ(fs::status("ship").permissions(), fs::perms(0640));

  fs::create_symlink("absent", "dangling");
  // With no file behind it, the link itself gives way to a plain file, and absent is not created.
  save_file("dangling", "new");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("dangling")));
  EXPECT_THAT(folder.names(), ElementsAre("dangling", "link", "ship"));
}

TEST(SafeSave, LeavesAFileWithItsOwnerAndGroup) {
  const working_folder folder;
  make_file("ship", "old");
  // Changing the owner normally needs special rights, so without them the test is skipped, not
  // failed.
  if (chown("ship", 1234, 5678) != 0) GTEST_SKIP() << "needs the right to give a file away";
  save_file("ship", "new");
  struct stat status {};
  stat("ship", &status);
  EXPECT_THAT(std::pair(status.st_uid, status.st_gid), Pair(1234, 5678));
}

TEST(SafeSave, ReplacesNothingButAWritablePlainFile) {
  const working_folder folder;
  make_file("protected", "old");
  make_read_only("protected");
  mkfifo("pipe", 0666);
  fs::create_directory("folder");
  // The last name contains a zero byte, so its length is given explicitly; otherwise the string
  // would end after a.
  for (const std::string& name : std::vector<std::string>{"protected", "pipe", "folder", "no/file", "", {"a\0b", 3}})
    EXPECT_THROW(save_file(name, "new"), io_error) << name;
  EXPECT_EQ(contents_of("protected"), "old");
  EXPECT_THAT(folder.names(), ElementsAre("folder", "pipe", "protected"));
}

TEST(OpenFileForSaving, AlwaysTellsOfAFailureAndCreatesNothing) {
  const working_folder folder;
  scripted_user user;
  // Success with an empty name produces no message; the three messages below all come from the
  // failed calls. Even ship, which could be created here, is reported.
  open_file_for_saving(true, "");
  for (const auto* name : {"", "no/ship", "ship"}) open_file_for_saving(false, name);
  EXPECT_THAT(user.message_texts(),
              ElementsAre("No file name has been given for this action, so nothing will be stored.",
                          AllOf(HasSubstr("Open file no/ship to save data"), HasSubstr("No such file")),
                          HasSubstr("Open file ship to save data")));
  EXPECT_THAT(folder.names(), IsEmpty());
}

}  // namespace
}  // namespace sombrelk
