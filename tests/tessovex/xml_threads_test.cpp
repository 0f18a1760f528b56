/*
 * Checks how parsing shares the one mutex around the XML library: parallel parses all finish, and
 * a held mutex delays a parse but makes a guard fail.
 */
#include <future>

#include "tessovex/xml/platform_guard.hpp"
#include "tests/tessovex/log_fixtures.hpp"

namespace tessovex {
namespace {

int32_t read_one_entry(tessovex_codec_handle log) { return tessovex_read_XML_data(log, u"<a><log_entry/></a>"); }

TEST(XmlThreads, DifferentHandlesParseAtTheSameTime) {
  const auto read_many = [] {
    const codec log;
    for (int i = 0; i < 20; ++i) read_one_entry(log);
    return tessovex_get_entry_count(log);
  };
  // Each thread has its own handle, so a count other than 20 would mean lost or mixed entries.
  std::future<int32_t> readers[4];
  for (auto& reader : readers) reader = std::async(std::launch::async, read_many);
  for (auto& reader : readers) EXPECT_EQ(reader.get(), 20);
}

TEST(XmlThreads, AGuardGivesUpOnABusyMutexButAParseWaitsForItsTurn) {
  const codec log;
  std::unique_lock held(xerces_platform_mutex);
  auto read = std::async(std::launch::async, read_one_entry, log.get());
  // The guard runs on another thread because this one already holds the mutex.
  EXPECT_EQ(std::async(std::launch::async, [] { return XercesPlatformGuard().message(); }).get(),
            u"Xerces initialization not possible");
  EXPECT_EQ(read.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  // The mutex must be released before the result is fetched, or this thread would wait for a parse
  // that it blocks itself.
  held.unlock();
  EXPECT_EQ(read.get(), -1);
}

}  // namespace
}  // namespace tessovex
