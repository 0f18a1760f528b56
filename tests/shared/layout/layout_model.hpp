#pragma once

#include <gtest/gtest.h>

#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/default_shape.hpp"
#include "layout/compartments/solid_update.hpp"
#include "layout/planes/reference_planes.hpp"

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

/// The layout model of the process, empty before and after each test.
class LayoutModel : public ::testing::Test {
 protected:
  LayoutModel() { clear(); }
  ~LayoutModel() override { clear(); }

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
