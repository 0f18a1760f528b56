#pragma once

#include "stability/model/detail/loading_condition.hpp"

namespace sombrelk {

/// Writes all that the search for the weakest axis saw to the project's ".weakest.txt", and as surfaces to its
/// ".weakest.stl". A file that cannot be written is skipped.
void HYDLIB_write_weakest_axis_dump(const HYDLIB_MVO_type& model);

}  // namespace sombrelk
