/*
 * Converts between frame numbers and positions in metres and checks both directions, the written
 * form in frames and millimetres, and the fallbacks. Tests put a spacing table into the ship
 * settings, which the conversion functions consult without being handed it. Weight group names and
 * mail settings are looked up in the same way.
 */
#include "base/project/frame_positions.hpp"

#include <gmock/gmock.h>

#include "base/project/project_settings.hpp"
#include "tests/shared/base/project/ship_settings.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

using namespace testing;

struct FramePositions : Test {
  // Changes are frame numbers in rising order and spacings are metres per frame, one more than the
  // changes; the origin is where frame 0 lies.
  void use(std::vector<double> changes, std::vector<double> spacings, float origin) {
    ship.frames = {
        .present = true, .in_use = true, .change_frames = changes, .spacings = spacings, .frame_zero_position = origin};
  }

  static void expect_both_ways(double frame, double x) {
    EXPECT_THAT(frame_number_to_position(frame), FieldsAre(DoubleNear(x, 1e-9), true)) << frame;
    EXPECT_THAT(position_to_frame_number(x), FieldsAre(DoubleNear(frame, 1e-9), true)) << x;
  }

  ship_settings ship;
};

TEST_F(FramePositions, FollowAChangeOfSpacingBothWays) {
  use({20}, {0.5, 0.7}, 1);
  // Frame 30 lies at 1 + 20 * 0.5 + 10 * 0.7 = 18.
  for (const auto& [frame, x] : {std::pair{30., 18.}, {20, 11}, {19.999, 10.9995}, {-10, -4}, {-3e5, -149999}})
    expect_both_ways(frame, x);
}

TEST_F(FramePositions, CountFromFrameZeroWhereverTheChangesLie) {
  use({-10, -4, 0, 5}, {1, 0.5, 0.25, 2, 0.1}, 2);
  // Counting back from frame 0 at 2: four frames of 0.25 lead to 1, six of 0.5 to -2 and two of 1
  // to -4 for frame -12.
  for (const auto& [frame, x] : {std::pair{-12., -4.}, {-6, 0}, {0, 2}, {3, 8}, {15, 13}}) expect_both_ways(frame, x);
}

TEST_F(FramePositions, AreWrittenAndReadAsAFrameAndMillimetres) {
  use({}, {0.6}, 0);
  // 6.42 / 0.6 = 10.7, so the nearest frame is 11 and 180 mm is taken off; a remainder under half
  // a millimetre, as in 6.0004, disappears.
  for (const auto& [x, text] : {std::pair{6.42, "11-180mm"}, {6.0004, "10"}, {12.15, "20+150mm"}, {-3.03, "-5-30mm"}}) {
    EXPECT_THAT(position_text(x), FieldsAre(text, true));
    EXPECT_THAT(frame_text_to_position(text), FieldsAre(DoubleNear(x, 5e-4), true));
  }
  EXPECT_DOUBLE_EQ(frame_text_to_position(" -5 ").value, -3);
  // A minus behind the number makes the frame negative: -20 * 0.6 = -12.
  EXPECT_DOUBLE_EQ(frame_text_to_position("20-").value, -12);
}

TEST_F(FramePositions, PassThroughWithoutAUsableSpacing) {
  use({20}, {0.5, 0.7}, 1);
  ship.frames.in_use = false;
  EXPECT_THAT(frame_number_to_position(12.5), FieldsAre(12.5, false));
  EXPECT_THAT(position_to_frame_number(12.5), FieldsAre(12.5, false));
  EXPECT_THAT(position_text(12.5), FieldsAre("12.500 m", false));

  // Two changes need three spacings, so this table is unusable and the number comes back as given
  // with ok false.
  use({20, 30}, {0.5}, 1);
  EXPECT_THAT(frame_number_to_position(40), FieldsAre(40, false));
  use({}, {0}, 1);
  EXPECT_FALSE(position_to_frame_number(5).ok);
  use({}, {0.5}, 1);
  EXPECT_FALSE(position_to_frame_number(std::nan("")).ok);
  EXPECT_EQ(position_to_frame_and_offset(1e300).value.frame, INT32_MAX);
}

TEST_F(FramePositions, MayBeShownFromTheForwardPerpendicular) {
  for (const auto& [choice, shown] : {std::pair{"Ja", 90}, {"", 90}, {"Y", 10}}) {
    const scoped_variable convention("LONGITUDINAL_POSITIONS_FROM_FPP", choice);
    read_position_convention();
    EXPECT_EQ(display_longitudinal_position(10), shown) << choice;
  }
}

TEST(ProjectSettings, NameAWeightGroupByItsLastEntry) {
  ship_settings ship;
  ship.groups = {{7, "Fuel"}, {7, "Ballast"}};
  EXPECT_EQ(weight_group_name(0, false), "-");
  EXPECT_EQ(weight_group_name(0, true), "Not specified (weight group number 0)");
  EXPECT_EQ(weight_group_name(7, false), "Ballast");
  EXPECT_EQ(weight_group_name(7, true), "Ballast (weight group number 7)");
  EXPECT_EQ(weight_group_name(8, true), "8");
}

TEST(ProjectSettings, FallBackOnExternalVariablesForMailAndKeepTheirCase) {
  ship_settings ship;
  ship.addresses.server = "from.settings";
  // The settings hold a server but no sender, so only the sender comes from its variable, with its
  // capital intact.
  const scoped_variable server("RUVOmailserver", "from.variable");
  const scoped_variable sender("RUVOemailsender", "Ann@example.org");
  EXPECT_EQ(mail_server(), "from.settings");
  EXPECT_EQ(mail_sender(), "Ann@example.org");
  EXPECT_EQ(mail_recipient(), "");
}

}  // namespace
}  // namespace sombrelk
