/*
 * Checks how a deck line is cut to a stretch of the ship, and how the water on that deck gets its
 * level and sinks the hull. The fixture sets the height and the stretch in the model; tests add
 * deck lines to the list of ship_auxiliary_lines(), which the level calculation reads too. That
 * list outlives a test, so the destructor empties it.
 */
#include "stability/cargo/detail/water_on_deck.hpp"

#include "tests/shared/stability/barge.hpp"

namespace sombrelk {
namespace {

using ::testing::ElementsAreArray;

vrmfile_auxlijn_type line_through(const std::vector<vector_type0>& points, zijde_type side = zijde_type::sb_only) {
  vrmfile_auxlijn_type line;
  line.zijde = side;
  for (const vector_type0& point : points) line.punten[++line.aantal_punten].punt = point;
  return line;
}

std::vector<vector_type0> points_of(const vrmfile_auxlijn_type& line) {
  std::vector<vector_type0> points;
  for (const vrmfile_punt_type& point : line.points()) points.push_back(point.punt);
  return points;
}

/// Half a metre of water between x = 30 and x = 70.
class WaterOnDeck : public Barge {
 protected:
  WaterOnDeck() {
    model.MVO_water_op_dek_hoogte = 0.5;
    model.MVO_dekrand_x_achter = 30;
    model.MVO_dekrand_x_voor = 70;
  }

  ~WaterOnDeck() override { ship_auxiliary_lines().aantal_auxlijnen = 0; }

  // Returns a reference into the shared list, so a test can still change the kind or the count of
  // the line just added.
  static vrmfile_auxlijn_type& add_line(const std::vector<vector_type0>& points, zijde_type side) {
    vrmfile_auxlijnen_type& lines = ship_auxiliary_lines();
    return lines.auxlijnen[++lines.aantal_auxlijnen] = line_through(points, side);
  }
};

TEST(DeckLine, IsCutOrProlongedToItsStretch) {
  // At x = 8, halfway between the first two points, y is (4 + 8) / 2 = 6 and z is 8. At x = -8 the
  // first segment runs on backwards, to y = 4 - 2 and z = 9 + 1. With aft beyond forward just the
  // two ends remain, in the order given.
  const std::vector<vector_type0> sheer = {{0, 4, 9}, {16, 8, 7}, {48, 8, 7}, {80, 0, 11}};
  const struct {
    double aft, forward;
    std::vector<vector_type0> expected;
  } cases[] = {
      {8, 64, {{8, 6, 8}, {16, 8, 7}, {48, 8, 7}, {64, 4, 9}}},
      {16, 32, {{16, 8, 7}, {32, 8, 7}}},
      {24, 56, {{24, 8, 7}, {48, 8, 7}, {56, 6, 8}}},
      {-8, 88, {{-8, 2, 10}, {16, 8, 7}, {48, 8, 7}, {88, -2, 12}}},
      {64, 8, {{64, 4, 9}, {8, 6, 8}}},
  };
  for (const auto& [aft, forward, expected] : cases) {
    vrmfile_auxlijn_type line = line_through(sheer);
    HYDLIB_clip_deckline(aft, forward, line, [](const std::string& text) { ADD_FAILURE() << text; });
    EXPECT_THAT(points_of(line), ElementsAreArray(expected)) << aft << " to " << forward;
  }
}

TEST(DeckLineDeathTest, ThatFallsBackIsReportedOnceInAProcess) {
  const auto notices_of_two_clips = [] {
    int notices = 0;
    for (int turn = 0; turn < 2; ++turn) {
      vrmfile_auxlijn_type line = line_through({{0, 4, 9}, {50, 8, 7}, {40, 8, 7}});
      HYDLIB_clip_deckline(0, 45, line, [&](const std::string&) { ++notices; });
    }
    return notices;
  };
  // The clips run in a child process, which hands its count back as exit code, so the once-only
  // state of this process is not used up.
  EXPECT_EXIT(std::_Exit(notices_of_two_clips()), ::testing::ExitedWithCode(1), "");
}

TEST_F(WaterOnDeck, StandsAtItsHeightAboveTheLowestPointOfTheDeckLinesOrAboveTheSea) {
  // Within the stretch the starboard edge is lowest at its forward end, 7.3 m up. To port it is 8 m up.
  add_line({{0, 10, 8}, {100, 10, 7}}, zijde_type::sb_only);
  add_line({{50, 10, 8}}, zijde_type::ps_only);
  add_line({{0, 10, 1}, {100, 10, 1}}, zijde_type::sb_only).lijnsoort = vrmfile_auxlijnsoort::other;
  add_line({}, zijde_type::sb_only).aantal_punten = no_deck_line;

  const double dip = 10 * std::tan(radians(5));
  const double height = 0.5 / std::cos(radians(5));
  // Trim -2 lowers the aft end, 20 m from midships, by 0.4 m, which makes it the lowest. With the
  // sea at 7 the starboard edge, dipped to 7.3 - 0.87 = 6.43, lies under water, so the height
  // counts from the sea.
  const std::pair<water_surface, double> cases[] = {
      {{6, 0, 0}, 7.8},        {{6, -2, 0}, 7.7 - 0.4 + 0.5},  {{6, 0, 5}, 7.3 - dip + height},
      {{7, 0, 5}, 7 + height}, {{6, 0, -5}, 8 - dip + height},
  };
  for (const auto& [sea, level] : cases) EXPECT_NEAR(HYDLIB_water_on_deck_level(model, sea), level, 1e-9) << level;

  model.MVO_hellingszijde = heel_side::port;
  EXPECT_NEAR(HYDLIB_water_on_deck_level(model, {6, 0, -5}), 8 - dip + height, 1e-9);
  ship_auxiliary_lines().aantal_auxlijnen = 0;
  EXPECT_EQ(HYDLIB_water_on_deck_level(model, {6, 0, 0}), 100006.5);
  model.MVO_water_op_dek_hoogte = 0;
  EXPECT_EQ(HYDLIB_water_on_deck_level(model, {6, 0, 0}), 6);
}

TEST_F(WaterOnDeck, SinksTheShipAndRunsToTheLowSide) {
  for (const auto side : {zijde_type::sb_only, zijde_type::ps_only}) add_line({{0, 10, 9}, {100, 10, 9}}, side);
  HYDLIB_VO_type& deck = add_breach({30, 70, -10, 10, 9, 12});
  deck.water_op_dek = true;
  calculate();
  EXPECT_NEAR(at(0).diepgang, 6 + 40 * 20 * 0.5 / 2000, 1e-5);
  // Water 0.5 deep at the low edge wets 0.5 / sin 10 = 2.88 of deck and 0.5 / cos 10 of the side;
  // half their product over 40 m is 29.24.
  const double wedge = 40 * 0.5 * 0.5 / (2 * std::sin(radians(10)) * std::cos(radians(10)));
  for (const float heel : {-10, 10}) EXPECT_NEAR(deck.details(at(heel).index).volume, wedge, 1e-3) << heel;
}

}  // namespace
}  // namespace sombrelk
