/*
 * Tests how a structural specification is read from XML into lists with a count each, and how the
 * plane GUIDs and profile texts in it are interpreted. The fixture writes the XML to a temporary
 * file, has it read into a new specification and collects what the user is told on the way. Lists
 * are counted from 1, and profile dimensions are held as five texts. Odd values are converted or
 * replaced without a message, while a list that is too long or a file that breaks off gives one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "layout/planes/physical_planes.hpp"
#include "layout/planes/reference_planes.hpp"
#include "layout/structure/profile_texts.hpp"
#include "layout/structure/structural_data.hpp"
#include "tests/shared/layout/layout_model.hpp"
#include "tests/support/files.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

class StructuralData : public LayoutModel {
 protected:
  // The file always gets the same name, which the test of the broken file looks for in the
  // message.
  std::unique_ptr<poseidon_specification_type> read(std::string_view xml) {
    make_file(folder / "ship.posspec", xml);
    auto specification = std::make_unique<poseidon_specification_type>();
    read_poseidon_specification_file(folder / "ship.posspec", *specification);
    return specification;
  }

  temporary_folder folder;
  // Collects the messages given during reading, so that a test can also require that there were
  // none.
  scripted_user user;
};

TEST_F(StructuralData, EveryListIsReadWithItsConversions) {
  // The input mixes the spellings that the reader has to cope with: blanks inside a number,
  // decimal commas, exponents with E or d, GUIDs with and without braces and hyphens, choices out
  // of range, and empty elements. Each list is checked below in the order of the input.
  const auto s = read(R"(<?xml version="1.0"?>
<Ship_design>
 <Deckloads><Deckload><PoseidonID> 1 205 </PoseidonID><Physical_plane_GUID>{0A1B2C3D-0001-0002-0003-00000000000A}</Physical_plane_GUID>
  <Static_load>12,5</Static_load><Wheel_area_harbour>2.5E-1</Wheel_area_harbour></Deckload>
  <Deckload><PoseidonID>5</PoseidonID></Deckload><Deckload></Deckload></Deckloads>
 <Webs><Web><Name>W|1</Name>
  <Begin_of_group><Distance>-inf</Distance></Begin_of_group>
  <End_of_group><Distance>12,5</Distance><Referenced_plane_GUID>7</Referenced_plane_GUID><Derived_absolute_value>99</Derived_absolute_value></End_of_group>
  <Centre_to_centre_distance>2.5</Centre_to_centre_distance><Group_orientation>7</Group_orientation>
  <Flange_breadth>150</Flange_breadth><Constant_web_height>true</Constant_web_height>
  <Begin_plane_definition><Intersecting_plane_GUID>abc</Intersecting_plane_GUID></Begin_plane_definition>
  <End_plane_definition><Offset_plane_GUID>0a1b2c3d000100020003000000000001</Offset_plane_GUID></End_plane_definition>
  <Offset_end_plane_definition>0.3</Offset_end_plane_definition><Side>SB_AND_PS</Side></Web>
  <Web></Web><Web><Side>starboard</Side><Group_orientation>-1</Group_orientation><Constant_web_height>1</Constant_web_height></Web></Webs>
 <Girders><Girder><Name>G</Name><Side>ps_only</Side></Girder></Girders>
 <Web_plates_stiffeners><Web_plate_stiffeners><Name>S</Name><Web_plate>FF</Web_plate>
  <Start_point_stiffener_breadth>1.5</Start_point_stiffener_breadth><End_point_stiffener_height>3d0</End_point_stiffener_height>
  <Number_of_stiffeners>4</Number_of_stiffeners>
  <Moulded_line><Moulded_line_plate>12</Moulded_line_plate><Moulded_line_thickness_stiffener>3</Moulded_line_thickness_stiffener></Moulded_line>
  <Type_of_stiffener>9</Type_of_stiffener><Dimensions_of_stiffener>250*10</Dimensions_of_stiffener></Web_plate_stiffeners></Web_plates_stiffeners>
 <Longitudinal_stiffeners_on_longitudinal_members><Longitudinal_stiffener_on_longitudinal_members>
  <Startpoint_length>10</Startpoint_length><Endpoint_length>30</Endpoint_length>
  <Start_startpoint_breadth>1</Start_startpoint_breadth><Start_endpoint_height>2</Start_endpoint_height>
  <End_startpoint_breadth>3</End_startpoint_breadth><End_endpoint_height>4</End_endpoint_height>
  <Start_interpolation>5</Start_interpolation><End_interpolation>2</End_interpolation>
  <Rotation_of_stiffener>45</Rotation_of_stiffener><Relative_rotation>1</Relative_rotation>
  <Dimensions_of_stiffener>250*</Dimensions_of_stiffener></Longitudinal_stiffener_on_longitudinal_members>
 </Longitudinal_stiffeners_on_longitudinal_members>
 <Transverse_stiffeners_on_longitudinal_members><Transverse_stiffener_on_longitudinal_members>
  <Relative_rotation>true</Relative_rotation><Dimensions_of_stiffener>1*2*3*4*5*6*7</Dimensions_of_stiffener>
 </Transverse_stiffener_on_longitudinal_members></Transverse_stiffeners_on_longitudinal_members>
 <Plates><Plate><Name>Shell</Name><Plate_id>000000000000000000000000000000FF</Plate_id>
  <Standard_plate_dimensions_length>2000</Standard_plate_dimensions_length><Standard_plate_dimensions_breadth>1500</Standard_plate_dimensions_breadth>
  <Standard_plate_dimensions_height>12</Standard_plate_dimensions_height><Moulded_line>9</Moulded_line></Plate></Plates>
</Ship_design>
)");
  EXPECT_TRUE(user.messages.empty());
  ASSERT_EQ(s->deckload_count, 3);
  // The blanks around and inside " 1 205 " are dropped, which leaves one number and not two.
  EXPECT_EQ(s->deckloads[1].poseidon_ID, 1205);
  EXPECT_EQ(s->deckloads[1].deck_plane, text_to_GUID("0A1B2C3D-0001-0002-0003-00000000000A"));
  EXPECT_FLOAT_EQ(s->deckloads[1].static_load, 12.5F);
  EXPECT_FLOAT_EQ(s->deckloads[1].wheel_area_harbour, 0.25F);
  EXPECT_EQ(s->deckloads[2].poseidon_ID, 5);
  EXPECT_EQ(s->deckloads[2].static_load, 0);
  // An empty element still takes a place in the list. Its ID becomes 1000, whereas a load that is
  // not given is 0.
  EXPECT_EQ(s->deckloads[3].poseidon_ID, 1000);

  ASSERT_EQ(s->web_count, 3);
  const poseidon_web_group_type& w = s->webs[1];
  EXPECT_EQ(w.name, "W|1");
  // The distance "-inf" sets the kind and is no number; "12,5" below gives a finite kind with a
  // value.
  EXPECT_EQ(w.begin_of_group.kind, RV_oneindig_type::minus_infinite);
  EXPECT_EQ(w.end_of_group.kind, RV_oneindig_type::finite);
  EXPECT_EQ(w.end_of_group.value, 12.5);
  // The element is named for a GUID, but it holds a plain number here and is read as one.
  EXPECT_EQ(w.end_of_group.reference, 7);
  EXPECT_EQ(w.end_of_group.resolved, 0);  // the derived value is the model's to give
  EXPECT_EQ(w.centre_to_centre_distance, 2.5);
  // A 7 is none of the orientations and ends up as unnamed, not as the default that an absent
  // element gets.
  EXPECT_EQ(w.group_orientation, group_orientation_type::unnamed);
  EXPECT_EQ(w.flange_breadth, 150);
  // The word true does not set a flag, but the 1 in the third web does. Relative_rotation follows
  // the same rule further down.
  EXPECT_FALSE(w.constant_web_height);
  // The element decides the place in the definition: an intersecting plane goes to place 2 and an
  // offset plane to place 3. Places that are not mentioned keep a null GUID.
  EXPECT_EQ(w.begin_plane_definition[2], text_to_GUID("abc"));
  EXPECT_TRUE(GUID_is_null(w.begin_plane_definition[1]));
  // Lower case without hyphens gives the same GUID as the usual form.
  EXPECT_EQ(w.end_plane_definition[3], text_to_GUID("0A1B2C3D-0001-0002-0003-000000000001"));
  EXPECT_EQ(w.offset_end_plane_definition, 0.3);
  EXPECT_EQ(w.side, zijde_type::sb_and_ps);
  // The second web is empty, so these are the defaults. They are not all zero: distance and height
  // start at 1 and both thicknesses at 7, so code that expects 0 for a missing value would go
  // wrong.
  const poseidon_web_group_type& bare = s->webs[2];
  EXPECT_EQ(bare.centre_to_centre_distance, 1.0);
  EXPECT_EQ(bare.web_height, 1.0);
  EXPECT_EQ(bare.group_orientation, group_orientation_type::vertical);
  EXPECT_EQ(bare.web_thickness, 7.0);
  EXPECT_EQ(bare.flange_thickness, 7.0);
  EXPECT_EQ(bare.flange_breadth, 0.0);
  EXPECT_EQ(bare.side, zijde_type::sb_and_ps);
  EXPECT_EQ(s->webs[3].side, zijde_type::sb_only);
  // The -1 becomes longitudinal, while the 7 in the first web became unnamed, so the two are not
  // treated alike.
  EXPECT_EQ(s->webs[3].group_orientation, group_orientation_type::longitudinal);
  EXPECT_TRUE(s->webs[3].constant_web_height);
  ASSERT_EQ(s->girder_count, 1);
  // The case of the text does not matter, as SB_AND_PS was understood above and ps_only is here.
  EXPECT_EQ(s->girders[1].side, zijde_type::ps_only);

  ASSERT_EQ(s->web_plate_stiffener_count, 1);
  const poseidon_web_plate_stiffeners_type& p = s->web_plate_stiffeners[1];
  EXPECT_EQ(p.web_plate.data1, 0xFF000000U);  // short texts are filled up with zeros
  EXPECT_EQ(p.start_point.y, 1.5);
  // The exponent may be written with a d, so "3d0" is 3.
  EXPECT_EQ(p.end_point.z, 3);
  EXPECT_EQ(p.number_of_stiffeners, 4);
  // A 12 is none of the moulded lines and becomes unnamed, while the 3 below is one of them.
  EXPECT_EQ(p.moulded_line_plate, moulded_line_type::unnamed);
  EXPECT_EQ(p.moulded_line_thickness_stiffener, moulded_line_type::fore);
  EXPECT_EQ(p.type_of_stiffener, profile_type::tapered_flange_T);
  // The text is split at each star, and places without a part hold "0".
  EXPECT_EQ(p.dimensions_of_stiffener, (profile_dimensions_type{"250", "10", "0", "0", "0"}));

  ASSERT_EQ(s->longitudinal_stiffener_count, 1);
  const poseidon_member_stiffeners_type& m = s->longitudinal_stiffeners[1];
  // Points 1 and 2 are the startpoint and endpoint of the start line, and points 3 and 4 those of
  // the end line. The two lengths are given once and shared, so 10 goes to points 1 and 3 and 30
  // to points 2 and 4.
  EXPECT_EQ(m.point_1.x, 10);
  EXPECT_EQ(m.point_3.x, 10);
  EXPECT_EQ(m.point_2.x, 30);
  EXPECT_EQ(m.point_4.x, 30);
  EXPECT_EQ(m.point_1.y, 1);
  EXPECT_EQ(m.point_2.z, 2);
  EXPECT_EQ(m.point_3.y, 3);
  EXPECT_EQ(m.point_4.z, 4);
  // The 5 is brought down to 3, while the 2 below is kept as it is.
  EXPECT_EQ(m.start_interpolation, 3);
  EXPECT_EQ(m.end_interpolation, 2);
  EXPECT_EQ(m.rotation_of_stiffener, 45);
  EXPECT_TRUE(m.relative_rotation);
  // The input names no kind for this stiffener, so the 2 is supplied by the reading side.
  EXPECT_EQ(m.kind, 2);
  // Nothing follows the star in "250*", and the second place then holds "0", not an empty text.
  EXPECT_EQ(m.dimensions_of_stiffener, (profile_dimensions_type{"250", "0", "0", "0", "0"}));
  ASSERT_EQ(s->transverse_stiffener_count, 1);
  EXPECT_FALSE(s->transverse_stiffeners[1].relative_rotation);
  // Parts beyond the fifth have no place.
  EXPECT_EQ(s->transverse_stiffeners[1].dimensions_of_stiffener, (profile_dimensions_type{"1", "2", "3", "4", "5"}));

  ASSERT_EQ(s->plate_count, 1);
  // All 32 digits are written out here, so nothing is filled up and the FF stays at the end,
  // unlike the short FF of the web plate above.
  EXPECT_EQ(s->plates[1].plate_id, shell_plane_GUID);
  EXPECT_EQ(s->plates[1].standard_plate_dimensions.x, 2000);
  EXPECT_EQ(s->plates[1].standard_plate_dimensions.y, 1500);
  EXPECT_EQ(s->plates[1].standard_plate_dimensions.z, 12);
  // For a plate the 9 gives the moulded line, where the 12 of the web plate stiffeners gave
  // unnamed.
  EXPECT_EQ(s->plates[1].moulded_line, moulded_line_type::moulded_line);
}

TEST_F(StructuralData, AnEmptyOrMissingFileGivesEmptyListsSilently) {
  auto s = read("<Ship_design></Ship_design>");
  EXPECT_EQ(s->deckload_count + s->web_count + s->girder_count + s->web_plate_stiffener_count +
                s->longitudinal_stiffener_count + s->transverse_stiffener_count + s->plate_count,
            0);
  // The count is set to something else first, to show that reading clears the lists even when
  // there is no file to read.
  s->web_count = 4;
  read_poseidon_specification_file(folder / "absent.posspec", *s);
  EXPECT_EQ(s->web_count, 0);
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(StructuralData, AListKeepsItsFirstHundredElementsAndTheUserHearsOfTheRest) {
  std::string xml = "<Ship_design><Girders>";
  for (int i = 1; i <= 120; ++i) xml += "<Girder><Name>G" + std::to_string(i) + "</Name></Girder>";
  xml += "</Girders><Plates><Plate><Name>P</Name></Plate></Plates></Ship_design>";
  const auto s = read(xml);
  EXPECT_EQ(s->girder_count, 100);
  // The 20 girders that do not fit must not overwrite the last place, so it holds G100 and not
  // G120.
  EXPECT_EQ(s->girders[100].name, "G100");
  EXPECT_EQ(s->girders[99].name, "G99");
  EXPECT_EQ(s->plate_count, 1);  // reading goes on after the full list
  // There is one message for the whole list, with the number left out, not one for each element.
  ASSERT_EQ(user.messages.size(), 1U);
  EXPECT_NE(user.messages[0].text.find("\"Girder\""), std::string::npos);
  EXPECT_NE(user.messages[0].text.find("20 more"), std::string::npos);
}

TEST_F(StructuralData, ABrokenFileKeepsWhatWasReadAndSaysSo) {
  const auto s = read("<Ship_design><Webs><Web><Name>A</Name></Web><Web><Name>B</Name></Web><Web><Na");
  // The text breaks off inside the name of the third web. That web had already been opened and so
  // it counts, though incomplete; code that uses the list after such a message can meet a partly
  // filled last element.
  EXPECT_EQ(s->web_count, 3);
  EXPECT_EQ(s->webs[2].name, "B");
  ASSERT_EQ(user.messages.size(), 1U);
  EXPECT_NE(user.messages[0].text.find("could not be read completely"), std::string::npos);
  EXPECT_NE(user.messages[0].text.find("ship.posspec"), std::string::npos);
}

TEST_F(StructuralData, PlaneGUIDsResolveToThePseudoPlanesPhysicalPlanesAndReferencePlanes) {
  FV_physical_plane_class& physical = FV_insert_new_physical_plane(1);
  auto made = std::make_unique<RV_reference_plane_class>();
  made->ID = 4;
  made->GUID = text_to_GUID("11111111-2222-3333-4444-555555555555");
  // The plane is handed over here, so `made` must not be used any more. The test finds the plane
  // again by its GUID and knows it by its ID of 4.
  RV_insert_reference_plane(std::move(made), RV_highest_reference_plane_position() + 1);

  // The shell and the main deck resolve as reference planes although the test inserted neither.
  // Their IDs are negative, which keeps them apart from the inserted plane with ID 4.
  EXPECT_EQ(resolve_structural_plane(shell_plane_GUID).reference->ID, -1);
  EXPECT_EQ(resolve_structural_plane(main_deck_plane_GUID).reference->ID, -2);
  EXPECT_EQ(resolve_structural_plane(physical.GUID).physical, &physical);
  EXPECT_EQ(resolve_structural_plane(text_to_GUID("11111111-2222-3333-4444-555555555555")).reference->ID, 4);
  // A GUID that belongs to no plane gives a result that tests false, which has to be checked
  // before either pointer is followed.
  EXPECT_FALSE(resolve_structural_plane(text_to_GUID("99")));
}

TEST(ProfileTexts, ChangingTheTypeKeepsTheFirstPartsInTheirCanonicalForms) {
  struct row {
    profile_type from;
    profile_dimensions_type given;
    profile_type to;
    profile_dimensions_type places;
    std::string text;
  };
  // Each type has its own form for each place, whole or with one decimal. A flat has two parts, so
  // "12" becomes "12.0" and the 100 and 15 of the old profile are lost. The last row shows text
  // that is no number turning into zero in the form of its place, 80.6 being cut to 80 and not
  // rounded, and the 9 in the unused fifth place being cleared.
  for (const row& r : {
           row{profile_type::t_profile,
               {"300", "12", "100", "15", "0"},
               profile_type::flat,
               {"300", "12.0", "0", "0", "0"},
               "300*12.0"},
           row{profile_type::flat,
               {"250", "10", "0", "0", "0"},
               profile_type::tapered_flange_T,
               {"250", "10", "0.0", "0", "0.0"},
               "250*10*0.0*0*0.0"},
           row{profile_type::angled,
               {"x", "y", "80.6", "z", "9"},
               profile_type::angled,
               {"0", "0.0", "80", "0.0", "0"},
               "0*0.0*80*0.0"},
       }) {
    profile_dimensions_type dimensions = r.given;
    reform_profile_dimensions(r.to, dimensions);
    // The old type only labels a failure; the conversion goes by the new type and the texts alone.
    EXPECT_EQ(dimensions, r.places) << profile_abbreviation(r.from);
    // The joined text holds only the parts that the type has: two for a flat, four for the angled
    // profile, five for the tapered T.
    EXPECT_EQ(profile_dimensions_text(r.to, dimensions), r.text);
  }
  EXPECT_EQ(split_profile_dimensions(""), (profile_dimensions_type{"0", "0", "0", "0", "0"}));
  // A missing part before a star stays an empty text, whereas the places after the last part are
  // filled with "0".
  EXPECT_EQ(split_profile_dimensions("*7"), (profile_dimensions_type{"", "7", "0", "0", "0"}));
}

TEST(ProfileTexts, NamesOfTypesSidesOrientationsAndRotations) {
  EXPECT_EQ(profile_type_name(profile_type::tapered_flange_L), "Tapered beam/flange L");
  EXPECT_EQ(profile_abbreviation(profile_type::tapered_flange_T), "VT");
  EXPECT_EQ(profile_part_names(profile_type::tapered).size(), 3U);
  EXPECT_EQ(profile_part_names(profile_type::angled)[2], "Flange breadth");
  // The angle is written with one decimal, and an R follows it when the second argument is true.
  EXPECT_EQ(rotation_text(45, true), "45.0R");
  EXPECT_EQ(rotation_text(90, false), "90.0");
  EXPECT_EQ(orientation_text(group_orientation_type::transverse), "Transverse");
  EXPECT_EQ(orientation_text(group_orientation_type::unnamed), "");
  EXPECT_EQ(moulded_line_text(moulded_line_type::thickness_plate), "Thickness plate");
  EXPECT_EQ(moulded_line_text(moulded_line_type::unset), "");
  EXPECT_EQ(moulded_line_text(moulded_line_type::unnamed), "");
  // The flag chooses between two separate pairs, so a choice from one pair is not offered with the
  // other.
  EXPECT_EQ(moulded_line_choices(true), (std::vector{moulded_line_type::left, moulded_line_type::right}));
  EXPECT_EQ(moulded_line_choices(false),
            (std::vector{moulded_line_type::moulded_line, moulded_line_type::thickness_plate}));
}

}  // namespace
}  // namespace sombrelk
