#include "layout/compartments/shape.hpp"

#include <mutex>

#include "base/threads/critical_section.hpp"

namespace sombrelk {

namespace {

void release_stores(CP_subcompartment_shape_type& shape) {
  if (shape.integrated_solid.solid.get() == shape.starboard_part_solid.solid.get() ||
      shape.integrated_solid.solid.get() == shape.port_part_solid.solid.get()) {
    RV_empty_stored_solid(shape.integrated_solid);
  }
  if (shape.port_part_solid.solid.get() == shape.starboard_part_solid.solid.get()) {
    RV_empty_stored_solid(shape.port_part_solid);
  }
  if (shape.sided_solid.solid.get() == shape.defined_solid.solid.get()) RV_empty_stored_solid(shape.sided_solid);
}

}  // namespace

CP_subcompartment_shape_type::~CP_subcompartment_shape_type() {
  release_stores(*this);
  CP_free_piece_chain(next_piece);
}

void CP_free_piece_chain(std::unique_ptr<CP_subcompartment_shape_type>& head) {
  std::lock_guard lock(general_critical_section);
  // One by one, so that a long chain does not recurse.
  while (head) {
    std::unique_ptr<CP_subcompartment_shape_type> next = std::move(head->next_piece);
    head = std::move(next);
  }
}

vector_type0 CP_frustum_point(CP_subcompartment_shape_type& shape, int pair, int end) {
  vector_type0 point = vector_zero();
  RV_point_of_3_planes(shape.point(pair, end), point);
  return point;
}

}  // namespace sombrelk
