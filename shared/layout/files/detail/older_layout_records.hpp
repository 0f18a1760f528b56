/*
 * Fixes, byte for byte, how a version 1 compartment, subcompartment, shape and reference plane lie
 * in their sections, with sounding pipes and special points nested inside the compartment. The
 * STORED lists give the order of the fields, and the asserted sizes of the four section records
 * are the steps by which the reader walks a section. The reader decodes a record into one of these
 * types and hands it to `take_older_record` together with a newly made object. The subcompartment
 * range and the shape number, which link records, it takes from the record itself. Range checks
 * and new GUIDs follow after the conversion.
 */
#pragma once

// The record forms of layout project files whose sections are of version 1. They carry no GUIDs, and their time
// stamps are local time as stored. Reading turns each into the current object; fields that a form lacks keep the
// values of a new object.

#include <cstdint>

#include "base/types/facultative_real.hpp"
#include "compat/program/file_time.hpp"
#include "compat/records/stored.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/planes/reference_planes.hpp"

namespace sombrelk {

// The points stand in the record itself, with room for `maximum_pipe_points` whatever
// `number_of_points` says, so a pipe takes 5008 bytes even when it has no points.
struct CP_pipe_type_v1 {
  ShortString<30> name;
  std::int32_t dropped_integer = 0;
  std::uint8_t dropped_byte = 0;
  double real = 0;
  std::int32_t number_of_points = 0;
  StaticArray<RV_point, 1, maximum_pipe_points> points;
  std::int32_t letter_code = 0;
  std::int32_t dropped_integer_2 = 0;
  std::uint8_t dropped_byte_2 = 0;
  STORED(name, dropped_integer, dropped_byte, real, number_of_points, points, letter_code, dropped_integer_2,
         dropped_byte_2)
};
static_assert(binarySize<CP_pipe_type_v1> == 5008);

struct point_table_entry_V1 {
  ShortString<30> name;
  point_soort kind = point_soort::unspecified_point;
  facultative_real_type optional_real;
  std::uint8_t dropped_byte = 0;
  RV_point coordinates;
  double dropped_real = 0;
  std::int32_t letter_code = 0;
  std::int32_t dropped_integer = 0;
  std::uint8_t dropped_byte_2 = 0;
  STORED(name, kind, optional_real, dropped_byte, coordinates, dropped_real, letter_code, dropped_integer,
         dropped_byte_2)
};
static_assert(binarySize<point_table_entry_V1> == 159);

// Separate from `maximum_special_points`, the limit of the current compartment: the number of
// places is part of the stored size, so another value here would break the assertion of 19732
// bytes.
inline constexpr int special_points_v1 = 25;

struct CP_compartment_IOtype_v1 {
  FILETIME modification_time;
  StaticArray<std::int32_t, 1, 2> pair_1;
  std::int32_t ID = 0;
  ShortString<50> name;
  ShortString<50> second_name;
  ShortString<8> abbreviation;
  bool selected_for_output_and_calculations = false;
  std::uint8_t convertibility = 0;
  facultative_real_type design_density;
  std::int32_t design_content_IDnumber = 0;
  StaticArray<CP_pipe_type_v1, 1, number_of_pipe_slots> sounding_pipes;
  std::int32_t number_of_special_points = 0;
  std::int32_t dropped_integer = 0;
  std::int32_t pair_2_first = 0;
  StaticArray<point_table_entry_V1, 1, special_points_v1> special_points;
  std::uint8_t flag_byte_4 = 0;
  std::uint8_t flag_byte_6 = 0;
  randvoorwaarde_bij_onderdeel_type compartment_constraint;
  StaticArray<facultative_real_type, 1, 3> optional_reals;
  StaticArray<std::uint8_t, 0, 5> six_bytes;  ///< 0, 1, 3, 4, 5 are flag bytes 0, 1, 3, 7 and 10
  StaticArray<double, 1, 6> six_reals;        ///< 1, 3 and 4 are reals 1 to 3
  CP_rotation_angles_type rotation_angles;
  StaticArray<double, 1, 3, 1, 2> table;
  StaticArray<std::int32_t, 1, 25> dropped_enumerations;
  StaticArray<std::int32_t, 1, 10> dropped_integers;
  StaticArray<double, 1, 8> dropped_reals;
  // The first subcompartment, counted from 1, and the count below form the range that the reader
  // copies into a `subcompartment_range`. With 4 and 3 the compartment owns records 4, 5 and 6; 0
  // and 0 stand for no list.
  std::int32_t first_subcompartment = 0;
  std::int32_t subcompartment_count = 0;
  STORED(modification_time, pair_1, ID, name, second_name, abbreviation, selected_for_output_and_calculations,
         convertibility, design_density, design_content_IDnumber, sounding_pipes, number_of_special_points,
         dropped_integer, pair_2_first, special_points, flag_byte_4, flag_byte_6, compartment_constraint,
         optional_reals, six_bytes, six_reals, rotation_angles, table, dropped_enumerations, dropped_integers,
         dropped_reals, first_subcompartment, subcompartment_count)
};
// The reader multiplies record numbers by this size. A field added, dropped or resized would shift
// every record after the first, which the assertion turns into a build error.
static_assert(binarySize<CP_compartment_IOtype_v1> == 19732);

// The size adds up without padding: 8 for the time, 4 for the sign, 16 for the permeabilities, 4
// for the inherited number, 2 for the flags, 40 and 64 for the dropped arrays and 4 for the shape
// number make 142.
struct CP_subcompartment_IOtype_v1 {
  FILETIME modification_time;
  std::int32_t sign = 1;
  double permeability_for_tank_volume = 0;
  double permeability_for_damage_stability = 0;
  std::int32_t inherited_number = 0;
  bool convertible = false;
  bool copied_flag = false;
  StaticArray<std::int32_t, 1, 10> dropped_integers;
  StaticArray<double, 1, 8> dropped_reals;
  // Counted from 1 in the shape section. Several subcompartments may give the same number; the
  // reader then lets them share one shape.
  std::int32_t shape_number = 0;
  STORED(modification_time, sign, permeability_for_tank_volume, permeability_for_damage_stability, inherited_number,
         convertible, copied_flag, dropped_integers, dropped_reals, shape_number)
};
static_assert(binarySize<CP_subcompartment_IOtype_v1> == 142);

struct CP_subcompartment_shape_IOtype_v1 {
  FILETIME modification_time;
  // Used when a file is read without its planes: that many shape records directly behind this one
  // are the pieces of its chain.
  std::int32_t number_of_pieces = 0;
  ShortString<50> name;
  CP_subcompartment_shape_types shape_type = CP_subcompartment_shape_types::shapetype_frustum;
  CP_rotation_angles_type rotation_angles;
  zijde_type side = zijde_type::no_specific_side;
  CP_frustum_soorten frustum_kind = CP_frustum_soorten::frustum_box;
  std::int32_t number_of_point_pairs = 0;
  StaticArray<CP_point_pair, 1, maximum_point_pairs> frustum_points;
  ShortString<150> external_file_name;
  RV_point shift_vector;
  RV_point identification_point;
  bool identification_point_automatic = true;
  StaticArray<std::int32_t, 1, 6> dropped_integers;
  StaticArray<double, 1, 4> dropped_reals;
  STORED(modification_time, number_of_pieces, name, shape_type, rotation_angles, side, frustum_kind,
         number_of_point_pairs, frustum_points, external_file_name, shift_vector, identification_point,
         identification_point_automatic, dropped_integers, dropped_reals)
};
static_assert(binarySize<CP_subcompartment_shape_IOtype_v1> == 2879);

// The reader normalises the equation and checks the side and the positions on the converted plane,
// not on this record.
struct RV_reference_plane_IOtype_v1 {
  FILETIME change_time;
  ShortString<8> abbreviation;
  ShortString<50> name;
  StaticArray<RV_point, 1, 3> defining_points;
  std::int32_t ID = 0;
  RV_reference_plane_equation_type equation;
  zijde_type side = zijde_type::no_specific_side;
  bool screen_flag_1 = true;
  bool screen_flag_2 = true;
  bool withdrawn = false;
  StaticArray<std::uint8_t, 1, 3> dropped_bytes;
  StaticArray<std::int32_t, 1, 5> dropped_integers;
  STORED(change_time, abbreviation, name, defining_points, ID, equation, side, screen_flag_1, screen_flag_2, withdrawn,
         dropped_bytes, dropped_integers)
};
static_assert(binarySize<RV_reference_plane_IOtype_v1> == 471);

/// The current objects that the older records stand for: what they do not hold is left as it is.
void take_older_record(const CP_compartment_IOtype_v1& record, CP_compartment_class& compartment);
// The shape number is not part of what this fills in: the reader reads it from the record and
// attaches the shape afterwards.
void take_older_record(const CP_subcompartment_IOtype_v1& record, CP_subcompartment_class& subcompartment);
// The record has no GUID to hand over; the reader gives the shape a new one after this call. The
// point pair count is checked only then, so it arrives here as the file gave it.
void take_older_record(const CP_subcompartment_shape_IOtype_v1& record, CP_subcompartment_shape_type& shape);
// Here too the reader creates the GUID after the call.
void take_older_record(const RV_reference_plane_IOtype_v1& record, RV_reference_plane_class& plane);

}  // namespace sombrelk
