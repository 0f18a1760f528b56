/*
 * Checks how transverse planes and groups of webs become plates and corners in the written file.
 * Each test builds a box ship, inserts planes, passes any plate sizes or web groups as XML, then
 * writes the file and reads back the plates and, except in the last test, their corners. A corner
 * carries the ordinal of its plate, counted from 1 in the order of the plate section, and this
 * number links the two sections. Web groups come after the web frames, so the number of frame
 * plates shifts their ordinals.
 */
#include <gtest/gtest.h>

#include "layout/structure/pox_web_frames.hpp"
#include "tests/shared/layout/pox_ship.hpp"

namespace sombrelk {
namespace {

using rows = std::vector<std::vector<std::string>>;

class POXWebFrames : public POXShip {
 protected:
  // Keeps the order of the records, so the comparisons also fix the order in which the corners go
  // round a plate. A plate without corners gives an empty list.
  static std::vector<std::string> positions_of_plate(const pox_section& corners, long plate) {
    std::vector<std::string> positions;
    for (std::size_t r = 0; r < corners.records.size(); ++r)
      if (corners.integer(r, "wfr_index") == plate) positions.push_back(corners.value(r, "wfr_position"));
    return positions;
  }
};

TEST_F(POXWebFrames, APlatedWebFrameIsAGridOfPlatesWithCornersByCoordinateOrByPlane) {
  box_ship();
  // A web frame at 50 m between a wing bulkhead 4 m to starboard, the bottom, the side shell and a deck at 4.2 m:
  // 6 m wide and 4.2 m high, in plates of 2 x 1.5 m: three strips of three plates.
  FV_physical_plane_class& wing = insert_plane(vector_make(0, 1, 0, -4));
  FV_physical_plane_class& deck = insert_plane(vector_make(0, 0, 1, -4.2));
  // The planes in braces bound the partial plane: 5 is the bottom and 4 the side shell, so the
  // frame spans y = 4 to 10 m and z = 0 to 4.2 m.
  FV_physical_plane_class& web =
      insert_partial_plane(vector_make(1, 0, 0, -50), {&wing, FV_physical_plane(5), FV_physical_plane(4), &deck});
  web.name = "Web frame";
  // The height of the standard plate serves as its thickness: 12 becomes 12.000 in the records.
  structural_data("<Plates><Plate><Name>WF</Name><Plate_id>" + GUID_to_text(web.GUID) +
                  "</Plate_id><Standard_plate_dimensions_length>2</Standard_plate_dimensions_length>"
                  "<Standard_plate_dimensions_breadth>1.5</Standard_plate_dimensions_breadth>"
                  "<Standard_plate_dimensions_height>12</Standard_plate_dimensions_height></Plate></Plates>");
  const pox_file file = written();
  const pox_section& plates = file["hfwfr1_t"];
  ASSERT_EQ(plates.record_count, 9);
  // The plates of one frame have equal records, the name TP:1001 included; what tells them apart
  // is the ordinal that their corners carry. At 0.5 m a frame, 50 m is frame 100.
  for (const auto& record : plates.records)
    EXPECT_EQ(record, (std::vector<std::string>{"FE1001", "TP:1001", "12.000", "A", "1", "S", "a", "100", "100", " ",
                                                "Web frame", " ", "0.000", "0.000"}));
  const pox_section& corners = file["hfwfr1p_t"];
  // A set, because each plate has several corners; it must hold 1 to 9 without a gap or an extra
  // number.
  std::set<long> ordinals;
  for (std::size_t r = 0; r < corners.records.size(); ++r) ordinals.insert(corners.integer(r, "wfr_index"));
  EXPECT_EQ(ordinals, (std::set<long>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  const std::string l = "L" + std::to_string(wing.ID);
  const std::string d = "D" + std::to_string(deck.ID);
  // The first plate from the wing bulkhead at the bottom; y counts to port.
  EXPECT_EQ(positions_of_plate(corners, 1),
            (std::vector<std::string>{l + "; Z=0.0", "Y=-6000.0; Z=0.0", "Y=-6000.0; Z=1500.0", l + "; Z=1500.0"}));
  // The middle plate touches no plane.
  EXPECT_EQ(positions_of_plate(corners, 5), (std::vector<std::string>{"Y=-6000.0; Z=1500.0", "Y=-8000.0; Z=1500.0",
                                                                      "Y=-8000.0; Z=3000.0", "Y=-6000.0; Z=3000.0"}));
  // The last plate at the shell under the deck, 1.2 m high.
  EXPECT_EQ(positions_of_plate(corners, 9), (std::vector<std::string>{"Y=-8000.0; Z=3000.0", "SHELL; Z=3000.0",
                                                                      "Y=-10000.0; " + d, "Y=-8000.0; " + d}));
  // Between two corners on the shell the plate follows it.
  EXPECT_EQ(positions_of_plate(corners, 6),
            (std::vector<std::string>{"Y=-8000.0; Z=1500.0", "SHELL; Z=1500.0", "SHELL; SHELL", "SHELL; Z=3000.0",
                                      "Y=-8000.0; Z=3000.0"}));
  EXPECT_EQ(corners.value(0, "wfr_sym"), "1");
  EXPECT_EQ(corners.value(0, "wfr_flangeml"), "B");
}

TEST_F(POXWebFrames, ABulkheadWithoutPlateSizeIsOnePlateBoundedByItsEdges) {
  box_ship();
  // Halfway between two frames, so that the frame text needs its decimals: 50.25 / 0.5 = 100.50.
  FV_physical_plane_class& bulkhead = insert_plane(vector_make(1, 0, 0, -50.25));
  bulkhead.name = "Bulkhead";
  // This plane and the next cross the bulkhead, yet they are not among the edges expected below,
  // which name just the shell and the top deck.
  insert_plane(vector_make(0, 1, 0, -4));
  insert_plane(vector_make(0, 0, 1, -5));
  const pox_file file = written();
  const pox_section& plates = file["hfwfr1_t"];
  ASSERT_EQ(plates.record_count, 1);
  EXPECT_EQ(plates.records[0], (std::vector<std::string>{"FE1001", "TP:1001", "7.000", "F", "1", "S", "a", "100.50",
                                                         "100.50", " ", "Bulkhead", " ", "0.000", "0.000"}));
  // Forward of midships, so its moulded line is forward. Its edges: the two side shells and the top deck, which runs
  // from starboard to port; the bottom is left out.
  rows corners;
  for (const auto& record : file["hfwfr1p_t"].records) corners.push_back({record[0], record[1], record[2]});
  // Sorted so that the result does not depend on the order in which the edges are written.
  std::sort(corners.begin(), corners.end());
  EXPECT_EQ(corners, (rows{{"1", "SHELL", "0"}, {"1", "SHELL", "1"}, {"1", "Tdeck", "3"}}));
}

TEST_F(POXWebFrames, WebGroupsFollowTheWebFramesWithTheirOwnPlatesAndCorners) {
  box_ship();
  // Two bulkheads without a plate size give one plate each and take ordinals 1 and 2, which leaves
  // 3 and 4 for the web groups.
  insert_plane(vector_make(1, 0, 0, -30));
  insert_plane(vector_make(1, 0, 0, -60));
  FV_physical_plane_class& wing = insert_plane(vector_make(0, 1, 0, -4));
  // Shared by both groups: from 10 to 20 m, which is frame 20 to 40, at a spacing of 0.7 m,
  // written as 700.
  const std::string ends =
      "<Begin_of_group><Distance>10</Distance></Begin_of_group>"
      "<End_of_group><Distance>20</Distance></End_of_group>"
      "<Centre_to_centre_distance>0.7</Centre_to_centre_distance>";
  // The side webs name a plane to follow and a plane to stop at for both ends, while the floors
  // name just a plane to follow at their beginning. The GUID ending in FE comes out as Tdeck and
  // the one ending in FF as SHELL.
  structural_data(
      "<Webs><Web><Name>Side webs</Name>" + ends +
      "<Constant_web_height>1</Constant_web_height><Web_height>0.85</Web_height><Web_thickness>9</Web_thickness>"
      "<Flange_breadth>150</Flange_breadth><Flange_thickness>12</Flange_thickness><Side>sb_only</Side>"
      "<Begin_plane_definition><Along_plane_GUID>" +
      GUID_to_text(wing.GUID) +
      "</Along_plane_GUID><Intersecting_plane_GUID>000000000000000000000000000000FE</Intersecting_plane_GUID>"
      "</Begin_plane_definition><End_plane_definition><Along_plane_GUID>" +
      GUID_to_text(wing.GUID) + "</Along_plane_GUID><Intersecting_plane_GUID>" +
      GUID_to_text(FV_physical_plane(5)->GUID) +
      "</Intersecting_plane_GUID></End_plane_definition></Web>"
      "<Web><Name>Floors</Name>" +
      ends +
      "<Web_height>-0.2</Web_height><Constant_web_height>1</Constant_web_height>"
      "<Begin_plane_definition><Along_plane_GUID>000000000000000000000000000000FF</Along_plane_GUID>"
      "</Begin_plane_definition></Web></Webs>");
  const pox_file file = written();
  const pox_section& plates = file["hfwfr1_t"];
  ASSERT_EQ(plates.record_count, 2 + 2);
  // Web groups are numbered in a series of their own from 2001, one number a group, apart from the
  // 1001 of the web frames.
  EXPECT_EQ(plates.records[2], (std::vector<std::string>{"FE2001", "TP:2001", "9.000", "A", "1", "S", "700", "20", "40",
                                                         " ", "Side webs", " ", "0.000", "0.000"}));
  EXPECT_EQ(plates.value(3, "wfr_pfunele"), "FE2002");
  const pox_section& corners = file["hfwfr1p_t"];
  rows side_webs;
  rows floors;
  // Column 0 is the plate's ordinal; columns 4 and 5 are the breadth and thickness of the flange.
  for (const auto& record : corners.records) {
    if (record[0] == "3") side_webs.push_back({record[1], record[4], record[5]});
    if (record[0] == "4") floors.push_back({record[1], record[4], record[5]});
  }
  // The side webs run along the wing bulkhead from the main deck to the bottom plane, 850 mm deep, with a flange.
  const std::string l = "L" + std::to_string(wing.ID);
  const std::string bottom = "D" + std::to_string(FV_physical_plane(5)->ID);
  // The corners go down the bulkhead and back up the free edge 850 mm from it. The flange of 150 x
  // 12 stands on the middle point of that free edge and is zero at the other points.
  EXPECT_EQ(side_webs, (rows{{l + ";Tdeck", "0.000", "0.000"},
                             {l, "0.000", "0.000"},
                             {l + ";" + bottom, "0.000", "0.000"},
                             {l + "+850;" + bottom, "0.000", "0.000"},
                             {l + "+850", "150.000", "12.000"},
                             {l + "+850;Tdeck", "0.000", "0.000"}}));
  ASSERT_EQ(floors.size(), 4U);
  // The web height of -0.2 m becomes an offset of -200. Nothing follows the semicolon, since no
  // intersecting plane was given; the gap is reported in the messages and the plate is still
  // written.
  EXPECT_EQ(floors[3][0], "SHELL-200;");
  EXPECT_NE(messages().find("In web Floors not all girder boundaries have been given."), std::string::npos);
}

TEST_F(POXWebFrames, FrameTextsAndAPlateWithoutSize) {
  box_ship();
  // The position is divided by the frame spacing of 0.5 m: 50.002 gives 100.004, written as the
  // whole frame 100, while 50.01 gives 100.02 and keeps its decimals. Aft of frame 0 the number is
  // negative.
  EXPECT_EQ(POX_frame_number_text(50.002), "100");
  EXPECT_EQ(POX_frame_number_text(50.01), "100.02");
  EXPECT_EQ(POX_frame_number_text(-2), "-4");
  FV_physical_plane_class& bulkhead = insert_plane(vector_make(1, 0, 0, -30));
  // The breadth is given but the length is not; one absent size is enough to give up the grid and
  // write a single plate with a message.
  structural_data(
      "<Plates><Plate><Name>Flat</Name><Plate_id>" + GUID_to_text(bulkhead.GUID) +
      "</Plate_id><Standard_plate_dimensions_breadth>1.5</Standard_plate_dimensions_breadth></Plate></Plates>");
  const pox_file file = written();
  EXPECT_EQ(file["hfwfr1_t"].record_count, 1);
  EXPECT_NE(messages().find("The standard plate \"Flat\" has no length or no breadth, so the web frame is written as "
                            "one plate."),
            std::string::npos);
}

}  // namespace
}  // namespace sombrelk
