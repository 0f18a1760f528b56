#pragma once

// The record forms of the compartment files from before the layout project file: the compartment file (".cmp", three
// forms told apart by their first byte), the subcompartment file (".scp", two forms) and the reference-plane file
// (".ref", two forms). Files of bare records, little-endian and packed. A link is the place of an address that meant
// nothing once written; it is read past and written as zeros.

#include <cmath>
#include <cstdint>
#include <limits>

#include "compat/records/bytes.hpp"
#include "compat/records/stored.hpp"
#include "compat/values/arrays.hpp"

namespace sombrelk {

inline constexpr float old_unset_float = std::numeric_limits<float>::quiet_NaN();

struct old_point {
  float x = 0;
  float y = 0;
  float z = 0;
  STORED(x, y, z)
  bool finite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

/// Year, month, day, hour, minute and second.
using old_date_time = StaticArray<std::int32_t, 1, 6>;

/// An alarm sensor of a compartment: a name and a position.
struct old_pipe {
  LongString<20> name;
  old_point position;
  STORED(name, position)
};
static_assert(binarySize<old_pipe> == 33);

inline constexpr int old_pipe_slots = 3;
inline constexpr int old_points_v1 = 15;
inline constexpr int old_points_v2 = 50;

/// The oldest compartment record, without a version byte; it is only ever upgraded to `old_compartment_IOtype_v1`.
struct old_compartment_IOtype_v0 {
  std::int32_t dropped_1 = 0;
  std::int32_t dropped_2 = 0;
  std::uint16_t ID = 0;
  std::int32_t number_of_points = 0;  ///< of the first sounding pipe; 0: its single point is given below
  std::int32_t carried_integer = 0;
  old_date_time date_time;
  LongString<28> name;
  LongString<28> second_name;
  float design_density = 0;
  float single_point_x = 0;
  float single_point_z = 0;
  float carried_real = 0;
  StaticArray<old_point, 1, 14> points;
  old_point pressure_gauge;
  StoredLink dropped_link_1;
  std::uint8_t no_design_density = 0;  ///< 1: the design density above does not apply
  std::uint8_t selected_for_output_and_calculations = 0;
  StoredLink dropped_link_2;
  StoredLink dropped_link_3;
  STORED(dropped_1, dropped_2, ID, number_of_points, carried_integer, date_time, name, second_name, design_density,
         single_point_x, single_point_z, carried_real, points, pressure_gauge, dropped_link_1, no_design_density,
         selected_for_output_and_calculations, dropped_link_2, dropped_link_3)
};
static_assert(binarySize<old_compartment_IOtype_v0> == 310);

struct old_compartment_IOtype_v1 {
  std::uint8_t version = 1;
  std::int32_t carried_integer_1 = 0;
  std::int32_t design_content_IDnumber = 0;  ///< 0..40
  float tank_property = 0;
  std::uint16_t working_value = 0;
  std::uint8_t permeability_code = 0;
  std::uint8_t tank_bits = 0;  ///< the bit values 2, 4 and 8 count
  std::uint8_t carried_byte_1 = 0;
  std::uint8_t carried_byte_2 = 0;
  std::uint16_t ID = 0;
  std::int8_t carried_signed = 0;
  std::uint8_t number_of_points = 0;  ///< of the first sounding pipe; 0: its single point is given below
  std::uint8_t number_of_pipes = 0;   ///< alarm sensors in use
  StaticArray<old_point, 1, old_points_v1> points;
  StaticArray<old_pipe, 1, old_pipe_slots> pipes;
  old_point pressure_gauge;
  std::int32_t carried_integer_2 = 0;
  old_date_time date_time;
  LongString<28> name;
  LongString<28> second_name;
  float design_density = 0;
  float single_point_x = 0;
  float single_point_z = 0;
  float carried_real = 0;
  StoredLink subcompartment_ring;
  std::uint8_t no_design_density = 0;
  std::uint8_t selected_for_output_and_calculations = 0;
  StoredLink link_1;
  StoredLink link_2;
  STORED(version, carried_integer_1, design_content_IDnumber, tank_property, working_value, permeability_code,
         tank_bits, carried_byte_1, carried_byte_2, ID, carried_signed, number_of_points, number_of_pipes, points,
         pipes, pressure_gauge, carried_integer_2, date_time, name, second_name, design_density, single_point_x,
         single_point_z, carried_real, subcompartment_ring, no_design_density, selected_for_output_and_calculations,
         link_1, link_2)
};
static_assert(binarySize<old_compartment_IOtype_v1> == 431);

struct old_compartment_IOtype_v2 {
  std::uint8_t version = 2;
  std::int32_t carried_integer_1 = 0;
  std::int32_t design_content_IDnumber = 0;  ///< 0..40
  std::int32_t carried_integer_2 = 0;
  float tank_property = old_unset_float;
  float carried_real_1 = old_unset_float;
  float carried_real_2 = old_unset_float;
  std::uint16_t working_value = 0;
  std::uint16_t carried_word_1 = 0;
  std::uint16_t carried_word_2 = 0;
  std::uint8_t permeability_code = 0;
  std::uint8_t tank_bits = 0;  ///< the bit values 2, 4 and 8 count
  std::uint8_t carried_byte_1 = 0;
  std::uint8_t carried_byte_2 = 0;
  StaticArray<std::uint8_t, 1, 6> six_bytes;
  std::uint16_t ID = 0;
  std::int8_t carried_signed = -110;
  std::uint8_t number_of_points = 0;
  std::uint8_t number_of_pipes = 0;
  StaticArray<old_point, 1, old_points_v2> points;
  StaticArray<old_pipe, 1, old_pipe_slots> pipes;
  old_point pressure_gauge;
  std::int32_t carried_integer_3 = 0;
  old_date_time date_time;
  LongString<28> name;
  LongString<28> second_name;
  float design_density = old_unset_float;
  float single_point_x = old_unset_float;
  float single_point_z = old_unset_float;
  float carried_real_3 = old_unset_float;
  float maximum_filling_percentage = old_unset_float;
  float maximum_filling_weight = old_unset_float;
  StoredLink subcompartment_ring;
  std::uint8_t no_design_density = 0;
  std::uint8_t selected_for_output_and_calculations = 0;
  StoredLink link_1;
  StoredLink link_2;
  STORED(version, carried_integer_1, design_content_IDnumber, carried_integer_2, tank_property, carried_real_1,
         carried_real_2, working_value, carried_word_1, carried_word_2, permeability_code, tank_bits, carried_byte_1,
         carried_byte_2, six_bytes, ID, carried_signed, number_of_points, number_of_pipes, points, pipes,
         pressure_gauge, carried_integer_3, date_time, name, second_name, design_density, single_point_x,
         single_point_z, carried_real_3, maximum_filling_percentage, maximum_filling_weight, subcompartment_ring,
         no_design_density, selected_for_output_and_calculations, link_1, link_2)
};
static_assert(binarySize<old_compartment_IOtype_v2> == 881);

/// A position along a reference plane's normal: the plane it is measured from and the distance.
struct old_plane_position_type {
  std::uint16_t plane = 0;
  float distance = 0;
  STORED(plane, distance)
};

/// A boundary value: relative to a reference plane (0: none), and absolute.
struct old_position_type {
  std::uint16_t plane = 0;
  float relative = 0;
  float absolute = 0;
  STORED(plane, relative, absolute)
};
static_assert(binarySize<old_position_type> == 10);

using old_position_pair = StaticArray<old_position_type, 1, 2>;

/// {0, value, value}.
old_position_type old_position_from_value(float value);
old_position_pair old_position_pair_from_values(float first, float second);

enum old_shape_kind : std::uint8_t { old_frustum = 0, old_shape_file = 1 };

/// A subcompartment: a fixed part, then a variant part of the shape kind.
struct old_subcompartment_type {
  std::uint8_t version = 1;
  std::int32_t carried_integer = -1;
  float carried_real = 0;
  std::uint8_t carried_byte = 0;
  std::uint16_t working_value = 0;
  old_date_time creation_time;
  LongString<28> name;
  float permeability_for_tank_volume = 0.98F;
  float permeability_for_damage_stability = 0.95F;
  std::int8_t sign = 1;
  std::uint8_t side = 0;  ///< 2: both sides
  std::uint8_t shape_kind = old_frustum;
  // The frustum: corners 1 to 4 at the first end, 5 to 8 at the second.
  StaticArray<old_position_pair, 1, 8> corners;
  old_position_type first_end;
  old_position_type second_end;
  // The shape from a file.
  LongString<44> older_shape_file_name;
  StaticArray<old_position_type, 1, 3> shift;
  LongString<80> shape_file_name;

  static constexpr std::size_t stored_size = 268;
  void encode(ByteSink& sink) const;
  void decode(ByteSlice& bytes);
};

struct old_subcompartment_IOtype_v1 {
  old_subcompartment_type subcompartment;
  LongString<28> compartment_name;
  STORED(subcompartment, compartment_name)
};
static_assert(binarySize<old_subcompartment_IOtype_v1> == 297);

/// The older subcompartment element, only ever upgraded to `old_subcompartment_IOtype_v1`.
struct old_subcompartment_IOtype_v0 {
  LongString<28> compartment_name;
  std::int32_t dropped_integer = 0;
  float permeability_for_damage_stability = 0;
  std::uint16_t working_value = 0;
  old_date_time creation_time;
  LongString<28> name;
  float permeability_for_tank_volume = 0;
  std::int8_t sign = 1;
  std::uint8_t side = 0;
  std::uint8_t shape_kind = old_frustum;
  StaticArray<float, 1, 8, 1, 2> corners;  ///< absolute values
  float first_end = 0;
  float second_end = 0;
  LongString<44> shape_file_name;
  StaticArray<float, 1, 3> shift;

  static constexpr std::size_t stored_size = 179;
  void encode(ByteSink& sink) const;
  void decode(ByteSlice& bytes);
};

/// The upgraded form of an older element.
old_subcompartment_IOtype_v1 upgraded(const old_subcompartment_IOtype_v0& older);

inline constexpr std::int32_t old_along_x = 1;
inline constexpr std::int32_t old_along_y = 2;
inline constexpr std::int32_t old_along_z = 4;

struct old_reference_plane_type {
  std::int32_t carried_integer_1 = -1;
  std::int32_t number = 0;
  ShortString<6> name;
  ShortString<40> description;
  std::int32_t orientation = 0;  ///< `old_along_x`, `old_along_y` or `old_along_z`
  std::uint8_t carried_byte_1 = 1;
  float carried_real_1 = 0;
  float carried_real_2 = 0;
  old_plane_position_type position;
  old_plane_position_type carried_position_1;
  old_plane_position_type carried_position_2;
  old_point normal;
  StaticArray<old_point, 1, 3> points;
  std::int32_t carried_integer_2 = 0;
  StaticArray<old_plane_position_type, 1, 30, 1, 3> carried_positions;
  std::int32_t work_field = 0;
  std::int32_t carried_integer_3 = 0;
  std::uint8_t carried_byte_2 = 2;
  std::uint8_t carried_byte_3 = 0;
  STORED(carried_integer_1, number, name, description, orientation, carried_byte_1, carried_real_1, carried_real_2,
         position, carried_position_1, carried_position_2, normal, points, carried_integer_2, carried_positions,
         work_field, carried_integer_3, carried_byte_2, carried_byte_3)
};
static_assert(binarySize<old_reference_plane_type> == 691);

struct old_reference_plane_IOtype_v0 {
  std::uint16_t number = 0;
  LongString<6> name;
  std::uint8_t orientation = 0;                          ///< 0 along x, 1 along y, 2 along z
  StaticArray<old_plane_position_type, 1, 7> positions;  ///< the fifth is the plane's
  float dropped_real_1 = 0;
  float dropped_real_2 = 0;
  std::int16_t dropped_word_1 = 0;
  std::int16_t dropped_word_2 = 0;
  std::uint8_t dropped_byte_1 = 0;
  std::uint8_t dropped_byte_2 = 0;
  STORED(number, name, orientation, positions, dropped_real_1, dropped_real_2, dropped_word_1, dropped_word_2,
         dropped_byte_1, dropped_byte_2)
};
static_assert(binarySize<old_reference_plane_IOtype_v0> == 66);

/// The current form of an older reference plane. Throws `recoverable_error` for an orientation other than 0, 1 or 2.
old_reference_plane_type upgraded(const old_reference_plane_IOtype_v0& older);

/// The version-1 form of an oldest compartment record. Throws `recoverable_error` when its number of points does not
/// fit in a byte.
old_compartment_IOtype_v1 upgraded(const old_compartment_IOtype_v0& oldest);

}  // namespace sombrelk
