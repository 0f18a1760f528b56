/*
 * Checks the C functions from the caller's side: what they return, what they print and what they
 * leave in memory or on disk. Adding, copying, reading and writing answer -1 for success and 0 for
 * failure, except that writing XML to a buffer that is too small returns the size it needs. A
 * codec owns each log handle and deletes it when it goes out of scope. The file tests compare the
 * folder's names at the end, so a stray file beside the target fails them too.
 */
#include <filesystem>

#include "tests/tessovex/log_fixtures.hpp"

namespace tessovex {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

TEST(CInterface, AcceptsNullEverywhere) {
  const codec log;
  const log_entry_t entry{};
  char16_t buffer[40];
  EXPECT_EQ(tessovex_get_entry_count(nullptr), 0);
  EXPECT_EQ(tessovex_get_entry(nullptr, 0), nullptr);
  EXPECT_THAT((std::vector{tessovex_add_entry(nullptr, &entry), tessovex_add_entry(log, nullptr),
                           tessovex_copy_entry(log, 0, nullptr), tessovex_read_XML_data(nullptr, u"<a/>"),
                           tessovex_read_XML_data(log, nullptr), tessovex_read_XML_file(log, nullptr),
                           tessovex_write_XML_data(nullptr, 40, buffer), tessovex_write_XML_data(log, 40, nullptr),
                           tessovex_write_XML_file(nullptr, "unused"), tessovex_write_XML_file(log, nullptr)}),
              testing::Each(0));
  // Nothing is compared here: the two calls pass by returning at all.
  tessovex_free_entry(nullptr);
  tessovex_delete(nullptr);

  // The count promises one part while the pointer is null, so the entry must be refused rather
  // than read through that pointer.
  const log_entry_t counts_what_it_lacks{.part_count = 1};
  EXPECT_EQ(tessovex_add_entry(log, &counts_what_it_lacks), 0);
}

TEST(CInterface, CopiesNullsAsNullsAndClearsTheTargetOutsideTheList) {
  const codec log;
  const log_entry_t bare{.date = 5};
  ASSERT_EQ(tessovex_add_entry(log, &bare), -1);
  log_entry_t copy;
  ASSERT_EQ(tessovex_copy_entry(log, 0, &copy), -1);
  EXPECT_EQ(copy.date, 5);
  EXPECT_FALSE(copy.username || copy.organization || copy.title || copy.text || copy.parts || copy.attachments);

  // With one entry stored, 1 is just past the end and -1 lies before the start.
  for (const int index : {1, -1}) {
    // The filler makes each byte non-zero, so the 104 zero bytes expected below, padding included,
    // can only come from the failed copy.
    std::memset(&copy, 0xAA, sizeof copy);
    EXPECT_EQ(tessovex_get_entry(log, index), nullptr);
    EXPECT_EQ(tessovex_copy_entry(log, index, &copy), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&copy), sizeof copy), std::string(104, '\0'));
  }
}

TEST(CInterface, ALentEntryStaysInPlaceWhileTheListGrows) {
  const codec log;
  const log_entry_t entry{.title = text_field(u"first")};
  tessovex_add_entry(log, &entry);
  const log_entry_t* lent = tessovex_get_entry(log, 0);
  for (int i = 0; i < 100; ++i) {
    // The source of the new entry lies inside the list that grows, so adding must not invalidate
    // it halfway.
    tessovex_add_entry(log, lent);
    tessovex_read_XML_data(log, u"<a><log_entry/><log_entry/></a>");
  }
  // One entry plus 100 rounds of one copy and two empty entries gives 301. The last copy sits at 1
  // + 3 * 99 = 298.
  EXPECT_EQ(tessovex_get_entry_count(log), 301);
  EXPECT_EQ(tessovex_get_entry(log, 0), lent);
  EXPECT_EQ(std::u16string(tessovex_get_entry(log, 298)->title), u"first");
}

TEST(CInterface, AnEmptyLogNeedsABufferOfThirtyUnits) {
  const codec log;
  std::u16string buffer(30, u'.');
  // The two lines take 14 and 15 units and the closing null makes 30. One unit less, and the dots
  // must stay untouched.
  for (const int size : {29, 0, -1}) {
    EXPECT_EQ(printed_by([&] { EXPECT_EQ(tessovex_write_XML_data(log, size, buffer.data()), 30); }),
              "tessovex_write_XML_data: Warning - Passed buffer size is smaller than the size of the XML.\n");
    EXPECT_EQ(buffer, std::u16string(30, u'.'));
  }
  EXPECT_EQ(tessovex_write_XML_data(log, 30, buffer.data()), -1);
  EXPECT_EQ(buffer, std::u16string(u"<log_entries>\n</log_entries>\n") + u'\0');
}

TEST(CInterface, WritesAFileThroughItsLinkAndKeepsItsPermissions) {
  const temporary_folder folder;
  const auto private_file = fs::perms::owner_read | fs::perms::owner_write;
  make_file(folder / "real", "old");
  fs::permissions(folder / "real", private_file);
  // The relative target is resolved from the link's own folder, not from the working directory.
  fs::create_symlink("real", folder / "link");

  EXPECT_EQ(tessovex_write_XML_file(codec(), (folder / "link").c_str()), -1);
  EXPECT_EQ(contents_of(folder / "real"), "<log_entries>\r\n</log_entries>\r\n");
  EXPECT_EQ(fs::status(folder / "real").permissions(), private_file);
  EXPECT_THAT(folder.names(), ElementsAre("link", "real"));
}

TEST(CInterface, ReplacesALinkThatLeadsNowhereAndRefusesAProtectedFileAsEverySaveDoes) {
  const temporary_folder folder;
  fs::create_symlink("absent", folder / "dangling");
  EXPECT_EQ(tessovex_write_XML_file(codec(), (folder / "dangling").c_str()), -1);
  // The status is taken without following links, so this holds only if the link itself was
  // replaced by a file.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "dangling")));
  EXPECT_EQ(contents_of(folder / "dangling"), "<log_entries>\r\n</log_entries>\r\n");

  make_file(folder / "protected", "old");
  fs::permissions(folder / "protected", fs::perms(0444));
  EXPECT_EQ(printed_by([&] { EXPECT_EQ(tessovex_write_XML_file(codec(), (folder / "protected").c_str()), 0); }),
            "tessovex::write: Error opening '" + folder / "protected" + "'\n");
  EXPECT_EQ(contents_of(folder / "protected"), "old");
  EXPECT_THAT(folder.names(), ElementsAre("dangling", "protected"));
}

TEST(CInterface, AFailedWriteIsReportedAndLeavesTheOldFile) {
  const temporary_folder folder;
  const codec log;
  const std::string nowhere = folder / "missing/log.xml", file = folder / "log.xml";
  EXPECT_EQ(printed_by([&] { EXPECT_EQ(tessovex_write_XML_file(log, nowhere.c_str()), 0); }),
            "tessovex::write: Error opening '" + nowhere + "'\n");

  const log_entry_t entry{};
  // The two id lines alone take 110 characters per entry, so twenty entries pass the limit of 2000
  // bytes.
  for (int i = 0; i < 20; ++i) tessovex_add_entry(log, &entry);
  make_file(file, "old");
  EXPECT_EQ(printed_by([&] {
              // The limit holds for the whole process, so its scope ends with the write.
              const file_size_limit full_disk(2000);
              EXPECT_EQ(tessovex_write_XML_file(log, file.c_str()), 0);
            }),
            "tessovex::write: Error writing '" + file + "'\n");
  EXPECT_EQ(contents_of(file), "old");
  EXPECT_THAT(folder.names(), ElementsAre("log.xml"));
}

}  // namespace
}  // namespace tessovex
