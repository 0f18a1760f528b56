/*
 * Covers mooring chains from the table file, by way of the project's force file, to their effect
 * on the floating position of the ship. A table gives the horizontal and vertical pull for a
 * distance and a height between fairlead and anchor; the sum over the active chains is a load in
 * world axes that the equilibrium takes into account. The set of forces is shared state and is
 * loaded once, so a test that changes a force or a file has to release the set before the change
 * acts. Chains are added to the set directly, except where the force file itself is tested.
 */
#include "tests/shared/stability/moored_barge.hpp"

namespace sombrelk {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Replaces the first occurrence only. The part has to be present: otherwise find returns npos and
// replace throws std::out_of_range.
std::string chain_with(std::string_view part, std::string_view replacement) {
  std::string text(bilinear_chain);
  return text.replace(text.find(part), part.size(), replacement);
}

void expect_vector(const vector_type0& found, double x, double y, double z) {
  EXPECT_LT(point_distance(found, {x, y, z}), 1e-6) << vector_to_text(found, 0, 6);
}

TEST_F(MooredBarge, ABilinearTableIsReproducedInsideAndBeyondItsGrid) {
  EK_kettingtabel_type table;
  // The name is asked for in lower case while the file was written in capitals, so the lookup may
  // not depend on case.
  ASSERT_TRUE(chain_table_read(chain_table_file_name("chain001.ekr"), table));
  EXPECT_EQ(table.soort, " stud link");
  // The grid has u at 0, 10 and 40 and v at 0 and 20, so -5, 70, -4 and 33 lie outside it and
  // extend the outermost cell. Inside, u = 25 and v = 7 gives 25 + 17.5 = 42.5 horizontally and 50
  // + 21 = 71 vertically.
  for (const double u : {-5, 0, 3, 10, 25, 40, 70}) {
    for (const double v : {-4, 0, 7, 20, 33}) {
      const chain_force force = chain_table_lookup(table, u, v);
      EXPECT_NEAR(force.horizontal, u + u * v / 10, 1e-12) << u << ", " << v;
      EXPECT_NEAR(force.vertical, 2 * u + 3 * v, 1e-12) << u << ", " << v;
    }
  }

  // With a knuckle at 10 m it matters which interval is taken.
  table.horizontale_kracht(3, 1) = 100;
  // Raising the value at u = 40 to 100 makes the slope 1 before the knuckle and 3 after it. So 11
  // gives 10 + 3 = 13, and 50 continues the last slope to 130.
  for (const auto& [u, force] : {std::pair{-5, -5}, {9, 9}, {11, 13}, {40, 100}, {50, 130}}) {
    EXPECT_NEAR(chain_table_lookup(table, u, 0).horizontal, force, 1e-12) << u;
  }
}

TEST_F(MooredBarge, AForceWithABadTableIsReportedAndStaysActiveWithoutPulling) {
  const std::string name = folder / "bad.ekr";
  add_chain({0, 0, 0, 1}, {120, 0, -30, 1}, "bad.ekr");
  const auto expect_refusal = [&](const std::string& message) {
    user.messages.clear();
    // Without the release the set would keep the table it loaded for the previous case, and the
    // new file would not be read.
    external_forces_release();
    EXPECT_TRUE(external_forces_active(true));
    const external_load load = external_forces_in_world({6, 0, 0}, 100, {});
    // Absolute values are added so that pulls of opposite sign cannot cancel out to 0.
    EXPECT_EQ(std::abs(load.force_x) + std::abs(load.force_z) + std::abs(load.trim_moment), 0);
    // Two calls have used the set by now, yet the failure is reported once, at the load they
    // share.
    EXPECT_THAT(user.message_texts(), ElementsAre(HasSubstr(message)));
  };
  expect_refusal("file " + name + "can not be opened");

  const std::pair<std::string, std::string> cases[] = {
      {chain_with("1 version", "2"), "Wrong version of file with external force" + name},
      {"", "can not be read"},
      {chain_with("1000", ""), "can not be read"},
      {chain_with("60 80", "60 eighty"), "can not be read"},
      {chain_with("110 3", "110 41"), "at most 40"},
      {chain_with("120 2", "120 -1"), "at most 40"},
      {chain_with("30 10\n", ""), "incomplete"},
      {chain_with("115 0 10 40", "115 0 40 10"), "incomplete"},
      {chain_with("40 300", "1000"), "incomplete"},
      {"1\n200 before the counts\n1000\n", "incomplete"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    make_file(name, text);
    expect_refusal(message);
  }
}

TEST_F(MooredBarge, TheForceFileIsOneRecordThatKeepsItsUnusedForcesButNoLinks) {
  // The file is a header of 28 bytes and 50 forces of 104 bytes each: 28 + 50 × 104 = 5228.
  byte_image image(5228);
  image.put(4, 30.0F).put(24, 1);
  for (int place = 0; place < 50; ++place) image.put_short_string(28 + 104 * place + 5, 12, "");
  image.put(28, 1).put_short_string(33, 12, "CHAIN001.EKR").put(47, true);
  image.put(48, 95.0).put(56, -4.0).put(64, 12.0).put(72, 1.0).put(80, 200.0).put(96, -30.0).put(104, 1.0);
  // Force 50 lies beyond the count of 1 in the header. It must survive reading and writing all the
  // same.
  image.put(28 + 49 * 104, 50).put(28 + 49 * 104 + 84, 2.5F);
  // Only the copy on disk gets a value in the last four bytes of the first force. The file written
  // later is compared with the image without it, so those bytes must come back as zero.
  make_file(folder / "barge.ekd", byte_image(image).put(128, 0x12345678).bytes());

  // With false the call reports on what is loaded and reads nothing; the forces come in with the
  // true call below.
  EXPECT_FALSE(external_forces_active(false));
  EXPECT_FALSE(external_forces_loaded());
  EXPECT_TRUE(external_forces_active(true));
  const EK_kracht_type& force = external_force_set().krachten[1];
  EXPECT_EQ(external_force_set().waterdiepte, 30);
  EXPECT_EQ(force.punt1, vector_make(95, -4, 12));
  EXPECT_EQ(force.punt2, vector_make(200, 0, -30));
  ASSERT_TRUE(force.tabel);
  EXPECT_EQ(force.tabel->lengteverschil, 90);

  EXPECT_TRUE(external_forces_write_file());
  EXPECT_EQ(contents_of(folder / "barge.ekd"), image.bytes());

  // The folder does not exist, so writing fails with a return value and one message, not with an
  // exception.
  set_project_name(folder / "nowhere/barge");
  EXPECT_FALSE(external_forces_write_file());
  EXPECT_EQ(user.messages.size(), 1);
}

TEST_F(MooredBarge, ADamagedForceFileIsAnErrorAndLeavesTheSetAlone) {
  add_chain(vector_zero(), vector_zero());
  const std::pair<std::string, const char*> cases[] = {
      {"", "empty"},
      {std::string(5227, '\0'), "is not a multiple of 5228 bytes."},
      {byte_image(5228).put(24, 51).bytes(), "not valid"},
      {byte_image(5228).put(24, -1).bytes(), "not valid"},
  };
  for (const auto& [bytes, message] : cases) {
    make_file(folder / "barge.ekd", bytes);
    EXPECT_THAT([] { external_forces_active(true); }, ThrowsMessage<recoverable_error>(HasSubstr(message)));
    // The contents are checked before anything is stored, so the force that was added stays in the
    // set after each refusal. A valid count lies between 0 and 50.
    EXPECT_EQ(external_force_set().aantal, 1);
  }
}

TEST_F(MooredBarge, AChangeActsOnlyAfterARelease) {
  EK_kracht_type& force = add_chain({0, 0, 0, 1}, {0, 0, -26, 1});
  force.actief = false;
  EXPECT_FALSE(external_forces_active(true));
  force.actief = true;
  // The set was loaded with no active force, and that outcome is kept until the release.
  EXPECT_FALSE(external_forces_active(true));
  EXPECT_EQ(external_forces_in_world({6, 0, 0}, 100, {}).force_z, 0);

  // Straight above the anchor there is no direction to pull in.
  external_forces_release();
  const external_load load = external_forces_in_world({6, 0, 0}, 100, {});
  // At 6 m draught the fairlead lies 20 m above the anchor, so v = 10 and u = 0 - 90. The table
  // then gives -150 t down, which is 150 t up.
  expect_vector({load.force_x, load.force_y, load.force_z}, 0, 0, -(2 * -90 + 3 * 10));
}

TEST_F(MooredBarge, ForcesAndMomentsFollowHeelTrimAndYaw) {
  // The heel has a sine of 0.6 and the trim angle one of 0.28. The fairlead is at (50, 14, 2) after the heel, at
  // (48.56, 14, -12.08) after the trim and at (-14, 48.56, -12.08) after the yaw. The origin lies 7.68 m deep.
  const water_surface surface{13.5, 7, 36.86989764584402};
  add_chain({0, 0, 0, 1}, {0, 0, 0, 1}).actief = false;
  // The anchor is written as the fairlead's place in the world plus 60, 80 and -30, which makes
  // the distance 100 m and the height 30 m.
  add_chain({50, 10, 10, 1}, {-9 + 60, 50.56 + 80, -19.76 - 30, 1});
  const external_load load = external_forces_in_world(surface, 24, {.yaw = 90, .x = 5, .y = 2});

  // At u = 10 and v = 20 the chain pulls 30 t towards (0.6, 0.8), and 80 t down.
  expect_vector({load.force_x, load.force_y, load.force_z}, 18, 24, -80);
  // A heel of 36.87 degrees is covered by the angle of 40, which has slot 9.
  const EK_resultaat_per_hoek_type details = external_forces_in_slot(9);
  expect_vector(details.wereldpunt[0], 5, 2, -7.68);
  expect_vector(details.wereldpunt[1], 0, 0, 0);
  expect_vector(details.wereldpunt[2], -9, 50.56, -19.76);
  // This is the world force (18, 24, -80) turned back into the axes of the ship. Its length is
  // unchanged: the squares add up to 7300 in both.
  expect_vector(details.scheepskracht[0], 45.44, 27.648, -66.864);
  EXPECT_NEAR(load.heeling_moment, 27.648 * 10 + 66.864 * 10, 1e-4);
  EXPECT_NEAR(load.trim_moment, -80 * 50 + 24 * 10, 1e-4);
  EXPECT_NEAR(load.yaw_moment, 24 * -9 - 18 * 50.56, 1e-4);
}

TEST_F(MooredBarge, AHeelSharesTheSlotOfTheFirstAngleThatCoversIt) {
  // Slots go by steps of 5 degrees, rounded up and without regard to side: 6 degrees needs the
  // step of 10 and so slot 3. Beyond 75 degrees the shared slot is 101.
  for (const auto& [heel, slot] : {std::pair{0, 1}, {5, 2}, {-5, 2}, {6, 3}, {75, 16}, {76, 101}}) {
    EXPECT_EQ(heel_angle_slot(heel), slot) << heel;
  }
}

TEST_F(MooredBarge, ChainsDeepenTheDraughtByTheirVerticalForceOverTheWaterplane) {
  // The ship drifts 5 m to lie 100 m from both anchors. Each then pulls 20 + 3·(32 - draught) t down.
  add_chain({0, 0, 12, 1}, {-95, 0, -30, 1});
  add_chain({100, 0, 12, 1}, {205, 0, -30, 1});
  calculate();
  // From 2000 × draught = 12000 + 2 × (20 + 96 - 3 × draught). The pull weakens as the ship sinks,
  // which puts the 2 × 3 beside the waterplane and gives 6.098 m.
  const double draught = (12000 + 2 * 116.0) / (2000 + 2 * 3);
  EXPECT_NEAR(at(0).diepgang, draught, 1e-5);
  EXPECT_NEAR(at(0).trim, 0, 1e-4);
  EXPECT_NEAR(at(0).deplacement, 12000 + 2 * (116 - 3 * draught), 0.02);
  for (const auto& record : model.angles()) EXPECT_FALSE(record.geen_evenwicht) << record.hoek;
}

TEST_F(MooredBarge, AWeightOnAChainAtTheBowTrimsTheShipAsAWeightOnBoardDoes) {
  make_file(folder / "clump.ekr",
            "1\n20 0\n30 0\n110 2\n115 0 1\n120 2\n125 0 1\n200\n0 0\n0 0\n300\n200 200\n200 200\n1000");
  // The table gives 200 t down and nothing sideways at each grid point, so the load stays the same
  // wherever the ship lies. The draught becomes 12200 / 2000 = 6.1 m and the trim 0.6 m.
  add_chain({100, 0, 12, 1}, {100, 0, -30, 1}, "clump.ekr");
  calculate();
  EXPECT_NEAR(at(0).diepgang, 6.1, 1e-5);
  EXPECT_NEAR(at(0).trim, 200 * 50 * 12 / (20 * 100.0 * 100), 1e-4);
}

}  // namespace
}  // namespace sombrelk
