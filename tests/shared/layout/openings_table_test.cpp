/*
 * Checks how the special points of compartments are written into the ship's table of openings.
 * Each test fills that shared table or the list of compartments, turns an opening into a special
 * point, calls write_openings_of_compartments and reads the result back from the same table.
 * Entries count from 1, and the fixture empties the table before and after each test so that no
 * entries carry over.
 */
#include <gtest/gtest.h>

#include "layout/compartments/detail/openings_table.hpp"

#include <chrono>
#include "shipdata/openings/openings_file.hpp"
#include "tests/shared/layout/layout_model.hpp"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"

namespace sombrelk {
namespace {

class OpeningsTable : public LayoutModel {
 protected:
  OpeningsTable() { ship_openings() = {}; }
  ~OpeningsTable() override {
    vrmfile_openingen_type as_read;
    release_vrmfile_data(get_openings(as_read, 0));
    ship_openings() = {};
  }

  // The three sizes differ, and one is negative, so a swapped field or a lost sign shows up after
  // the round trip through a special point.
  static vrmfile_opening_type opening(const char* name, soort_opening_type kind, bool connected) {
    vrmfile_opening_type made;
    made.naam = name;
    made.soort = kind;
    made.lengte = 12.3F;
    made.breedte = -4.5F;
    made.hoogte = 6.7F;
    made.verbonden_met_compartiment = connected;
    return made;
  }

  // Must stay declared before current, which builds its path from it and, being destroyed first,
  // never outlives the folder.
  temporary_folder folder;
  scoped_project current{folder / "Gull"};
};

TEST_F(OpeningsTable, TheCompartmentsSpecialPointsReplaceTheConnectedOpeningsOfTheirKinds) {
  vrmfile_openingen_type& table = ship_openings();
  table.aantal_openingen = 3;
  table.openingen[1] = opening("Vent", soort_opening_type::weathertight, true);
  table.openingen[2] = opening("Door", soort_opening_type::weathertight, false);
  table.openingen[3] = opening("Margin", soort_opening_type::margin_line, true);

  CP_compartment_class& c = box_compartment(vector_make(0, 0, 0), vector_make(10, 5, 4));
  c.ID = 70000;
  CP_new_compartment(2).ID = 65537;  // takes 1 in its lowest 16 bits
  c.number_of_special_points = 2;
  opening_to_special_point(opening("Hatch", soort_opening_type::weathertight, false), c.special_points[1]);
  EXPECT_EQ(c.special_points[1].kind, point_soort::weathertight_opening);
  EXPECT_EQ(c.special_points[1].letter_code, letter_active_bit);
  // A copy that differs in name and letter code only: without letter_active_bit it must not reach
  // the table.
  c.special_points[2] = c.special_points[1];
  c.special_points[2].name = "Not in use";
  c.special_points[2].letter_code = 1;

  // Vent, connected and weathertight, gives way to Hatch: Door moves from 2 to 1, Margin from 3 to
  // 2, and Hatch comes in at 3. The count stays 3, so the names have to be checked as well.
  ASSERT_TRUE(write_openings_of_compartments(true));
  ASSERT_EQ(table.aantal_openingen, 3);
  EXPECT_EQ(table.openingen[1].naam, "Door") << "an unconnected opening stays";
  EXPECT_EQ(table.openingen[2].naam, "Margin") << "and one of another kind";
  const vrmfile_opening_type& hatch = table.openingen[3];
  EXPECT_EQ(hatch.naam, "Hatch");
  EXPECT_EQ(hatch.soort, soort_opening_type::weathertight);
  EXPECT_FLOAT_EQ(hatch.lengte, 12.3F);
  EXPECT_FLOAT_EQ(hatch.breedte, -4.5F);
  EXPECT_FLOAT_EQ(hatch.hoogte, 6.7F);
  EXPECT_EQ(hatch.compartiment_id, 2) << "70000 does not fit in 16 bits, and 1 is taken";
  EXPECT_TRUE(hatch.verbonden_met_compartiment);

  // No special point is a v_line, so nothing is replaced and no place comes free for Hatch; the
  // call still returns true.
  table.aantal_openingen = max_openings;
  for (std::int32_t i = 1; i <= max_openings; ++i)
    table.openingen[i] = opening("Other", soort_opening_type::v_line, true);
  ASSERT_TRUE(write_openings_of_compartments(false));
  EXPECT_EQ(table.aantal_openingen, max_openings) << "a full table takes no more";
}

TEST_F(OpeningsTable, CompartmentIDsBeyond16BitsShareTheFirstFreeNumberAndAreFoundAtOnce) {
  // Every compartment takes its number from the others; a search that looks at all of them for each candidate
  // number, for each compartment, does not finish here.
  constexpr std::int32_t count = 20000;
  // Compartment 2 gets 65536, whose lowest 16 bits are 0, which leaves 2 as the only gap below
  // 20,000.
  for (std::int32_t i = 1; i <= count; ++i) CP_new_compartment(i).ID = 65536 + (i == 2 ? 0 : i);
  CP_compartment_class& c = *CP_compartment(count);
  c.number_of_special_points = 1;
  opening_to_special_point(opening("Hatch", soort_opening_type::weathertight, false), c.special_points[1]);
  CP_compartment(5)->ID = 5;

  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(write_openings_of_compartments(false));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  const vrmfile_openingen_type& table = ship_openings();
  ASSERT_EQ(table.aantal_openingen, 1);
  EXPECT_EQ(table.openingen[1].compartiment_id, 2) << "1 and 3 to 20,000 are taken, 0 is no number";
}

}  // namespace
}  // namespace sombrelk
