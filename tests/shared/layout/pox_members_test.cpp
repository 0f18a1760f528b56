#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "layout/structure/structural_conversions.hpp"
#include "layout/subdivision/detail/tree.hpp"
#include "tests/shared/layout/pox_ship.hpp"

namespace sombrelk {
namespace {

using rows = std::vector<std::vector<std::string>>;

/// The records of "pmqld1_t" whose member is `member`: frames, start, end, fore start, fore end, letter, side.
rows strips(const pox_section& section, const std::string& member) {
  rows found;
  for (std::size_t r = 0; r < section.records.size(); ++r) {
    if (section.value(r, "qld_pfunele") != member) continue;
    found.push_back({section.value(r, "qld_pframeno"), section.value(r, "qld_pendframeno"),
                     section.value(r, "qld_pstart"), section.value(r, "qld_pend"), section.value(r, "qld_pstarte"),
                     section.value(r, "qld_pende"), section.value(r, "qld_pml"), section.value(r, "qld_psym"),
                     section.value(r, "qld_pdc")});
  }
  std::sort(found.begin(), found.end());
  return found;
}

/// The box ship with a transverse bulkhead at 50 m, a tweendeck at 6 m and a wing bulkhead 3 m to starboard.
class POXMembers : public POXShip {
 protected:
  void SetUp() override {
    box_ship();
    insert_plane(vector_make(1, 0, 0, -50));
    deck = &insert_plane(vector_make(0, 0, 1, -6));
    deck->name = "Tweendeck";
    wing = &insert_plane(vector_make(0, 1, 0, -3));
    wing->name = "Wing";
  }

  FV_physical_plane_class* deck = nullptr;
  FV_physical_plane_class* wing = nullptr;
};

TEST_F(POXMembers, FacesOfThePlanesBecomeStripsBetweenTheMembersThatBoundThem) {
  // A deck load on the tweendeck under the starboard wing space aft.
  const CP_subcompartment_class* above = BSP_descend_to_leaf(BSP_tree_root.get(), vector_make(25, 6, 8))->owner;
  ASSERT_NE(above, nullptr);
  structural_data("<Deckloads><Deckload><PoseidonID>7</PoseidonID><Physical_plane_GUID>" + GUID_to_text(deck->GUID) +
                  "</Physical_plane_GUID><Subcompartment_GUID>" + GUID_to_text(above->GUID) +
                  "</Subcompartment_GUID></Deckload></Deckloads>");
  const pox_file file = written();
  const pox_section& strip_table = file["pmqld1_t"];
  const std::string d = "D" + std::to_string(deck->ID);
  const std::string l = "L" + std::to_string(wing->ID);
  // The wing bulkhead: below and above the tweendeck, aft and forward of the transverse bulkhead, all to starboard.
  EXPECT_EQ(
      strips(strip_table, l),
      (rows{{" 0.00", "100.00", "P=-3000;0", "P=-3000;6000", "P=-3000;0", "P=-3000;6000", "L", "S", ""},
            {" 0.00", "100.00", "P=-3000;6000", "P=-3000;10000", "P=-3000;6000", "P=-3000;10000", "L", "S", ""},
            {"100.00", "200.00", "P=-3000;0", "P=-3000;6000", "P=-3000;0", "P=-3000;6000", "L", "S", ""},
            {"100.00", "200.00", "P=-3000;6000", "P=-3000;10000", "P=-3000;6000", "P=-3000;10000", "L", "S", ""}}));
  // The tweendeck from the port side to the wing bulkhead crosses the centre line: a port strip from the centre line
  // to the side, and a starboard strip from the centre line to the bulkhead; then the strip from the bulkhead to the
  // starboard side, with the deck load of the space above it aft.
  const rows tweendeck = strips(strip_table, d);
  ASSERT_EQ(tweendeck.size(), 6U);
  EXPECT_EQ(tweendeck[0], (std::vector<std::string>{" 0.00", "100.00", "P=-3000;6000", "P=-10000;6000", "P=-3000;6000",
                                                    "P=-10000;6000", "L", "S", "C7"}));
  EXPECT_EQ(tweendeck[1], (std::vector<std::string>{" 0.00", "100.00", "P=0;6000", "P=-3000;6000", "P=10000;6000",
                                                    "P=-3000;6000", "L", "S", ""}));
  EXPECT_EQ(tweendeck[2], (std::vector<std::string>{" 0.00", "100.00", "P=0;6000", "P=10000;6000", "P=-3000;6000",
                                                    "P=10000;6000", "R", "P", ""}));
  EXPECT_EQ(tweendeck[3][8], "");
  EXPECT_EQ(strip_table.value(0, "qld_pitem").empty(), true);
  // The side shells are written only above the tweendeck, from it to the top; below it they tell the bottom where
  // the shell goes on.
  rows sides = strips(strip_table, "SHELL");
  std::vector<std::string> side_ends;
  for (const auto& strip : sides) side_ends.push_back(strip[2] + " " + strip[3] + " " + strip[7]);
  std::vector<std::string> expected = {
      d + " end P",        d + " end P",        d + " end S",        d + " end S",       "begin " + d + " P",
      "begin " + d + " P", "begin " + l + " S", "begin " + l + " S", l + " " + d + " S", l + " " + d + " S"};
  std::sort(side_ends.begin(), side_ends.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(side_ends, expected);
  EXPECT_EQ(strip_table.value(0, "qld_ptmin"), "7.000");
}

TEST_F(POXMembers, ADeckUnderACompartmentFilledInTheStructuralProgramCarriesItsLiquidWhereNoDeckLoadIs) {
  const CP_subcompartment_class* above = BSP_descend_to_leaf(BSP_tree_root.get(), vector_make(25, 6, 8))->owner;
  ASSERT_NE(above, nullptr);
  CP_compartment_class* owner = nullptr;
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    for (const auto& part : compartment.subcompartments)
      if (part.get() == above) owner = &compartment;
  });
  ASSERT_NE(owner, nullptr);
  owner->filled_in_Poseidon = true;
  const rows tweendeck = strips(written()["pmqld1_t"], "D" + std::to_string(deck->ID));
  ASSERT_EQ(tweendeck.size(), 6U);
  EXPECT_EQ(tweendeck[0][8], "C" + std::to_string(CP_index_of_compartment(*owner)));
  EXPECT_EQ(tweendeck[1][8], "");
}
TEST_F(POXMembers, PlanesWithAStandardPlateAreCutIntoStretchesOfPlates) {
  structural_data(
      "<Plates><Plate><Name>W</Name><Plate_id>" + GUID_to_text(wing->GUID) +
      "</Plate_id><Standard_plate_dimensions_length>30</Standard_plate_dimensions_length>"
      "<Standard_plate_dimensions_breadth>4</Standard_plate_dimensions_breadth><Moulded_line>6</Moulded_line></Plate>"
      "<Plate><Name>D</Name><Plate_id>" +
      GUID_to_text(deck->GUID) +
      "</Plate_id><Standard_plate_dimensions_length>60</Standard_plate_dimensions_length>"
      "<Standard_plate_dimensions_breadth>4</Standard_plate_dimensions_breadth></Plate></Plates>");
  const pox_file file = written();
  const pox_section& strip_table = file["pmqld1_t"];
  const std::string d = "D" + std::to_string(deck->ID);
  const std::string l = "L" + std::to_string(wing->ID);
  // The wing bulkhead, 100 m long and 10 m high: stretches of 30, 30, 30 and 10 m, three plates high each.
  rows bulkhead;
  for (std::size_t r = 0; r < strip_table.records.size(); ++r)
    if (strip_table.value(r, "qld_pfunele") == l)
      bulkhead.push_back({strip_table.value(r, "qld_pframeno"), strip_table.value(r, "qld_pendframeno"),
                          strip_table.value(r, "qld_pstart"), strip_table.value(r, "qld_pend"),
                          strip_table.value(r, "qld_pml"), strip_table.value(r, "qld_psym")});
  ASSERT_EQ(bulkhead.size(), 4U * 3);
  EXPECT_EQ(bulkhead[0], (std::vector<std::string>{" 0.00", "60.00", "begin", "L=4000.0", "L", "S"}));
  EXPECT_EQ(bulkhead[1], (std::vector<std::string>{" 0.00", "60.00", "L=4000.0", "L=8000.0", "L", "S"}));
  EXPECT_EQ(bulkhead[2], (std::vector<std::string>{" 0.00", "60.00", "L=8000.0", "end", "L", "S"}));
  EXPECT_EQ(bulkhead[11], (std::vector<std::string>{"180.00", "200.00", "L=8000.0", "end", "L", "S"}));
  // The tweendeck spans the centre line: each of its two stretches first to port, then to starboard, 10 m wide.
  std::vector<std::string> decks;
  for (std::size_t r = 0; r < strip_table.records.size(); ++r)
    if (strip_table.value(r, "qld_pfunele") == d)
      decks.push_back(strip_table.value(r, "qld_pframeno") + " " + strip_table.value(r, "qld_psym") + " " +
                      strip_table.value(r, "qld_pml"));
  EXPECT_EQ(decks, (std::vector<std::string>{" 0.00 P L", " 0.00 P L", " 0.00 P L", " 0.00 S R", " 0.00 S R",
                                             " 0.00 S R", "120.00 P L", "120.00 P L", "120.00 P L", "120.00 S R",
                                             "120.00 S R", "120.00 S R"}));
}

TEST_F(POXMembers, APlateWithoutSizeLaysNoPlatesOnItsPlane) {
  structural_data(
      "<Plates><Plate><Name>W</Name><Plate_id>" + GUID_to_text(wing->GUID) +
      "</Plate_id><Standard_plate_dimensions_breadth>4</Standard_plate_dimensions_breadth></Plate></Plates>");
  const pox_file file = written();
  EXPECT_TRUE(strips(file["pmqld1_t"], "L" + std::to_string(wing->ID)).empty());
  EXPECT_NE(messages().find("The standard plate \"W\" has no length or no breadth, so no plates are laid on it."),
            std::string::npos);
}

// A plane along no axis, x + 0.25z = 65, between decks at 4 and 8 m of the box ship: three faces, from 64 to 65 m,
// 63 to 64 m and 62.5 to 63 m, each across the centre line and so a strip to port and one to starboard. The aft end
// of each face is its upper edge; the strip of each side starts on the centre line, where the line from its low aft
// corner to its high fore corner crosses it.
class POXMembersOfAnAngledPlane : public POXShip {};

TEST_F(POXMembersOfAnAngledPlane, GivesAStripPerFaceAndSide) {
  box_ship();
  insert_plane(vector_make(0, 0, 1, -4));
  insert_plane(vector_make(0, 0, 1, -8));
  FV_physical_plane_class& angled = insert_plane(vector_make(1, 0, 0.25, -65));
  angled.name = "Angled";
  const pox_file file = written();
  const pox_section& strip_table = file["pmqld1_t"];
  EXPECT_EQ(strips(strip_table, poseidon_plane_section_name(angled)),
            (rows{{"125.00", "126.00", "P=0;9000", "P=-10000;10000", "P=10000;8000", "P=-10000;8000", "L", "S", ""},
                  {"125.00", "126.00", "P=0;9000", "P=10000;10000", "P=-10000;8000", "P=10000;8000", "R", "P", ""},
                  {"126.00", "128.00", "P=0;6000", "P=-10000;8000", "P=10000;4000", "P=-10000;4000", "L", "S", ""},
                  {"126.00", "128.00", "P=0;6000", "P=10000;8000", "P=-10000;4000", "P=10000;4000", "R", "P", ""},
                  {"128.00", "130.00", "P=0;2000", "P=-10000;4000", "P=10000;0", "P=-10000;0", "L", "S", ""},
                  {"128.00", "130.00", "P=0;2000", "P=10000;4000", "P=-10000;0", "P=10000;0", "R", "P", ""}}));
  for (std::size_t r = 0; r < strip_table.records.size(); ++r) {
    if (strip_table.value(r, "qld_pitem") != "Angled") continue;
    EXPECT_EQ(strip_table.value(r, "qld_ptmin"), "7.000");
  }
}

/// Where the sides of the Wigley hull's mesh of 101 bays, straight between its stations, are above the draught (m).
double half_breadth_of_mesh(double x) {
  const double bay = 100.0 / 101;
  const double i = std::floor(x / bay);
  const double a = wigley::half_breadth(i * bay);
  return a + (wigley::half_breadth((i + 1) * bay) - a) * (x / bay - i);
}

/// The transverse and vertical millimetres of a reference "P=y;z" of a strip.
std::pair<double, double> point_of_reference(const std::string& text) {
  EXPECT_TRUE(text.starts_with("P=")) << text;
  char* rest = nullptr;
  const double y = std::strtod(text.c_str() + 2, &rest);
  EXPECT_EQ(*rest, ';') << text;
  return {y, std::strtod(rest + 1, nullptr)};
}

class POXMembersOfAHull : public POXShip {};

TEST_F(POXMembersOfAHull, TheStripsOfDecksAndBulkheadsEndAtTheHull) {
  // The Wigley hull as a mesh, 10 m broad, with a deck at 8 m and a wing bulkhead 3 m to starboard: the box round the
  // hull is 10 m broad and 100 m long, the hull is 3 m out only amidships, and above the draught at 6.25 m only.
  launch(wigley::triangles(101, 49));
  LL_start_layout(true);
  insert_plane(vector_make(0, 0, 1, -8));
  FV_physical_plane_class& wing = insert_plane(vector_make(0, 1, 0, -3));
  wing.name = "Wing";
  const pox_file file = written();

  // Where the mesh's sides are 3 m out.
  double aft = 0;
  while (half_breadth_of_mesh(aft) < 3) aft += 0.0001;
  ASSERT_GT(aft, 18);

  const pox_section& strips = file["pmqld1_t"];
  std::set<std::pair<std::string, std::string>> ends;
  for (std::size_t r = 0; r < strips.records.size(); ++r) {
    if (strips.value(r, "qld_pitem") != "Wing") continue;
    EXPECT_NEAR(position_of_frame_text(strips.value(r, "qld_pframeno")), aft, 0.002);
    EXPECT_NEAR(position_of_frame_text(strips.value(r, "qld_pendframeno")), 100 - aft, 0.002);
    ends.insert({strips.value(r, "qld_pstart"), strips.value(r, "qld_pend")});
    ends.insert({strips.value(r, "qld_pstarte"), strips.value(r, "qld_pende")});
  }
  EXPECT_EQ(ends, (std::set<std::pair<std::string, std::string>>{{"P=-3000;6250", "P=-3000;8000"},
                                                                 {"P=-3000;8000", "P=-3000;10000"}}));
}

// A raked collision bulkhead x - 0.15z = 90 through the Wigley hull's mesh with a deck at 8 m: below the deck a face
// from the keel at 90 m to the deck at 91.2 m, above it one from there to the hull's deck at 91.5 m, each cut by the
// hull and written to port and to starboard. The reference of a strip's start on the centre line is where the line
// from its low aft corner to its high fore corner crosses it.
TEST_F(POXMembersOfAHull, ARakedBulkheadGivesAStripPerFaceAndSideWithinTheHull) {
  launch(wigley::triangles(101, 49));
  LL_start_layout(true);
  insert_plane(vector_make(0, 0, 1, -8));
  FV_physical_plane_class& collision = insert_plane(vector_make(1, 0, -0.15, -90));
  collision.name = "Collision";
  const pox_file file = written();

  using point = std::pair<double, double>;
  struct strip {
    std::string frame, end_frame;
    point start, end, fore_start, fore_end;
    std::string letter;
  };
  const double deck = half_breadth_of_mesh(91.2) * 1000;
  const double top = half_breadth_of_mesh(91.5) * 1000;
  const double crossing = 8000 + 2000 * deck / (deck + top);
  const std::map<std::pair<std::string, std::string>, strip> expected{
      {{"180.00", "P"}, {"180.00", "182+200", {0, 0}, {0, 0}, {deck, 8000}, {-deck, 8000}, "R"}},
      {{"180.00", "S"}, {"180.00", "182+200", {0, 0}, {0, 0}, {deck, 8000}, {-deck, 8000}, "L"}},
      {{"182+200", "P"}, {"182+200", "183.00", {0, crossing}, {deck, 8000}, {-top, 10000}, {top, 10000}, "R"}},
      {{"182+200", "S"}, {"182+200", "183.00", {0, crossing}, {-deck, 8000}, {top, 10000}, {-top, 10000}, "L"}},
  };
  const auto expect_near = [](const std::string& text, const point& hand, const char* field) {
    const point written = point_of_reference(text);
    EXPECT_NEAR(written.first, hand.first, 1.0) << field << " " << text;
    EXPECT_NEAR(written.second, hand.second, 1.0) << field << " " << text;
  };
  const pox_section& strips = file["pmqld1_t"];
  std::set<std::pair<std::string, std::string>> found;
  for (std::size_t r = 0; r < strips.records.size(); ++r) {
    if (strips.value(r, "qld_pitem") != "Collision") continue;
    const std::pair<std::string, std::string> key{strips.value(r, "qld_pframeno"), strips.value(r, "qld_psym")};
    SCOPED_TRACE(key.first + " " + key.second);
    ASSERT_TRUE(expected.contains(key) && found.insert(key).second);
    const strip& hand = expected.at(key);
    EXPECT_EQ(strips.value(r, "qld_pfunele"), poseidon_plane_section_name(collision));
    EXPECT_EQ(strips.value(r, "qld_pendframeno"), hand.end_frame);
    expect_near(strips.value(r, "qld_pstart"), hand.start, "start");
    expect_near(strips.value(r, "qld_pend"), hand.end, "end");
    expect_near(strips.value(r, "qld_pstarte"), hand.fore_start, "fore start");
    expect_near(strips.value(r, "qld_pende"), hand.fore_end, "fore end");
    EXPECT_EQ(strips.value(r, "qld_pml"), hand.letter);
  }
  EXPECT_EQ(found.size(), expected.size());
}

// A hull of frames 5 m broad at 0 to 30 m and 70 to 100 m and 2 m broad at 40 to 60 m, straight between them: a wing
// bulkhead 3 m to starboard lies within it aft of 36.667 m and forward of 63.333 m. Its one face in the subdivision
// leaves two pieces within the hull, each a strip of its own.
TEST_F(POXMembersOfAHull, EachPieceOfAFaceWithinTheHullIsAStrip) {
  hydfile_spanten_type form;
  for (const auto& [x, half_breadth] :
       {std::pair{0.0F, 5.0}, {30.0F, 5.0}, {40.0F, 2.0}, {60.0F, 2.0}, {70.0F, 5.0}, {100.0F, 5.0}})
    form.frames.push_back({x, {{rectangle(0, half_breadth, 0, 10)}}});
  launch(form);
  LL_start_layout(true);
  FV_physical_plane_class& wing = insert_plane(vector_make(0, 1, 0, -3));
  const pox_file file = written();
  EXPECT_EQ(strips(file["pmqld1_t"], "L" + std::to_string(wing.ID)),
            (rows{{" 0.00", "73+167", "P=-3000;0", "P=-3000;10000", "P=-3000;0", "P=-3000;10000", "L", "S", ""},
                  {"127-167", "200.00", "P=-3000;0", "P=-3000;10000", "P=-3000;0", "P=-3000;10000", "L", "S", ""}}));
}

}  // namespace
}  // namespace sombrelk
