/*
 * Checks how stiffener groups reach the written file, first as separate texts and then as whole
 * records. The text test calls the formatting functions directly with a member built in place, so
 * it needs no ship. The ship test puts planes in a box ship, hands over groups as XML that names
 * these planes by GUID, writes the file and reads three of its sections back. The order matters:
 * the planes must exist before the XML is put together, since their GUIDs go into it, and the file
 * must be written after both.
 */
#include <gtest/gtest.h>

#include "layout/structure/pox_stiffeners.hpp"
#include "tests/shared/layout/pox_ship.hpp"

namespace sombrelk {
namespace {

// Adds nothing to the shared ship fixture; it gives the test that needs a ship a suite name of its
// own.
class POXStiffeners : public POXShip {};

TEST(POXStiffenerTexts, MouldedLinesPointsAndRotations) {
  using enum moulded_line_type;
  // The last argument is the letter for right. On the moulded line itself no side letter shows and
  // the text is ML; at the top it is O followed by the letter of the side, so right gives OR when
  // that letter is R and OF when it is F.
  EXPECT_EQ(POX_stiffener_ml_text(moulded_line, left, "L", "R"), "ML");
  EXPECT_EQ(POX_stiffener_ml_text(top, right, "L", "R"), "OR");
  EXPECT_EQ(POX_stiffener_ml_text(top, right, "R", "F"), "OF");
  // The flag stands for a relative rotation and puts an R before the angle, which has one decimal
  // in either case.
  EXPECT_EQ(POX_rotation_text(45, true), "R45.0");
  EXPECT_EQ(POX_rotation_text(45, false), "45.0");
  poseidon_member_stiffeners_type s;
  // In metres, while the texts are in millimetres with one decimal: z = 0.5 becomes 500.0.
  const vector_type0 p = vector_make(0, -1.25, 0.5);
  struct row {
    zijde_type side;
    std::uint8_t kind;
    std::uint8_t start_interpolation, end_interpolation;
    bool use_start;
    std::string text;
  };
  // The member kind picks the coordinate: 1 and 2 give Y, 3 gives Z and 5 gives an empty text. For
  // kind 0 the interpolation of the chosen end decides, so with 2 at the start and 0 at the end
  // the same member gives Z=500.0 for its start and nothing for its end. Port turns the sign of y,
  // so -1.25 m comes out as 1250.0; starboard and no specific side keep it.
  for (const row& r :
       {row{zijde_type::sb_only, 2, 1, 1, true, "Y=-1250.0"}, row{zijde_type::ps_only, 2, 1, 1, true, "Y=1250.0"},
        row{zijde_type::sb_only, 3, 1, 1, true, "Z=500.0"}, row{zijde_type::sb_only, 0, 2, 0, true, "Z=500.0"},
        row{zijde_type::sb_only, 0, 2, 0, false, ""}, row{zijde_type::no_specific_side, 1, 1, 1, false, "Y=-1250.0"},
        row{zijde_type::sb_only, 5, 1, 1, true, ""}}) {
    s.side = r.side;
    s.member_kind = r.kind;
    s.start_interpolation = r.start_interpolation;
    s.end_interpolation = r.end_interpolation;
    // The cast makes a failure print the kind as a number; a std::uint8_t would go to the stream
    // as a character.
    EXPECT_EQ(POX_stiffener_point_text(r.use_start, p, s), r.text) << int(r.kind);
  }
}

TEST_F(POXStiffeners, EveryGroupIsOneRecordOnItsPlateOrMember) {
  box_ship();
  // A plane is given by a, b, c and d of ax + by + cz + d = 0, so these three are x = 50, z = 6
  // and y = 3 m.
  FV_physical_plane_class& web = insert_plane(vector_make(1, 0, 0, -50));
  FV_physical_plane_class& deck = insert_plane(vector_make(0, 0, 1, -6));
  FV_physical_plane_class& wing = insert_plane(vector_make(0, 1, 0, -3));
  // The second web plate group has just a spacing and the second longitudinal group has no number
  // of stiffeners, so that the texts for absent values are tested too. The bar in WS|1 has to come
  // out as a hyphen.
  structural_data(
      "<Web_plates_stiffeners><Web_plate_stiffeners><Name>WS|1</Name><Web_plate>" + GUID_to_text(web.GUID) +
      "</Web_plate><Start_point_stiffener_breadth>1.5</Start_point_stiffener_breadth>"
      "<Start_point_stiffener_height>2.25</Start_point_stiffener_height>"
      "<Centre_to_centre_distance>0.6</Centre_to_centre_distance><Number_of_stiffeners>12</Number_of_stiffeners>"
      "<Side>sb_only</Side><Moulded_line><Moulded_line_plate>9</Moulded_line_plate>"
      "<Moulded_line_thickness_stiffener>5</Moulded_line_thickness_stiffener></Moulded_line>"
      "<Type_of_stiffener>3</Type_of_stiffener><Dimensions_of_stiffener>300*12*100*15</Dimensions_of_stiffener>"
      "</Web_plate_stiffeners><Web_plate_stiffeners><Centre_to_centre_distance>0.5625</Centre_to_centre_distance>"
      "</Web_plate_stiffeners></Web_plates_stiffeners>"
      "<Longitudinal_stiffeners_on_longitudinal_members><Longitudinal_stiffener_on_longitudinal_members>"
      "<Stiffened_member>" +
      GUID_to_text(wing.GUID) +
      "</Stiffened_member><Startpoint_length>10</Startpoint_length>"
      "<Endpoint_length>40</Endpoint_length><Start_startpoint_height>1</Start_startpoint_height>"
      "<End_startpoint_height>1.5</End_startpoint_height><Start_endpoint_height>4</Start_endpoint_height>"
      "<Centre_to_centre_distance>0.65</Centre_to_centre_distance><Number_of_stiffeners>5</Number_of_stiffeners>"
      "<Rotation_of_stiffener>45</Rotation_of_stiffener><Relative_rotation>1</Relative_rotation>"
      "</Longitudinal_stiffener_on_longitudinal_members><Longitudinal_stiffener_on_longitudinal_members>"
      "<Stiffened_member>" +
      GUID_to_text(wing.GUID) +
      "</Stiffened_member><Start_endpoint_height>4</Start_endpoint_height>"
      "<End_endpoint_height>5</End_endpoint_height></Longitudinal_stiffener_on_longitudinal_members>"
      "</Longitudinal_stiffeners_on_longitudinal_members>"
      "<Transverse_stiffeners_on_longitudinal_members><Transverse_stiffener_on_longitudinal_members>"
      "<Stiffened_member>" +
      GUID_to_text(deck.GUID) +
      "</Stiffened_member><Startpoint_length>20</Startpoint_length>"
      "<Endpoint_length>30</Endpoint_length><Start_startpoint_breadth>2</Start_startpoint_breadth>"
      "<End_endpoint_breadth>8</End_endpoint_breadth><Side>ps_only</Side>"
      "<Centre_to_centre_distance>0.65</Centre_to_centre_distance></Transverse_stiffener_on_longitudinal_members>"
      "</Transverse_stiffeners_on_longitudinal_members>");
  const pox_file file = written();
  const pox_section& web_plates = file["hfwfr2a_t"];
  EXPECT_EQ(web_plates.field_count, 18);
  // Stops the test if a record is absent, because the indexing below would then read past the end.
  // In the first record the spacing of 0.6 m becomes 600, and the second and fourth dimension get
  // a decimal: 12 becomes 12.0.
  ASSERT_EQ(web_plates.record_count, 2);
  // The plate that the web frame on that plane has in the plate section.
  EXPECT_EQ(web_plates.records[0], (std::vector<std::string>{"WS-1",
                                                             "Y=1500.0;Z=2250.0",
                                                             "12",
                                                             "600",
                                                             "T",
                                                             "300*12.0*100*15.0",
                                                             "Y=0.0;Z=0.0",
                                                             "ML",
                                                             "0",
                                                             "S",
                                                             "TP:1001",
                                                             "1",
                                                             "",
                                                             "",
                                                             "",
                                                             "0.000",
                                                             "0.000",
                                                             "0.000",
                                                             "0.000",
                                                             ""}));
  EXPECT_EQ(file["hfwfr1_t"].value(0, "wfr_pname"), "TP:1001");
  // 0.5625 m is exactly 562.5 mm, so this pins down that a half is rounded up.
  EXPECT_EQ(web_plates.value(1, "wfr_sdy"), "563");
  // Without a moulded line in the XML the text is O and a letter that differs by section: R here,
  // O for the longitudinals and F for the transverses.
  EXPECT_EQ(web_plates.value(1, "wfr_sml"), "OR");

  const pox_section& longitudinals = file["pmqld2_t"];
  EXPECT_EQ(longitudinals.field_count, 23);
  ASSERT_EQ(longitudinals.record_count, 2);
  // The file names a member by a letter and the ID of its plane: L for this longitudinal bulkhead,
  // D for the deck in the transverse section.
  const std::string l = "L" + std::to_string(wing.ID);
  // Lengths become frame numbers at 0.5 m a frame: 10 m is frame 20 and 40 m is frame 80.
  EXPECT_EQ(longitudinals.value(0, "qld_sframeno"), "20.00");
  EXPECT_EQ(longitudinals.value(0, "qld_sendframeno"), "80.00");
  EXPECT_EQ(longitudinals.value(0, "qld_sfunele"), l);
  EXPECT_EQ(longitudinals.value(0, "qld_sstart"), "Z=1000.0");
  EXPECT_EQ(longitudinals.value(0, "qld_sabstand"), "Y=650.0");
  // A number of stiffeners takes the place of the end point: the first group gives n=5 though it
  // also has an end height of 4 m, while the second, without a number, gives Z=4000.0.
  EXPECT_EQ(longitudinals.value(0, "qld_send"), "n=5");
  EXPECT_EQ(longitudinals.value(0, "qld_sstarte"), "Z=1500.0");
  EXPECT_EQ(longitudinals.value(0, "qld_sende"), "");
  EXPECT_EQ(longitudinals.value(0, "qld_srot"), "R45.0");
  EXPECT_EQ(longitudinals.value(0, "qld_sml"), "OO");
  // The group has no type and no dimensions, so it falls back on FB and zero sizes.
  EXPECT_EQ(longitudinals.value(0, "qld_stype"), "FB");
  EXPECT_EQ(longitudinals.value(0, "qld_sdim"), "0*0.0");
  EXPECT_EQ(longitudinals.value(1, "qld_send"), "Z=4000.0");
  EXPECT_EQ(longitudinals.value(1, "qld_sende"), "Z=5000.0");

  const pox_section& transverses = file["pmtst_t"];
  EXPECT_EQ(transverses.field_count, 17);
  ASSERT_EQ(transverses.record_count, 1);
  EXPECT_EQ(transverses.value(0, "tst_funele"), "D" + std::to_string(deck.ID));
  EXPECT_EQ(transverses.value(0, "tst_fiframeno"), "40.00");
  EXPECT_EQ(transverses.value(0, "tst_laframeno"), "60.00");
  EXPECT_EQ(transverses.value(0, "tst_start"), "Y=2000.0");
  EXPECT_EQ(transverses.value(0, "tst_end"), "Y=8000.0");
  // The spacing is a bare number of millimetres here, while the longitudinals write it with an
  // axis and a decimal, as Y=650.0.
  EXPECT_EQ(transverses.value(0, "tst_ainxdiv"), "650");
  EXPECT_EQ(transverses.value(0, "tst_sym"), "P");
  EXPECT_EQ(transverses.value(0, "tst_ml"), "OF");
}

}  // namespace
}  // namespace sombrelk
