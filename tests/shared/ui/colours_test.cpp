/*
 * Checks the colour arithmetic, the night dimming, the palette and the stored table colours. Night
 * factor, background, palette and table scheme are shared by the whole program, so the tests that
 * change the factor or the background put them back, and the table test clears its stored section
 * before and after.
 */
#include "ui/colours.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "base/system/user_store.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

TEST(NightColours, WhiteBecomes178AtNightAnd254ByDayAgain) {
  Y_night_colors(true);
  EXPECT_FLOAT_EQ(Y_night_factor(), 0.7f);
  // 255 × 0.7 is about 178.5 and gives 178; 178 / 0.7 is about 254.3 and gives 254. The way there
  // and back loses one step.
  const Y_color night = Y_night_color(Y_rgb(255, 255, 255));
  EXPECT_EQ(night, Y_rgb(178, 178, 178));
  EXPECT_EQ(Y_day_color(night), Y_rgb(254, 254, 254));
  Y_night_colors(true);  // twice darkens once
  EXPECT_FLOAT_EQ(Y_night_factor(), 0.7f);
  Y_night_colors(false);
  EXPECT_FLOAT_EQ(Y_night_factor(), 1.0f);
  Y_night_colors(false);
  EXPECT_FLOAT_EQ(Y_night_factor(), 1.0f);
}

TEST(NightColours, TheConfiguredFactorIsLimited) {
  for (const auto& [given, factor] : {std::pair{"0.05", 0.1f}, {"2", 1.0f}, {"0.5", 0.5f}}) {
    const scoped_variable variable("KLEURFACTOR", given);
    Y_night_colors(true);
    EXPECT_FLOAT_EQ(Y_night_factor(), factor) << given;
    // Back to day, so that the next turn starts undimmed and the last leaves nothing dimmed
    // behind.
    Y_night_colors(false);
  }
}

TEST(Colours, ScalingAndMixingStayInTheirBytes) {
  EXPECT_EQ(Y_scale_color(Y_rgb(128, 0, 200), 2.0), Y_rgb(255, 0, 255));  // limited, not carried into blue
  // The products are 0.5, 1.5 and 2.5; rounding to even would make the last one 2.
  EXPECT_EQ(Y_scale_color(Y_rgb(1, 3, 5), 0.5), Y_rgb(1, 2, 3));          // halves away from zero
  const Y_color red = Y_rgb(255, 0, 0);
  const Y_color blue = Y_rgb(0, 0, 255);
  // The weight is the share of the first colour, held between 0 and 1. A weight that is not a
  // number counts as 0.
  EXPECT_EQ(Y_mix_colors(red, blue, 1.5), red);
  EXPECT_EQ(Y_mix_colors(red, blue, -1), blue);
  EXPECT_EQ(Y_mix_colors(red, blue, std::nan("")), blue);
  EXPECT_EQ(Y_mix_colors(red, blue, 0.5), Y_rgb(128, 0, 128));
}

TEST(Colours, ThePaletteEndsWithTheBackgroundOfNewWindows) {
  const Y_color before = Y_background_color();
  Y_set_background_color(1, 2, 3);
  Y_build_palette();
  EXPECT_EQ(Y_palette_color(0), Y_rgb(255, 127, 127));
  EXPECT_EQ(Y_palette_color(22), Y_rgb(210, 210, 210));
  EXPECT_EQ(Y_palette_color(23), Y_rgb(1, 2, 3));
  // Windows that the next tests open take their colours as before.
  Y_set_background_color(static_cast<int>(before & 0xFF), static_cast<int>(before >> 8 & 0xFF),
                         static_cast<int>(before >> 16 & 0xFF));
  // The last palette entry follows the background only when the palette is built, so it is built
  // again here.
  Y_build_palette();
}

TEST(TableColours, AStoredSchemeCannotChangePairsOneAndThree) {
  clear_user_section(user_section::General);
  Y_default_table_colors();
  auto& scheme = Y_table_colors();
  EXPECT_EQ(scheme.fontcolors[10][0], scheme.fontcolors[10][1]);
  EXPECT_EQ(scheme.fontcolors[20], scheme.fontcolors[5]);
  scheme.bgcolor = Y_rgb(1, 1, 1);
  scheme.fontcolors[1] = {Y_rgb(9, 9, 9), Y_rgb(7, 7, 7)};
  scheme.fontcolors[4] = {Y_rgb(4, 4, 4), Y_rgb(5, 5, 5)};
  Y_write_table_colors();
  // The defaults wipe the scheme in memory, so what is found after reading comes from the store.
  Y_default_table_colors();
  Y_read_table_colors();
  EXPECT_EQ(scheme.bgcolor, Y_rgb(1, 1, 1));
  EXPECT_EQ(scheme.fontcolors[4][1], Y_rgb(5, 5, 5));
  // Of pair 1 the stored first colour is taken over, but the second comes back as 190 and not as
  // the stored 7.
  EXPECT_EQ(scheme.fontcolors[1][0], Y_rgb(9, 9, 9));
  EXPECT_EQ(scheme.fontcolors[1][1], Y_rgb(190, 190, 190));
  EXPECT_EQ(scheme.fontcolors[3][1], Y_rgb(132, 193, 255));
  clear_user_section(user_section::General);
}

}  // namespace
}  // namespace sombrelk
