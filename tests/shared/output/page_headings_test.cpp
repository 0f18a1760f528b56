/*
 * Checks the page-headings store from four sides: its byte layout, the reading and writing of .gph
 * files, the headings that appear on printed pages, and the images that headings refer to. A file
 * built by hand at fixed offsets is the reference, which the file tests read, write back or spoil
 * in one place. The printing tests fill the global store directly, run a job through the PrintJob
 * fixture and look at the text or RTF it leaves. The store's arrays are used from index 1, with a
 * count beside each.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "compat/records/codec.hpp"
#include "output/formatting/detail/formatting.hpp"
#include "output/headings/detail/heading_printing.hpp"
#include "output/headings/heading_images.hpp"
#include "output/headings/page_headings.hpp"
#include "tests/shared/output/print_fixture.hpp"

namespace sombrelk {
namespace {

using testing::HasSubstr;
using testing::Not;

// Offsets of the page-headings file.
constexpr std::size_t image_size = 301;
// A description of 257 bytes, a level of 4, 100 objects of 299 and an object count of 4: 257 + 4 +
// 29900 + 4 = 30165.
constexpr std::size_t heading_size = 30165;
constexpr std::size_t object_size = 299;
constexpr std::size_t images_at = 8;
constexpr std::size_t headings_at = images_at + 50 * image_size;
constexpr std::size_t counts_at = headings_at + 10 * heading_size;
// The two counts at 316708 take 8 bytes and the loaded flag one more, which gives 316717. Image
// bytes start here, after the fixed part, so a file grows by exactly their length.
constexpr std::size_t store_size = 316717;

/// A file of one heading with one image object on line 1, and one image of three bytes whose GUID has a large fifth
/// word of the file, laid out by hand.
std::string hand_built_file(std::int32_t version = 1) {
  byte_image file(store_size + 3);
  file.put<std::int32_t>(0, 0x6F1300A9).put<std::int32_t>(4, version);
  // The GUID starts at offset 8, so its bytes 8 to 11, the four FF, fill offsets 16 to 19: the
  // fifth 32-bit word.
  const std::string guid = hex_bytes("78 56 34 12 34 12 78 56 FF FF FF FF 01 02 03 04");
  file.put_bytes(images_at, guid).put_short_string(images_at + 16, 254, "logo.bmp");
  // This length must agree with the "abc" put after the store and with the 3 extra bytes the file
  // is created with.
  file.put<std::int32_t>(images_at + 272, 3);
  // The first object follows the description and level of its heading. It names its image by the
  // GUID at 279 alone; no image number is put, so the reader has to look the GUID up.
  const std::size_t object = headings_at + 257 + 4;
  file.put_short_string(headings_at, 255, "Mine").put<std::int32_t>(headings_at + 257, 2);
  file.put_short_string(object, 255, "").put<std::uint8_t>(object + 257, 1).put<std::int32_t>(object + 258, 11);
  file.put<std::int32_t>(object + 262, 1).put_bytes(object + 279, guid);
  file.put<std::int32_t>(headings_at + 257 + 4 + 100 * object_size, 1);
  file.put<std::int32_t>(counts_at, 1).put<std::int32_t>(counts_at + 4, 1);
  file.put_bytes(store_size, "abc");
  return file.bytes();
}

TEST(PageHeadingsFile, TheStoreIsLaidOutByOffset) {
  PRS_page_headings store;
  store.image_count = 1;
  store.images[1].data_length = 2;
  store.images[1].data = "xy";
  store.heading_count = 1;
  store.headings[1].description = "Mine";
  const std::string bytes = encode_page_headings(store);
  ASSERT_EQ(bytes.size(), store_size + 2);
  ByteSlice counts(std::string_view(bytes).substr(counts_at));
  EXPECT_EQ(counts.take_number<std::int32_t>(), 1);
  EXPECT_EQ(counts.take_number<std::int32_t>(), 1);
  // Slot 1 is the first one in the file, so heading 1 begins at headings_at itself, with no room
  // kept for a slot 0.
  EXPECT_EQ(bytes.substr(headings_at, 4), "Mine");
  EXPECT_EQ(bytes.substr(store_size), "xy") << "the image bytes follow the store";
}

TEST(PageHeadingsFile, AHandBuiltFileReadsWhateverItsFifthWordHolds) {
  const working_folder folder;
  make_file(folder / "ship.gph", hand_built_file());
  EXPECT_EQ(page_headings_file_version(folder / "ship.gph"), 1);
  PRS_page_headings store;
  // Reading and writing take the name without its extension and add ".gph", whereas the version is
  // asked with the full file name.
  PRS_read_page_headings(store, folder / "ship");
  ASSERT_EQ(store.heading_count, 1);
  EXPECT_EQ(store.headings[1].description, "Mine");
  EXPECT_EQ(store.headings[1].level, 2);
  EXPECT_EQ(store.images[1].file_name, "logo.bmp");
  EXPECT_EQ(store.images[1].data, "abc");
  EXPECT_EQ(store.headings[1].objects[1].image, 1) << "found by its GUID";

  PRS_write_page_headings(store, folder / "copy");
  const std::string copy = contents_of(folder / "copy.gph");
  std::string original = hand_built_file();
  original[store_size - 1] = 1;  // a store that was read is loaded
  ASSERT_EQ(copy.size(), original.size());
  // When the strings are equal, mismatch stops at the end, so the offset equals the size. A
  // failure then names one offset instead of printing two strings of 316720 bytes.
  const auto differs = std::ranges::mismatch(copy, original).in1 - copy.begin();
  EXPECT_EQ(differs, copy.size()) << "the copy differs first at offset " << differs;
}

TEST(PageHeadingsFile, ADamagedFileIsRefusedAndChangesNothing) {
  const working_folder folder;
  const std::string sound = hand_built_file();
  const struct {
    std::string_view what;
    std::string bytes;
  } cases[] = {
      {"image bytes cut short", sound.substr(0, sound.size() - 1)},
      {"record cut short", sound.substr(0, 40000)},
      {"51 images", byte_image(sound.size()).put_bytes(0, sound).put<std::int32_t>(counts_at, 51).bytes()},
      {"11 headings", byte_image(sound.size()).put_bytes(0, sound).put<std::int32_t>(counts_at + 4, 11).bytes()},
      {"an image longer than the file",
       byte_image(sound.size()).put_bytes(0, sound).put<std::int32_t>(images_at + 272, 1 << 30).bytes()},
      {"a line above 100",
       byte_image(sound.size()).put_bytes(0, sound).put<std::int32_t>(headings_at + 261 + 262, 101).bytes()},
      {"a font size of 0",
       byte_image(sound.size()).put_bytes(0, sound).put<std::int32_t>(headings_at + 261 + 258, 0).bytes()},
  };
  for (const auto& [what, bytes] : cases) {
    make_file(folder / "ship.gph", bytes);
    PRS_page_headings store;
    // A marker that none of the files holds: their heading counts are 1 or 11, so a 3 afterwards
    // shows that the count was not overwritten before the refusal.
    store.heading_count = 3;
    EXPECT_THROW(PRS_read_page_headings(store, folder / "ship"), recoverable_error) << what;
    EXPECT_EQ(store.heading_count, 3) << what;
  }
}

TEST(PageHeadingsFileDeathTest, ANewerVersionEndsTheProgram) {
  // The program that ends is started afresh: a copy of this process could hold the windows that an earlier test
  // opened, and show the message in a box that nobody answers.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // In this style the child process runs the test again from its start, so it makes its own folder
  // and file before the reading that ends it.
  const working_folder folder;
  make_file(folder / "ship.gph", hand_built_file(2));
  PRS_page_headings store;
  EXPECT_EXIT(PRS_read_page_headings(store, folder / "ship"), testing::ExitedWithCode(1),
              "You need to update your Ruvo software");
}

class PrintedHeadings : public PrintJob {
 protected:
  PrintedHeadings() { send_to(printer_uitvoer_type::ascii_file, "out.txt"); }

  // Numbers the pages from 1 and returns the file last chosen with send_to, so a test can change
  // the destination between two calls.
  std::string printed(int pages) {
    print(
        [&](PRS_print_kind) {
          for (int page = 1; page <= pages; ++page) {
            PRS_print_page_heading("Stability");
            PRS_print_line("body " + std::to_string(page));
            PRS_end_page(false);
          }
        },
        1);
    return contents_of(output_file());
  }
};

TEST_F(PrintedHeadings, AProjectWithoutAFileGetsTheDefaultHeading) {
  send_to(printer_uitvoer_type::rtf_file, "out.rtf");
  printed(1);
  const std::string rtf = contents_of(output_file());
  // The centre tab at 5233 is half of the right tab at 10465, rounded up; RTF counts both in
  // twentieths of a point.
  EXPECT_THAT(rtf, HasSubstr("\\pard \\tqc\\tx5233 \\tab \\ul1 {STABILITY}\\ul0 "));
  EXPECT_THAT(rtf, HasSubstr("\\pard \\tqr\\tx10465 \\tab {"));
}

TEST_F(PrintedHeadings, TheFirstPageTakesLevelOneAndTheOthersLevelTwo) {
  auto& store = PRS_global_page_headings();
  const auto heading = [](int level, std::string_view text, bool page_field) {
    PRS_page_heading heading;
    heading.level = level;
    heading.object_count = 2;
    heading.objects[1].text = std::string(text);
    heading.objects[1].line = 1;
    heading.objects[2].type = PRS_heading_object_type::page_number;
    heading.objects[2].text = page_field ? "W" : "Page";
    heading.objects[2].line = 1;
    heading.objects[2].tab_position = 100;
    return heading;
  };
  store.heading_count = 3;
  // Level 0 stands first in the store, so a choice by position instead of by level would print
  // "never".
  store.headings[1] = heading(0, "never", false);
  store.headings[2] = heading(1, "first", false);
  store.headings[3] = heading(2, "later", false);
  store.loaded = true;
  // The page-number object prints the number and not its text "Page". Five letters and 38 spaces
  // put it in column 44.
  EXPECT_EQ(printed(3), "first" + std::string(38, ' ') + "1\r\nbody 1\r\nlater" + std::string(38, ' ') +
                            "2\r\nbody 2\r\nlater" + std::string(38, ' ') + "3\r\nbody 3\r\n");

  store.heading_count = 1;
  // With no heading of level 1, the first page falls back on level 2. The text "W" makes the
  // number an RTF field, \chpgn, instead of fixed digits.
  store.headings[1] = heading(2, "only", true);
  send_to(printer_uitvoer_type::rtf_file, "out.rtf");
  printed(1);
  EXPECT_THAT(contents_of(output_file()), HasSubstr("{only}\\tab \\chpgn\r\n"));

  store.headings[1].level = 0;
  printed(1);
  EXPECT_THAT(contents_of(output_file()), Not(HasSubstr("{only}")));
}

TEST_F(PrintedHeadings, AnEightPointObjectMakesItsLine110CharactersWide) {
  auto& store = PRS_global_page_headings();
  store.heading_count = 1;
  store.headings[1].object_count = 1;
  store.headings[1].objects[1].font_size = 8;
  store.headings[1].objects[1].line = 1;
  store.headings[1].objects[1].text = "small";
  send_to(printer_uitvoer_type::rtf_file, "out.rtf");
  printed(1);
  // RTF gives font sizes in half points, so 8 becomes \fs16.
  EXPECT_THAT(contents_of(output_file()), HasSubstr("\\fs16 \\pard \\tx1 \\tab {small}"));
}

TEST(PageRequest, PageNumberAndChapterObjectsOfferTheirDefaults) {
  const auto ask = [](PRS_heading_object_type type, std::string_view text, int level = 1) {
    PRS_page_heading heading;
    heading.level = level;
    heading.object_count = 1;
    heading.objects[1].type = type;
    heading.objects[1].text = std::string(text);
    // Values that no request yields, so that a refused heading can be seen to leave both outputs
    // untouched.
    int page = -1;
    std::string chapter = "none";
    const bool found = PRS_heading_page_request(heading, true, page, chapter);
    return std::tuple(found, page, chapter);
  };
  using enum PRS_heading_object_type;
  EXPECT_EQ(ask(page_number, "W"), std::tuple(true, 1, "none"));
  EXPECT_EQ(ask(page_number, "12"), std::tuple(true, 12, "none"));
  EXPECT_EQ(ask(page_number, ""), std::tuple(true, 0, "none"));
  EXPECT_EQ(ask(chapter_name, "3"), std::tuple(true, -1, "3"));
  EXPECT_EQ(ask(page_number, "12", 3), std::tuple(false, -1, "none"));
  EXPECT_EQ(ask(normal_text, "12"), std::tuple(false, -1, "none"));
}

TEST(HeadingImages, AnImageIsStoredOnceAndAnUnreadableOneNotAtAll) {
  const working_folder folder;
  // A row takes 96 * 3 = 288 bytes, already a multiple of 4, so the bitmap needs no padding after
  // its 54 header bytes.
  byte_image bmp(54 + 96 * 3 * 48);
  bmp.put_bytes(0, "BM").put<std::uint32_t>(10, 54).put<std::uint32_t>(14, 40).put<std::int32_t>(18, 96);
  bmp.put<std::int32_t>(22, 48).put<std::uint16_t>(26, 1).put<std::uint16_t>(28, 24);
  make_file(folder / "logo.bmp", bmp.bytes());
  make_file(folder / "copy.bmp", bmp.bytes());
  make_file(folder / "broken.bmp", "BM cut");

  EXPECT_FALSE(PRS_load_image(folder / "broken.bmp")) << "not kept as zeros";
  EXPECT_FALSE(PRS_load_image(folder / "missing.bmp"));
  const auto first = PRS_load_image(folder / "logo.bmp");
  const auto again = PRS_load_image(folder / "logo.bmp");
  const auto copy = PRS_load_image(folder / "copy.bmp");
  ASSERT_TRUE(first && again && copy);
  PRS_page_headings store;
  bool reported = false;
  EXPECT_EQ(PRS_store_image(store, *first, reported), 1);
  EXPECT_EQ(PRS_store_image(store, *again, reported), 1) << "the same file twice";
  EXPECT_EQ(PRS_store_image(store, *copy, reported), 2) << "the same bytes under another name";

  PRS_heading_object object;
  PRS_place_image(store, object, 1);
  // At 96 dpi the image measures 25.4 by 12.7 mm; the expected 25 and 12 leave the fractions off.
  EXPECT_EQ(std::pair(object.image_breadth, object.image_height), std::pair(25, 12)) << "96 by 48 pixels at 96 dpi";
  EXPECT_EQ(object.image_guid, store.images[1].guid);
  EXPECT_EQ(object.text, folder / "logo.bmp");

  scripted_user user;
  // The store now counts as full although two slots are filled. An image already present must
  // still be found, so the search has to come before the check for room.
  store.image_count = most_heading_images;
  EXPECT_EQ(PRS_store_image(store, *PRS_load_image(folder / "copy.bmp"), reported), 2);
  // Changing the name alone makes the copy a new image, for which a full store has no slot: the
  // result is 0.
  store.images[2].file_name = "elsewhere";
  EXPECT_EQ(PRS_store_image(store, *copy, reported), 0);
  EXPECT_EQ(PRS_store_image(store, *copy, reported), 0);
  EXPECT_EQ(user.messages.size(), 1) << "the maximum is told once";
}

}  // namespace
}  // namespace sombrelk
