#pragma once

// The stored forms of the physical planes: a plane record of the layout project file in its current and two older
// forms and a boundary-contour vertex. The time stamps of the current forms hold
// UTC; the model keeps local time.

#include <cstdint>

#include "base/types/guid.hpp"
#include "compat/program/file_time.hpp"
#include "compat/records/stored.hpp"
#include "layout/planes/detail/constraints.hpp"
#include "layout/planes/extended_reals.hpp"

namespace sombrelk {

/// A physical plane as the layout project file stores it now (plane-section versions 2 and 3).
struct FV_physical_plane_IOtype_v2 {
  std::int32_t ID = 0;
  GUID_type GUID;
  FILETIME remote_time_stamp;
  FILETIME last_modification_time;
  FILETIME last_synchronization_time;
  bool first_flag = false;
  ShortString<50> name;
  ShortString<50> second_name;
  ShortString<8> abbreviation;
  StaticArray<std::int32_t, 1, 2> two_integers;
  StaticArray<float, 1, 3> three_reals;
  RV_reference_plane_equation_type plane_definition;
  StaticArray<RV_point, 1, 3> definition_points;
  std::uint8_t byte_14 = 0;
  StaticArray<float, 1, 4> colour;  ///< red, green, blue, alpha
  randvoorwaarde_bij_onderdeel_type constraints;
  std::int32_t integer_17 = 0;  ///< with plane-section version 2: the exclusion from optimisation, when above 0
  bool excluded_from_optimisation = false;
  StaticArray<bool, 1, 2> flags_19;
  StaticArray<std::int32_t, 1, 4> integers_20;
  StaticArray<double, 1, 2> reals_20;
  std::int32_t first_vertex = 0;  ///< 1-based in the vertex section; 0 without a vertex list
  std::int32_t vertex_count = 0;
  STORED(ID, GUID, remote_time_stamp, last_modification_time, last_synchronization_time, first_flag, name, second_name,
         abbreviation, two_integers, three_reals, plane_definition, definition_points, byte_14, colour, constraints,
         integer_17, excluded_from_optimisation, flags_19, integers_20, reals_20, first_vertex, vertex_count)
};
static_assert(binarySize<FV_physical_plane_IOtype_v2> == 817);

/// The oldest plane form (plane-section version 1). Its time stamp is local time.
struct FV_physical_plane_IOtype_v1 {
  std::int32_t ID = 0;
  ShortString<50> name;
  ShortString<8> abbreviation;
  StaticArray<std::int32_t, 1, 2> two_integers;
  StaticArray<float, 1, 3> three_reals;
  RV_reference_plane_equation_type plane_definition;
  StaticArray<RV_point, 1, 3> definition_points;
  std::uint8_t byte_14 = 0;
  StaticArray<float, 1, 4> colour;
  randvoorwaarde_bij_onderdeel_type constraints;
  StaticArray<std::int32_t, 1, 10> unused_integers;
  StaticArray<double, 1, 8> unused_reals;
  FILETIME last_modification_time;
  std::int32_t first_vertex = 0;
  std::int32_t vertex_count = 0;
  STORED(ID, name, abbreviation, two_integers, three_reals, plane_definition, definition_points, byte_14, colour,
         constraints, unused_integers, unused_reals, last_modification_time, first_vertex, vertex_count)
};
static_assert(binarySize<FV_physical_plane_IOtype_v1> == 797);

/// The intermediate plane form: plane-section version 2 or 3 whose header gives a plane record size of 873.
struct FV_physical_plane_IOtype_v1a {
  std::int32_t ID = 0;
  GUID_type GUID;
  FILETIME last_modification_time;
  FILETIME last_synchronization_time;
  ShortString<50> name;
  ShortString<50> second_name;
  ShortString<8> abbreviation;
  StaticArray<std::int32_t, 1, 2> two_integers;
  StaticArray<float, 1, 3> three_reals;
  RV_reference_plane_equation_type plane_definition;
  StaticArray<RV_point, 1, 3> definition_points;
  std::uint8_t byte_14 = 0;
  StaticArray<float, 1, 4> colour;
  randvoorwaarde_bij_onderdeel_type constraints;
  StaticArray<std::int32_t, 1, 10> unused_integers;
  StaticArray<double, 1, 8> unused_reals;
  std::int32_t first_vertex = 0;
  std::int32_t vertex_count = 0;
  STORED(ID, GUID, last_modification_time, last_synchronization_time, name, second_name, abbreviation, two_integers,
         three_reals, plane_definition, definition_points, byte_14, colour, constraints, unused_integers, unused_reals,
         first_vertex, vertex_count)
};
static_assert(binarySize<FV_physical_plane_IOtype_v1a> == 873);

/// A vertex of a plane's boundary contour: where the plane meets two others. `fixed` holds 0, 1 or 2, so both bytes
/// are kept as they are stored.
struct FV_boundary_contour_vertex_IOtype {
  std::int32_t plane_ID_1 = 0;
  std::int32_t plane_ID_2 = 0;
  std::uint8_t fixed = 0;
  std::uint8_t vertex_state = 0;
  StaticArray<std::int32_t, 1, 2> reserved;
  STORED(plane_ID_1, plane_ID_2, fixed, vertex_state, reserved)

  friend bool operator==(const FV_boundary_contour_vertex_IOtype&, const FV_boundary_contour_vertex_IOtype&) = default;
};
static_assert(binarySize<FV_boundary_contour_vertex_IOtype> == 18);

}  // namespace sombrelk
