#include "layout/compartments/detail/default_shape.hpp"

#include <mutex>
#include <string>

#include "base/threads/critical_section.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/detail/coordinates.hpp"
#include "layout/planes/detail/change_stamps.hpp"

namespace sombrelk {

namespace {

/// The pair whose forward point is the second corner of a box.
constexpr int second_corner_pair = 3;
constexpr int box_pairs = 4;

struct box_bounds {
  double x_aft, x_fwd, y_low, y_high, z_low, z_high;
};

// The shape's points only. The public forms touch the shape after, which stamps every compartment that holds it: a
// shape just made has no holder to look for.

/// `RV_resolve_extended_reals`, which links the coordinates that name their plane by GUID, each under a lock: a point
/// that names none, as the points of a new shape, has nothing to link.
void link_references_by_GUID(RV_point& point) {
  for (const RV_extended_real_type& e : point.coordinates) {
    if (e.kind == RV_oneindig_type::by_GUID) {
      RV_resolve_extended_reals(point);
      return;
    }
  }
}

void make_prismatic(CP_subcompartment_shape_type& shape) {
  for (int pair = 1; pair <= shape.number_of_point_pairs; ++pair) {
    RV_point& forward = shape.point(pair, forward_end);
    forward[1] = shape.point(pair, aft_end)[1];
    forward[2] = shape.point(pair, aft_end)[2];
    link_references_by_GUID(forward);
  }
}

void complete_box(CP_subcompartment_shape_type& shape) {
  auto aft = [&](int pair) -> RV_point& { return shape.point(pair, aft_end); };
  aft(3) = shape.point(3, forward_end);
  aft(2)[2] = aft(1)[2];
  aft(4)[2] = aft(3)[2];
  aft(4)[1] = aft(1)[1];
  aft(2)[1] = aft(3)[1];
  make_prismatic(shape);
  CP_copy_end_x(shape, aft_end);
  CP_copy_end_x(shape, forward_end);
  shape.frustum_kind = CP_frustum_soorten::frustum_box;
  shape.number_of_point_pairs = box_pairs;
  for (int pair = 1; pair <= box_pairs; ++pair) {
    link_references_by_GUID(shape.point(pair, aft_end));
    link_references_by_GUID(shape.point(pair, forward_end));
  }
}

CP_point_pair without_resolution_times(CP_point_pair pair) {
  for (int end = aft_end; end <= forward_end; ++end) {
    for (int axis = 0; axis < 3; ++axis) pair[end][axis].resolved_at = {};
  }
  return pair;
}

void set_box(CP_subcompartment_shape_type& shape, const box_bounds& box) {
  shape.side = zijde_type::sb_only;
  const double low[3] = {box.x_aft, box.y_low, box.z_low};
  const double high[3] = {box.x_fwd, box.y_high, box.z_high};
  RV_set_absolute_point(shape.point(1, aft_end), low);
  RV_set_absolute_point(shape.point(second_corner_pair, forward_end), high);
  complete_box(shape);
}

/// The points of the default box, on a shape that holds them all.
void lay_out_default_points(CP_subcompartment_shape_type& shape) {
  CP_for_each_shape_coordinate(shape, false, CP_init_coordinate);
  shape.point(1, aft_end)[2].kind = RV_oneindig_type::minus_infinite;
  shape.point(second_corner_pair, forward_end)[1].kind = RV_oneindig_type::plus_infinite;
  shape.point(second_corner_pair, forward_end)[2].kind = RV_oneindig_type::plus_infinite;
  set_box(shape, {0.0, 1.0, 0.0, infinite_position, -infinite_position, infinite_position});
}

/// What every new shape shares: its shift vector, and the point pairs past its box. They live as long as the program.
struct shared_defaults {
  const CP_subcompartment_shape_type* record = nullptr;  ///< the shape that holds them, which is never freed
  const RV_point* shift = nullptr;
  const CP_point_pair* unused_pair = nullptr;
};

const shared_defaults& defaults() {
  static const shared_defaults shared = [] {
    // Laid out on a record of its own, which no list holds and which is never freed, as its parts are shared.
    auto* shape = new CP_subcompartment_shape_type;
    lay_out_default_points(*shape);
    return shared_defaults{shape, &shape->shift_vector.value(),
                           new CP_point_pair(without_resolution_times(shape->frustum_points[box_pairs + 1]))};
  }();
  return shared;
}

}  // namespace

std::shared_ptr<CP_subcompartment_shape_type> CP_make_default_shape() {
  std::shared_ptr<CP_subcompartment_shape_type> shape;
  {
    std::lock_guard lock(general_critical_section);
    shape = std::make_shared<CP_subcompartment_shape_type>();
  }
  lay_out_default_points(*shape);
  CP_share_new_shape_points(*shape);
  shape->GUID = create_GUID();
  shape->name = "Subcomp #" + std::to_string(++CP_shape_name_counter);
  shape->modification_time = earliest_set_stamp;
  return shape;
}

void CP_share_new_shape_points(CP_subcompartment_shape_type& shape) {
  // Only a body from a file has another shift vector, and most shapes keep the pairs past their box as made.
  shape.shift_vector.share_if_same(*defaults().shift);
  shape.frustum_points.share_pairs_like(*defaults().unused_pair);
}

void CP_set_box_frustum(CP_subcompartment_shape_type& shape, double x_aft, double x_fwd, double y_low, double y_high,
                        double z_low, double z_high) {
  set_box(shape, {x_aft, x_fwd, y_low, y_high, z_low, z_high});
  CP_touch_shape(shape);
}

void CP_complete_box_frustum(CP_subcompartment_shape_type& shape) {
  complete_box(shape);
  CP_touch_shape(shape);
}

void CP_make_prismatic(CP_subcompartment_shape_type& shape) {
  make_prismatic(shape);
  CP_touch_shape(shape);
}

void CP_copy_end_x(CP_subcompartment_shape_type& shape, int end) {
  const bool aft = end == aft_end;
  const RV_extended_real_type x = aft ? shape.point(1, aft_end)[0] : shape.point(second_corner_pair, forward_end)[0];
  for (int pair = 1; pair <= maximum_point_pairs; ++pair) shape.point(pair, aft ? aft_end : forward_end)[0] = x;
}

}  // namespace sombrelk
