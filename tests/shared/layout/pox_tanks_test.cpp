/*
 * Checks how compartments become tank records: the medium found from a category's name, the
 * density, the height of an opening, the cell name and the void type. The medium test feeds names
 * straight to the lookup. The ship test fills the global category table, adds compartments to a
 * box ship, writes the file and compares the tank rows that follow those of the ship's own
 * compartments.
 */
#include <gtest/gtest.h>

#include "layout/structure/pox_tanks.hpp"
#include "tests/shared/layout/pox_ship.hpp"

namespace sombrelk {
namespace {

using rows = std::vector<std::vector<std::string>>;

class POXTanks : public POXShip {
 protected:
  // The category table is global, so it is emptied after each test; otherwise category() would
  // append to what an earlier test left.
  ~POXTanks() override { Ruvoinstellingen.gewichtsgroepgegevens = {}; }

  static void category(std::int32_t number, const std::string& name) {
    gewichtsgroepgegevens_type& groups = Ruvoinstellingen.gewichtsgroepgegevens;
    // Entries count from 1: the number is raised first, so it is also the index of the newest
    // entry.
    gewichtsgroep_type& group = groups.gewichtsgroepen[++groups.aantal_gewichtsgroepen];
    group.nummer = number;
    group.naam = name;
  }

  // Appends a point at x = 10, y = 2; the height alone varies, as the tank record shows no other
  // coordinate of it.
  static void opening(CP_compartment_class& compartment, point_soort kind, double z) {
    point_table_entry& point = compartment.special_points[++compartment.number_of_special_points];
    point.kind = kind;
    point.coordinates = RV_point_as_absolute_constraints(10, 2, z);
  }
};

TEST(POXTankMedia, TheLastRowWhoseKeywordBeginsTheNameGivesTheMedium) {
  struct row {
    std::string name;
    std::string medium;
  };
  // Case does not matter (FUEL), but position does: in "Heavy fuel oil" the keyword stands in the
  // middle and " fuel" begins with a blank, so both are Void, like the empty name.
  for (const row& r :
       {row{"Fresh water", "Fresh water"}, row{"Water ballast", "Ballast"}, row{"Heavy fuel oil", "Void"},
        row{"Drinkwater", "Fresh water"}, row{"Smeerolie", "Lub oil"}, row{"FUEL", "Fuel oil"},
        row{"Diesel", "Fuel oil"}, row{"WB 1", "Ballast"}, row{"Ballast water", "Ballast"}, row{" fuel", "Void"},
        row{"", "Void"}, row{"Lading", "Cargo"}, row{"ÉTANCHE", "Void"}})
    EXPECT_EQ(POX_tank_medium(r.name), r.medium) << r.name;
}

TEST_F(POXTanks, EveryCompartmentIsATankOfItsCell) {
  box_ship();
  category(3, "Fuel oil");
  category(5, "Void spaces");
  // Counted before the test adds its own, so it is the index of the first added record as well as
  // the offset in the cell names.
  const std::int32_t generated = CP_number_of_compartments();
  CP_compartment_class& fuel = box_compartment(vector_make(0, -10, 0), vector_make(10, 10, 2));
  fuel.name = "FO|1";
  fuel.design_content_IDnumber = 3;
  fuel.design_density = {true, 0.95};
  // The expected height is 7.250, that of the weathertight opening; the sensor at 9 m is higher
  // but is no opening.
  opening(fuel, point_soort::open_opening, 2.5);
  opening(fuel, point_soort::weathertight_opening, 7.25);
  opening(fuel, point_soort::alarm_sensor, 9);
  CP_compartment_class& tight = box_compartment(vector_make(10, -10, 0), vector_make(20, 10, 2));
  add_box(tight, vector_make(20, -10, 0), vector_make(30, 10, 2));
  // Parts with 0.9 and 0.8 give void type 1 below, against 4 for the single part with 0.95.
  CP_subcompartment(&tight, 1)->permeability_for_damage_stability = 0.9;
  CP_subcompartment(&tight, 2)->permeability_for_damage_stability = 0.8;
  CP_compartment_class& open = box_compartment(vector_make(30, -10, 0), vector_make(40, 10, 2));
  open.design_content_IDnumber = 7;  // no such category
  CP_subcompartment(&open, 1)->permeability_for_damage_stability = 0.95;
  const pox_file file = written();
  const pox_section& tanks = file["bvdtk_t"];
  ASSERT_EQ(tanks.record_count, CP_number_of_compartments());
  EXPECT_EQ(tanks.field_count, 21);
  rows ours;
  for (std::size_t r = static_cast<std::size_t>(generated); r < tanks.records.size(); ++r)
    ours.push_back({tanks.value(r, "dtk_no"), tanks.value(r, "dtk_medium"), tanks.value(r, "dtk_rho"),
                    tanks.value(r, "dtk_oz"), tanks.value(r, "dtk_cellname"), tanks.value(r, "dtk_descr"),
                    tanks.value(r, "dtk_voidtype"), tanks.value(r, "dtk_framexa")});
  const auto cell = [&](std::int32_t k) { return "C" + std::to_string(generated + k); };
  EXPECT_EQ(ours[0], (std::vector<std::string>{"0", "Fuel oil", "0.950", "7.250", cell(1), "FO-1", "4", "#"}));
  EXPECT_EQ(ours[1],
            (std::vector<std::string>{"0", "Void", "1.000", "0.000", cell(2), std::string(tight.name), "1", "#"}));
  EXPECT_EQ(ours[2],
            (std::vector<std::string>{"0", "Void", "1.000", "0.000", cell(3), std::string(open.name), "4", "#"}));
}

}  // namespace
}  // namespace sombrelk
