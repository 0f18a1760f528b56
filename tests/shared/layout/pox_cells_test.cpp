#include <gtest/gtest.h>

#include <algorithm>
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

// A bulkhead whose plane is not transverse leaves the spaces beside it without frustum corners: their cells take
// their ends from the spaces themselves. Box ship 100 x 20 x 10 m, frames of 0.5 m, a deck at 4 m.
TEST_F(POXCells, CellsBesideAnAngledOrRakedBulkheadRunTheLengthOfTheirSpaces) {
  struct bulkheads {
    const char* name;
    std::vector<vector_type0> planes;
    /// The ends of every cell (m), in the order of their aft ends, then of their forward ends.
    std::vector<std::pair<double, double>> cells;
  };
  const std::vector<bulkheads> cases{
      // x + 0.25z = 65 leans aft: 65 m at the bottom, 64 m at the deck, 62.5 m at the top.
      {"angled",
       {vector_make(1, 0, 0, -20), vector_make(1, 0, 0, -50), vector_make(1, 0, 0, -80), vector_make(1, 0, 0.25, -65)},
       {{0, 20}, {0, 20}, {20, 50}, {20, 50}, {50, 64}, {50, 65}, {62.5, 80}, {64, 80}, {80, 100}, {80, 100}}},
      // A raked collision bulkhead x - 0.15z = 85 leans forward: 85, 85.6 and 86.5 m.
      {"raked",
       {vector_make(1, 0, 0, -50), vector_make(1, 0, -0.15, -85)},
       {{0, 50}, {0, 50}, {50, 85.6}, {50, 86.5}, {85, 100}, {85.6, 100}}},
  };
  for (const bulkheads& each : cases) {
    SCOPED_TRACE(each.name);
    clear_subdivision();
    clear();
    box_ship();
    insert_plane(vector_make(0, 0, 1, -4));
    for (const vector_type0& plane : each.planes) insert_plane(plane);
    const pox_file file = written();

    std::map<std::string, std::vector<double>> ends;
    const pox_section& frames = file["hfphudo_t"];
    for (std::size_t r = 0; r < frames.records.size(); ++r)
      ends[frames.value(r, "phudo_cellname")].push_back(position_of_frame_text(frames.value(r, "phudo_frameno")));
    std::vector<std::pair<double, double>> cells;
    for (const auto& [name, positions] : ends) {
      ASSERT_EQ(positions.size(), 2U) << name;
      cells.emplace_back(positions[0], positions[1]);
    }
    std::sort(cells.begin(), cells.end());
    ASSERT_EQ(cells.size(), each.cells.size());
    for (std::size_t c = 0; c < cells.size(); ++c) {
      EXPECT_NEAR(cells[c].first, each.cells[c].first, 0.005) << c;
      EXPECT_NEAR(cells[c].second, each.cells[c].second, 0.005) << c;
    }
    // Every space is a compartment and a cell of its own.
    EXPECT_EQ(CP_number_of_compartments(), static_cast<std::int32_t>(each.cells.size()));
  }
}

}  // namespace
}  // namespace sombrelk
