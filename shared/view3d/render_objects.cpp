/*
 * Turns a point number from 1 into a checked offset, in 64 bits lest the subtraction overflow.
 */
#include "view3d/detail/render_objects.hpp"

#include "compat/errors.hpp"

namespace sombrelk {

const render_point& opengL_coordinaten_list_type::at(std::int32_t number) const {
  return points[checked_offset(std::int64_t{number} - 1, points.size())];
}

}  // namespace sombrelk
