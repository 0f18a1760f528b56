#pragma once

#include <gtest/gtest.h>

#include "base/time/time_stamps.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/detail/default_shape.hpp"
#include "layout/compartments/detail/solid_update.hpp"
#include "layout/compartments/detail/subdivision_interface.hpp"
#include "layout/files/detail/layout_file_state.hpp"
#include "layout/planes/detail/constraints.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/planes/reference_planes.hpp"
#include "layout/subdivision/detail/tree.hpp"
#include "layout/subdivision/layout_start.hpp"
#include "shipdata/openings/openings_file.hpp"

namespace sombrelk {

/// Empties the layout model of the process.
inline void clear_layout_model() {
  CP_remove_all_compartments();
  CP_last_compartment_ID = 0;
  CP_shape_name_counter = 0;
  CP_planes_loaded = false;
  CP_close_ship();
  RV_init_reference_planes();
}

/// What the process keeps of a layout besides its compartments: the subdivision with its planes and the start of the
/// layout, what the layout project file carries, and the openings of the last project read or saved.
inline void forget_layout_surroundings() {
  BSP_release_tree(BSP_tree_root);
  FV_remove_all_physical_planes();
  FV_last_plane_ID = 0;
  FV_removed_physical_planes.clear();
  LL_close_ship_model();
  BSP_install_functions(nullptr);
  layout_project_text.clear();
  layout_constraints.count = 0;
  time_stamp_clear(layout_creation_time);
  time_stamp_clear(layout_modification_time);
  settings_import_pending = false;
  vrmfile_openingen_type as_read;
  release_vrmfile_data(get_openings(as_read, 0));
  ship_openings() = {};
}

/// The layout model of the process, empty before and after each test, and all else that the process keeps of a
/// layout as a test found it.
class LayoutModel : public ::testing::Test {
 protected:
  LayoutModel() {
    forget_layout_surroundings();
    clear();
  }
  ~LayoutModel() override {
    forget_layout_surroundings();
    clear();
  }

  static void clear() { clear_layout_model(); }

  /// A compartment of one subcompartment: the box between two corners (m) on its side. Infinite bounds are ±500.
  static CP_compartment_class& box_compartment(const vector_type0& low, const vector_type0& high,
                                               zijde_type side = zijde_type::sb_only) {
    CP_compartment_class& compartment = CP_new_compartment(CP_number_of_compartments() + 1);
    add_box(compartment, low, high, side);
    return compartment;
  }

  static CP_subcompartment_class& add_box(CP_compartment_class& compartment, const vector_type0& low,
                                          const vector_type0& high, zijde_type side = zijde_type::sb_only,
                                          std::int32_t sign = 1) {
    CP_subcompartment_class& s =
        CP_new_subcompartment(compartment, CP_number_of_subcompartments(&compartment) + 1, true);
    CP_set_box_frustum(*s.shape, low.x, high.x, low.y, high.y, low.z, high.z);
    s.shape->side = side;
    s.sign = sign;
    for (int pair = 1; pair <= 4; ++pair) {
      for (int end = aft_end; end <= forward_end; ++end) {
        for (int axis = 0; axis < 3; ++axis) s.shape->point(pair, end)[axis].kind = RV_oneindig_type::finite;
      }
    }
    CP_touch_shape(*s.shape);
    return s;
  }
};

}  // namespace sombrelk
