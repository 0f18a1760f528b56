#pragma once

// The box frustum that new subcompartments start from: x from 0 to 1 m, y from the centre plane to starboard without
// end, z without end both ways.

#include <cstdint>
#include <memory>

#include "layout/compartments/detail/shape.hpp"

namespace sombrelk {

/// The highest number of the automatic shape names "Subcomp #n".
inline std::int32_t CP_shape_name_counter = 0;

/// A new shape record of the default box, named with the next number, older than anything computed from it.
std::shared_ptr<CP_subcompartment_shape_type> CP_make_default_shape();

/// The shift vector and the point pairs that read as those of every new shape give up their storage and share them,
/// as the pairs of a new shape past its box do; the others keep what they hold.
void CP_share_new_shape_points(CP_subcompartment_shape_type& shape);

/// A starboard box between the two corners (m); each coordinate keeps its kind.
void CP_set_box_frustum(CP_subcompartment_shape_type& shape, double x_aft, double x_fwd, double y_low, double y_high,
                        double z_low, double z_high);

/// Fills the pairs of a box from its corners aft point 1 and forward point 3.
void CP_complete_box_frustum(CP_subcompartment_shape_type& shape);

/// Every used forward point takes the y and z of its aft point.
void CP_make_prismatic(CP_subcompartment_shape_type& shape);

/// All aft points take the x of aft point 1 (`aft_end`), or all forward points that of forward point 3.
void CP_copy_end_x(CP_subcompartment_shape_type& shape, int end);

}  // namespace sombrelk
