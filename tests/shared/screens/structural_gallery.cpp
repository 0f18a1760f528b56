/*
 * Builds the structural tables for the screen gallery and fills them with varied sample rows. Each
 * list table inserts its own rows, after which the constructor writes the fields straight into the
 * shared data. The planes come from the layout member, and the deck loads point at a tank made
 * here. The finished tables are moved into the screens list under their picture names.
 */
#include "tests/shared/screens/structural_gallery.hpp"

#include "layout/compartments/compartment.hpp"
#include "layout/planes/extended_reals.hpp"
#include "screens/layout/member_stiffeners.hpp"
#include "screens/layout/standard_plates.hpp"
#include "screens/layout/structural_tables.hpp"
#include "screens/layout/web_plate_stiffeners.hpp"

namespace sombrelk {

// The planes and data used here are members with initialisers, so they are ready before this body
// runs.
structural_gallery::structural_gallery() {
  poseidon_web_plate_stiffeners_table web_plates(*data, "Stiffeners on web plates");
  for (int i = 1; i <= 3; ++i) {
    // The row is inserted first and its fields are set after: insert_row(i - 1) adds behind row i
    // - 1, which makes row i, and the first pass inserts into an empty list.
    web_plates.insert_row(i - 1, true);
    auto& group = data->web_plate_stiffeners[i];
    group.web_plate = layout.transverse->GUID;
    group.start_point = vector_make(0, 1.0 * i, 0.5);
    group.end_point = vector_make(0, 1.0 * i, 4.5);
    group.number_of_stiffeners = 2 + i;
    group.centre_to_centre_distance = 0.6;
    group.moulded_line_plate = moulded_line_type::moulded_line;
    // The rows differ on purpose of showing more than one text in a column: row 2 has the right
    // side and a Holland profile, row 3 is on starboard only.
    group.moulded_line_thickness_stiffener = i == 2 ? moulded_line_type::right : moulded_line_type::left;
    group.side = i == 3 ? zijde_type::sb_only : zijde_type::sb_and_ps;
    group.type_of_stiffener = i == 2 ? profile_type::holland : profile_type::flat;
    group.dimensions_of_stiffener = {"160", "8", "0", "0", "0"};
  }
  // One table class serves both directions. It is given the count and the array of the list it
  // edits, and the flag tells longitudinal from transverse.
  poseidon_member_stiffeners_table longitudinals({data->longitudinal_stiffener_count, data->longitudinal_stiffeners},
                                                 true, "Longitudinal stiffeners");
  poseidon_member_stiffeners_table transverses({data->transverse_stiffener_count, data->transverse_stiffeners}, false,
                                               "Transverse stiffeners");
  // Both arrays must have the same type for this list of pointers to compile; comparing the
  // pointer then finds the table that belongs to the array.
  for (auto* list : {&data->longitudinal_stiffeners, &data->transverse_stiffeners}) {
    auto& screen = list == &data->longitudinal_stiffeners ? longitudinals : transverses;
    for (int i = 1; i <= 2; ++i) {
      screen.insert_row(i - 1, true);
      auto& group = (*list)[i];
      group.stiffened_member = i == 1 ? layout.longitudinal->GUID : main_deck_plane_GUID;
      group.start_interpolation = group.end_interpolation = i == 1 ? 2 : 1;
      group.point_1 = vector_make(12, 3, 1.2);
      group.point_2 = vector_make(48, 3, 3.6);
      group.point_3 = vector_make(12, 3, 1.2);
      group.point_4 = vector_make(48, 3, 3.6);
      // Row 2 has no stiffeners but does have a relative rotation of 15, so the zero and the
      // turned case are both present.
      group.number_of_stiffeners = i == 1 ? 5 : 0;
      group.centre_to_centre_distance = 0.6;
      group.moulded_line_plate = moulded_line_type::thickness_plate;
      group.moulded_line_thickness_stiffener = moulded_line_type::left;
      group.rotation_of_stiffener = i == 1 ? 0 : 15;
      group.relative_rotation = i == 2;
      group.type_of_stiffener = profile_type::angled;
      group.dimensions_of_stiffener = {"200", "10", "90", "12", "0"};
    }
  }
  poseidon_plates_table plates(*data, "Standard plates", "Thickness direction");
  // The two arrays go together by index: the deck with top, the shell with in, the bulkhead with
  // aft. A plane added to one needs a direction in the other, and the loop bound must follow.
  const GUID_type plate_planes[] = {layout.deck->GUID, shell_plane_GUID, layout.transverse->GUID};
  const moulded_line_type directions[] = {moulded_line_type::top, moulded_line_type::in, moulded_line_type::aft};
  for (int i = 1; i <= 3; ++i) {
    plates.insert_row(i - 1, true);
    data->plates[i].plate_id = plate_planes[i - 1];
    // Row 2 becomes 4.8 by 1.8 with a thickness of 10.
    data->plates[i].standard_plate_dimensions = vector_make(2.4 * i, 1.8, 8 + i);
    data->plates[i].moulded_line = directions[i - 1];
  }

  // The tank is added behind the compartments that already exist, and the tables made below can
  // then find it.
  CP_compartment_class& tank = CP_new_compartment(CP_number_of_compartments() + 1);
  tank.name = "Fuel oil 1";
  tank.abbreviation = "FO1";
  CP_new_subcompartment(tank, 1, true).shape->name = "FO1 aft";
  tank.filled_in_Poseidon = true;
  poseidon_compartment_loads_table compartment_loads("Compartment loads");
  poseidon_deckloads_table loads(*data, "Deck loads", {});
  for (int i = 1; i <= 2; ++i) {
    loads.insert_row(i - 1, true);
    auto& load = data->deckloads[i];
    load.poseidon_ID = 1000 + i;
    // The second load has a null deck GUID, so the list also holds a load without a deck of its
    // own.
    load.deck_plane = i == 1 ? layout.deck->GUID : GUID_type{};
    load.compartment = tank.GUID;
    load.subcompartment = CP_subcompartment(&tank, 1)->GUID;
    load.static_load = 15.0F * static_cast<float>(i);
    load.wheel_load_sea = 45;
    load.wheel_area_sea = 0.25F;
    load.wheel_load_harbour = 60;
    load.wheel_area_harbour = 0.3F;
  }
  web.name = "Web frames in the hold";
  // Start and end share the transverse bulkhead but differ in their other two planes.
  web.begin_plane_definition = {layout.transverse->GUID, shell_plane_GUID, layout.deck->GUID};
  web.end_plane_definition = {layout.transverse->GUID, layout.longitudinal->GUID, main_deck_plane_GUID};
  web.offset_begin_plane_definition = 0.8;
  web.web_thickness = 10;
  web.flange_breadth = 150;
  web.flange_thickness = 12;
  poseidon_one_web_table web_form(web);
  poseidon_web_groups_table girders({data->girder_count, data->girders}, false,
                                    {"Girder groups", "Lower boundary", "Upper boundary", " of the girder group"});
  const char* girder_names[] = {"Side girders", "Centre girder", "Deck girders"};
  for (int i = 1; i <= 3; ++i) {
    girders.insert_row(i - 1, true);
    auto& girder = data->girders[i];
    girder.name = girder_names[i - 1];
    // Group 2 runs from 3 to 6 with a spacing of 1.6. Both boundaries are absolute.
    RV_set_absolute_position(girder.begin_of_group, 1.5 * i, -1);
    RV_set_absolute_position(girder.end_of_group, 3 + 1.5 * i, -1);
    girder.centre_to_centre_distance = 0.8 * i;
    girder.group_orientation = i == 3 ? group_orientation_type::transverse : group_orientation_type::vertical;
  }

  // The tables have different types, so the screen is taken by value as auto and moved to the heap
  // under its own type, then held through the base class. The local it came from must not be used
  // afterwards.
  const auto keep = [&](std::string name, auto screen) {
    screens.emplace_back(std::move(name), std::make_unique<decltype(screen)>(std::move(screen)));
  };
  keep("deck_loads", std::move(loads));
  keep("compartment_loads", std::move(compartment_loads));
  keep("one_web_group", std::move(web_form));
  keep("girder_groups", std::move(girders));
  keep("web_plate_stiffeners", std::move(web_plates));
  keep("longitudinal_stiffeners", std::move(longitudinals));
  keep("transverse_stiffeners", std::move(transverses));
  keep("standard_plates", std::move(plates));
}

// Members are destroyed in reverse order of declaration, so the screens go before the web group,
// the data and the layout they work on. Keep screens declared last.
structural_gallery::~structural_gallery() = default;

}  // namespace sombrelk
