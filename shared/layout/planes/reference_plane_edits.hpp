#pragma once

// What the plane screens do to the user's reference planes: count where a plane is used, sort the list, and move a
// plane within the room that the planes measured from it leave.

#include <cstdint>
#include <functional>
#include <string>

#include "layout/planes/reference_planes.hpp"

namespace sombrelk {

/// The flag of a user plane that says it was made since the measurement window last opened.
bool reference_plane_is_new(const RV_reference_plane_class& plane);
void set_reference_plane_new(RV_reference_plane_class& plane, bool is_new);
void clear_new_reference_plane_flags();

/// Calls `report` once for each plane or compartment that refers to `plane`, with how often and a description.
using plane_use_report = std::function<void(int count, const std::string& description)>;
void reference_plane_uses(const RV_reference_plane_class& plane, const plane_use_report& report);
/// The sum of all the counts.
int reference_plane_use_count(const RV_reference_plane_class& plane);

/// Sorts the user planes in place: 1 orientation, 2 name, 3 abbreviation, 4 absolute position; 0 brings back the
/// order of the last sort's start. Equal planes keep their order.
void sort_reference_planes(int kind);
/// Whether the list was sorted and the sort not yet undone; it lasts for the run.
inline bool reference_plane_list_sorted = false;

/// How far a reference plane may move down and up (m); the space subdivision's by default.
using reference_plane_limits = std::function<void(const RV_reference_plane_class&, double& lower, double& upper)>;
reference_plane_limits subdivision_limits();

/// Moves the plane to the typed position (m, along its axis), held within the limits; true when it moved by more
/// than a tenth of a millimetre. The relative form takes the distance from the plane that it is measured from and
/// turns it into a position before it is held and compared.
bool set_reference_plane_absolute_position(const reference_plane_limits& limits, double value,
                                           RV_reference_plane_class& plane);
bool set_reference_plane_relative_position(const reference_plane_limits& limits, double value,
                                           RV_reference_plane_class& plane);

/// The plane's position along its axis: the signed offset of its resolved equation.
double reference_plane_position(RV_reference_plane_class& plane);
/// Its distance from the plane that it is measured from, along the axis; 0 for an absolute one.
double reference_plane_relative_position(RV_reference_plane_class& plane);

/// Stamps the plane changed, and every user plane measured from it, through any number of others.
void note_reference_plane_change(RV_reference_plane_class& plane);

/// The physical planes and compartments that depend on the plane follow its change from the equation `before`. False
/// when they cannot: the user is told why, and the plane has its equation `before` again.
bool pass_reference_plane_change_on(RV_reference_plane_class& plane, const RV_reference_plane_equation_type& before);

/// The distance of a plane below which a move is no move (m).
inline constexpr double plane_move_tolerance = 0.0001;

}  // namespace sombrelk
