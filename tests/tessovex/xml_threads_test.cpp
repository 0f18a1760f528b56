#include <future>

#include "tessovex/xml/platform_guard.hpp"
#include "tests/tessovex/log_fixtures.hpp"

namespace tessovex {
namespace {

int32_t read_one_entry(tessovex_codec_handle log) { return tessovex_read_XML_data(log, u"<a><log_entry/></a>"); }

TEST(XmlThreads, DifferentHandlesParseAtTheSameTime) {
  const auto read_many = [] {
    const codec log;
    // A busy machine may cost a few time-outs.
    for (int tries = 0; tries < 40 && tessovex_get_entry_count(log) < 20; ++tries) read_one_entry(log);
    return tessovex_get_entry_count(log);
  };
  std::future<int32_t> readers[4];
  for (auto& reader : readers) reader = std::async(std::launch::async, read_many);
  for (auto& reader : readers) EXPECT_EQ(reader.get(), 20);
}

TEST(XmlThreads, ParsingFailsWhenTheParserCannotBeInitialisedInTime) {
  const codec log;
  const std::lock_guard held(xerces_platform_mutex);
  EXPECT_EQ(printed_by([&] { EXPECT_EQ(std::async(std::launch::async, read_one_entry, log.get()).get(), 0); }),
            "tessovex_read_XML_data: Parsing failed with error : 'Xerces initialization not possible'\n");
}

}  // namespace
}  // namespace tessovex
