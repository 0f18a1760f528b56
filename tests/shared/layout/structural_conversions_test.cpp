/*
 * Tests what a conversion of the structure derives from the ship: names for plane sections, the
 * range of frames and the draught at a position. The input is mostly shared state, namely the
 * settings, the installed settings view, the physical planes and the BSP tree. The fixture
 * therefore saves the flag and the view when it is built, lets a test change them, and puts them
 * back and clears the rest in its destructor.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/settings_view.hpp"
#include "layout/structure/structural_conversions.hpp"
#include "settings/view.hpp"
#include "tests/shared/layout/subdivision_model.hpp"

namespace sombrelk {
namespace {

class StructuralConversions : public SubdivisionModel {
 protected:
  ~StructuralConversions() override {
    instellingen_niet_gelezen = settings_unread_before;
    install_settings_view(view_before);
    Ruvoinstellingen.bouwspanten = {};
    Ruvoinstellingen.diepgangsmerken = {};
    clear_subdivision();
  }

  void uniform_frames(double spacing) const {
    install_program_settings_view();
    instellingen_niet_gelezen = false;  // the test's settings are the ship's
    bouwspanten_type& frames = Ruvoinstellingen.bouwspanten;
    frames.bouwspantinformatie_aanwezig = frames.gebruik_van_bouwspanten = true;
    // With no changes of spacing, the first spacing holds over the whole length.
    frames.aantal_wissel_bouwspanten = 0;
    frames.bouwspant_afstand[1] = spacing;
  }

  /// A draught mark that checks `kind` against its limit `level`, with one line through the given points.
  static void add_mark(toetsing_type kind, float level, std::vector<vector_type0> points) {
    diepgangsmerken_type& marks = Ruvoinstellingen.diepgangsmerken;
    // Marks, checks, lines and points are all counted from 1. The count is raised before it serves
    // as the index, and points[0] goes to place 1.
    merk_type& mark = marks.merken[++marks.aantal_diepgangsmerken];
    mark.aantal_toetsingen = 1;
    mark.toetsingen[1] = kind;
    // Both draughts get the same limit, so it does not matter here which of them the kind of check
    // reads.
    mark.minimum_diepgang = mark.maximum_diepgang = level;
    mark.aantal_merklijnen = 1;
    merklijn_type& line = mark.merklijnen[1];
    line.aantal_punten = static_cast<std::int32_t>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) line.punten[static_cast<std::int32_t>(i + 1)] = points[i];
  }

  // Both are read while the fixture is being built; any later they could already hold the test's
  // own settings.
  const bool settings_unread_before = instellingen_niet_gelezen;
  settings_view* const view_before = &current_settings_view();

  // Adds a plane at the end of the list with an ID of the test's choice, so that several planes
  // can share the ID 7.
  static FV_physical_plane_class& loose_plane(const vector_type0& equation, std::int32_t ID) {
    FV_physical_plane_class& plane = FV_insert_new_physical_plane(FV_number_of_physical_planes() + 1);
    FV_set_plane_definition(plane, RV_make_plane_equation(equation));
    plane.ID = ID;
    return plane;
  }
};

TEST_F(StructuralConversions, ASectionNameHasTheOrientationTheIDAndTheNodeAmongThePlanesNodes) {
  struct row {
    vector_type0 normal;
    std::string name;
  };
  // The letter depends on the normal with a tolerance: an x part of 0.0005 beside a y part of 1
  // still gives L, but 0.002 gives O, so the limit lies between them.
  for (const row& r : {row{vector_make(0.0005, 1, 0), "L7"}, row{vector_make(0.002, 1, 0), "O7"},
                       row{vector_make(0, 0.7, 0.7), "D7"}, row{vector_make(0, 0, 1), "D7"}}) {
    vector_type0 equation = r.normal;
    equation.w = -2;
    EXPECT_EQ(poseidon_plane_section_name(loose_plane(equation, 7)), r.name);
  }
  // The loose planes have to go before the real subdivision is made, so that only its own two
  // planes count.
  clear_layout_model();
  FV_remove_all_physical_planes();

  box_ship();
  // The fourth number is minus the distance along the normal, so the bulkhead lies at x = 50 and
  // the girder at y = 3.
  const FV_physical_plane_class& bulkhead = insert_plane(vector_make(1, 0, 0, -50));
  FV_physical_plane_class& girder = insert_plane(vector_make(0, 1, 0, -3));
  std::set<std::string> names;
  std::vector<std::string> in_order;
  // The number after the colon is the place of the node among the girder's own nodes, counted from
  // 1 in the order of this walk.
  BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& node) {
    if (!node.is_leaf() && node.physical_plane == &girder)
      in_order.push_back(poseidon_plane_section_name(girder, &node));
  });
  const std::string id = std::to_string(girder.ID);
  // The bulkhead divides the ship, so the girder splits a space on either side of it.
  EXPECT_EQ(in_order, (std::vector<std::string>{"L" + id + ":1", "L" + id + ":2"}));
  // A node of another plane is not among the girder's nodes, so the name gets no number, just as
  // when no node is passed.
  BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& node) {
    if (!node.is_leaf() && node.physical_plane == &bulkhead) {
      EXPECT_EQ(poseidon_plane_section_name(girder, &node), "L" + id);
    }
  });
  EXPECT_EQ(poseidon_plane_section_name(girder), "L" + id);
}

TEST_F(StructuralConversions, AFrameRangeNotGivenIsDerivedFromTheReferenceLength) {
  std::string message = "before\r\n";
  Ruvoinstellingen.bouwspanten.achterste_bouwspant = -5;
  Ruvoinstellingen.bouwspanten.voorste_bouwspant = 120;
  const frame_range given = poseidon_frame_range(message);
  EXPECT_EQ(given.aftmost, -5);
  EXPECT_EQ(given.foremost, 120);
  EXPECT_EQ(message, "before\r\n");

  struct row {
    double spacing;
    std::int32_t aftmost, foremost;
  };
  // 100 m at 0.956 m is frame 104.6; at 100 / 95 m frame 95.0, whose tenth 9.5 rounds away from zero.
  for (const row& r : {row{100.0 / 104.6, -10, 115}, row{100.0 / 95, -10, 105}}) {
    // Zero at both ends counts as a range that was not given.
    Ruvoinstellingen.bouwspanten.achterste_bouwspant = Ruvoinstellingen.bouwspanten.voorste_bouwspant = 0;
    uniform_frames(r.spacing);
    // The warning is added behind the text already there, so each row starts again from the same
    // message.
    message = "before\r\n";
    const frame_range derived = poseidon_frame_range(message);
    EXPECT_EQ(derived.aftmost, r.aftmost);
    // The foremost frame comes out as a number of tens plus 5: 10 tens give 105 for frame 95, and
    // 11 tens give 115 for frame 104.6.
    EXPECT_EQ(derived.foremost, r.foremost);
    EXPECT_EQ(message,
              "before\r\nFor this conversion the aftmost and foremost frames have to be specified explicitly,\r\n"
              "which has not been done. The conversion proceeds, but will probably be not useful.\r\n\r\n");
  }
}

TEST_F(StructuralConversions, TheDraughtAtAPositionIsFittedThroughWhereTheMarksCrossTheirLimits) {
  EXPECT_EQ(draught_from_scales(50, 2), 0.0F);
  // A line that rises through 5 m at x = 10, with a level stretch that adds nothing, and one that crosses 4 m at 90.
  add_mark(toetsing_type::maximum, 5, {vector_make(10, 0, 3), vector_make(10, 0, 7), vector_make(20, 0, 7)});
  // One crossing gives no slope, so its draught holds at every position.
  EXPECT_FLOAT_EQ(draught_from_scales(80, 2), 5.0F);
  // Halfway from z = 6 to z = 2 this line is at 4, at x = 90. Together with 5 at x = 10 the fit
  // falls 1 m over 80 m, which makes 4.5 at x = 50.
  add_mark(toetsing_type::maximum, 4, {vector_make(88, 0, 6), vector_make(92, 0, 2)});
  // A check of another kind must stay out of the fit for kind 2; counted in, this 1 m at x = 50
  // would pull the 4.5 there down.
  add_mark(toetsing_type::minimum, 1, {vector_make(50, 0, 0), vector_make(50, 0, 2)});
  EXPECT_FLOAT_EQ(draught_from_scales(10, 2), 5.0F);
  EXPECT_FLOAT_EQ(draught_from_scales(50, 2), 4.5F);
  EXPECT_FLOAT_EQ(draught_from_scales(90, 2), 4.0F);
  // Check kind 3 reads the minimum draught, of the marks that check it.
  EXPECT_FLOAT_EQ(draught_from_scales(0, 3), 1.0F);
  // Every crossing counts, however many: 29 more samples of 4 m at x = 50 give the mean 125 / 31 there.
  std::vector<vector_type0> zigzag;
  for (int i = 0; i < 30; ++i) zigzag.push_back(vector_make(50, 0, i % 2 == 0 ? 0 : 8));
  add_mark(toetsing_type::maximum, 4, zigzag);
  // The crossings at 10 and 90 lie evenly about 50, so the mean position stays 50, where a
  // least-squares line passes through the mean draught: (5 + 4 + 29 x 4) / 31.
  EXPECT_NEAR(draught_from_scales(50, 2), 125.0 / 31, 1e-5);
}

}  // namespace
}  // namespace sombrelk
