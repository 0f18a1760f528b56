#include <gtest/gtest.h>

#include "base/files/safe_save.hpp"
#include "layout/planes/reference_planes.hpp"
#include "layout/structure/pox_girders.hpp"
#include "layout/structure/pox_plane_sections.hpp"
#include "layout/structure/pox_writer.hpp"
#include "tests/shared/layout/pox_ship.hpp"

namespace sombrelk {
namespace {

using rows = std::vector<std::vector<std::string>>;

/// The box ship of 100 x 20 x 10 m with a transverse bulkhead at 50 m, a tweendeck at 6 m and a longitudinal
/// bulkhead 3 m to starboard.
class POXPlaneSections : public POXShip {
 protected:
  void SetUp() override {
    box_ship();
    bulkhead = &insert_plane(vector_make(1, 0, 0, -50));
    deck = &insert_plane(vector_make(0, 0, 1, -6));
    deck->name = "Tweendeck";
    girder_bulkhead = &insert_plane(vector_make(0, 1, 0, -3));
    girder_bulkhead->name = "Girder|bulkhead";
  }

  static rows columns(const pox_section& section, std::size_t from, std::size_t to) {
    return {section.records.begin() + static_cast<long>(from), section.records.begin() + static_cast<long>(to)};
  }

  /// Every number of a point record names an item record, and every item record has points.
  static void expect_points_match_items(const pox_file& file) {
    const pox_section& items = file["pmhfo_t"];
    const pox_section& points = file["pmfrko_t"];
    std::set<long> numbers;
    for (std::size_t r = 0; r < points.records.size(); ++r) numbers.insert(points.integer(r, "hfo_index"));
    std::set<long> expected;
    for (long i = 1; i <= items.record_count; ++i) expected.insert(i);
    EXPECT_EQ(numbers, expected);
  }

  FV_physical_plane_class* bulkhead = nullptr;
  FV_physical_plane_class* deck = nullptr;
  FV_physical_plane_class* girder_bulkhead = nullptr;
};

TEST_F(POXPlaneSections, DecksAndBulkheadsAreCutAtTheEndsOfTheirShapeAndSplitAtTheCentreLine) {
  const pox_file file = written();
  const pox_section& items = file["pmhfo_t"];
  ASSERT_EQ(items.record_count, 4 + 4 + 2);
  // The transverse bulkhead does not appear; the cuts on either side of it see the same deck and are dropped. The
  // deck runs from side to side, so each of its cuts has a port and a starboard part.
  const std::string d = "D" + std::to_string(deck->ID);
  const std::string l = "L" + std::to_string(girder_bulkhead->ID);
  EXPECT_EQ(columns(items, 4, 10), (rows{{"Tweendeck", d, " 0.00", "F", "P"},
                                         {"Tweendeck", d, " 0.00", "F", "S"},
                                         {"Tweendeck", d, "200.00", "A", "P"},
                                         {"Tweendeck", d, "200.00", "A", "S"},
                                         {"Girder-bulkhead", l, " 0.00", "F", "S"},
                                         {"Girder-bulkhead", l, "200.00", "A", "S"}}));
  const pox_section& points = file["pmfrko_t"];
  ASSERT_EQ(points.record_count, 2 * 6 + 4 * 2 + 2 * 3);
  // Port parts run from the centre line out, starboard parts from the centre line to the shell; the bulkhead from the
  // bottom (the shell) past the deck to the top, whose plane lies at the ship's boundary.
  EXPECT_EQ(columns(points, 12, 14), (rows{{"5", "0.00", "6000.00", "1"}, {"5", "SHELL", "6000.00", "1"}}));
  EXPECT_EQ(columns(points, 14, 16), (rows{{"6", "0.00", "6000.00", "1"}, {"6", "SHELL", "6000.00", "1"}}));
  EXPECT_EQ(columns(points, 20, 23),
            (rows{{"9", "-3000.00", "SHELL", "1"}, {"9", "-3000.00", d, "1"}, {"9", "-3000.00", "", "1"}}));
  EXPECT_EQ(points.integer(25, "hfo_index"), 10);
  expect_points_match_items(file);
}

TEST_F(POXPlaneSections, AStretchOfADeckAtOnePositionOfTheShip) {
  // A flat from the port side to the longitudinal bulkhead, aft of the transverse bulkhead only: cut at 0 and 50 m,
  // each cut in a port and a starboard part.
  FV_physical_plane_class& flat = insert_partial_plane(
      vector_make(0, 0, 1, -2), {FV_physical_plane(1), FV_physical_plane(3), bulkhead, girder_bulkhead});
  flat.name = "Flat";
  const pox_file file = written();
  const pox_section& items = file["pmhfo_t"];
  std::vector<std::string> flats;
  std::size_t first = 0;
  for (std::size_t r = 0; r < items.records.size(); ++r) {
    if (items.value(r, "hfo_funcitem") != "Flat") continue;
    if (flats.empty()) first = r;
    flats.push_back(items.value(r, "hfo_frameno") + items.value(r, "hfo_fa") + items.value(r, "hfo_sym"));
  }
  EXPECT_EQ(flats, (std::vector<std::string>{" 0.00FP", " 0.00FS", "100.00AP", "100.00AS"}));
  // The starboard part runs from the centre line to the bulkhead.
  const pox_section& points = file["pmfrko_t"];
  rows starboard;
  for (std::size_t r = 0; r < points.records.size(); ++r)
    if (points.integer(r, "hfo_index") == static_cast<long>(first + 2)) starboard.push_back(points.records[r]);
  const std::string index = std::to_string(first + 2);
  EXPECT_EQ(starboard, (rows{{index, "0.00", "2000.00", "1"},
                             {index, "L" + std::to_string(girder_bulkhead->ID), "2000.00", "1"}}));
  expect_points_match_items(file);
}

TEST_F(POXPlaneSections, GirdersGiveItemsAndBoundaryLinesThatMatchThem) {
  structural_data(R"(<Girders>
  <Girder><Name>DG</Name><Begin_of_group><Distance>0</Distance></Begin_of_group><End_of_group><Distance>10</Distance></End_of_group>
   <Centre_to_centre_distance>2.5</Centre_to_centre_distance><Group_orientation>1</Group_orientation>
   <Constant_web_height>1</Constant_web_height><Web_height>1.2</Web_height><Side>sb_and_ps</Side>
   <Begin_plane_definition><Along_plane_GUID>000000000000000000000000000000FE</Along_plane_GUID>
    <Intersecting_plane_GUID>)" +
                  GUID_to_text(bulkhead->GUID) + R"(</Intersecting_plane_GUID></Begin_plane_definition>
   <End_plane_definition><Along_plane_GUID>000000000000000000000000000000FE</Along_plane_GUID>
    <Intersecting_plane_GUID>)" +
                  GUID_to_text(FV_physical_plane(2)->GUID) + R"(</Intersecting_plane_GUID></End_plane_definition>
  </Girder>
  <Girder><Name>SG</Name><Begin_of_group><Distance>2</Distance></Begin_of_group><End_of_group><Distance>4</Distance></End_of_group>
   <Centre_to_centre_distance>2.5</Centre_to_centre_distance><Group_orientation>2</Group_orientation>
   <Flange_breadth>200</Flange_breadth><Flange_thickness>10</Flange_thickness>
   <Begin_plane_definition><Along_plane_GUID>000000000000000000000000000000FF</Along_plane_GUID>
    <Offset_plane_GUID>)" +
                  GUID_to_text(girder_bulkhead->GUID) + R"(</Offset_plane_GUID></Begin_plane_definition>
   <End_plane_definition><Along_plane_GUID>000000000000000000000000000000FF</Along_plane_GUID>
    <Offset_plane_GUID>)" +
                  GUID_to_text(girder_bulkhead->GUID) + R"(</Offset_plane_GUID></End_plane_definition>
   <Offset_end_plane_definition>0.5</Offset_end_plane_definition>
  </Girder>
  <Girder><Name>ZG</Name><Centre_to_centre_distance>0</Centre_to_centre_distance></Girder>
  <Girder><Name>TG</Name><End_of_group><Distance>10</Distance></End_of_group>
   <Centre_to_centre_distance>1e-6</Centre_to_centre_distance></Girder>
 </Girders>)");
  const pox_file file = written();
  const pox_section& items = file["pmhfo_t"];
  // Girders at 0, 2.5, 5, 7.5 and 10 m: ten items; two girders at 2 and 4.5 m with flanges: eight.
  ASSERT_EQ(items.record_count, 10 + 10 + 8);
  EXPECT_EQ(columns(items, 10, 12),
            (rows{{"DG_1", "LG1_1", "100.00", "F", " "}, {"DG_1", "LG1_1", "200.00", "A", " "}}));
  EXPECT_EQ(items.value(19, "hfo_shortcut"), "LG1_5");
  EXPECT_EQ(columns(items, 20, 24), (rows{{"SG_1", "LG2_1", " 0.00", "F", " "},
                                          {"SG_1", "LG2_1", " 0.00", "A", " "},
                                          {"SG_1F", "FG2_1", " 0.00", "F", " "},
                                          {"SG_1F", "FG2_1", " 0.00", "A", " "}}));
  const pox_section& points = file["pmfrko_t"];
  const std::size_t girder_points = 2 * 6 + 4 * 2 + 2 * 3;
  ASSERT_EQ(points.record_count, static_cast<int>(girder_points + 5 * 4 + 2 * 8));
  // Deck girders: the position across the ship in y, from the deck down by the web height.
  EXPECT_EQ(columns(points, girder_points, girder_points + 4), (rows{{"11", "0.00", "Tdeck", "1"},
                                                                     {"11", "0.00", "Tdeck-1200", "1"},
                                                                     {"12", "0.00", "Tdeck", "1"},
                                                                     {"12", "0.00", "Tdeck-1200", "1"}}));
  EXPECT_EQ(points.value(girder_points + 16, "hfo_y"), "10000.00");
  // Side girders: the height in z, from the shell in to the bulkhead, or to 0.5 m beyond it in millimetres; the
  // flange at the inner boundary of each end, 100 mm to either side.
  const std::size_t s = girder_points + 20;
  const std::string l = "L" + std::to_string(girder_bulkhead->ID);
  EXPECT_EQ(columns(points, s, s + 8), (rows{{"21", "SHELL", "2000.00", "1"},
                                             {"21", l, "2000.00", "1"},
                                             {"22", "SHELL", "2000.00", "1"},
                                             {"22", "-3500", "2000.00", "1"},
                                             {"23", l, "1900.00", "1"},
                                             {"23", l, "2100.00", "1"},
                                             {"24", "-3500", "1900.00", "1"},
                                             {"24", "-3500", "2100.00", "1"}}));
  expect_points_match_items(file);
  // After the strips of the planes, one plate line for the web of each girder, and one for the flange after it.
  const pox_section& plates = file["pmqld1_t"];
  ASSERT_GE(plates.record_count, 5 + 2 * 2);
  const auto g = static_cast<std::size_t>(plates.record_count - 9);
  EXPECT_EQ(plates.value(g, "qld_pfunele"), "LG1_1");
  EXPECT_EQ(plates.value(g, "qld_pframeno"), "100.00");
  EXPECT_EQ(plates.value(g, "qld_pendframeno"), "200.00");
  EXPECT_EQ(plates.value(g, "qld_ptmin"), "7.000");
  EXPECT_EQ(plates.value(g, "qld_pstart"), "begin");
  EXPECT_EQ(plates.value(g, "qld_pende"), "end");
  EXPECT_EQ(plates.value(g, "qld_psym"), "P+S");
  std::vector<std::string> side_girders;
  for (std::size_t r = g + 5; r < g + 9; ++r)
    side_girders.push_back(plates.value(r, "qld_pfunele") + " " + plates.value(r, "qld_ptmin"));
  EXPECT_EQ(side_girders, (std::vector<std::string>{"LG2_1 7.000", "FG2_1 10.000", "LG2_2 7.000", "FG2_2 10.000"}));
  // The side girders have no aft or forward boundary, and the last group no spacing.
  const std::string told = messages();
  EXPECT_NE(
      told.find("In girder SG is the aft or forward boundary (\"plane 2\") not given.\r\nIn girder SG has not a "
                "transverse plane been used for \"plane 2\". Which is not allowed, because \"plane 2\" is teh aft "
                "or forward boundary of the girder, and should de a transverse plane.\r\n"),
      std::string::npos);
  EXPECT_NE(told.find("In girder ZG the centre-to-centre distance is not positive"), std::string::npos);
  EXPECT_NE(told.find("In girder TG there would be more girders than the file can take"), std::string::npos);
}

TEST_F(POXPlaneSections, PlaneReferencesBecomeNamesOrMillimetres) {
  auto made = std::make_unique<RV_reference_plane_class>();
  made->ID = 5;
  made->GUID = text_to_GUID("5");
  made->equation = RV_make_plane_equation(vector_make(0, 0, 1, -3));
  RV_insert_reference_plane(std::move(made), RV_highest_reference_plane_position() + 1);
  made = std::make_unique<RV_reference_plane_class>();
  made->ID = 6;
  made->GUID = text_to_GUID("6");
  made->equation = RV_make_plane_equation(vector_make(0, 1, 0, -3));
  RV_insert_reference_plane(std::move(made), RV_highest_reference_plane_position() + 1);
  made = std::make_unique<RV_reference_plane_class>();
  made->ID = 7;
  made->GUID = text_to_GUID("7");
  made->equation = RV_make_plane_equation(vector_make(1, 0, 1, -3));
  RV_insert_reference_plane(std::move(made), RV_highest_reference_plane_position() + 1);

  save_text_file(folder / "x.txt", [&](text_file& output) {
    POX_writer writer(output);
    const std::string l = "L" + std::to_string(girder_bulkhead->ID);
    struct row {
      GUID_type plane;
      double offset;
      bool with_axis;
      std::string text;
    };
    for (const row& r : {row{text_to_GUID("5"), 0.25, true, "z=3250"}, row{text_to_GUID("6"), 0, true, "y=-3000"},
                         row{text_to_GUID("6"), 0, false, "-3000"}, row{girder_bulkhead->GUID, 0, true, l},
                         row{girder_bulkhead->GUID, 0.00005, true, l}, row{girder_bulkhead->GUID, 0.5, true, "y=-3500"},
                         row{bulkhead->GUID, -0.4, true, "x=49600"}, row{shell_plane_GUID, 0, true, "SHELL"},
                         row{main_deck_plane_GUID, 0, true, "Tdeck"}})
      EXPECT_EQ(POX_plane_reference_text(writer, r.plane, r.offset, r.with_axis, "In girder G1"), r.text);
    EXPECT_EQ(writer.messages, "");
    EXPECT_EQ(POX_plane_reference_text(writer, text_to_GUID("7"), 0, true, "In girder G1"), "");
    EXPECT_EQ(POX_plane_reference_text(writer, shell_plane_GUID, 0.3, false, "In girder G1"), "SHELL");
    EXPECT_EQ(POX_plane_reference_text(writer, text_to_GUID("99"), 0, false, "In girder G1"), "");
    EXPECT_EQ(writer.messages,
              "In girder G1 an angled plane is being used. Unfortunately, that cannot be handled in Poseidon, so it "
              "will be skipped.\r\n"
              "In girder G1for \"plane 3\" Shell or Tdeck has been used. That is invalid, \"plane 3\" is the inner "
              "boundary, not the outer.\r\n"
              "In girder G1 not all girder boundaries have been given.\r\n");
  });
}

}  // namespace
}  // namespace sombrelk
