#include "comm/xml/dictionary.hpp"

#include <gmock/gmock.h>

#include "tests/shared/comm/xml/ship_dictionary.hpp"

namespace sombrelk {
namespace {

TEST(Dictionary, ANestedOneHangsBelowItsOwnerAndIsSearchedFirst) {
  auto inner = ship_dictionary();
  auto outer = xml_field_dictionary_4();
  xml_define_field(outer, 1, "Reply", 2, xml_occurs::once).nested_dictionary = &inner;
  outer[1].nested_count = level;
  xml_define_field(outer, 2, "Replies", 3, xml_occurs::once);
  xml_define_field(outer, 3, "Tank", 0, xml_occurs::once);
  inner[volume].field_number = 0;

  const std::int32_t next = xml_next_automatic_number;
  EXPECT_EQ(xml_prepare_dictionary(outer, [](const std::string& message) { FAIL() << message; }), &outer[3]);
  EXPECT_EQ(inner[ship].parent, &outer[1]);
  EXPECT_EQ(inner[level].depth, 6);
  EXPECT_EQ(inner[volume].field_number, next);
  EXPECT_EQ(outer[4].field_number, next - 1);
  EXPECT_EQ(xml_find_field(outer, xml_if_missing::stay_silent, [](const auto& field) { return field.tag == "Tank"; }),
            &inner[tank]);
}

TEST(Dictionary, NeedsExactlyOneTopElement) {
  std::vector<std::string> reports;
  const auto report = [&](const std::string& message) { reports.push_back(message); };
  auto fields = xml_field_dictionary_5();
  EXPECT_EQ(xml_prepare_dictionary(fields, report), nullptr);
  fields[1].tag = fields[4].tag = "Top";
  EXPECT_EQ(xml_prepare_dictionary(fields, report), &fields[4]);
  EXPECT_THAT(reports, testing::ElementsAre(
                           "Er is geen topelement (=element die niks boven zich heeft)",
                           "In een XMLfile mag slechts 1 topelement voorkomen, en hier zijn er al (minstens) twee"));
}

}  // namespace
}  // namespace sombrelk
