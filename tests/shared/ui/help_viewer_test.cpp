/*
 * Starts a help viewer as a separate program, sends it pages and reads its log to see what
 * arrived. One viewer serves successive pages until it is closed, after which the next page starts
 * a new one. Failures to start or to write must come back as false.
 */
#include "ui/detail/help_viewer.hpp"

#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/process.hpp"
#include "tests/support/files.hpp"
#include "tests/support/scripted_user.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

/// The lines of `file` once it has `count` of them, or what it has after a few seconds.
std::vector<std::string> lines_of(const std::string& file, std::size_t count) {
  std::vector<std::string> lines;
  for (int attempt = 0; attempt < 500 && lines.size() < count; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The file is read again from its start each time, since the viewer may have been halfway
    // through a line. 500 rounds of 10 ms make about five seconds.
    lines.clear();
    std::ifstream text(file);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
  }
  return lines;
}

TEST(HelpViewer, OneViewerTakesEveryPageAndATopicCannotAddCommands) {
  const temporary_folder folder;
  const std::string log = folder / "viewer.log";
  // Set before the first page, because a program takes its environment when it starts.
  const scoped_variable log_name("HELP_LOG", log);
  // A semicolon separates commands, so the one in the topic must arrive as %3B; otherwise Quit
  // would be a command of its own.
  EXPECT_TRUE(help_viewer_show_with(HELP_VIEWER_STAND_IN_PATH, folder.path(), "stability;Quit"));
  EXPECT_TRUE(help_viewer_show_with(HELP_VIEWER_STAND_IN_PATH, folder.path(), "damage cases"));
  EXPECT_THAT(
      lines_of(log, 3),
      ElementsAre(StartsWith("started -collectionFile " + (folder / "help/Ruvo_en.qhc") + " -enableRemoteControl"),
                  "Show Contents;ExpandToc -1;SetSource qthelp://nl.tulm.ruvo/help/stability%3BQuit;SyncContents",
                  HasSubstr("/help/damage cases;SyncContents")));
  help_viewer_close();
  EXPECT_TRUE(help_viewer_show_with(HELP_VIEWER_STAND_IN_PATH, folder.path(), "x"));
  EXPECT_THAT(lines_of(log, 5)[3], StartsWith("started"));
  help_viewer_close();
}

TEST(HelpViewer, AMissingViewerIsReported) {
  scripted_user user;
  EXPECT_FALSE(help_viewer_show_with("no-such-help-viewer", "/nowhere", "x"));
  EXPECT_TRUE(user.was_told("Cannot execute the following command: \"no-such-help-viewer\""));
}

TEST(HelpViewer, WritingToAViewerThatHasEndedFailsWithoutASignal) {
  platform::program_with_input ended({"true"});
  while (!ended.has_ended()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The program has ended, so the pipe has no reader. Such a write raises SIGPIPE, which by
  // default ends the process; here it must only return false.
  EXPECT_FALSE(ended.write("Show Contents\n", std::chrono::steady_clock::now() + std::chrono::seconds(1)));
}

}  // namespace
}  // namespace sombrelk
