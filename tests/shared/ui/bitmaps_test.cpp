/*
 * Builds small 24-bit BMP images in memory and uses them to check the layout test, the opening of
 * bitmaps from file, memory and text, scaling, and drawing with a transparent colour. The byte
 * builder at the top feeds both halves: the first damages its images to see them refused, the
 * second paints them red and blue and reads pixels back. Records made over such bytes point into a
 * string that the test keeps alive.
 */
#include "ui/detail/bitmaps.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/files.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

/// A BMP of `width` × `height` 24-bit pixels, laid out by hand: file header, 40-byte header, rows.
std::string bmp(int width, int height) {
  // Rows are padded, so 3 × 2 pixels take 54 + 12 × 2 = 78 bytes. Fields not written below stay
  // zero, among them the compression, which means plain pixels.
  std::string bytes(54 + bmp_row_bytes(width, 24) * height, '\0');
  // Writes the low byte first, as BMP wants it, whatever the byte order of the machine.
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

// Works on its own copy, so one good image can serve many damaged ones. The four bytes must lie
// inside the string, which does not grow.
std::string with(std::string bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
  return bytes;
}

// Ten pixels need 30 bytes and one 1-bit pixel needs a single byte; both go up to the next
// multiple of four.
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
  // Each entry breaks one thing in the 78-byte image. With 1000 rows it would need 54 + 12000
  // bytes. A width of 0x40000000 has 24 × 2^30 bits in a row, which is exactly 0 in 32-bit
  // arithmetic, so a wrapped size would look as if it fits.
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
  // The unnamed stream closes at the end of the statement, so the file is complete before it is
  // opened for reading.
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
  // This call has no parameter for the bytes, so a bitmap from memory is refused with a hint to
  // the call that has one.
  EXPECT_FALSE(Y_open_bitmap("logo", Y_bitmap_source::from_memory, bitmap, width, height, 0, 0));
  EXPECT_TRUE(user.was_told("Use Y_open_bitmapEx"));
  Y_close_bitmap(bitmap);
  EXPECT_EQ(bitmap, nullptr);
}

}  // namespace
}  // namespace sombrelk

#include "tests/shared/ui/qt_driver.hpp"

namespace sombrelk {
namespace {

/// A record over `bytes`, which it does not own.
Y_bitmap_type record_over(const std::string& bytes) {
  Y_bitmap_type bitmap;
  bitmap.data = bytes;
  // The layout is taken without a test, so the bytes must form a valid BMP.
  bitmap.layout = *check_bmp(bitmap.data);
  bitmap.width = bitmap.layout.width;
  bitmap.height = bitmap.layout.height;
  return bitmap;
}

/// Red on the left half, blue on the right; the rows run from the bottom.
std::string halves(int width, int height) {
  std::string bytes = bmp(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t at = 54 + y * bmp_row_bytes(width, 24) + 3 * x;
      // A pixel is stored as blue, green, red: offset 2 makes it red, offset 0 blue.
      bytes[at + (x < width / 2 ? 2 : 0)] = static_cast<char>(0xFF);
    }
  return bytes;
}

TEST(Bitmaps, AScaledCopyIsTwentyFourBitsAndKeepsItsColours) {
  const std::string source_bytes = halves(100, 50);
  const Y_bitmap_type source = record_over(source_bytes);
  EXPECT_EQ(Y_bitmap_pixel(source, 0, 0), 0x0000FFu);
  EXPECT_EQ(Y_bitmap_pixel(source, 99, 49), 0xFF0000u);
  Y_bitmap_type scaled;
  // The border between the colours moves from column 50 to 150, so columns 10 and 290 lie far from
  // any blending.
  Y_scale_bitmap_record(scaled, &source, 300, 100);
  EXPECT_EQ(scaled.width, 300);
  EXPECT_EQ(scaled.height, 100);
  EXPECT_EQ(scaled.layout.bits_per_pixel, 24);
  EXPECT_EQ(Y_bitmap_pixel(scaled, 10, 10), 0x0000FFu);
  EXPECT_EQ(Y_bitmap_pixel(scaled, 290, 90), 0xFF0000u);
  Y_scale_bitmap_record(scaled, &source, 10, 3);
  EXPECT_EQ(scaled.layout.row_bytes, 32u);
  Y_scale_bitmap_record(scaled, nullptr, 10, 3);  // nothing
  EXPECT_EQ(scaled.width, 10);
}

TEST(Bitmaps, ADrawnBitmapLeavesOutItsTransparentColour) {
  window_backend& backend = ui_session().backend();
  drawing_backend& drawing = *backend.drawing();
  const surface_id target = drawing.create_surface(40, 20);
  // The green ground tells a pixel that was left out from one that was painted.
  drawing.rectangle(target, {.color = 0x00FF00}, {.kind = brush_kind::solid, .color = 0x00FF00}, {0, 0, 40, 20});
  const std::string bytes = halves(4, 2);
  const Y_bitmap_type picture = record_over(bytes);
  // Each source pixel covers 10 × 10 on the target: x = 5 falls in column 0, red, and x = 35 in
  // column 3, blue.
  Y_draw_dib(target, picture, {0, 0, 40, 20}, {0, 0, 4, 2}, 0xFF0000);
  EXPECT_EQ(drawing.pixel(target, {5, 10}), 0x0000FFu);
  EXPECT_EQ(drawing.pixel(target, {35, 10}), 0x00FF00u);  // the blue half is left out
  drawing.destroy_surface(target);

  Y_bitmap_type* text = nullptr;
  int width = 0;
  int height = 0;
  EXPECT_TRUE(Y_open_bitmapEx("Ship", {}, Y_bitmap_source::text, text, width, height, 0xFFFFFF, 0x000000));
  EXPECT_GT(width, 10);
  EXPECT_GT(height, 5);
  Y_close_bitmap(text);
}

}  // namespace
}  // namespace sombrelk
