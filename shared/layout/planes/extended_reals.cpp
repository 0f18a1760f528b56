#include "layout/planes/extended_reals.hpp"

#include <array>
#include <cmath>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "base/text/translation.hpp"
#include "base/threads/critical_section.hpp"
#include "base/user_port.hpp"
#include "compat/errors.hpp"
#include "geom/lu.hpp"
#include "geom/plane.hpp"
#include "layout/planes/detail/change_stamps.hpp"
#include "layout/planes/reference_planes.hpp"

namespace sombrelk {

namespace {

/// A normal component below this is no component: it tells the orientation of a plane.
constexpr double negligible_normal_component = 1e-9;
/// A resolved value that moves by no more than this (m) keeps its stamp.
constexpr double unchanged_resolution = 1e-6;
/// Measures of this size (m) and larger are not realistic.
constexpr double unrealistic_measure = 1500;

critical_section_type RV_resolution_lock;
bool RV_resolution_idle = true;

bool refers_to_principal_or_nothing(std::int32_t reference) { return reference >= -4 && reference <= 0; }

double dot3(const vector_type0& a, const vector_type0& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

/// One resolution: the references met so far on its chain, so that any cycle ends where it comes back.
struct resolution_walk {
  std::vector<std::int32_t> met;

  bool seen(std::int32_t reference) const { return std::find(met.begin(), met.end(), reference) != met.end(); }

  void resolve(RV_extended_real_type& e, vector_type0& b, double a) {
    resolve_value(e, b, a);
    if (e.kind == RV_oneindig_type::not_set) e.kind = RV_oneindig_type::finite;
  }

  void resolve_value(RV_extended_real_type& e, vector_type0& b, double a) {
    // What is resolved already is not written again: workers that only read may resolve at the same time.
    if (e.reference == absolute_reference) {
      if (e.resolved != e.value) e.resolved = e.value;
      return;
    }
    if (seen(e.reference)) return;
    met.push_back(e.reference);
    RV_link_reference_by_GUID(e, false);
    const found_reference_plane found = RV_find_reference_plane(e.reference);
    if (!found.plane) return;
    RV_reference_plane_class& plane = *found.plane;
    if (refers_to_principal_or_nothing(plane.equation.distance.reference)) {
      if (plane.equation.distance.resolved != plane.equation.distance.value) {
        plane.equation.distance.resolved = plane.equation.distance.value;
      }
      b = plane.equation.normal;
    } else {
      resolve(plane.equation.distance, b, +1);
      plane.change_time = later_stamp(plane.equation.distance.resolved_at, plane.change_time);
    }
    if (!stamp_is_set(e.resolved_at) || stamp_is_later(plane.change_time, e.resolved_at)) recompute(e, plane, b, a);
    if (found.position > RV_number_of_user_reference_planes()) forget_withdrawn_plane(e);
    b = plane.equation.normal;
  }

  static void recompute(RV_extended_real_type& e, RV_reference_plane_class& plane, const vector_type0& b, double a) {
    recompute(e, plane, b, a, next_change_stamp);
  }

  /// `draw()` gives the stamp that it takes, if it takes one.
  template <class Draw>
  static void recompute(RV_extended_real_type& e, RV_reference_plane_class& plane, const vector_type0& b, double a,
                        const Draw& draw) {
    const double old = e.resolved;
    RV_point* const owner = e.owner();
    const int axis = owner ? owner->axis_of(e) : 3;
    const double k = owner ? -1 : a;
    if (owner && RV_plane_orientation(plane.equation.normal) == 3) {
      vector_type0 point;
      if (RV_point_of_3_planes(*owner, point) && axis < 3) e.resolved = point[axis];
    } else {
      e.resolved = e.value * dot3(plane.equation.normal, b) + k * plane.equation.distance.resolved;
    }
    if (std::abs(old - e.resolved) > unchanged_resolution || !stamp_is_set(e.resolved_at)) {
      e.resolved_at = stamp_is_set(plane.change_time) ? later_stamp(plane.change_time, e.resolved_at) : draw();
    }
  }

  /// What is measured from a withdrawn plane is measured from nothing, or from the principal plane of its axis.
  static void forget_withdrawn_plane(RV_extended_real_type& e) {
    e.value = e.resolved;
    e.reference = absolute_reference;
    if (RV_point* owner = e.owner()) e.reference = -1 - owner->axis_of(e);
  }
};

/// Whether a resolution of `e` would find it resolved already and write nothing: it is measured from a principal
/// plane that rests on nothing and has not changed since `e` was resolved. Such a value is read as it is, without the
/// lock: the layout's loops over every subcompartment resolve their points by the thousand.
bool resolved_from_principal_plane(const RV_extended_real_type& e) {
  if (e.reference < principal_reference(2) || e.reference > principal_reference(0)) return false;
  if (e.kind == RV_oneindig_type::not_set || e.kind == RV_oneindig_type::by_GUID || !stamp_is_set(e.resolved_at)) {
    return false;
  }
  const RV_reference_plane_class* plane = RV_reference_plane(e.reference);
  if (!plane) return false;
  const RV_extended_real_type& distance = plane->equation.distance;
  return refers_to_principal_or_nothing(distance.reference) && distance.resolved == distance.value &&
         !stamp_is_later(plane->change_time, e.resolved_at);
}

/// Whether a value set on `e` resolves to itself: it is absolute, or measured from a principal plane that rests on
/// nothing and was never changed, so that a value set now is resolved already.
bool measured_as_is(const RV_extended_real_type& e) {
  if (e.reference == absolute_reference) return true;
  if (e.reference < principal_reference(2) || e.reference > principal_reference(0)) return false;
  const RV_reference_plane_class* plane = RV_reference_plane(e.reference);
  if (!plane) return false;
  const RV_extended_real_type& distance = plane->equation.distance;
  return refers_to_principal_or_nothing(distance.reference) && distance.resolved == distance.value &&
         !stamp_is_set(plane->change_time);
}

/// The resolution of a value measured from a principal plane that rests on nothing, as the walk makes it, without
/// the walk; false, having written nothing, for any other value. `draw()` gives the stamp that it takes, if any.
template <class Draw>
bool resolve_from_principal_plane(RV_extended_real_type& e, double a, const Draw& draw) {
  if (e.reference < principal_reference(2) || e.reference > principal_reference(0)) return false;
  if (e.kind == RV_oneindig_type::by_GUID) return false;
  RV_reference_plane_class* plane = RV_reference_plane(e.reference);
  if (!plane) return false;
  const RV_extended_real_type& distance = plane->equation.distance;
  if (!refers_to_principal_or_nothing(distance.reference) || distance.resolved != distance.value) return false;
  if (!stamp_is_set(e.resolved_at) || stamp_is_later(plane->change_time, e.resolved_at)) {
    resolution_walk::recompute(e, *plane, plane->equation.normal, a, draw);
  }
  if (e.kind == RV_oneindig_type::not_set) e.kind = RV_oneindig_type::finite;
  return true;
}

bool resolve_from_principal_plane(RV_extended_real_type& e, double a) {
  return resolve_from_principal_plane(e, a, next_change_stamp);
}

/// What `RV_resolve_extended_real(e, +1)` does to a coordinate of a point that it resolves without the walk: one
/// resolved already, an absolute one, or one measured from a principal plane that rests on nothing and lies along its
/// axis. These write their own coordinate alone. `draw()` gives the stamp that it takes, if any. False, having
/// written nothing, for any other.
template <class Draw>
bool resolve_coordinate_alone(RV_extended_real_type& e, const Draw& draw) {
  if (e.reference == absolute_reference && e.resolved == e.value && e.kind != RV_oneindig_type::not_set) return true;
  if (resolved_from_principal_plane(e)) return true;
  if (e.reference == absolute_reference) {
    e.resolved = e.value;
    if (e.kind == RV_oneindig_type::not_set) e.kind = RV_oneindig_type::finite;
    return true;
  }
  if (e.reference < principal_reference(2) || e.reference > principal_reference(0)) return false;
  const RV_reference_plane_class* plane = RV_reference_plane(e.reference);
  // Along an angled plane the coordinate is found by solving its whole point.
  if (!plane || (e.owner() && RV_plane_orientation(plane->equation.normal) == 3)) return false;
  return resolve_from_principal_plane(e, +1, draw);
}

/// The resolutions that `RV_point_of_3_planes` makes of the point's coordinates, in its order, where each is one of
/// `resolve_coordinate_alone`; false at the first that is not, which it leaves as it was.
template <class Draw>
bool resolve_point_alone(RV_point& point, const Draw& draw) {
  for (int i = 0; i < 3; ++i) {
    // The solution stops at a coordinate that is not set, and resolves none after it.
    if (point[i].kind == RV_oneindig_type::not_set) return true;
    if (!resolve_coordinate_alone(point[i], draw)) return false;
  }
  return true;
}

}  // namespace

namespace {

/// The GUIDs of the values that name their plane by one, by the value's place.
struct GUID_table {
  std::mutex lock;
  std::unordered_map<const RV_extended_real_type*, GUID_type> GUIDs;
};

GUID_table& reference_GUIDs() {
  // Never destroyed: values that outlive every other static may still give theirs back.
  static auto* table = new GUID_table;
  return *table;
}

}  // namespace

GUID_type RV_extended_real_type::reference_GUID() const {
  if (!has_reference_GUID) return {};
  GUID_table& table = reference_GUIDs();
  std::lock_guard lock(table.lock);
  return table.GUIDs.at(this);
}

void RV_extended_real_type::set_reference_GUID(const GUID_type& guid) {
  if (!has_reference_GUID && GUID_is_null(guid)) return;
  GUID_table& table = reference_GUIDs();
  std::lock_guard lock(table.lock);
  if (GUID_is_null(guid)) {
    table.GUIDs.erase(this);
  } else {
    table.GUIDs[this] = guid;
  }
  has_reference_GUID = !GUID_is_null(guid);
}

RV_extended_real_type* RV_partner_value(RV_extended_real_type& e) {
  RV_point* owner = e.owner();
  return owner ? &(*owner)[0] : nullptr;
}

int RV_point::axis_of(const RV_extended_real_type& coordinate) const {
  for (int axis = 0; axis < 3; ++axis) {
    if (&coordinates[static_cast<std::size_t>(axis)] == &coordinate) return axis;
  }
  return 3;
}

void RV_release_stored_solid(RV_solid_en_tijd_opslag_type& store) {
  store.solid.reset();
  store.time = {};
}

void RV_empty_stored_solid(RV_solid_en_tijd_opslag_type& store) {
  (void)store.solid.release();
  store.time = {};
}

void RV_set_value(RV_extended_real_type& e, double v) {
  e.value = v;
  // A value measured from a principal plane is its own resolution only while that plane stands where it started:
  // once the plane has moved, the value is resolved from it as from any other plane.
  const bool from_moved_principal_plane = e.reference >= principal_reference(2) &&
                                          e.reference <= principal_reference(0) && RV_reference_plane(e.reference) &&
                                          !measured_as_is(e);
  if (e.reference <= 0 && !from_moved_principal_plane) {
    e.resolved = v;
    e.resolved_at = next_change_stamp();
  } else {
    e.resolved_at = {};
  }
}

void RV_resolve_extended_real(RV_extended_real_type& e, double multiplier) {
  // An absolute value that is resolved already has nothing to write: the walks of the subdivision read the planes of
  // its nodes so, often and from many workers at once.
  if (e.reference == absolute_reference && e.resolved == e.value && e.kind != RV_oneindig_type::not_set) return;
  if (resolved_from_principal_plane(e)) return;
  std::lock_guard lock(RV_resolution_lock);
  if (!RV_resolution_idle) return;
  RV_resolution_idle = false;
  try {
    if (!resolve_from_principal_plane(e, multiplier)) {
      resolution_walk walk;
      vector_type0 b = vector_all_zero();
      walk.resolve(e, b, multiplier);
    }
  } catch (...) {
    RV_resolution_idle = true;
    throw;
  }
  RV_resolution_idle = true;
}

double RV_absolute_value(RV_extended_real_type& e, double multiplier) {
  RV_resolve_extended_real(e, multiplier);
  const bool is_x = e.axis_in_point == 0;
  const double far = is_x ? infinite_x_position : infinite_position;
  if (e.kind == RV_oneindig_type::plus_infinite) e.resolved = far;
  if (e.kind == RV_oneindig_type::minus_infinite) e.resolved = -far;
  return e.resolved;
}

double RV_absolute_coordinate(RV_extended_real_type& e) { return RV_absolute_value(e, -1); }

void RV_set_absolute_position(RV_extended_real_type& e, double target, double multiplier) {
  const double old_absolute = e.resolved;
  if (measured_as_is(e)) {
    e.value = target;
  } else {
    // The value is found from what the resolution makes of the values 0 and 1.
    const RV_extended_real_type saved = e;
    e.kind = RV_oneindig_type::finite;
    RV_set_value(e, 0);
    const double f0 = RV_absolute_value(e, multiplier);
    RV_set_value(e, 1);
    const double f1 = RV_absolute_value(e, multiplier);
    e = saved;
    if (std::abs(f0) < 1e-10 && std::abs(f1 - 1) < 1e-10) {
      e.value = target;
    } else {
      e.value = f1 == f0 ? 0 : (target - f0) / (f1 - f0);
    }
  }
  e.resolved_at = {};
  RV_resolve_extended_real(e, multiplier);
  if (RV_unit_check(e, multiplier)) {
    RV_set_absolute_position(e, old_absolute, +1);
    RV_unit_check_armed = true;
  }
  if (e.kind == RV_oneindig_type::not_set) e.kind = RV_oneindig_type::finite;
}

bool RV_point_set_at_once(const RV_point& point) {
  // Such a coordinate resolves by the principal plane's shortcut alone: it reads the plane, which no resolution writes
  // while it rests on nothing and was never moved, and writes only the coordinate, which is the caller's.
  const auto as_is = [](const RV_extended_real_type& e) {
    if (e.reference < principal_reference(2) || e.reference > principal_reference(0)) return false;
    if (e.kind == RV_oneindig_type::by_GUID) return false;
    const RV_reference_plane_class* plane = RV_reference_plane(e.reference);
    if (!plane) return false;
    const RV_extended_real_type& distance = plane->equation.distance;
    return refers_to_principal_or_nothing(distance.reference) && distance.resolved == distance.value &&
           !stamp_is_set(plane->change_time) && RV_plane_orientation(plane->equation.normal) != 3;
  };
  return as_is(point[0]) && as_is(point[1]) && as_is(point[2]);
}

void RV_set_absolute_point_at_once(RV_point& point, const double (&target)[3], std::span<const FILETIME, 3> stamps) {
  for (int axis = 0; axis < 3; ++axis) {
    RV_extended_real_type& e = point[axis];
    const RV_reference_plane_class& plane = *RV_reference_plane(e.reference);
    const vector_type0& normal = plane.equation.normal;
    constexpr double k = -1;
    e.value = target[axis];
    e.resolved = e.value * dot3(normal, normal) + k * plane.equation.distance.resolved;
    e.resolved_at = stamps[static_cast<std::size_t>(axis)];
    if (e.kind == RV_oneindig_type::not_set) e.kind = RV_oneindig_type::finite;
  }
}

void RV_set_absolute_point(RV_point& point, const double (&target)[3]) {
  if (!RV_point_set_at_once(point)) {
    for (int axis = 0; axis < 3; ++axis) RV_set_absolute_position(point[axis], target[axis], -1);
    return;
  }
  std::array<FILETIME, 3> stamps;
  next_change_stamps(stamps);
  RV_set_absolute_point_at_once(point, target, stamps);
}

void RV_set_value_checked(RV_extended_real_type& e, double v, double multiplier) {
  const double old = e.value;
  RV_set_value(e, v);
  RV_resolve_extended_real(e, multiplier);
  if (RV_unit_check(e, multiplier)) {
    RV_set_value_checked(e, old, +1);
    RV_unit_check_armed = true;
  }
  if (e.kind == RV_oneindig_type::not_set) e.kind = RV_oneindig_type::finite;
}

bool RV_unit_check(const RV_extended_real_type& e, double multiplier) {
  if (!RV_unit_check_armed || !RV_unit_check_enabled || multiplier != +1) return false;
  if (!(std::abs(e.resolved) >= unrealistic_measure)) return false;
  Y_message(translate("This measure is unrealistically large (the system of units is meters), so it is not accepted."),
            message_kind::error);
  RV_unit_check_armed = false;
  return true;
}

void RV_init_point(RV_point& point, bool set_kind) {
  for (int i = 0; i < 3; ++i) {
    RV_extended_real_type& e = point[i];
    e.value = 0;
    e.reference = principal_reference(i);
    if (set_kind) e.kind = RV_oneindig_type::finite;
    e.resolved_at = {};
  }
}

RV_point RV_point_as_absolute_constraints(double x, double y, double z) {
  RV_point point;
  const double values[3] = {x, y, z};
  for (int i = 0; i < 3; ++i) {
    point[i].value = values[i];
    point[i].reference = principal_reference(i);
    point[i].kind = RV_oneindig_type::finite;
  }
  return point;
}

void RV_resolve_extended_reals(RV_point& point) {
  for (int i = 0; i < 3; ++i) {
    RV_link_reference_by_GUID(point[i], true);
  }
}

void RV_link_reference_by_GUID(RV_extended_real_type& e, bool release) {
  std::lock_guard lock(general_critical_section);
  if (e.kind != RV_oneindig_type::by_GUID) return;
  const RV_reference_plane_class* plane = !e.has_reference_GUID ? RV_find_reference_plane(e.reference).plane
                                                                : RV_reference_plane_by_GUID(e.reference_GUID());
  if (!plane) return;
  e.reference = plane->ID;
  e.kind = RV_oneindig_type::finite;
  if (release) e.set_reference_GUID({});
}

int RV_plane_orientation(const vector_type0& normal) {
  const bool small[3] = {std::abs(normal.x) < negligible_normal_component,
                         std::abs(normal.y) < negligible_normal_component,
                         std::abs(normal.z) < negligible_normal_component};
  for (int i = 0; i < 3; ++i) {
    if (!small[i] && small[(i + 1) % 3] && small[(i + 2) % 3]) return i;
  }
  return 3;
}

int RV_reference_plane_orientation(const RV_reference_plane_equation_type& equation) {
  RV_reference_plane_equation_type copy = equation;
  return RV_plane_orientation(RV_plane_equation(copy));
}

namespace {

/// The plane of the coordinate `e` as `RV_coordinate_plane` gives it, from what `e` and its plane hold now.
bool plane_of_coordinate(const RV_extended_real_type& e, vector_type0& plane, double a, int mode) {
  plane = vector_all_zero();
  const found_reference_plane found = RV_find_reference_plane(e.reference);
  if (!found.plane) return false;
  const RV_reference_plane_class& p = *found.plane;
  plane.x = p.equation.normal.x;
  plane.y = p.equation.normal.y;
  plane.z = p.equation.normal.z;
  if (mode == plane_constant_mode) {
    plane.w = a * p.equation.distance.resolved + e.value;
  } else {
    plane.w = e.value * p.equation.normal[mode] - p.equation.distance.resolved;
  }
  return true;
}

/// Whether a resolution of `e` would write nothing.
bool resolved_already(const RV_extended_real_type& e) {
  return (e.reference == absolute_reference && e.resolved == e.value && e.kind != RV_oneindig_type::not_set) ||
         resolved_from_principal_plane(e);
}

/// The point where the planes of the three coordinates meet; `plane_of(e, plane, mode)` gives the plane of each.
template <class Point, class PlaneOf>
bool solve_point_of_3_planes(Point& point, vector_type0& out, const PlaneOf& plane_of) {
  vector_type0 planes[3];
  bool trivial = true;
  vector_type0 result = vector_zero();
  for (int i = 0; i < 3; ++i) {
    if (point[i].kind == RV_oneindig_type::not_set) return false;
    plane_of(point[i], planes[i], plane_constant_mode);
    if (RV_plane_orientation(planes[i]) == i) {
      result[i] = planes[i].w / planes[i][i];
    } else {
      trivial = false;
    }
  }
  bool solved = true;
  if (!trivial) {
    square_matrix matrix(3);
    std::vector<double> right(3);
    for (int i = 0; i < 3; ++i) {
      plane_of(point[i], planes[i], i);
      for (int j = 0; j < 3; ++j) matrix(static_cast<std::size_t>(i), static_cast<std::size_t>(j)) = planes[i][j];
      right[static_cast<std::size_t>(i)] = planes[i].w;
    }
    const lu_factors factors = lu_decompose(matrix);
    if (factors.singular) {
      solved = false;
    } else {
      const std::vector<double> x = lu_back_substitute(factors, right);
      result = {x[0], x[1], x[2], 1};
    }
  }
  if (solved || trivial) out = result;
  out.w = 1;
  return solved;
}

}  // namespace

bool RV_coordinate_plane(RV_extended_real_type& e, vector_type0& plane, double a, int mode) {
  RV_resolve_extended_real(e, +1);
  return plane_of_coordinate(e, plane, a, mode);
}

vector_type0 RV_plane_equation(RV_reference_plane_equation_type& equation) {
  const vector_type0& n = equation.normal;
  if (equation.distance.reference == absolute_reference) {
    RV_resolve_extended_real(equation.distance, +1);
    return {n.x, n.y, n.z, equation.distance.resolved};
  }
  vector_type0 plane;
  if (!RV_coordinate_plane(equation.distance, plane, +1, plane_constant_mode)) return vector_undefined();
  return {n.x, n.y, n.z, equation.distance.resolved};
}

RV_reference_plane_equation_type RV_make_plane_equation(const vector_type0& plane) {
  const double length = vector_length(plane);
  const double scale = length > 0 && std::isfinite(length) ? 1 / length : 1;
  RV_reference_plane_equation_type equation;
  equation.normal = {plane.x * scale, plane.y * scale, plane.z * scale, 0};
  RV_set_absolute_position(equation.distance, plane.w * scale, -1);
  return equation;
}

void RV_normalise_plane_equation(RV_reference_plane_equation_type& equation) {
  const double length = vector_length(equation.normal);
  if (!(length > 0) || !std::isfinite(length) || length == 1) return;
  vector_type0& n = equation.normal;
  n = {n.x / length, n.y / length, n.z / length, n.w};
  if (equation.distance.reference != absolute_reference) {
    // The plane constant follows from the normal and the reference plane: it is resolved again.
    equation.distance.resolved_at = {};
    return;
  }
  equation.distance.value /= length;
  equation.distance.resolved /= length;
}

bool RV_point_of_3_planes(RV_point& point, vector_type0& out) {
  return solve_point_of_3_planes(point, out, [](RV_extended_real_type& e, vector_type0& plane, int mode) {
    RV_coordinate_plane(e, plane, -1, mode);
  });
}

std::optional<bool> RV_point_of_3_resolved_planes(const RV_point& point, vector_type0& out) {
  for (int i = 0; i < 3; ++i) {
    if (!resolved_already(point[i])) return std::nullopt;
  }
  return solve_point_of_3_planes(point, out, [](const RV_extended_real_type& e, vector_type0& plane, int mode) {
    plane_of_coordinate(e, plane, -1, mode);
  });
}

std::optional<std::size_t> RV_stamps_to_resolve_point(const RV_point& point) {
  // Counted on a copy, which the same steps resolve as they would the point; a GUID would be copied under a lock.
  for (const RV_extended_real_type& e : point.coordinates) {
    if (e.has_reference_GUID) return std::nullopt;
  }
  RV_point copy = point;
  std::size_t stamps = 0;
  const bool alone = resolve_point_alone(copy, [&stamps] {
    ++stamps;
    return earliest_set_stamp;
  });
  if (!alone) return std::nullopt;
  return stamps;
}

bool RV_point_of_3_planes_with_stamps(RV_point& point, vector_type0& out, std::span<const FILETIME>& stamps) {
  const bool alone = resolve_point_alone(point, [&stamps] {
    require(!stamps.empty(), "a point resolves with the stamps counted for it");
    const FILETIME stamp = stamps.front();
    stamps = stamps.subspan(1);
    return stamp;
  });
  require(alone, "a point resolves with the stamps counted for it");
  // Each coordinate is resolved now, and resolving it again would write nothing.
  return solve_point_of_3_planes(point, out, [](const RV_extended_real_type& e, vector_type0& plane, int mode) {
    plane_of_coordinate(e, plane, -1, mode);
  });
}

plane_through_points_result RV_plane_through_3_points(RV_point& p1, RV_point& p2, RV_point& p3, vector_type0& plane) {
  vector_type0 a;
  vector_type0 b;
  vector_type0 c;
  RV_point_of_3_planes(p1, a);
  RV_point_of_3_planes(p2, b);
  RV_point_of_3_planes(p3, c);
  if (RV_points_coincide(a, b) || RV_points_coincide(b, c) || RV_points_coincide(a, c)) {
    return plane_through_points_result::points_coincide;
  }
  const std::optional<vector_type0> made = plane_through_points(a, b, c);
  if (!made) return plane_through_points_result::no_plane;
  plane = *made;
  int dominant = 0;
  for (int i = 1; i < 3; ++i) {
    if (std::abs(plane[i]) > std::abs(plane[dominant])) dominant = i;
  }
  if (plane[dominant] < 0) plane = plane_reversed(plane);
  return plane_through_points_result::made;
}

bool RV_points_coincide(const vector_type0& p, const vector_type0& q) {
  const double dx = p.x - q.x;
  const double dy = p.y - q.y;
  const double dz = p.z - q.z;
  return dx * dx + dy * dy + dz * dz < coinciding_points_distance * coinciding_points_distance;
}

}  // namespace sombrelk
