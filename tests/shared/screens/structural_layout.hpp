#pragma once

// A layout for the tests of the structural tables: a bulkhead across the ship, one along it, a deck and an angled
// plane, with the principal planes. The planes go with it.

#include <string_view>

#include "layout/planes/physical_planes.hpp"
#include "layout/planes/reference_planes.hpp"

namespace sombrelk {

struct structural_layout {
  structural_layout() = default;
  ~structural_layout() {
    FV_remove_all_physical_planes();
    RV_init_reference_planes();
  }
  structural_layout(const structural_layout&) = delete;
  structural_layout& operator=(const structural_layout&) = delete;

  /// n·p + d = 0.
  static FV_physical_plane_class& add(std::string_view abbreviation, std::string_view name, vector_type0 plane) {
    FV_physical_plane_class& made = FV_insert_new_physical_plane(FV_number_of_physical_planes() + 1);
    FV_set_plane_definition(made, RV_make_plane_equation(plane));
    made.abbreviation = abbreviation;
    made.name = name;
    return made;
  }

  static bool start_afresh() {
    FV_remove_all_physical_planes();
    RV_init_reference_planes();
    return true;
  }

  bool started = start_afresh();  // before the planes are added
  FV_physical_plane_class* transverse = &add("FR10", "Frame 10 bulkhead", vector_make(1, 0, 0, -10));
  FV_physical_plane_class* longitudinal = &add("LB3", "Longitudinal bulkhead 3", vector_make(0, 1, 0, -3));
  FV_physical_plane_class* deck = &add("DK5", "Deck 5", vector_make(0, 0, 1, -5));
  FV_physical_plane_class* angled = &add("SLOPE", "Hopper slope", vector_make(0, 0.6, 0.8, -4));
};

}  // namespace sombrelk
