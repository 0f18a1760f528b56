/*
 * Checks how a GUID is written, stored, read from loose text and newly made; in the stored form
 * the first three fields have their low byte first.
 */
#include "base/types/guid.hpp"

#include <gmock/gmock.h>

#include <set>

#include "compat/records/codec.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

constexpr auto sample = make_GUID(0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF});

TEST(Guid, HasOneTextFormAndOneStoredForm) {
  EXPECT_EQ(GUID_to_text(sample), "00112233-4455-6677-8899-AABBCCDDEEFF");
  EXPECT_EQ(encoded(sample), hex_bytes("33 22 11 00 55 44 77 66 88 99 AA BB CC DD EE FF"));
}

TEST(Guid, IsReadFromAnyText) {
  EXPECT_EQ(text_to_GUID("{00112233-4455-6677-8899-aabbccddeeff}"), sample);
  // The space is skipped, and the digits after the thirty-second are ignored.
  EXPECT_EQ(text_to_GUID(" 0011 2233445566778899AABBCCDDEEFF1234"), sample);
  // Missing digits count as zeros on the right.
  EXPECT_EQ(text_to_GUID("12"), GUID_type{0x12000000});
  EXPECT_TRUE(GUID_is_null(text_to_GUID("")));
  // These bytes are negative where char is signed.
  EXPECT_NO_THROW(text_to_GUID(std::string(32, '\xFF')));
}

TEST(Guid, NewOnesAreDistinctAndOfVersionFour) {
  std::set<GUID_type> seen;
  for (int count = 0; count < 100; ++count) {
    const auto guid = create_GUID();
    ASSERT_TRUE(seen.insert(guid).second);
    // The hyphens count as characters here, which puts the version at the fifteenth and the
    // variant at the twentieth.
    ASSERT_THAT(GUID_to_text(guid), testing::MatchesRegex(".{14}4.{4}[89AB].{16}"));
  }
}

}  // namespace
}  // namespace sombrelk
