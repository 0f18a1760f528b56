#include "ui/bitmaps.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/files.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

/// A BMP of `width` × `height` 24-bit pixels, laid out by hand: file header, 40-byte header, rows.
std::string bmp(int width, int height) {
  std::string bytes(54 + bmp_row_bytes(width, 24) * height, '\0');
  const auto put = [&](std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(2, static_cast<std::uint32_t>(bytes.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, width, 4);
  put(22, height, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  return bytes;
}

std::string with(std::string bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
  return bytes;
}

TEST(Bitmaps, RowsAreWholeWords) {
  EXPECT_EQ(bmp_row_bytes(10, 24), 32u);
  EXPECT_EQ(bmp_row_bytes(1, 1), 4u);
}

TEST(Bitmaps, ABmpIsCheckedAgainstItsOwnLength) {
  const std::string good = bmp(3, 2);
  const auto layout = check_bmp(good);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->width, 3);
  EXPECT_EQ(layout->row_bytes, 12u);
  std::string bz = good;
  bz[1] = 'Z';
  for (const auto& [bad, why] : {std::pair{bz, "not BM"},
                                 {good.substr(0, good.size() - 1), "a row cut short"},
                                 {with(good, 10, 100000), "pixels beyond the end"},
                                 {with(good, 10, 20), "pixels inside the header"},
                                 {with(good, 14, 0x7FFFFFF0), "a header longer than the file"},
                                 {with(good, 22, 1000), "more rows than there are"},
                                 {with(good, 18, 0x40000000), "a width whose rows overflow"},
                                 {good.substr(0, 20), "a header cut short"}})
    EXPECT_FALSE(check_bmp(bad)) << why;
}

TEST(Bitmaps, ABadFileIsRefusedWithAMessageAndTheRecordCanBeUsedAgain) {
  const temporary_folder folder;
  const std::string name = folder / "hull.bmp";
  std::ofstream(name, std::ios::binary) << with(bmp(4, 4), 22, 5000);
  scripted_user user;
  Y_bitmap_type* bitmap = nullptr;
  int width = -1;
  int height = -1;
  EXPECT_FALSE(Y_open_bitmapEx(name, {}, Y_bitmap_source::bmp_file, bitmap, width, height, 0, 0));
  EXPECT_TRUE(user.was_told("is no valid BMP file"));
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bmp(4, 5);
  EXPECT_TRUE(Y_open_bitmapEx(name, {}, Y_bitmap_source::bmp_file, bitmap, width, height, 0, 0));
  EXPECT_EQ(width, 4);
  EXPECT_EQ(height, 5);
  EXPECT_EQ(bitmap->name, "hull.bmp");
  const std::string memory = bmp(2, 2);
  EXPECT_TRUE(Y_open_bitmapEx("logo", memory, Y_bitmap_source::from_memory, bitmap, width, height, 0, 0));
  EXPECT_FALSE(Y_open_bitmap("logo", Y_bitmap_source::from_memory, bitmap, width, height, 0, 0));
  EXPECT_TRUE(user.was_told("Use Y_open_bitmapEx"));
  Y_close_bitmap(bitmap);
  EXPECT_EQ(bitmap, nullptr);
}

}  // namespace
}  // namespace sombrelk
