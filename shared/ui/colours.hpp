#pragma once

// The framework's colours: a palette of 24 for drawing, the background of new windows, the colour scheme of the table
// screens (kept per user), and night colours, which darken every colour that the program draws with. Night colours
// change only this program's own colours; the desktop keeps its own. GUI thread only.

#include <array>
#include <cstdint>

#include "base/types/palette.hpp"
#include "compat/values/arrays.hpp"
#include "ui/detail/handles.hpp"

namespace sombrelk {

struct Y_rgb_components {
  int red = 0;
  int green = 0;
  int blue = 0;
  friend bool operator==(const Y_rgb_components&, const Y_rgb_components&) = default;
};

void Y_color_to_rgb(Y_color colour, Y_rgb_components& components);
/// Each component 0 to 255; another is a program error.
Y_color Y_rgb(int red, int green, int blue);
/// Each component multiplied by `factor` and rounded, halves away from zero; a component above 255 becomes 255.
Y_color Y_scale_color(Y_color colour, double factor);
/// Weight limited to 0 to 1 (not a number counts as 0); each component round(first · weight + second · (1 − weight)).
Y_color Y_mix_colors(Y_color first, Y_color second, double weight);

void Y_set_background_color(int red, int green, int blue);
void Y_get_background_color(Y_rgb_components& components);
Y_color Y_background_color();

/// 1.0 by day; at night 0.7, or the configuration's "KLEURFACTOR" limited to 0.1 to 1.0.
float Y_night_factor();
Y_color Y_night_color(Y_color colour);
Y_color Y_day_color(Y_color colour);
/// Switches night colours on or off; a switch to the state that holds already does nothing.
void Y_night_colors(bool on);

void Y_build_palette();
Y_color Y_palette_color(int index);

/// The table screens' colours; pairs 0 to 25 of text and background.
struct table_colour_scheme {
  Y_color bgcolor = 0;
  Y_color bbcolor = 0;
  Y_color celloptioncolor = 0;
  Y_color hbbcolor = 0;
  StaticArray<std::array<Y_color, 2>, 0, 25> fontcolors;
};
table_colour_scheme& Y_table_colors();
void Y_default_table_colors();
/// Reads what the user's store holds over the current scheme, and keeps pairs 1 and 3 as they must be.
void Y_read_table_colors();
void Y_write_table_colors();
void Y_fix_table_colors();

/// The colour dialog, starting at `components`, which it changes only when the user confirms.
void Y_choose_color(Y_rgb_components& components);

}  // namespace sombrelk
