#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "layout/subdivision/detail/tree.hpp"
#include "tests/shared/layout/pox_ship.hpp"

namespace sombrelk {
namespace {

using rows = std::vector<std::vector<std::string>>;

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

  /// The records of "pmqld1_t" whose member is `member`: frames, start, end, fore start, fore end, letter, side.
  static rows strips(const pox_section& section, const std::string& member) {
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

  // Where the mesh's sides, straight between its stations, are 3 m out.
  const auto half_breadth_of_mesh = [](double x) {
    const double bay = 100.0 / 101;
    const double i = std::floor(x / bay);
    const double a = wigley::half_breadth(i * bay);
    return a + (wigley::half_breadth((i + 1) * bay) - a) * (x / bay - i);
  };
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

}  // namespace
}  // namespace sombrelk
