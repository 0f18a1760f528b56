#pragma once

// A page as we draw it: a list of drawing operations in device pixels, which can be replayed to a printer, a screen
// or a picture file.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace sombrelk {

/// A font of the output, after the fields of the system's logical fonts.
struct page_font {
  std::int32_t height = 0;  ///< pixels; negative: the character height, positive: the cell height
  std::int32_t weight = 400;
  bool italic = false;
  bool underline = false;
  std::string face;
  std::uint8_t charset = 1;
};

/// An RGB colour as 0x00BBGGRR.
using page_colour = std::uint32_t;

struct drawn_text {
  int x = 0, y = 0;  ///< top left of the text
  std::string text;  ///< UTF-8
  page_font font;
  page_colour colour = 0;
};

/// The dash styles of printed lines.
enum class PRS_line_style : std::uint8_t { solid, dash, dot, dash_dot, dash_dot_dot, hollow };

struct drawn_line {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int width = 0;  ///< pixels; 0 is the thinnest the device has
  PRS_line_style style = PRS_line_style::solid;
};

/// A hollow rectangle with rounded corners.
struct drawn_rounded_rectangle {
  int left = 0, top = 0, right = 0, bottom = 0;
  int corner_width = 0, corner_height = 0;
};

/// A picture given as the bytes of an enhanced metafile or of a bitmap file, stretched into its rectangle.
struct drawn_picture {
  int left = 0, top = 0, width = 0, height = 0;
  std::string bytes;
};

using drawing = std::variant<drawn_text, drawn_line, drawn_rounded_rectangle, drawn_picture>;

struct recorded_page {
  int width = 0, height = 0;  ///< pixels
  int dpi_x = 0, dpi_y = 0;
  std::vector<drawing> drawings;
};

}  // namespace sombrelk
