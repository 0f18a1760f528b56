#include <gtest/gtest.h>

#include <map>

#include "layout/structure/pox_cells.hpp"
#include "tests/shared/layout/pox_ship.hpp"

namespace sombrelk {
namespace {

using rows = std::vector<std::vector<std::string>>;

class POXCells : public POXShip {};

TEST_F(POXCells, CellsBeginEndAndChangeAtTheirSubcompartmentsAndAreBoundedByTheirMembers) {
  box_ship();
  insert_plane(vector_make(1, 0, 0, -50));
  const FV_physical_plane_class& deck = insert_plane(vector_make(0, 0, 1, -6));
  const FV_physical_plane_class& wing = insert_plane(vector_make(0, 1, 0, -3));
  // A hold of two subcompartments from 0 to 10 and 10 to 20 m under the deck, a compartment without subcompartments,
  // and a wing tank above the deck from the wing bulkhead to the side, forward of 50 m.
  CP_compartment_class& hold = box_compartment(vector_make(0, -10, 0), vector_make(10, 10, 6));
  add_box(hold, vector_make(10, -10, 0), vector_make(20, 10, 6));
  CP_new_compartment(CP_number_of_compartments() + 1);
  CP_compartment_class& wing_tank = box_compartment(vector_make(50, 3, 6), vector_make(100, 10, 10));
  const pox_file file = written();

  const std::string hold_name = "C" + std::to_string(CP_index_of_compartment(hold));
  const std::string tank_name = "C" + std::to_string(CP_index_of_compartment(wing_tank));
  rows frames;
  for (const auto& record : file["hfphudo_t"].records)
    if (record[0] == hold_name || record[0] == tank_name) frames.push_back(record);
  EXPECT_EQ(frames, (rows{{hold_name, " 0.00", "0"},
                          {hold_name, "20.00", "0"},
                          {hold_name, "40.00", "0"},
                          {tank_name, "100.00", "0"},
                          {tank_name, "200.00", "0"}}));

  // The cross-sections, by their numbers: the hold's at 0.01 and at 10 m, then, two numbers on and one more for the
  // empty compartment, the tank's at 50 m.
  std::map<long, rows> sections;
  const pox_section& members = file["hfphudp_t"];
  for (std::size_t r = 0; r < members.records.size(); ++r)
    sections[members.integer(r, "phudp_index")].push_back({members.records[r][1], members.records[r][2]});
  ASSERT_GE(sections.size(), 3U);
  auto last = sections.end();
  const auto [tank_index, tank] = *--last;
  const auto [hold_aft_index, hold_aft] = *--(--last);
  const auto [hold_fore_index, hold_fore] = *std::next(last);
  EXPECT_EQ(hold_fore_index, hold_aft_index + 1);
  EXPECT_EQ(tank_index, hold_fore_index + 3);
  // The deck from port to starboard; the starboard side, with the bottom that follows it in the same record; the
  // port side.
  const std::string d = "D" + std::to_string(deck.ID);
  EXPECT_EQ(hold_aft, (rows{{d, "2"}, {"SHELL", "1"}, {"SHELL", "0"}}));
  EXPECT_EQ(hold_fore, hold_aft);
  // The top of the ship, the side, the deck and the wing bulkhead, all to starboard.
  EXPECT_EQ(tank, (rows{{"", "1"}, {"SHELL", "1"}, {d, "1"}, {"L" + std::to_string(wing.ID), "1"}}));
}

}  // namespace
}  // namespace sombrelk
