/*
 * Checks how the group list and the block list are read from disk, sorted and used to name
 * database files. The fixture writes both lists into a temporary folder, and the tests import them
 * from there and compare the fields. Blocks refer to groups by name in the file but by id in
 * memory, so a test that passes `groups` to the block import fills it first.
 */
#include "tessovex/database/block_lists.hpp"

#include <filesystem>

#include "tessovex/log_db_util.hpp"
#include "tessovex/support/text.hpp"
#include "tests/tessovex/log_fixtures.hpp"

namespace tessovex {
namespace {

using testing::ElementsAre;

// One 164-byte record: the number at 0, then text from 28 to 143, with the group at 28 and the
// name at 128. The spaces go in first because the later puts overwrite them; a name of 16
// characters fills its field exactly, up to 144.
byte_image section(int32_t number, std::string_view group, std::string_view name) {
  return byte_image(164).put(0, number).put_bytes(28, std::string(116, ' ')).put_bytes(28, group).put_bytes(128, name);
}

class BlockLists : public testing::Test {
 protected:
  // Can be called again within a test: existing folders are left alone and both files are
  // replaced. `tail` follows the last whole record.
  void install(std::string_view groups, std::initializer_list<byte_image> sections, std::string_view tail = "") {
    for (const char* name : {"norms", "var", "a"}) std::filesystem::create_directory(folder / name);
    make_file(folder / "norms/sectiongroup.dat", groups);
    std::string list;
    for (const byte_image& record : sections) list += record.bytes();
    make_file(folder / "var/seclist", list.append(tail));
  }

  // Passes no group list, yet the order that the tests expect changes with the group file alone.
  std::vector<int> sorted_numbers() {
    blocks.Import(base.c_str(), nullptr, block_order::by_group_and_name);
    std::vector<int> numbers;
    for (const auto& block : blocks.items()) numbers.push_back(block->number);
    return numbers;
  }

  // Must stay ahead of `base`, whose initializer reads its path; members are initialized in the
  // order of declaration.
  const temporary_folder folder;
  const std::u16string base = utf8_to_utf16(folder.path());
  BlockGroupItems groups;
  BlockListItems blocks;
};

TEST_F(BlockLists, AGroupHasUpToThreeItemsAndOnlyHullHasNoId) {
  // The numbers are read by their prefix: 010 is octal 8, 0x10 is 16, and BOW without one gets 0.
  // The blank line does not count, while the 200 x's without a line end do, which makes four
  // groups.
  install("hull main 010\r\n\r\nDECK upper 0x10\r\nBOW\r\n" + std::string(200, 'x'), {});
  ASSERT_EQ(groups.Import(base.c_str()), 4);
  const auto& items = groups.items();
  EXPECT_THAT((std::vector{items[0].number, items[1].number, items[2].number}), ElementsAre(8, 16, 0));
  EXPECT_THAT((std::vector{items[1].text, items[2].name, items[2].text}), ElementsAre(u"upper", u"BOW", u""));
  EXPECT_EQ(groups.find_by_id(guid_null), &items[0]);
  EXPECT_EQ(groups.find_by_id(items[2].id), &items[2]);
  EXPECT_EQ(groups.find_by_name(u"deck"), nullptr);
}

TEST_F(BlockLists, ReadsEveryFieldOfWholeRecordsOnly) {
  // The float at 24 comes back as `reals[5]`, and the 16-bit numbers at 144 and 162 as
  // `numbers[0]` and `extraNumbers[3]`. The five bytes of "short" are too few for a third record,
  // so the import gives 2 and prints a message.
  install("DECK",
          {section(1, "none", "B101"), section(2, "DECK", "0123456789ABCDEF")
                                           .put(24, 1.5f)
                                           .put_bytes(48, "aft")
                                           .put<int16_t>(144, -1)
                                           .put<int16_t>(162, 300)},
          "short");
  groups.Import(base.c_str());
  EXPECT_THAT(printed_by([&] { EXPECT_EQ(blocks.Import(base.c_str(), &groups, block_order::as_stored), 2); }),
              testing::HasSubstr("Incomplete last record"));
  const BlockListItem &first = *blocks.items()[0], &second = *blocks.find_by_number(2);
  EXPECT_THAT((std::vector{first.name, second.name, second.text}), ElementsAre(u"B101", u"0123456789ABCDEF", u"aft"));
  // No group is called "none", so the first block gets the null id.
  EXPECT_THAT((std::vector{first.group, second.group}), ElementsAre(guid_null, groups.items()[0].id));
  EXPECT_EQ(std::tie(second.index, second.reals[5], second.numbers[0], second.extraNumbers[3]),
            std::tuple(1, 1.5, -1, 300));
}

// Groups sort by name, not by their place in the file. Block 2 names an unknown group and has the
// null id: with no Hull it comes before D and Z, but once Hull is listed that id finds it, and the
// block moves between D and Z. Within D, "C" precedes "C2".
TEST_F(BlockLists, SortsByGroupThenNameAlsoWhenABlockHasNoGroup) {
  const auto sections = {section(1, "Z", "A"), section(2, "none", "B"), section(3, "D", "C2"), section(4, "D", "C")};
  install("Z\nD\n", sections);
  EXPECT_THAT(sorted_numbers(), ElementsAre(2, 4, 3, 1));
  install("Z\nD\nHull\n", sections);
  EXPECT_THAT(sorted_numbers(), ElementsAre(4, 3, 2, 1));
}

TEST_F(BlockLists, AMissingFileIsReportedAndEmptiesTheList) {
  // Fills the list first, so that the last check shows that a failed import clears it.
  install("D", {section(1, "D", "A")});
  EXPECT_THAT(sorted_numbers(), ElementsAre(1));
  EXPECT_EQ(printed_by([&] {
              // Without an argument the folder comes from `qztpath`, which must be unset here; the
              // first two messages are from this call.
              EXPECT_EQ(groups.Import(), -1);
              EXPECT_EQ(blocks.Import(u"none", &groups, block_order::as_stored), -1);
            }),
            "Error: Environment variable qztpath not available.\n\n"
            "Error: BlockGroupItems::Import: Error opening '\\norms\\sectiongroup.dat'\n\n"
            "Error: BlockListItems::Import: Error opening 'none\\var\\seclist'\n\n");
  EXPECT_TRUE(blocks.items().empty());
}

// The one test that may use the shared lists, as a process imports those only once.
TEST_F(BlockLists, NameTheDatabaseFiles) {
  install("", {section(5, "", "B105"), section(6, "", "B/../../x")});
  // Both variables name the same folder, so the lists are read from it and the database file
  // appears in its "a".
  const host_variable installation("qztpath", folder.path()), databases("qztdb", folder.path());
  LogDbUtil database(5);
  EXPECT_TRUE(std::filesystem::exists(folder / "a/db0xB105"));

  // Written after the shared lists were read, so block 7 stays unknown. Block 6 is listed, but the
  // slashes in its name make it unusable for a file.
  install("", {section(7, "", "late")});
  for (const int block : {6, 7, 2147483389}) {
    EXPECT_EQ(printed_by([&] { EXPECT_FALSE(database.OpenDb(block)); }),
              "LogDbUtil::DbName: Error determining name of block " + std::to_string(block) + '\n');
  }
}

}  // namespace
}  // namespace tessovex
