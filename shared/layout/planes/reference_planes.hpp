#pragma once

// The reference planes from which positions are measured: the three principal planes x = 0, y = 0 and z = 0 (IDs -1
// to -3, at the list positions of their IDs) and the user's planes (positions 1 and on, withdrawn ones behind them).
// The list and its planes live for the whole run and are used from the main thread.

#include <cstdint>
#include <memory>

#include "base/types/guid.hpp"
#include "compat/program/file_time.hpp"
#include "compat/records/stored.hpp"
#include "layout/planes/extended_reals.hpp"
#include "settings/record/side.hpp"

namespace sombrelk {

class RV_reference_plane_class {
 public:
  GUID_type GUID;
  FILETIME first_time;   ///< stored and copied only
  FILETIME second_time;  ///< stored and copied only
  FILETIME change_time;  ///< the last change; values measured from the plane are stale when older
  ShortString<8> abbreviation;
  ShortString<50> name;
  StaticArray<RV_point, 1, 3> defining_points;  ///< of an angled plane
  std::int32_t ID = 0;                          ///< -1 to -3 for the principal planes, positive for the user's
  RV_reference_plane_equation_type equation;
  zijde_type side = zijde_type::no_specific_side;
  bool screen_flag_1 = true;
  bool screen_flag_2 = true;
  bool withdrawn = false;
  std::int32_t number = 0;
  StaticArray<bool, 1, 4> flags{false, false, true, true};
  StaticArray<std::int32_t, 1, 4> numbers;
  StaticArray<double, 1, 2> reals;
  STORED(GUID, first_time, second_time, change_time, abbreviation, name, defining_points, ID, equation, side,
         screen_flag_1, screen_flag_2, withdrawn, number, flags, numbers, reals)

  std::int32_t pre_sort_sequence = 0;  ///< the place before the last sort of the list
};
static_assert(binarySize<RV_reference_plane_class> == 520);

/// Builds the list afresh with the three principal planes only, and the ID counter at 1. Runs once at start-up;
/// again it also drops every user plane.
void RV_init_reference_planes();

/// The plane at a position, or null.
RV_reference_plane_class* RV_reference_plane(std::int32_t position);
std::int32_t RV_highest_reference_plane_position();

/// The user planes: the positions up to the first withdrawn plane.
std::int32_t RV_number_of_user_reference_planes();

/// Puts a plane at a position from 1 to the highest plus one; those from there on move up.
void RV_insert_reference_plane(std::unique_ptr<RV_reference_plane_class> plane, std::int32_t position);

/// Takes the plane at a user position (1 and on) out of the list; those behind it move down.
std::unique_ptr<RV_reference_plane_class> RV_take_reference_plane(std::int32_t position);

struct found_reference_plane {
  RV_reference_plane_class* plane = nullptr;  ///< null when not found
  std::int32_t position = 0;
};

/// A principal plane by its ID -1 to -3, a user plane by its positive ID; nothing for 0 and below -3.
found_reference_plane RV_find_reference_plane(std::int32_t ID);

/// The first plane that carries the GUID and is not withdrawn.
RV_reference_plane_class* RV_reference_plane_by_GUID(const GUID_type& guid);

/// Marks the plane changed now.
void RV_touch_reference_plane(RV_reference_plane_class& plane);

/// The plane's equation (n, d).
vector_type0 RV_plane_equation_of(RV_reference_plane_class& plane);

/// The last ID issued; new planes take the next.
inline std::int32_t RV_highest_reference_plane_ID = 1;

/// After a layout is read: links references by GUID, recomputes the highest ID and resolves the defining points.
void RV_refresh_reference_planes();

}  // namespace sombrelk
