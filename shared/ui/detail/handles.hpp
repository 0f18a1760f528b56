#pragma once

// The names by which the window framework knows what the toolkit holds for it. Each is opaque: only the backend that
// gave it out knows what stands behind it, and zero means none. They are as wide as a pointer and never travel in a
// narrower integer.

#include <cstdint>

namespace sombrelk {

enum class window_id : std::uint64_t { none = 0 };    ///< a window, a dialog or a control
enum class menu_id : std::uint64_t { none = 0 };      ///< a menu bar or a popup menu
enum class surface_id : std::uint64_t { none = 0 };   ///< an image that can be drawn on (a window's, or one of its own)
enum class object_id : std::uint64_t { none = 0 };    ///< a drawing object that the framework keeps (a brush, a font)
enum class document_id : std::uint64_t { none = 0 };  ///< a print job on its way to a printer or a PDF file

/// A colour as the framework keeps it: red in the low byte, then green, then blue (0x00BBGGRR).
using Y_color = std::uint32_t;

constexpr Y_color Y_color_of(int red, int green, int blue) {
  return static_cast<Y_color>(red & 0xFF) | static_cast<Y_color>(green & 0xFF) << 8 |
         static_cast<Y_color>(blue & 0xFF) << 16;
}

/// Pixels, x to the right and y down from the top left corner of a window's client area or of the screen.
struct pixel_point {
  int x = 0;
  int y = 0;
  friend bool operator==(const pixel_point&, const pixel_point&) = default;
};

/// Pixels; `right` and `bottom` lie just outside.
struct pixel_rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  constexpr int width() const { return right - left; }
  constexpr int height() const { return bottom - top; }
  friend bool operator==(const pixel_rect&, const pixel_rect&) = default;
};

}  // namespace sombrelk
