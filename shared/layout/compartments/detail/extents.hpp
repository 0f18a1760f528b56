#pragma once

// How far the ship extends, how far one compartment does, and two cached quantities of a compartment.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>

#include "geom/vector.hpp"
#include "layout/compartments/compartment.hpp"

namespace sombrelk {

/// The ship's extent box: empty at start, it grows with the hull and with the spaces of derived shapes.
struct ship_extent_box {
  vector_type0 minimum = vector_make(1e10, 1e10, 1e10);
  vector_type0 maximum = vector_make(-1e10, -1e10, -1e10);
  bool hull_included = false;

  void widen(const vector_type0& point);
};

inline ship_extent_box ship_extents;

/// Widens the box by the points of the hull body, unless that was done and `force` is off.
void CP_include_hull_in_extents(bool force);

enum class extent_position { inside = 1, beyond_maximum = 2, below_minimum = 3 };

/// Where a principal plane lies against the box; an angled plane is always inside.
extent_position CP_plane_position_in_extents(const vector_type0& plane);

/// Each coordinate of the point that lies on or beyond a side of the box becomes infinite there.
void CP_classify_point_against_extents(RV_point& point);

struct compartment_extent {
  bool found = false;  ///< some subcompartment contributed
  vector_type0 minimum = vector_make(100000, 100000, 100000);
  vector_type0 maximum = vector_make(-100000, -100000, -100000);
  vector_type0 fallback = vector_make(-1000000, 0, -1000000);  ///< where it lies when nothing contributed
};

/// The compartment's extents within the ship's box, from its frustum points or, when `precise`, from its bodies. Sets
/// its `centre` when some subcompartment contributes.
compartment_extent CP_compartment_extents(CP_compartment_class& compartment, bool precise);

/// A number for what a centre found from resolved points reads besides the compartment's shapes, the ship's box and
/// the principal planes: another one whenever they changed since the last call. Calling thread only.
std::uint64_t CP_centre_surroundings();

/// Sets the compartment's centre as `CP_compartment_extents(compartment, false)` does, when that would only read
/// frustum points that are resolved already; false, having written nothing, when it would resolve a point, build a
/// body or take the hull into the ship's box. `surroundings` is `CP_centre_surroundings()` as they are now. A
/// compartment of one shape whose points were not reached but through const access since its centre was last found
/// so, in the same surroundings, keeps that centre. Writes nothing but the centre and its memo, so workers may call it
/// side by side.
bool CP_centre_from_resolved_points(CP_compartment_class& compartment, std::uint64_t surroundings);

/// How many change stamps `CP_compartment_extents(compartment, false)` would draw, when it would write nothing but
/// the coordinates of its shapes' frustum points and its centre: every shape takes its frustum points, no other
/// subcompartment holds it, and each point is one that `RV_stamps_to_resolve_point` counts. Empty for any other
/// compartment. Only reads, so workers may ask side by side.
std::optional<std::size_t> CP_stamps_to_centre(const CP_compartment_class& compartment);

/// `CP_compartment_extents(compartment, false)`, but for the extent that it returns, for a compartment of which
/// `CP_stamps_to_centre` gave the count of `stamps`: the stamps that its resolutions draw are taken from `stamps` in
/// their order. Writes only the compartment's own shapes and centre, so workers may centre others side by side.
void CP_centre_with_stamps(CP_compartment_class& compartment, std::span<const FILETIME> stamps);

/// The shape itself when it has no pieces, else each piece in order.
void CP_for_each_frustum_piece(CP_subcompartment_class& subcompartment,
                               const std::function<void(CP_subcompartment_shape_type&)>& visit);

/// The sum of volume × sign × permeability for tank volume over the subcompartments (m³), cached. Brings the bodies
/// up to date first. `CP_compartment_volume` in some places.
float CP_net_tank_volume(CP_compartment_class& compartment);

/// The volume of the last line of the tank table of the smallest trim and heel (m³); 0 without tables.
/// `CP_tank_table_volume` in some places.
double CP_tank_table_capacity(const CP_compartment_class& compartment);

}  // namespace sombrelk
