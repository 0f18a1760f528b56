/*
 * Runs a separate program for nearly every case, because external variables keep their first
 * answer for the life of a process. Its output gives the modes and then the values that were asked
 * for. The last test stays inside the test process to show that first answer being kept.
 */
#include <gmock/gmock.h>
#include <sched.h>

#include "base/program/external_variables.hpp"
#include "base/system/user_store.hpp"
#include "platform/process.hpp"
#include "tests/support/files.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

using testing::StartsWith;

/// Runs a real program, in a folder and with per-user settings of its own.
class StartedProgram : public testing::Test {
 protected:
  using texts = std::vector<std::string>;

  /// Its modes on the first line, then the value of each argument "?NAME".
  std::string run(const texts& environment, const texts& arguments) {
    texts command = {"env", "--chdir=" + folder.path()};
    command.insert(command.end(), environment.begin(), environment.end());
    command.push_back(SHOW_CONFIGURATION_PATH);
    command.insert(command.end(), arguments.begin(), arguments.end());
    const auto result = platform::run_process(command);
    EXPECT_EQ(result.status, 0);
    return result.output;
  }

  /// The values alone.
  std::string values(const texts& environment, const texts& arguments) {
    const auto output = run(environment, arguments);
    return output.substr(output.find('\n') + 1);
  }

  // The folder must precede own_settings, which takes its path; the started program inherits that
  // variable and so reads the settings written here.
  temporary_folder folder;
  scoped_variable own_settings{"XDG_CONFIG_HOME", folder.path()};
};

TEST_F(StartedProgram, AsksCommandLineThenSettingsThenEnvironmentThenFile) {
  make_file(folder / "ruvo.cfg", "A=file\nB=file\nC=file\nD=file\n");
  write_general_setting("a", "setting");
  write_general_setting("b", "setting");
  write_general_setting("c", "");
  // An empty value passes the search on: a is found on the command line, where the later entry
  // wins, b in the settings, c in the environment, d in the file. Values come back in capitals,
  // and only the first = separates.
  EXPECT_EQ(values({"A=environment", "B=environment", "c=environment", "D="},
                   {"a=first", "-A=last=é", "B=", "?a", "?b", "?c", "?d", "?e"}),
            "LAST=É\nSETTING\nENVIRONMENT\nFILE\n(not set)\n");
}

TEST_F(StartedProgram, IgnoresArgumentsThatOnlyResembleAVariable) {
  EXPECT_EQ(values({}, {"--NAME=x", "/NAME=x", "NAME", "XNAME=x", "NAMEX=x", "NAME =x", "?name"}), "(not set)\n");
}

TEST_F(StartedProgram, TakesTheFirstEntryLineOfTheConfigurationFile) {
  // For A the comment, the other name, the bare name and the tabbed line are passed over, so the
  // == line is its first entry. The empty "B =" is an entry too, and "B later" is not reached.
  make_file(folder / "ruvo.cfg",
            "; A=comment\r\nAX 1\r\nA\r\nA\t2\r\n\r\n  a  == three four  \r\nA 5\r\n"
            "B =\r\nB later\r\nC no line end");
  EXPECT_EQ(values({}, {"?A", "?B", "?C"}), "THREE FOUR\n(not set)\nNO LINE END\n");
}

TEST_F(StartedProgram, TakesItsModesFromExternalVariables) {
  // Blanks inside the mode are dropped, COMMANDS is not COMMAND, heights are held between 30 and
  // 5000, and "4000 mm" is no number, so 3600 stays.
  const std::pair<const char*, const char*> cases[] = {
      {"RUVO_MODE= com mand", "command 3600"},       {"RUVO_MODE=COMMANDS", "edit 3600"},
      {"RUVO_PAGE_HEIGHT=1234.5", "edit 1235"},      {"RUVO_PAGE_HEIGHT=-5", "edit 30"},
      {"RUVO_PAGE_HEIGHT=99999999999", "edit 5000"}, {"RUVO_PAGE_HEIGHT=4000 mm", "edit 3600"},
      {"NO_MULTITHREADING=0", "edit 3600 serial"}};
  // A machine with one processor adds serial to each line, hence the optional ending.
  for (const auto& [argument, modes] : cases)
    EXPECT_THAT(run({}, {argument}), testing::MatchesRegex(modes + std::string("( serial)?\n"))) << argument;
}

TEST_F(StartedProgram, CountsOnlyTheProcessorsOnWhichItMayRun) {
  const auto one_processor = std::to_string(sched_getcpu());
  EXPECT_EQ(platform::run_process({"taskset", "-c", one_processor, SHOW_CONFIGURATION_PATH}).output,
            "edit 3600 serial\n");
}

TEST_F(StartedProgram, SaysOnceThatTheOldPageVariableIsReplaced) {
  // The program starts the library twice, yet the modes follow directly on a single message. The
  // old value 60 is not taken over.
  EXPECT_THAT(run({}, {"RUVO_LINES=60"}),
              StartsWith("Informative message: External variable RUVO_LINES is replaced by RUVO_PAGE_HEIGHT. Please "
                         "adapt your configuration accordingly.\nedit 3600"));
  EXPECT_THAT(run({}, {"RUVO_LINES=60", "RUVO_PAGE_HEIGHT=4000"}), StartsWith("edit 4000"));
}

TEST(ExternalVariable, KeepsItsFirstAnswerAndItsSpellingForPaths) {
  const scoped_variable folder("SHIP_FOLDER", "/Data/Ships");
  EXPECT_EQ(read_external_variable("ship_folder"), "/DATA/SHIPS");
  setenv("SHIP_FOLDER", "/elsewhere", 1);
  EXPECT_EQ(read_external_variable_verbatim("Ship_Folder"), "/Data/Ships");
}

}  // namespace
}  // namespace sombrelk
