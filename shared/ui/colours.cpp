/*
 * Holds the program's colour state in file-wide variables and does the arithmetic on packed
 * colours. A colour carries red in its lowest byte, then green, then blue, and the mixing, scaling
 * and contrast functions take it apart with component and work on each part alone. The table
 * scheme starts from its defaults, is overlaid with what the user's store holds, and is written
 * back from the same variable. Switching night colours changes one factor, tells the backend and
 * repaints, so callers that pass colours through Y_night_color pick it up at their next drawing.
 * The palette is a copy made by Y_build_palette and does not follow later changes of the
 * background.
 */
#include "ui/colours.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/program/external_variables.hpp"
#include "base/system/user_store.hpp"
#include "base/text/number_conversions.hpp"
#include "compat/errors.hpp"
#include "ui/backend.hpp"
#include "ui/contrast.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

constexpr float day_factor = 1.0f;
constexpr float default_night_factor = 0.7f;
constexpr float darkest_night_factor = 0.1f;
// Factors below this count as night: 0.7 does, the day factor 1.0 does not. Y_night_colors derives
// its on or off state from this comparison, as no separate flag is kept.
constexpr float night_threshold = 0.999f;

float night_factor = day_factor;
Y_rgb_components background_for_new_windows;
StaticArray<Y_color, 0, palette_size - 1> palette;
table_colour_scheme table_colours;
std::array<Y_color, 16> custom_colours{};

int component(Y_color colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

int limited(long value) { return static_cast<int>(std::clamp<long>(value, 0, 255)); }

/// The product is taken in double precision of the single-precision factor: 255 at 0.7 is 178, and back 254.
int scaled(int value, double factor) { return limited(std::lround(value * factor)); }

void repaint_all_windows() {
  window_backend* backend = ui_backend();
  if (!backend) return;
  Y_for_each_window([backend](window_info_type& window) { backend->invalidate(window.hwnd, std::nullopt); });
}

// Eight bytes a pair, the text colour before the background, each lowest byte first; colour_at
// reads the same order back. Red text, 0x0000FF, becomes FF 00 00 00.
std::string pairs_bytes(std::size_t count) {
  std::string bytes;
  for (std::size_t pair = 0; pair < count; ++pair)
    for (const Y_color colour : table_colours.fontcolors[static_cast<std::int64_t>(pair)])
      for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(colour >> shift);
  return bytes;
}

// The caller makes sure that four bytes follow `offset`. The cast to unsigned char keeps a byte of
// 0x80 or more from being sign-extended over the higher bytes.
Y_color colour_at(std::string_view bytes, std::size_t offset) {
  Y_color colour = 0;
  for (int i = 0; i < 4; ++i) colour |= Y_color{static_cast<unsigned char>(bytes[offset + i])} << (8 * i);
  return colour;
}

}  // namespace

void Y_color_to_rgb(Y_color colour, Y_rgb_components& components) {
  components = {component(colour, 0), component(colour, 8), component(colour, 16)};
}

Y_color Y_rgb(int red, int green, int blue) {
  require(red >= 0 && red <= 255 && green >= 0 && green <= 255 && blue >= 0 && blue <= 255,
          "A colour component outside 0 to 255");
  return Y_color_of(red, green, blue);
}

Y_color Y_scale_color(Y_color colour, double factor) {
  return Y_color_of(scaled(component(colour, 0), factor), scaled(component(colour, 8), factor),
                    scaled(component(colour, 16), factor));
}

Y_color Y_mix_colors(Y_color first, Y_color second, double weight) {
  // Clamping leaves a NaN as it is, and rounding one has no defined result, so it is replaced
  // first. At weight 0.25, components 255 and 0 mix to 63.75, which gives 64.
  if (std::isnan(weight)) weight = 0;
  weight = std::clamp(weight, 0.0, 1.0);
  const auto mixed = [&](int shift) {
    return limited(std::lround(component(first, shift) * weight + component(second, shift) * (1 - weight)));
  };
  return Y_color_of(mixed(0), mixed(8), mixed(16));
}

namespace {

// Undoes the sRGB curve for each component and weighs the results by the eye's sensitivity. The
// weights add up to 1, so white gives 1 and black 0.
double relative_luminance(Y_color colour) {
  const auto linear = [&](int shift) {
    const double value = component(colour, shift) / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(0) + 0.7152 * linear(8) + 0.0722 * linear(16);
}

}  // namespace

double Y_contrast_ratio(Y_color first, Y_color second) {
  const double one = relative_luminance(first);
  const double other = relative_luminance(second);
  return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

Y_color Y_readable_ink(Y_color ink, Y_color paper) {
  if (Y_contrast_ratio(ink, paper) >= readable_contrast) return ink;
  constexpr Y_color black = 0x000000;
  constexpr Y_color white = 0xFFFFFF;
  // One of the two always reaches 4.5: the contrasts of black and of white with the same paper
  // multiply to 21, so the larger is at least about 4.58. Raising readable_contrast above that
  // would end this guarantee.
  return Y_contrast_ratio(black, paper) >= Y_contrast_ratio(white, paper) ? black : white;
}

// The components are stored as given; their range is checked when Y_background_color packs them.
void Y_set_background_color(int red, int green, int blue) { background_for_new_windows = {red, green, blue}; }
void Y_get_background_color(Y_rgb_components& components) { components = background_for_new_windows; }
Y_color Y_background_color() {
  return Y_rgb(background_for_new_windows.red, background_for_new_windows.green, background_for_new_windows.blue);
}

float Y_night_factor() { return night_factor; }
Y_color Y_night_color(Y_color colour) { return Y_scale_color(colour, night_factor); }
// Divides by the factor, which is never below 0.1. Rounding and the limit of 255 mean that a night
// colour does not always come back exactly.
Y_color Y_day_color(Y_color colour) { return Y_scale_color(colour, 1.0 / night_factor); }

void Y_night_colors(bool on) {
  if (on == (night_factor < night_threshold)) return;
  if (on) {
    night_factor = default_night_factor;
    if (const auto given = read_external_variable("KLEURFACTOR")) {
      const double value = text_to_real(*given);
      // A value that reads as not a number gives the darkest factor, 0.1, and not the default 0.7,
      // which holds only when the variable is absent. A value of 3 is limited to 1.0.
      night_factor = std::isnan(value) ? darkest_night_factor
                                       : static_cast<float>(std::clamp<double>(value, darkest_night_factor, 1.0));
    }
  } else {
    night_factor = day_factor;
  }
  // The factor is already set here, so the backend and the repainting both work with the new one.
  // Without a backend the factor still changes.
  if (window_backend* backend = ui_backend()) backend->set_palette_scale(night_factor);
  repaint_all_windows();
}

void Y_build_palette() {
  for (int i = 0; i < palette_size - 1; ++i) {
    const palette_rgb& c = fixed_palette_colours[static_cast<std::size_t>(i)];
    palette[i] = Y_rgb(c.red, c.green, c.blue);
  }
  // The last entry is the window background at this moment; after Y_set_background_color the
  // palette must be built again to show the new one.
  palette[palette_size - 1] = Y_background_color();
}

Y_color Y_palette_color(int index) { return palette[index]; }

// Gives the live scheme, not a copy: a caller's changes hold at once and go into the next
// Y_write_table_colors.
table_colour_scheme& Y_table_colors() { return table_colours; }

void Y_default_table_colors() {
  auto& scheme = table_colours;
  scheme.bgcolor = Y_rgb(255, 255, 255);
  scheme.bbcolor = Y_rgb(215, 215, 215);
  scheme.celloptioncolor = Y_rgb(150, 150, 150);
  scheme.hbbcolor = Y_rgb(0, 63, 125);
  static constexpr int texts[12][3] = {{0, 63, 125},    {0, 0, 0},   {0, 0, 0},       {0, 0, 0},
                                       {0, 0, 255},     {0, 0, 0},   {0, 125, 63},    {0, 225, 113},
                                       {145, 145, 145}, {255, 0, 0}, {255, 255, 255}, {255, 255, 255}};
  // Each pair takes bgcolor as its background, so bgcolor has to be set before this loop, and the
  // special backgrounds of pairs 1 and 3 after it.
  for (int pair = 0; pair < 12; ++pair)
    scheme.fontcolors[pair] = {Y_rgb(texts[pair][0], texts[pair][1], texts[pair][2]), scheme.bgcolor};
  scheme.fontcolors[1][1] = Y_rgb(190, 190, 190);
  scheme.fontcolors[3][1] = Y_rgb(132, 193, 255);
  // The text of pairs 10 and 11 is their background, and so invisible.
  scheme.fontcolors[10][0] = scheme.fontcolors[10][1];
  scheme.fontcolors[11][0] = scheme.fontcolors[11][1];
  // Pairs 12 to 23 repeat pair 5, black on white.
  for (int pair = 12; pair <= 23; ++pair) scheme.fontcolors[pair] = scheme.fontcolors[5];
  scheme.fontcolors[24] = {0, 0};
  scheme.fontcolors[25] = {0, 0};
}

void Y_fix_table_colors() {
  table_colours.fontcolors[1][1] = Y_rgb(190, 190, 190);
  table_colours.fontcolors[3][1] = Y_rgb(132, 193, 255);
}

// A value absent from the store leaves the current one standing, so the defaults should be in
// place before the call.
void Y_read_table_colors() {
  auto& scheme = table_colours;
  for (auto [name, colour] :
       {std::pair{"bgcolor", &scheme.bgcolor}, std::pair{"bbcolor", &scheme.bbcolor},
        std::pair{"hbbcolor", &scheme.hbbcolor}, std::pair{"celloptioncolor", &scheme.celloptioncolor}})
    if (const auto stored = read_user_number(user_section::General, name)) *colour = static_cast<Y_color>(*stored);
  // Bytes that do not make whole pairs are ignored altogether, and pairs beyond the scheme's 26
  // are dropped. The 96 bytes that Y_write_table_colors stores fill pairs 0 to 11 and leave the
  // others as they were.
  if (const auto pairs = read_user_bytes(user_section::General, "fontcolors"); pairs && pairs->size() % 8 == 0) {
    const std::size_t count = std::min<std::size_t>(pairs->size() / 8, 26);
    for (std::size_t pair = 0; pair < count; ++pair)
      scheme.fontcolors[static_cast<std::int64_t>(pair)] = {colour_at(*pairs, 8 * pair),
                                                            colour_at(*pairs, 8 * pair + 4)};
  }
  // Comes last because the stored bytes may just have replaced the backgrounds of pairs 1 and 3;
  // their text colours stay as read.
  Y_fix_table_colors();
}

void Y_write_table_colors() {
  const auto& scheme = table_colours;
  for (auto [name, colour] :
       {std::pair{"bgcolor", scheme.bgcolor}, std::pair{"bbcolor", scheme.bbcolor},
        std::pair{"hbbcolor", scheme.hbbcolor}, std::pair{"celloptioncolor", scheme.celloptioncolor}})
    write_user_number(user_section::General, name, static_cast<std::int32_t>(colour));
  write_user_bytes(user_section::General, "fontcolors", pairs_bytes(12));
}

void Y_choose_color(Y_rgb_components& components) {
  window_backend* backend = ui_backend();
  if (!backend) return;
  // The starting components must lie within 0 to 255, or Y_rgb reports an error before the dialog
  // opens.
  const auto chosen = backend->choose_colour(Y_owner_window(), Y_rgb(components.red, components.green, components.blue),
                                             custom_colours);
  if (chosen) Y_color_to_rgb(*chosen, components);
}

}  // namespace sombrelk
