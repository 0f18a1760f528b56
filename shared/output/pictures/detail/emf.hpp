#pragma once

// Enhanced metafiles, as far as our pictures need them: one made from a bitmap, and the header of any.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sombrelk {

struct emf_rectangle {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const emf_rectangle&) const = default;
};

/// What the header record of an enhanced metafile says.
struct emf_header {
  emf_rectangle bounds;  ///< device pixels
  emf_rectangle frame;   ///< hundredths of a millimetre
  std::uint32_t bytes = 0;
  std::uint32_t records = 0;
};

/// The header of an enhanced metafile; none when the bytes are no metafile or are cut short.
std::optional<emf_header> read_emf_header(std::string_view bytes);

/// The measures of a bitmap file (".bmp").
struct bitmap_info {
  std::int32_t width = 0, height = 0;  ///< pixels
  std::int32_t bits_per_pixel = 0;
  std::uint32_t info_offset = 14;  ///< where the bitmap information begins
  std::uint32_t bits_offset = 0;   ///< where the pixels begin
};

/// None when the bytes are no bitmap file that can be shown.
std::optional<bitmap_info> read_bitmap_info(std::string_view bytes);

/// A metafile that draws the bitmap over a frame of `width` by `height` hundredths of a millimetre. None when the
/// bytes are no bitmap.
std::optional<std::string> emf_of_bitmap(std::string_view bitmap, int width, int height);

}  // namespace sombrelk
