/*
 * Carries records of the first file version over into the model's present classes, one overload
 * for each kind of record. The records arrive decoded, and values are assigned field by field
 * because the two layouts differ in places. A member that an overload does not assign keeps what
 * the target object held before, so the target should be a fresh one.
 */
#include "layout/files/detail/older_layout_records.hpp"

#include <algorithm>

namespace sombrelk {

void take_older_record(const CP_compartment_IOtype_v1& record, CP_compartment_class& compartment) {
  compartment.modification_time = record.modification_time;
  compartment.pair_1 = record.pair_1;
  compartment.ID = record.ID;
  compartment.name = record.name;
  compartment.second_name = record.second_name;
  compartment.abbreviation = record.abbreviation;
  compartment.selected_for_output_and_calculations = record.selected_for_output_and_calculations;
  compartment.convertibility = record.convertibility;
  compartment.design_density = record.design_density;
  compartment.design_content_IDnumber = record.design_content_IDnumber;
  // Slots count from 1 here, as in the other tables of these records. Pipes are copied member by
  // member since the old pipe is a type of its own.
  for (int i = 1; i <= number_of_pipe_slots; ++i) {
    const CP_pipe_type_v1& old = record.sounding_pipes[i];
    CP_soundingpipe_type& pipe = compartment.sounding_pipes[i];
    pipe.name = old.name;
    pipe.real = old.real;
    pipe.number_of_points = old.number_of_points;
    pipe.points = old.points;
    pipe.letter_code = old.letter_code;
  }
  compartment.number_of_special_points = record.number_of_special_points;
  // The old record has one value for this pair, which goes to place 1; the rest of the pair is not
  // touched.
  compartment.pair_2[1] = record.pair_2_first;
  // The old table's size bounds the copy, whatever the count says; a count of zero or less copies
  // nothing.
  for (int i = 1; i <= std::min(record.number_of_special_points, special_points_v1); ++i) {
    const point_table_entry_V1& old = record.special_points[i];
    point_table_entry& point = compartment.special_points[i];
    point.name = old.name;
    point.kind = old.kind;
    point.optional_real = old.optional_real;
    point.coordinates = old.coordinates;
    point.letter_code = old.letter_code;
  }
  compartment.nine_flags[4] = record.flag_byte_4 != 0;
  compartment.nine_flags[6] = record.flag_byte_6 != 0;
  compartment.compartment_constraint = record.compartment_constraint;
  compartment.optional_reals.held() = record.optional_reals;
  // The six bytes mix numbers and flags, and their places do not match those in nine_flags: byte
  // 4, for instance, becomes flag 7. Bytes 0 and 5 are taken as values, the others used here as
  // true when not zero. Byte 2 is not carried over.
  compartment.oil_tank_type = record.six_bytes[0];
  compartment.nine_flags[1] = record.six_bytes[1] != 0;
  compartment.nine_flags[3] = record.six_bytes[3] != 0;
  compartment.nine_flags[7] = record.six_bytes[4] != 0;
  compartment.tank_content_computation = record.six_bytes[5];
  // The places close up: old reals 1, 3 and 4 become 1, 2 and 3, so an index into the old table
  // does not serve for the new one.
  compartment.five_reals[1] = record.six_reals[1];
  compartment.five_reals[2] = record.six_reals[3];
  compartment.five_reals[3] = record.six_reals[4];
  compartment.rotation_angles = record.rotation_angles;
  compartment.table.held() = record.table;
}

// The link to a shape is not set here; the caller has to make it.
void take_older_record(const CP_subcompartment_IOtype_v1& record, CP_subcompartment_class& subcompartment) {
  subcompartment.modification_time = record.modification_time;
  subcompartment.sign = record.sign;
  subcompartment.permeability_for_tank_volume = record.permeability_for_tank_volume;
  subcompartment.permeability_for_damage_stability = record.permeability_for_damage_stability;
  subcompartment.inherited_number = record.inherited_number;
  subcompartment.convertible = record.convertible;
  subcompartment.copied_flag = record.copied_flag;
}

// Takes the number of pieces but does not build the chain behind next_piece, nor set the shape's
// ID. Until the caller links the pieces, the count and the chain need not agree.
void take_older_record(const CP_subcompartment_shape_IOtype_v1& record, CP_subcompartment_shape_type& shape) {
  shape.modification_time = record.modification_time;
  shape.number_of_pieces = record.number_of_pieces;
  shape.name = record.name;
  shape.shape_type = record.shape_type;
  shape.rotation_angles = record.rotation_angles;
  shape.side = record.side;
  shape.frustum_kind = record.frustum_kind;
  shape.number_of_point_pairs = record.number_of_point_pairs;
  shape.frustum_points = record.frustum_points;
  shape.external_file_name = record.external_file_name;
  shape.shift_vector = record.shift_vector;
  shape.identification_point = record.identification_point;
  shape.identification_point_automatic = record.identification_point_automatic;
}

void take_older_record(const RV_reference_plane_IOtype_v1& record, RV_reference_plane_class& plane) {
  plane.change_time = record.change_time;
  plane.abbreviation = record.abbreviation;
  plane.name = record.name;
  plane.defining_points = record.defining_points;
  plane.ID = record.ID;
  plane.equation = record.equation;
  plane.side = record.side;
  plane.screen_flag_1 = record.screen_flag_1;
  plane.screen_flag_2 = record.screen_flag_2;
  plane.withdrawn = record.withdrawn;
}

}  // namespace sombrelk
