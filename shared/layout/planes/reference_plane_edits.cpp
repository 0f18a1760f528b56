#include "layout/planes/reference_plane_edits.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/text/translation.hpp"
#include "geom/plane.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/detail/coordinates.hpp"
#include "layout/planes/detail/change_stamps.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/planes/plane_names.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"

namespace sombrelk {
namespace {

/// The first of the plane's four stored flags marks a new plane.
constexpr int new_flag_slot = 1;

int references_in(const RV_point& point, std::int32_t ID) {
  int count = 0;
  for (const RV_extended_real_type& coordinate : point.coordinates) count += coordinate.reference == ID ? 1 : 0;
  return count;
}

int orientation_of(RV_reference_plane_class& plane) { return RV_reference_plane_orientation(plane.equation); }

/// How `a` and `b` compare on the sort key: -1, 0 or +1.
int compare_by(int kind, RV_reference_plane_class& a, RV_reference_plane_class& b) {
  switch (kind) {
    case 1:
      return (orientation_of(a) > orientation_of(b)) - (orientation_of(a) < orientation_of(b));
    case 2:
      return RV_compare_names(a.name, b.name);
    case 3:
      return RV_compare_names(a.abbreviation, b.abbreviation);
    case 4: {
      const double pa = reference_plane_position(a);
      const double pb = reference_plane_position(b);
      return (pa > pb) - (pa < pb);
    }
    default:
      return 0;
  }
}

/// The position that a typed one becomes: within the limits around the old one. None when nothing may change.
std::optional<double> held_position(const reference_plane_limits& limits, double value,
                                    RV_reference_plane_class& plane) {
  double lower = std::numeric_limits<double>::quiet_NaN();
  double upper = lower;
  if (limits) limits(plane, lower, upper);
  if (std::isnan(lower) || std::isnan(upper) || upper < lower) return std::nullopt;
  const double old = reference_plane_position(plane);
  const double moved = std::max(std::min(value, old + upper), old + lower);
  if (std::fabs(old - moved) <= plane_move_tolerance) return std::nullopt;
  return moved;
}

bool move_plane_to(double position, RV_reference_plane_class& plane) {
  // The equation's constant runs against the axis for a normal along it.
  const double constant = vector_dominant_axis_negative(plane.equation.normal) ? position : -position;
  if (plane.equation.distance.kind == RV_oneindig_type::not_set)
    plane.equation.distance.kind = RV_oneindig_type::finite;
  RV_set_absolute_position(plane.equation.distance, constant, +1);
  note_reference_plane_change(plane);
  return true;
}

}  // namespace

bool reference_plane_is_new(const RV_reference_plane_class& plane) { return plane.flags[new_flag_slot]; }
void set_reference_plane_new(RV_reference_plane_class& plane, bool is_new) { plane.flags[new_flag_slot] = is_new; }

void clear_new_reference_plane_flags() {
  for (std::int32_t i = 1; i <= RV_number_of_user_reference_planes(); ++i)
    if (RV_reference_plane_class* plane = RV_reference_plane(i)) set_reference_plane_new(*plane, false);
}

void reference_plane_uses(const RV_reference_plane_class& plane, const plane_use_report& report) {
  const std::int32_t ID = plane.ID;
  for (std::int32_t i = 1; i <= RV_number_of_user_reference_planes(); ++i) {
    const RV_reference_plane_class* other = RV_reference_plane(i);
    if (!other) continue;
    int count = other->equation.distance.reference == ID ? 1 : 0;
    for (const RV_point& point : other->defining_points) count += references_in(point, ID);
    if (count > 0) report(count, translate("Reference plane ") + std::string(other->name));
  }
  for (std::int32_t i = 1; i <= FV_number_of_physical_planes(); ++i) {
    FV_physical_plane_class* physical = FV_physical_plane(i);
    if (!physical) continue;
    int count = physical->plane_definition.distance.reference == ID ? 1 : 0;
    FV_for_each_definition_point(*physical, [&](RV_point& point) { count += references_in(point, ID); });
    if (count > 0) report(count, translate("Physical plane ") + physical->name);
  }
  for (std::int32_t i = 1; i <= CP_number_of_compartments(); ++i) {
    CP_compartment_class* compartment = CP_compartment(i);
    if (!compartment) continue;
    int count = 0;
    const coordinate_visit count_point = [&](RV_point& point) { count += references_in(point, ID); };
    CP_for_each_compartment_coordinate(*compartment, false, count_point);
    for (std::int32_t j = 1; j <= CP_number_of_subcompartments(compartment); ++j) {
      CP_subcompartment_class* part = CP_subcompartment(compartment, j);
      if (part && part->shape) CP_for_each_shape_coordinate(*part->shape, false, count_point);
    }
    if (count > 0) report(count, translate("Compartment ") + std::string(compartment->name));
  }
}

int reference_plane_use_count(const RV_reference_plane_class& plane) {
  int total = 0;
  reference_plane_uses(plane, [&total](int count, const std::string&) { total += count; });
  return total;
}

void sort_reference_planes(int kind) {
  const std::int32_t n = RV_number_of_user_reference_planes();
  if (kind > 0)
    for (std::int32_t i = 1; i <= n; ++i) RV_reference_plane(i)->pre_sort_sequence = i;
  std::vector<std::unique_ptr<RV_reference_plane_class>> planes;
  for (std::int32_t i = 1; i <= n; ++i) planes.push_back(RV_take_reference_plane(1));
  std::stable_sort(planes.begin(), planes.end(), [kind](const auto& a, const auto& b) {
    const int order = compare_by(kind, *a, *b);
    return order != 0 ? order < 0 : a->pre_sort_sequence < b->pre_sort_sequence;
  });
  for (std::int32_t i = 1; i <= n; ++i)
    RV_insert_reference_plane(std::move(planes[static_cast<std::size_t>(i - 1)]), i);
}

reference_plane_limits subdivision_limits() {
  return [](const RV_reference_plane_class& plane, double& lower, double& upper) {
    const reference_move_range range = RV_subdivision_limits(plane);
    lower = range.down;
    upper = range.up;
  };
}

bool set_reference_plane_absolute_position(const reference_plane_limits& limits, double value,
                                           RV_reference_plane_class& plane) {
  const auto moved = held_position(limits, value, plane);
  return moved && move_plane_to(*moved, plane);
}

bool set_reference_plane_relative_position(const reference_plane_limits& limits, double value,
                                           RV_reference_plane_class& plane) {
  // The typed distance counts from the plane measured from; the limits and the threshold count in positions.
  const double base = reference_plane_position(plane) - reference_plane_relative_position(plane);
  const auto moved = held_position(limits, base + value, plane);
  return moved && move_plane_to(*moved, plane);
}

double reference_plane_position(RV_reference_plane_class& plane) {
  return plane_signed_offset(RV_plane_equation(plane.equation));
}

double reference_plane_relative_position(RV_reference_plane_class& plane) {
  if (RV_is_absolute(plane.equation.distance)) return 0;
  RV_resolve_extended_real(plane.equation.distance, +1);
  const double sign = vector_dominant_axis_negative(plane.equation.normal) ? 1 : -1;
  return sign * plane.equation.distance.value;
}

void note_reference_plane_change(RV_reference_plane_class& plane) {
  RV_touch_reference_plane(plane);
  for (std::int32_t i = 1; i <= RV_number_of_user_reference_planes(); ++i) {
    RV_reference_plane_class* other = RV_reference_plane(i);
    // A cycle of references ends where it comes back to a plane already stamped by this change.
    if (other && other != &plane && other->equation.distance.reference == plane.ID &&
        stamp_is_later(plane.change_time, other->change_time))
      note_reference_plane_change(*other);
  }
}

bool pass_reference_plane_change_on(RV_reference_plane_class& plane, const RV_reference_plane_equation_type& before) {
  const bool followed = FV_process_reference_plane_changes(plane, before);
  // Put back, it is a change again to what is measured from it.
  if (!followed) note_reference_plane_change(plane);
  CP_touch_shapes_after_reference_change();
  return followed;
}

}  // namespace sombrelk
