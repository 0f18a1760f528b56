/*
 * Checks the rules for frame spacings, the tables that edit change frames and spacings, and the
 * menu that opens them. All of it works on one global settings record: a test fills it with
 * define, lets a check or table model act on it, then reads back the record or the cell texts. The
 * scripted user collects the messages, and the scripted table types values and runs code while a
 * table is open.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "screens/settings/frame_spacing.hpp"
#include "settings/store.hpp"
#include "tests/shared/screens/scripted_table.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;

class FrameSpacing : public testing::Test {
 protected:
  // The record outlives a test, so it is emptied on both sides and no frames leak from one test
  // into the next.
  FrameSpacing() { Ruvoinstellingen = {}; }
  ~FrameSpacing() override { Ruvoinstellingen = {}; }

  static bouwspanten_type& frames() { return Ruvoinstellingen.bouwspanten; }

  /// Change frames `changes` and the spacings of the stretches, aft first.
  static void define(std::initializer_list<double> changes, std::initializer_list<double> spacings) {
    // Only the change frames are counted: n of them part the ship into n + 1 stretches, so {10}
    // goes with two spacings. Both arrays are filled from index 1.
    frames().aantal_wissel_bouwspanten = static_cast<std::int32_t>(changes.size());
    int i = 0;
    for (const double change : changes) frames().wissel_bouwspanten[++i] = change;
    i = 0;
    for (const double spacing : spacings) frames().bouwspant_afstand[++i] = spacing;
  }

  scripted_user user;
  scripted_table table;
};

TEST_F(FrameSpacing, ChecksRefuseFramesThatDoNotRiseAndSpacingsThatAreNoneOrNotGiven) {
  // A rise of 0.0001 counts as none, while the 0.001 below is enough.
  define({10, 10.0001}, {1, 1, 1});
  EXPECT_FALSE(check_frame_changes(false));
  define({10, 10.001}, {1, 1, 1});
  EXPECT_TRUE(check_frame_changes(false));
  define({10}, {0.6, 0.0001});
  EXPECT_FALSE(check_frame_spacings(false));
  // A new list holds NaN, and a stretch without a spacing cannot be converted.
  define({10}, {0.6, std::nan("")});
  EXPECT_FALSE(check_frame_spacings(true));
  EXPECT_THAT(user.message_texts(), ElementsAre("All frame spacings should be greater than zero"));
  define({}, {0.6});
  EXPECT_TRUE(check_frame_spacings(false));
  // Equal limits pass; only a foremost frame below the aftmost one is refused.
  frames().achterste_bouwspant = 5;
  frames().voorste_bouwspant = 5;
  EXPECT_TRUE(check_frame_limits(false));
  frames().voorste_bouwspant = 4;
  EXPECT_FALSE(check_frame_limits(false));
}

TEST_F(FrameSpacing, FrameNumbersAreShownWholeWhereTheyAre) {
  EXPECT_EQ(frame_number_text(12.0004), "12");
  EXPECT_EQ(frame_number_text(-3), "-3");
  EXPECT_EQ(frame_number_text(12.5), "12.500");
}

TEST_F(FrameSpacing, DeletingAChangeFrameGivesItsStretchToTheOneForward) {
  define({20}, {0.5, 0.7});
  frame_change_table changes(true);
  EXPECT_TRUE(changes.delete_row(1));
  EXPECT_EQ(frames().aantal_wissel_bouwspanten, 0);
  // Of 0.5 and 0.7 the spacing forward of frame 20 stays, now for the whole length.
  EXPECT_DOUBLE_EQ(frames().bouwspant_afstand[1], 0.7);

  define({10, 20, 30}, {0.5, 0.6, 0.7, 0.8});
  EXPECT_TRUE(changes.delete_row(2));
  EXPECT_THAT(column_texts(changes, 1), ElementsAre("10.000", "30.000"));
  const frame_spacing_table spacings(true);
  EXPECT_THAT(column_texts(spacings, 2), ElementsAre("0.500", "0.700", "0.800"));
  EXPECT_THAT(column_texts(spacings, 1),
              ElementsAre("Frame spacing from aft to frame 10", "Frame spacing between frame 10 and 30",
                          "Frame spacing from frame 30 to fore"));
}

TEST_F(FrameSpacing, InsertedFramesStartAtZeroAndTheListHasItsLimit) {
  define({}, {2000});
  frame_change_table changes(false);
  EXPECT_TRUE(changes.insert_row(0, true));
  EXPECT_THAT(column_texts(changes, 1), ElementsAre("0.000"));
  // The insert leaves 1 in the first slot, which held 2000.
  EXPECT_DOUBLE_EQ(frames().bouwspant_afstand[1], 1);
  table.type(changes, 1, 1, "40");
  EXPECT_TRUE(changes.insert_row(1, false));
  EXPECT_THAT(column_texts(changes, 1), ElementsAre("0.000", "40.000"));
  EXPECT_EQ(frame_spacing_table(false).row_count(), 3);

  // Setting the count directly reaches the limit without 150 inserts.
  frames().aantal_wissel_bouwspanten = 150;
  EXPECT_FALSE(changes.insert_row(1, true));
  EXPECT_TRUE(user.was_told("The maximum number of 150 frame spacing changes has been reached"));
}

TEST_F(FrameSpacing, TheMenuOpensItsTablesOnlyWhileFramesAreUsed) {
  frame_spacing_menu menu;
  EXPECT_TRUE(menu.cell(2, 1).greyed);
  menu.enter(2, 1, table);
  EXPECT_TRUE(table.opened.empty());
  menu.enter(1, 2, table);
  EXPECT_EQ(menu.cell(1, 2).text, "Yes");
  EXPECT_FALSE(menu.cell(4, 1).greyed);
  // The callback has to be set before enter opens the limits table. With -10 as the aftmost frame,
  // -12 keeps the user in the table and 180 lets him leave.
  table.on_open = [&](table_screen_model& limits) {
    table.type(limits, 2, 2, "-10");
    table.type(limits, 3, 2, "-12");
    EXPECT_FALSE(limits.may_leave());
    table.type(limits, 3, 2, "180");
    EXPECT_TRUE(limits.may_leave());
  };
  menu.enter(4, 1, table);
  ASSERT_EQ(table.opened.size(), 1U);
  EXPECT_EQ(frames().achterste_bouwspant, -10);
  EXPECT_EQ(frames().voorste_bouwspant, 180);
  EXPECT_TRUE(user.was_told("The aftmost frame must be located AFT of the foremost frame"));
}

}  // namespace
}  // namespace sombrelk
