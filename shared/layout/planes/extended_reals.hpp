#pragma once

// Positions of the layout model: a value measured from a reference plane, or an infinite value. Coordinates are metres
// in ship axes (axis 0 x forward, 1 y to starboard, 2 z up); a plane n·p + d = 0 is a `vector_type0` with n in x, y, z
// and d in w.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

#include "base/types/guid.hpp"
#include "brep/model/solid.hpp"
#include "compat/program/file_time.hpp"
#include "compat/records/stored.hpp"
#include "geom/vector.hpp"

namespace sombrelk {

enum class RV_oneindig_type : std::uint8_t {
  not_set,  ///< every operation that sets or resolves the value makes it finite
  finite,
  plus_infinite,   ///< +500 m where a number is needed, +1500 m for an x
  minus_infinite,  ///< -500 m, or -1500 m for an x
  /// The plane is named provisionally until the references are linked after reading: by `reference_GUID` when an
  /// exchange gave one, otherwise by the number in `reference`, which a file carries as the plane's ID.
  by_GUID,
};

/// What an infinite coordinate stands for, in metres.
inline constexpr double infinite_position = 500;
inline constexpr double infinite_x_position = 1500;

/// Reference numbers: 0 absolute, -1 to -3 the principal planes of axes 0 to 2, positive a user plane's ID.
inline constexpr std::int32_t absolute_reference = 0;
constexpr std::int32_t principal_reference(int axis) { return -1 - axis; }

struct RV_point;

/// A value measured from a reference plane, with its absolute value cached.
struct RV_extended_real_type {
  double value = 0;  ///< as entered, from the reference plane (m)
  std::int32_t reference = absolute_reference;
  RV_oneindig_type kind = RV_oneindig_type::not_set;
  /// The axis of which this is the coordinate in the point that holds it, or -1 for a value on its own; set by the
  /// point alone, and kept by assignments.
  std::int8_t axis_in_point = -1;
  /// Whether it names a plane by GUID: few values ever do, and their GUIDs are kept aside (`reference_GUID`).
  bool has_reference_GUID = false;
  double resolved = 0;                           ///< the cached absolute value
  FILETIME resolved_at;                          ///< unset: stale
  [[no_unique_address]] StoredLink owner_place;  ///< takes no room in memory
  STORED(value, reference, kind, resolved, resolved_at, owner_place)

  RV_extended_real_type() = default;
  RV_extended_real_type(const RV_extended_real_type& other) { assign_value_of(other); }
  RV_extended_real_type& operator=(const RV_extended_real_type& other) {
    assign_value_of(other);
    return *this;
  }
  ~RV_extended_real_type() {
    if (has_reference_GUID) set_reference_GUID({});
  }

  /// The plane, while `kind` is `by_GUID`; the null GUID for none.
  GUID_type reference_GUID() const;
  /// The null GUID names none.
  void set_reference_GUID(const GUID_type& guid);

  /// The point of which this is a coordinate; null for a value on its own. A copy has no owner, and an assignment
  /// keeps the owner of the value assigned to: owning is a matter of place, not of value.
  RV_point* owner() const;

 private:
  void assign_value_of(const RV_extended_real_type& other) {
    value = other.value;
    reference = other.reference;
    kind = other.kind;
    resolved = other.resolved;
    resolved_at = other.resolved_at;
    if (has_reference_GUID || other.has_reference_GUID) set_reference_GUID(other.reference_GUID());
  }
};
static_assert(binarySize<RV_extended_real_type> == 33);

/// x, y and z, each the coordinate of its axis. The three always name this point as their owner, in copies too.
struct RV_point {
  std::array<RV_extended_real_type, 3> coordinates;
  STORED(coordinates)

  RV_point() { link_owners(); }
  RV_point(const RV_point& other) : coordinates(other.coordinates) { link_owners(); }
  RV_point& operator=(const RV_point& other) {
    coordinates = other.coordinates;
    return *this;
  }

  RV_extended_real_type& operator[](int axis) { return coordinates.at(static_cast<std::size_t>(axis)); }
  const RV_extended_real_type& operator[](int axis) const { return coordinates.at(static_cast<std::size_t>(axis)); }

  /// The axis of a coordinate of this point; 3 for another value.
  int axis_of(const RV_extended_real_type& coordinate) const;

 private:
  void link_owners() {
    for (std::int8_t axis = 0; axis < 3; ++axis) coordinates[static_cast<std::size_t>(axis)].axis_in_point = axis;
  }
};
static_assert(binarySize<RV_point> == 99);
// A coordinate finds its point from its own place: the point begins with its coordinates.
static_assert(std::is_standard_layout_v<RV_point>);

inline RV_point* RV_extended_real_type::owner() const {
  if (axis_in_point < 0) return nullptr;
  return reinterpret_cast<RV_point*>(const_cast<RV_extended_real_type*>(this - axis_in_point));
}

/// A plane of the layout: a normal and a distance term whose resolved value is the plane constant d.
struct RV_reference_plane_equation_type {
  vector_type0 normal = vector_all_zero();  ///< only x, y and z count
  RV_extended_real_type distance;
  FILETIME stamp;
  STORED(normal, distance, stamp)
};
static_assert(binarySize<RV_reference_plane_equation_type> == 73);

/// A solid computed from something, and when. An unset time: never computed.
struct RV_solid_en_tijd_opslag_type {
  owned_solid solid;
  FILETIME time;
};

/// Deletes the solid of a store and clears its time.
void RV_release_stored_solid(RV_solid_en_tijd_opslag_type& store);

/// Gives up the store's solid without deleting it (it belongs to another store too), and clears its time.
void RV_empty_stored_solid(RV_solid_en_tijd_opslag_type& store);

// Resolution. Every resolution is serialised by one lock, and one that is started from inside another works on the
// cached values.

/// value := v; a value measured from nothing or from a principal plane is resolved at once, any other made stale.
void RV_set_value(RV_extended_real_type& e, double v);

/// Brings the cached absolute value up to date with the chain of planes that it is measured from. A coordinate of a
/// point always uses the multiplier -1 (coordinate = value + position of the plane); plane distances use +1 (they add
/// up as plane constants). A cycle of references ends where it first comes back to a plane.
void RV_resolve_extended_real(RV_extended_real_type& e, double multiplier);

/// The resolved value, where an infinite kind gives ±500 (±1500 for coordinate 0 of a point).
double RV_absolute_value(RV_extended_real_type& e, double multiplier);

/// `RV_absolute_value` (e, -1).
double RV_absolute_coordinate(RV_extended_real_type& e);

/// Sets the value so that the absolute value becomes `target`; the kind stays. A refused unit check puts back the old
/// absolute value.
void RV_set_absolute_position(RV_extended_real_type& e, double target, double multiplier);

/// Sets each coordinate of the point to its absolute position `target` (m, along the ship's x, y and z), x first, as
/// `RV_set_absolute_position` with the multiplier -1 does, with the same values and the stamps in the same order. A
/// point whose coordinates are all measured from principal planes that rest on nothing and were never moved, the common
/// case, is set without taking the resolution's lock, and its three stamps are drawn together.
void RV_set_absolute_point(RV_point& point, const double (&target)[3]);

/// Whether `RV_set_absolute_point` sets the point without the resolution's lock, its three stamps drawn together.
/// Reads the point and its planes only.
bool RV_point_set_at_once(const RV_point& point);

/// What `RV_set_absolute_point` does to a point that is set at once, with the stamps that it would draw for x, y and z
/// given: for a caller that draws them together with others.
void RV_set_absolute_point_at_once(RV_point& point, const double (&target)[3], std::span<const FILETIME, 3> stamps);

/// The value that a value's owner link names: the first coordinate (x) of the point it belongs to, so the same
/// partner for the three coordinates of a point; none for a value on its own.
RV_extended_real_type* RV_partner_value(RV_extended_real_type& e);

/// `RV_set_value` and resolve, but a value that the unit check refuses is put back.
void RV_set_value_checked(RV_extended_real_type& e, double v, double multiplier);

/// Whether a measure is refused: only with multiplier +1 and |resolved| of 1500 m or more, while the check is enabled
/// and armed. A refusal tells the user and disarms the check for the restore that follows.
bool RV_unit_check(const RV_extended_real_type& e, double multiplier);

/// Cleared by the constraint optimiser for the length of an optimisation.
inline bool RV_unit_check_enabled = true;
inline bool RV_unit_check_armed = true;

/// Each coordinate i: value 0 from the principal plane of its axis, stale; finite when `set_kind`.
void RV_init_point(RV_point& point, bool set_kind);

/// A point of three absolute positions, measured from the principal planes.
RV_point RV_point_as_absolute_constraints(double x, double y, double z);

/// Links the GUID references of the three coordinates (releasing the GUIDs).
void RV_resolve_extended_reals(RV_point& point);

/// A provisional reference becomes one by the ID of the plane that it names: the user plane that carries its GUID or,
/// without a GUID, the plane whose ID is its number. One that names no plane stays as it is.
void RV_link_reference_by_GUID(RV_extended_real_type& e, bool release);

/// 0, 1 or 2 for a normal along x, y or z; 3 for any other (angled, or undefined).
int RV_plane_orientation(const vector_type0& normal);
int RV_reference_plane_orientation(const RV_reference_plane_equation_type& equation);

/// How `RV_coordinate_plane` gives the plane constant.
inline constexpr int plane_constant_mode = 3;

/// The plane on which a coordinate lies, as n·p = w: with `mode` 3, w = a × d + value; with an axis as `mode`, the
/// value is measured along that axis. False when its reference plane is not found.
bool RV_coordinate_plane(RV_extended_real_type& e, vector_type0& plane, double a, int mode);

/// (n, d) of a plane equation; four NaNs when the plane it is measured from does not exist.
vector_type0 RV_plane_equation(RV_reference_plane_equation_type& equation);

/// An equation of absolute distance for the plane (n, d), with its normal at unit length: (n, d) may have any length.
RV_reference_plane_equation_type RV_make_plane_equation(const vector_type0& plane);

/// Brings the normal to unit length, as every plane of the model has it. An absolute distance is divided with it, so
/// the plane stays where it was; a distance measured from a reference plane is metres from that plane and stays. A
/// normal without length or direction is left as it is.
void RV_normalise_plane_equation(RV_reference_plane_equation_type& equation);

/// The point where the three coordinate planes of `point` meet, with w = 1. False when a coordinate is not set or
/// the planes have no single common point.
bool RV_point_of_3_planes(RV_point& point, vector_type0& out);

/// `RV_point_of_3_planes` for a point whose coordinates are resolved already, so that nothing is written and workers
/// may call it side by side: empty, with `out` untouched, when a coordinate would need a resolution first.
std::optional<bool> RV_point_of_3_resolved_planes(const RV_point& point, vector_type0& out);

/// How many change stamps `RV_point_of_3_planes` would draw in resolving the point, found by reading alone, when it
/// would write nothing but the point's own coordinates: each is resolved already, absolute, or measured from a
/// principal plane that rests on nothing and lies along its axis. Empty for a point of any other coordinate. Workers
/// may ask side by side.
std::optional<std::size_t> RV_stamps_to_resolve_point(const RV_point& point);

/// `RV_point_of_3_planes` for a point of which `RV_stamps_to_resolve_point` gave a count, taking the stamps that its
/// resolution draws from the front of `stamps`, in their order, instead of drawing them: stamps drawn ahead, together,
/// for points that workers then resolve side by side. Takes no lock.
bool RV_point_of_3_planes_with_stamps(RV_point& point, vector_type0& out, std::span<const FILETIME>& stamps);

enum class plane_through_points_result { made, points_coincide, no_plane };

/// The plane through three points, its dominant normal component positive.
plane_through_points_result RV_plane_through_3_points(RV_point& p1, RV_point& p2, RV_point& p3, vector_type0& plane);

/// Points less than 0.01 m apart are one.
inline constexpr double coinciding_points_distance = 0.01;
bool RV_points_coincide(const vector_type0& p, const vector_type0& q);

constexpr int RV_next_axis(int axis) { return (axis + 1) % 3; }

}  // namespace sombrelk
