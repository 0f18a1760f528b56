/*
 * Checks how elements are found in a list of parsed XML items by path and by a child's value, and
 * how a file of lookup requests is answered from that list. A successful search narrows the scope
 * by adding a range of items to it. The steps of a test share the fixture's scope, so each has to
 * start again from the one range that covers everything.
 */
#include "comm/xml/detail/tag_lookup.hpp"

#include <gmock/gmock.h>

#include "tests/shared/comm/xml/ship_dictionary.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

class TagLookup : public testing::Test {
 protected:
  TagLookup() { xml_prepare_dictionary(fields, {}); }

  // Declared before the scope, whose items take the addresses of its entries while they are being
  // built.
  xmlvelden_schema fields = ship_dictionary();
  // Positions count from 1: the first tank is item 2, its children are items 3 and 4, and these
  // give 2 as their parent.
  xml_search_scope_type scope{.items = {{&fields[ship], "", {1, 7}},
                                        {&fields[tank], "", {3, 4}, 1},
                                        {&fields[tank_name], "Fore peak", {}, 2},
                                        {&fields[volume], "12", {}, 2},
                                        {&fields[tank], "", {6, 7}, 1},
                                        {&fields[tank_name], "Aft peak", {}, 5},
                                        {&fields[volume], "34", {}, 5}},
                              .ranges = {{1, 7}}};
};

TEST_F(TagLookup, FindsAnElementByPathAndByTheValueOfAChild) {
  struct search {
    const char* path;
    const char* value;
    std::int32_t first_child;  ///< 0 when nothing is found
  };
  // Case and outer blanks do not matter, but a plain value must match whole: Name=Aft misses "Aft
  // peak", which the partial_name form finds.
  for (const auto& [path, value, first_child] : {search{"tank", "", 3},
                                                 {" SHIP|Tank| ", "", 3},
                                                 {"Ship| Tank", "", 0},
                                                 {"Fleet|Ship|Tank", "", 0},
                                                 {"", "", 0},
                                                 {"Tank", "name=AFT PEAK", 6},
                                                 {"Tank", "Name=Aft", 0},
                                                 {"Tank", "partial_name:e=Aft", 6},
                                                 {"Tank", "partial_name:aft", 0},
                                                 {"Tank", "partial_name", 0}}) {
    // Drops the range that a found row has added, so that the next row searches the whole ship
    // again.
    scope.ranges.resize(1);
    EXPECT_EQ(xml_search_scope(scope, path, value), first_child != 0) << path << ' ' << value;
    EXPECT_EQ(scope.ranges.size() == 2 ? scope.ranges[1].first : 0, first_child) << path << ' ' << value;
  }
}

TEST_F(TagLookup, AnswersTheRequestsOfAFileEachWithinItsOwnLimit) {
  const auto element = [](const std::string& tag, const std::string& text) {
    return '<' + tag + '>' + text + "</" + tag + ">\n";
  };
  const auto request = [&](const std::string& path, const std::string& limit, const std::string& id,
                           const std::string& tag) {
    return element("Lookup_tags_within_search_limit",
                   element("Limit_search_to", path) + element("Use_unique_ID_to_limit_search_to", limit) +
                       element("Tags_to_lookup", element("Tag_to_lookup", element("Unique_ID_within_search_limit", id) +
                                                                              element("Retrieve_value_for_tag", tag) +
                                                                              element("Name", "N" + tag))));
  };
  const temporary_folder folder;
  make_file(folder / "requests.xml", element("Lookup_tags_within_search_limits",
                                             request("Tank", "Volume=12", "Volume=34", "Name") +
                                                 request("Tank", "none", "Name=Aft peak", "volume") +
                                                 request("Ship", "", "", "Level") + request("Ship", "", "", "Name")));
  std::string answers;
  EXPECT_TRUE(xml_lookup_tags(folder / "requests", scope, [&](const std::string& name, const std::string& value) {
    answers += name + '=' + value + ';';
  }));
  // The first request finds no volume 34 inside the tank of volume 12, and the third finds no
  // Level at all; neither stops the others or makes the lookup fail.
  EXPECT_EQ(answers, "Nvolume=34;NName=Fore peak;");
  EXPECT_EQ(scope.ranges.size(), 1);
}

}  // namespace
}  // namespace sombrelk
