#pragma once

// Pictures for windows, buttons and printed output, held as device-independent bitmaps: BMP data from a file (mapped,
// not copied), from memory, or drawn from a text. A BMP is checked against its own length before anything in it is
// used, so a damaged or hostile file is refused with a message.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/mapped_file.hpp"
#include "ui/detail/handles.hpp"

namespace sombrelk {

struct window_info_type;

enum class Y_bitmap_source : std::uint8_t { bmp_file, resource, from_memory, text };

/// Where the parts of a BMP lie in its bytes.
struct bmp_layout {
  std::size_t info_offset = 14;
  std::size_t info_size = 0;
  std::size_t pixel_offset = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;  ///< negative: the rows run from the top
  std::uint16_t bits_per_pixel = 0;
  std::uint32_t compression = 0;
  std::size_t row_bytes = 0;  ///< of an uncompressed picture
};

/// The layout of a BMP whose headers, colour table and rows all lie within `bytes`; none otherwise.
std::optional<bmp_layout> check_bmp(std::span<const char> bytes);

/// The bytes of a row of `width` pixels of `bits` each, rounded up to whole 32-bit words.
constexpr std::size_t bmp_row_bytes(std::int64_t width, int bits) {
  return static_cast<std::size_t>((width * bits + 31) / 32 * 4);
}

struct Y_bitmap_type {
  window_info_type* window = nullptr;  ///< that shows the bitmap
  MMfile_type file;                    ///< of a BMP file
  std::vector<char> owned;             ///< the BMP of a text, which the record owns
  std::span<const char> data;          ///< the whole BMP, in the file, in the caller's memory or in `owned`
  bmp_layout layout;
  std::string name;  ///< the file name without its folder; the data's name or the text otherwise
  int width = 0;
  int height = 0;
};

/// Opens `bitmap` (made when null) from the source; true when it can be drawn. A failure shows why and leaves the
/// record ready for another try. Memory data must outlive the record.
bool Y_open_bitmapEx(std::string_view name, std::span<const char> data, Y_bitmap_source source, Y_bitmap_type*& bitmap,
                     int& width, int& height, std::int32_t background_colour, std::int32_t text_colour);
bool Y_open_bitmap(std::string_view name, Y_bitmap_source source, Y_bitmap_type*& bitmap, int& width, int& height,
                   std::int32_t background_colour, std::int32_t text_colour);
/// Makes `destination` a 24-bit copy of `source` of `width` × `height` pixels: a source smaller than that on either
/// axis is first doubled on both, and the result is averaged down from there. Nothing for no source.
void Y_scale_bitmap_record(Y_bitmap_type& destination, const Y_bitmap_type* source, int width, int height);
/// The colour of pixel x, y (from the top left); black outside the picture.
Y_color Y_bitmap_pixel(const Y_bitmap_type& bitmap, int x, int y);
/// Draws `from` of the bitmap stretched onto `to` of `target`, leaving out the `transparent` colour when given.
void Y_draw_dib(surface_id target, const Y_bitmap_type& bitmap, pixel_rect to, pixel_rect from,
                std::optional<Y_color> transparent = std::nullopt);
void Y_release_bitmap(Y_bitmap_type& bitmap);
void Y_close_bitmap(Y_bitmap_type*& bitmap);

}  // namespace sombrelk
