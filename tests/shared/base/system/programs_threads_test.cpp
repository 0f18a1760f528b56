/*
 * Exercises the way from a file's extension to a program, the starting and watching of programs,
 * and the search for documents, against a desktop that consists of files in a temporary folder.
 * The fixture points the XDG variables at that folder, and the tests then add application entries
 * and association lists to it. The last test needs no desktop: it reports messages from two
 * threads at once.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <thread>

#include "base/messages/message_registry.hpp"
#include "base/system/detail/associations.hpp"
#include "base/system/detail/programs.hpp"
#include "base/system/thread_identity.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

using namespace testing;

/// A desktop with nothing on it but what the test installs.
struct Programs : Test {
  Programs() {
    for (const auto* name : {"mime", "applications"}) std::filesystem::create_directory(name);
    make_file("mime/globs", "text/plain:*.txt\napplication/pdf:*.pdf\n");
  }

  static void install(const std::string& application, const std::string& command) {
    // The wrong Exec stands first, under another group, so a reader that ignores the group headers
    // would pick it up.
    make_file("applications/" + application, "[Desktop Action New]\nExec=wrong\n[Desktop Entry]\nExec=" + command);
  }

  // Must stay the first member: the variables below take its path, and the constructor's body
  // creates its files after it exists.
  working_folder folder;
  scoped_variable own_choices{"XDG_CONFIG_HOME", folder.path()};
  scoped_variable system_choices{"XDG_CONFIG_DIRS", folder.path()};
  scoped_variable system_data{"XDG_DATA_DIRS", folder.path()};
  scripted_user user;
};

TEST_F(Programs, TheUsersOwnAssociationGoesBeforeTheSystems) {
  install("system.desktop", "\"/Opt/My Editor\" --new %U");
  install("own.desktop", "own %f");
  // No gone.desktop is installed, so the search has to go on to the second name.
  make_file("applications/mimeinfo.cache", "[MIME Cache]\ntext/plain=gone.desktop;system.desktop;\n");
  // The quotes keep the path with its space in one argument, and %U, which stands for files, is
  // left out of the result.
  EXPECT_THAT(find_associated_program(".TXT"), ElementsAre("/Opt/My Editor", "--new"));
  make_file("mimeapps.list", "[Default Applications]\ntext/plain = own.desktop\n");
  EXPECT_THAT(find_associated_program(".txt"), ElementsAre("own"));

  // The extension has a type but no application handles it, so the returned future is not valid
  // and the user gets a message.
  EXPECT_FALSE(open_with_associated_program(".pdf", "a.pdf").valid());
  EXPECT_TRUE(user.was_told(R"(The file "a.pdf" can not be opened by Ruvo because the extension ".pdf" has no)"));
}

TEST_F(Programs, AFileNameArrivesAsOneArgumentThatIsNoOption) {
  install("marker.desktop", "touch %f");
  make_file("mimeapps.list", "[Default Applications]\ntext/plain=marker.desktop\n");
  // Touch would take leading dashes for an option, and a shell would act on the semicolon, the
  // $(c) and the quotes. A file with exactly this name shows that neither happened.
  const std::string name = "--a b; $(c) \"d\"";
  EXPECT_EQ(open_with_associated_program(".txt", name).get(), 0);
  EXPECT_THAT(folder.names(), ElementsAre(name, "applications", "mime", "mimeapps.list"));
}

TEST_F(Programs, RunUntilTheyEnd) {
  EXPECT_FALSE(process_is_running(start_program({"./missing"})));
  // Opening a FIFO for reading blocks until it is opened for writing, so cat is still running at
  // the first check. Writing nothing then gives it an end of file, and it ends.
  mkfifo("pipe", 0600);
  const auto reader = start_program({"cat", "pipe"});
  EXPECT_TRUE(process_is_running(reader));
  make_file("pipe", "");
  EXPECT_FALSE(process_is_running(reader, std::chrono::minutes(1)));
}

TEST_F(Programs, ADocumentIsLookedForWithoutAReader) {
  const scoped_project project(folder / "demo");
  const scoped_variable manuals("RUVOMANUAL", folder / "Books");
  for (const std::string name : {"Books", "manual", "own"}) {
    std::filesystem::create_directory(name);
    make_file(name + "/in_" + name + ".pdf", "");
  }
  // The names lack the .pdf of the files. The first two are found by name alone, the third only
  // because its folder is given.
  for (const auto* name : {"in_Books", "in_manual", "own/in_own"})
    EXPECT_TRUE(show_pdf_document(name, {.open = false}));
  EXPECT_FALSE(show_pdf_document("in_own", {.open = false}));
  EXPECT_FALSE(show_pdf_document("in_manual"));
  EXPECT_THAT(user.message_texts(), ElementsAre("File in_own.pdf not found", StartsWith("Adobe Acrobat reader")));
}

TEST(OtherThreads, AreNotTheMainOneAndMayAllReportMessages) {
  EXPECT_TRUE(is_main_thread());
  const auto report = [main_id = current_thread_id()] {
    EXPECT_FALSE(is_main_thread());
    EXPECT_NE(current_thread_id(), main_id);
    for (int i = 0; i < 200; ++i) CER_report_message(true, CER_register_message({}), 0, "extra");
  };
  std::array<std::jthread, 2> reporters{std::jthread(report), std::jthread(report)};
  for (auto& reporter : reporters) reporter.join();
  // Two threads with 200 reports each reach 400 only if no sequence number is lost or given out
  // twice.
  EXPECT_EQ(CER_reported_messages().back().sequence, 400);
  CER_clear_messages();
}

}  // namespace
}  // namespace sombrelk
