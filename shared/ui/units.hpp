#pragma once

// Tenths of a millimetre (mm10) on the screen, and pixels. 254 mm10 make an inch.

#include <cstdint>

#include "ui/detail/handles.hpp"

namespace sombrelk {

/// value · numerator / denominator in 64 bits, rounded to the nearest, halves away from zero; 0 for a zero
/// denominator.
constexpr int mul_div(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
  if (denominator == 0) return 0;
  const std::int64_t product = value * numerator;
  const bool negative = (product < 0) != (denominator < 0);
  const std::int64_t size = denominator < 0 ? -denominator : denominator;
  const std::int64_t magnitude = ((product < 0 ? -product : product) + size / 2) / size;
  return static_cast<int>(negative ? -magnitude : magnitude);
}

struct screen_resolution {
  int dpi_x = 96;
  int dpi_y = 96;
};

/// The screen's resolution, asked of the backend on the GUI thread and kept for the others; 96 by 96 without one.
screen_resolution Y_screen_resolution();

constexpr pixel_point Y_mm10_to_pixels(int x, int y, screen_resolution screen) {
  return {mul_div(x, screen.dpi_x, 254), mul_div(y, screen.dpi_y, 254)};
}

constexpr pixel_point Y_pixels_to_mm10(int px, int py, screen_resolution screen) {
  return {mul_div(px, 254, screen.dpi_x), mul_div(py, 254, screen.dpi_y)};
}

/// The whole notches in a wheel turn of `delta` (120 to a notch), added to what `rest` kept; `rest` keeps the part
/// that is not yet a notch, with its sign.
constexpr int Y_wheel_notches(int delta, int& rest) {
  constexpr int notch = 120;
  rest += delta;
  if (rest >= notch || rest <= -notch) {
    const int notches = rest / notch;
    rest -= notches * notch;
    return notches;
  }
  return 0;
}

}  // namespace sombrelk
