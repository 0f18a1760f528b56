/*
 * Checks the options and the console output of the server. Option values are read in this process
 * with read_options; the rest starts the real program, through run_with when it should end by
 * itself and through running_server when it should stay up until a signal.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <csignal>

#include "modules/sombrelk/options.hpp"
#include "platform/process.hpp"
#include "tests/modules/sombrelk/server_client.hpp"

namespace sombrelk {
namespace {

using arguments = std::vector<std::string>;

// Takes its arguments by value, because it puts the program's path in front of them. It returns
// once the program has ended, so it suits only arguments with which the program does not go on
// serving.
platform::process_result run_with(arguments given) {
  given.insert(given.begin(), SOMBRELK_PATH);
  return platform::run_process(given);
}

// A NAME=value argument changes neither option, the word after --log= may be in any of the cases
// shown, and the last --log wins. Ports 1 and 65535 are the ends of the range.
TEST(CommandLine, TakesOptionsInTheUsualForms) {
  const std::tuple<arguments, bool, int> cases[] = {
      {{}, false, 80},
      {{"-l", "NAME=value", "--port=8080"}, true, 8080},
      {{"--port", "65535", "--log=TRUE"}, true, 65535},
      {{"--log", "-p", "1", "--log=False"}, false, 1},
  };
  for (const auto& [given, log, port] : cases) {
    const auto options = read_options(given);
    EXPECT_EQ(options.log, log);
    EXPECT_EQ(options.listen_port, port);
  }
}

TEST(CommandLine, HelpIsAllThatHappensWhenAskedFor) {
  const auto [status, output] = run_with({"-h"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output,
            "HTTP Sombrelk server.\n"
            "-l  --log Show request and reply on terminal.\n"
            "-p --port Set communication port, default=80.\n"
            "-h --help This help information.\n");
}

// Matching the start of the output shows that nothing, the banner included, was printed ahead of
// the message.
TEST(CommandLine, AWrongOptionEndsTheProgramBeforeItsBanner) {
  const std::pair<arguments, const char*> cases[] = {
      {{"--verbose"}, "Unrecognized option --verbose\n"}, {{"-p"}, "Missing value for argument -p.\n"},
      {{"-p", "70000"}, "The value of -p must be"},       {{"--port=80x"}, "The value of --port must be"},
      {{"--log=yes"}, "The value of --log must be"},
  };
  for (const auto& [given, message] : cases) {
    const auto [status, output] = run_with(given);
    EXPECT_EQ(status, 1);
    EXPECT_THAT(output, testing::StartsWith(message));
  }
}

TEST(CommandLine, APortThatIsTakenIsReportedWithTheReason) {
  // Holds its port until the test ends, so the second program cannot bind it.
  const running_server first;
  const auto [status, output] = run_with({"-p", std::to_string(first.port)});
  EXPECT_EQ(status, 1);
  EXPECT_THAT(output, testing::EndsWith(fmt::format(
                          "Failed to listen on 127.0.0.1:{} (Address already in use)\n"
                          "Failed to listen for incoming HTTP connections on any of the supplied interfaces.\n",
                          first.port)));
}

TEST(Console, ShowsTheBannerAndTheLogAtOnceAndEndsWithZeroOnASignal) {
  for (const int signal : {SIGINT, SIGTERM}) {
    running_server server({"--log"});
    EXPECT_THAT(server.banner, testing::ElementsAre("", "HTTP Sombrelk server. ",
                                                    "Use option -h for help. To terminate: press Ctrl+C."));
    http_client client(server.port);
    client.post("many");
    // The lines are read while the server still runs, so output that stayed in a buffer until the
    // exit would not pass. "many" is no number, hence reply 100.
    for (const char* line : {"======HTTP request======", "many",
                             "======HTTP reply======", "100 # Error reading number of boxes (line 0)."})
      EXPECT_EQ(server.read_line(), line);
    server.send_signal(signal);
    EXPECT_EQ(server.wait(), 0);
  }
}

TEST(Console, AProcessorLimitThatIsNoNumberIsToldBeforeTheBannerAndTheServerServes) {
  running_server server({"MAXIMUM_NUMBER_OF_RUVO_PROCESSORS=abc"});
  EXPECT_THAT(server.banner, testing::ElementsAre(
                                 "Error message: The setting MAXIMUM_NUMBER_OF_RUVO_PROCESSORS=\"abc\" is not a whole "
                                 "number, and sets no limit.",
                                 "", "HTTP Sombrelk server. ", "Use option -h for help. To terminate: press Ctrl+C."));
  EXPECT_THAT(http_client(server.port).post("1\n-5 5 0 5 0 20\n500000 0 3 10").body,
              testing::StartsWith("0 # Succes."));
}

TEST(Console, ALogThatNobodyReadsDoesNotKeepTheServerFromEnding) {
  running_server server({"--log"});
  http_client client(server.port);
  // Sent without waiting for a reply. The body is just under the limit of 2,097,152 bytes, and its
  // log is far longer than the one line read below, so the server may be stuck writing when the
  // signal comes.
  client.send(post_request(std::string(2'000'000, '\n')));
  EXPECT_EQ(server.read_line(), "======HTTP request======");
  server.send_signal(SIGTERM);
  EXPECT_EQ(server.wait(), 0);
}

}  // namespace
}  // namespace sombrelk
