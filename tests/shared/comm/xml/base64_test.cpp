#include "comm/xml/base64.hpp"

#include <gmock/gmock.h>

#include <vector>

namespace sombrelk {
namespace {

using namespace std::string_literals;

TEST(Base64, CodesTheExamplesOfTheStandard) {
  for (const auto& [bytes, text] : {std::pair{""s, ""s},
                                    {"f", "Zg=="},
                                    {"fo", "Zm8="},
                                    {"foo", "Zm9v"},
                                    {"foobar", "Zm9vYmFy"},
                                    {"\xFB\xFF\0\x80"s, "+/8AgA=="}}) {
    EXPECT_EQ(xml_base64_encode_string(bytes), text);
    EXPECT_EQ(xml_base64_decode(text), bytes);
  }
  EXPECT_EQ(xml_base64_decode("Zm9vY\r\nmFy"), "foo");
}

TEST(Base64, EndsAUtf16TextAtAWholeZeroUnit) {
  EXPECT_EQ(xml_base64("A\0B\0\0\0C\0"s, 2), "QQBCAA==");
  EXPECT_EQ(xml_base64("A\0\0\1\0\0"s, 2), "QQAAAQ==");  // "A" and U+0100 have two zero bytes between them
  EXPECT_EQ(xml_base64("abc\0d"s, 1), "YWJj");
}

TEST(Base64, ComesInLinesOfEighty) {
  std::vector<std::size_t> lengths;
  for (const std::size_t size : {0, 80, 81})
    xml_base64_lines(std::string(size, 'A'), [&](std::string_view line) { lengths.push_back(line.size()); });
  EXPECT_THAT(lengths, testing::ElementsAre(80, 80, 1));
}

}  // namespace
}  // namespace sombrelk
