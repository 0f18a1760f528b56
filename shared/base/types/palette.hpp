#pragma once

#include <array>
#include <cstdint>

namespace sombrelk {

/// Red, green and blue, each 0 to 255.
struct palette_rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

/// The drawing colours of the window framework are numbered 0 to 23. The last is the background of new windows when
/// the palette is built, black unless a program changed it; the others are these.
inline constexpr int palette_size = 24;
inline constexpr std::array<palette_rgb, palette_size - 1> fixed_palette_colours{
    {{255, 127, 127}, {255, 0, 0},   {127, 0, 0},     {127, 255, 127}, {0, 255, 0},     {0, 127, 0},
     {127, 127, 255}, {0, 0, 255},   {0, 0, 127},     {0, 255, 255},   {0, 127, 127},   {255, 127, 255},
     {255, 0, 255},   {127, 0, 127}, {127, 127, 0},   {0, 0, 0},       {255, 255, 255}, {255, 255, 0},
     {255, 127, 0},   {55, 55, 55},  {100, 100, 100}, {190, 190, 190}, {210, 210, 210}}};

}  // namespace sombrelk
