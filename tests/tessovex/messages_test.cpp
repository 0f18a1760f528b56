/*
 * Checks what becomes of log lines and messages on their way out. Log lines come from a copied
 * helper program in its own process, because the program's name and an environment variable decide
 * what is printed. Messages are built and written inside the test, with their output captured and
 * compared as whole texts. Percent signs in several texts show that a text is never taken for a
 * format.
 */
#include <unistd.h>

#include <filesystem>

#include "platform/process.hpp"
#include "tessovex/messages/environment.hpp"
#include "tessovex/messages/message_output.hpp"
#include "tessovex/messages/report.hpp"
#include "tests/tessovex/log_fixtures.hpp"

namespace tessovex {
namespace {

using enum message_level;
using testing::HasSubstr;

struct console_output {
  std::string out, err;
};

// Standard error must not be captured already when this is called. The time of -1 and the empty
// thread are left out of the line, so only the level and the text remain to compare.
console_output written(const writer_settings& settings, message_level level, const std::u16string& text) {
  testing::internal::CaptureStderr();
  std::string out = printed_by([&] { MessageWriter(settings).write(u"", {-1, u"", level, text}); });
  return {out, testing::internal::GetCapturedStderr()};
}

/// What a program that has the host's print library loaded logs, when it runs under this name.
std::string logged_as(const std::string& program, const std::string& run_mode, const std::string& text) {
  // The helper is copied because its file name is part of what is tested, and env sets the
  // variable for the child process alone.
  const temporary_folder folder;
  std::filesystem::copy_file(LOG_HOST_PATH, folder / program);
  return sombrelk::platform::run_process({"env", "vq_run_mode=" + run_mode, folder / program, text}).output;
}

// The helper logs at four levels and then from a second thread, so three percent lines mean that
// the debug line was dropped. The value " 3x" shows that neither a leading space nor a trailing
// letter keeps the number from being read.
TEST(Logger, PrintsDebugLinesOnlyInTheRunModesThatAskForThem) {
  for (const char* mode : {"", "2", "4", "29", "-1"}) EXPECT_EQ(logged_as("other", mode, "%"), "%\n%\n%\nelsewhere\n");
  for (const char* mode : {"1", " 3x", "30", "100"})
    EXPECT_EQ(logged_as("other", mode, "%"), "%\n%\n%\n%\nelsewhere\n");
}

// The host takes the line as a format and ends it itself, so percent signs must be escaped and the
// text's own line break removed. The letter case of the program name does not matter.
TEST(Logger, InsideTheHostItsOwnThreadPrintsThere) {
  EXPECT_EQ(logged_as("Morvik.EXE", "1", "5%s"),
            "host 42: (E)5%s\nhost 42: (W)5%s\nhost 42: DBG: 5%s\nhost 42: 5%s\nelsewhere\n");
  // A text of 254 characters passes whole, while 255 are cut to 251 and three dots. A percent sign
  // takes two places in the format, and a cut between them would leave half an escape, so the
  // third text loses it and keeps 250. The search begins with ": " so that the lines marked (E)
  // and (W) do not match.
  const std::string start(250, 'x');
  EXPECT_THAT(logged_as("morvik.exe", "0", start + "1234"), HasSubstr(": " + start + "1234\n"));
  EXPECT_THAT(logged_as("morvik.exe", "0", start + "12345"), HasSubstr(": " + start + "1...\n"));
  EXPECT_THAT(logged_as("morvik.exe", "0", start + "%2345"), HasSubstr(": " + start + "...\n"));
}

TEST(Messages, AFormatTakesNarrowAndWideTexts) {
  EXPECT_EQ(format_message("%s %S %3ls %%S %d", "\u00E9", u"\U0001F6A2", std::u16string(u"w"), -7),
            u"\u00E9 \U0001F6A2   w %S -7");
}

TEST(Messages, AReceiverWithoutCreatorOrWriterIsSilent) {
  DummyMessageReceiver dummy;
  MessageReceiverTemplate no_creator(nullptr, default_receiver().writer());
  MessageReceiverTemplate no_writer(default_receiver().creator(), nullptr);
  EXPECT_EQ(printed_by([&] {
              EXPECT_EQ(report_message(dummy, "a"), nullptr);
              EXPECT_EQ(report_message(no_creator, "a"), nullptr);
              EXPECT_EQ(report_message(no_writer, "a")->text, u"a\n");
            }),
            "");
}

TEST(Messages, ShowTheirFieldsInOrder) {
  {
    // The sign is reversed in TZ, so CET-1 is one hour ahead of UTC, and 13:05:09 UTC is shown as
    // 14:05:09.
    const host_variable zone("TZ", "CET-1");
    tzset();
    EXPECT_EQ(common::Message(1551445509, u"12", message_level{7}, u"text").full_text(u"name", u"here", {}),
              u"[name] [here] 2019-03-01T14:05:09 [12] NotValid: text");
  }
  // The variable has changed back at the end of the block, but the C library keeps the old zone
  // until it is told to read it again.
  tzset();
  EXPECT_THROW(iso_time_text(INT64_MAX), std::invalid_argument);

  const int64_t before = std::time(nullptr);
  const auto message = MessageCreator({true, true, false}).create(warning, u"text");
  EXPECT_GE(message->time, before);
  EXPECT_EQ(message->full_text(u"", u"", {.time = false}), format_message("[%d] Warning: text", gettid()));
}

TEST(MessageWriter, WritesWhereItsModeSays) {
  using enum writer_mode;
  const std::u16string long_text(2500, u'x');
  // Each pair holds what was seen and what is expected, as standard output and standard error. In
  // the last case 7 characters of "Error: " and 1993 of the text make 2000 before the clipping
  // mark.
  const std::pair<console_output, console_output> cases[] = {
      {written({console, u"w"}, debug, u"t"), {"[w] Debug: t\n"}},
      {written({console_only}, information, u"t"), {"Information: t\n"}},
      {written({.suppressDebug = true}, debug, u"t"), {}},
      {written({writer_mode{4}}, error, u"t"), {}},
      {written({console_and_logger, u"w"}, error, u"%s"), {"[w] Error: %s\n", "Error: %s"}},
      {written({console_and_logger, u"w"}, information, u"t"), {"[w] Information: t\nt"}},
      {written({debugger}, error, long_text), {"", "Error: " + std::string(1993, 'x') + " [clipped]"}},
  };
  for (const auto& [seen, expected] : cases)
    EXPECT_EQ(std::tie(seen.out, seen.err), std::tie(expected.out, expected.err));
}

TEST(MessageWriter, AppendsToItsLogFileAndMakesTheFolder) {
  const temporary_folder folder;
  MessageWriter writer({});
  // The mode names no known target, yet the file is still written. Both kinds of slash separate
  // folders, and the text's own line break becomes CR LF before the writer adds another.
  writer.setSettings({.mode = writer_mode{-1}, .logFile = utf8_to_utf16(folder / "a\\b\\log.txt")});
  writer.write(u"", {-1, u"", error, u"\u00E9\n"});
  writer.write(u"here", {-1, u"", warning, u"two"});
  EXPECT_EQ(contents_of(folder / "a/b/log.txt"), "Error: \u00E9\r\n\r\n[here] Warning: two\r\n");
}

// The last call shows that a variable set to nothing counts as available. The one before it needs
// SPE_RESOURCES to be unset where the tests run.
TEST(HostEnvironment, ReportsAnUnknownNumberAndAVariableThatIsNotSet) {
  const auto report_for = [](int index) {
    return printed_by([&] { EXPECT_EQ(get_environment_variable(index, default_receiver()), ""); });
  };
  for (const int index : {-1, 49, 51}) EXPECT_EQ(report_for(index), "Error: Invalid environment variable.\n\n");
  EXPECT_EQ(report_for(50), "Error: Environment variable SPE_RESOURCES not available.\n\n");
  const host_variable empty("SPE_RESOURCES", "");
  EXPECT_EQ(report_for(50), "");
}

}  // namespace
}  // namespace tessovex
