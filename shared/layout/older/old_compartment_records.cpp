/*
 * Defines how old subcompartment records are laid out in bytes, and how the oldest records of
 * subcompartments, reference planes and compartments turn into their next form. Encoding and
 * decoding have to visit the fields in the same order and cover the same number of bytes, since
 * records follow each other in a file without separators. The shape kind decides which of two
 * layouts ends a subcompartment record, so it is checked before that part is written or read. The
 * upgraded functions work in memory only and throw when a value has no place in the newer form.
 */
#include "layout/older/detail/old_compartment_records.hpp"

#include "compat/errors.hpp"
#include "compat/records/codec.hpp"

namespace sombrelk {
namespace {

// These zero bytes fill up the shape file layout, so that both shape kinds take the same stored
// size. A change to the fields of either layout has to be balanced here, or the records after it
// are read from the wrong place.
constexpr std::size_t subcompartment_filler = 24;
constexpr std::size_t older_subcompartment_filler = 15;

// An unknown kind has to stop the work, because neither layout could then be chosen for the bytes
// that follow.
void require_shape_kind(std::uint8_t kind) {
  if (kind != old_frustum && kind != old_shape_file)
    throw recoverable_error("The shape kind " + std::to_string(kind) + " of a subcompartment is unknown.");
}

/// The fixed part of a subcompartment, visited in stored order.
template <class Subcompartment, class Visitor>
void visit_fixed_part(Subcompartment& s, Visitor&& visit) {
  // Encoding and decoding share this one list, so their order cannot drift apart. Changing the
  // order here changes the file format.
  visit(s.version, s.carried_integer, s.carried_real, s.carried_byte, s.working_value, s.creation_time, s.name,
        s.permeability_for_tank_volume, s.permeability_for_damage_stability, s.sign, s.side);
}

}  // namespace

// Plane 0 stands for a position without a reference plane, so the absolute and the relative value
// are the same: 12.5 gives plane 0 with 12.5 twice.
old_position_type old_position_from_value(float value) { return {0, value, value}; }

old_position_pair old_position_pair_from_values(float first, float second) {
  old_position_pair pair;
  pair[1] = old_position_from_value(first);
  pair[2] = old_position_from_value(second);
  return pair;
}

// The comma fold writes the fields from left to right, which keeps the stored order. An unknown
// shape kind throws after the fixed part has gone into the sink, so the sink is then incomplete.
void old_subcompartment_type::encode(ByteSink& sink) const {
  visit_fixed_part(*this, [&](const auto&... fields) { (encodeValue(fields, sink), ...); });
  // The links take up room in the record but carry nothing: empty ones are written, and decode
  // skips them.
  for (int link = 0; link < 3; ++link) encodeValue(StoredLink{}, sink);
  require_shape_kind(shape_kind);
  encodeValue(shape_kind, sink);
  if (shape_kind == old_frustum) {
    encodeValue(corners, sink);
    encodeValue(first_end, sink);
    encodeValue(second_end, sink);
  } else {
    encodeValue(older_shape_file_name, sink);
    encodeValue(shift, sink);
    encodeValue(shape_file_name, sink);
    sink.append_zeros(subcompartment_filler);
  }
}

// Mirrors encode step by step, including the links and the filler, which are skipped without being
// looked at.
void old_subcompartment_type::decode(ByteSlice& bytes) {
  visit_fixed_part(*this, [&](auto&... fields) { (decodeValue(fields, bytes), ...); });
  bytes.take(3 * binarySize<StoredLink>);
  decodeValue(shape_kind, bytes);
  require_shape_kind(shape_kind);
  if (shape_kind == old_frustum) {
    decodeValue(corners, bytes);
    decodeValue(first_end, bytes);
    decodeValue(second_end, bytes);
  } else {
    decodeValue(older_shape_file_name, bytes);
    decodeValue(shift, bytes);
    decodeValue(shape_file_name, bytes);
    bytes.take(subcompartment_filler);
  }
}

// This form has its own order: the damage permeability comes early, the tank permeability follows
// the two links, and the compartment name is part of the record. It therefore cannot use
// visit_fixed_part.
void old_subcompartment_IOtype_v0::encode(ByteSink& sink) const {
  encodeValue(compartment_name, sink);
  encodeValue(dropped_integer, sink);
  encodeValue(permeability_for_damage_stability, sink);
  encodeValue(working_value, sink);
  encodeValue(creation_time, sink);
  encodeValue(name, sink);
  encodeValue(StoredLink{}, sink);
  encodeValue(StoredLink{}, sink);
  encodeValue(permeability_for_tank_volume, sink);
  encodeValue(sign, sink);
  encodeValue(side, sink);
  require_shape_kind(shape_kind);
  encodeValue(shape_kind, sink);
  if (shape_kind == old_frustum) {
    encodeValue(corners, sink);
    encodeValue(first_end, sink);
    encodeValue(second_end, sink);
  } else {
    encodeValue(shape_file_name, sink);
    encodeValue(shift, sink);
    sink.append_zeros(older_subcompartment_filler);
  }
}

void old_subcompartment_IOtype_v0::decode(ByteSlice& bytes) {
  decodeValue(compartment_name, bytes);
  // Read only to keep the place in the record; the conversion to the newer form does not take it
  // over.
  decodeValue(dropped_integer, bytes);
  decodeValue(permeability_for_damage_stability, bytes);
  decodeValue(working_value, bytes);
  decodeValue(creation_time, bytes);
  decodeValue(name, bytes);
  bytes.take(2 * binarySize<StoredLink>);
  decodeValue(permeability_for_tank_volume, bytes);
  decodeValue(sign, bytes);
  decodeValue(side, bytes);
  decodeValue(shape_kind, bytes);
  require_shape_kind(shape_kind);
  if (shape_kind == old_frustum) {
    decodeValue(corners, bytes);
    decodeValue(first_end, bytes);
    decodeValue(second_end, bytes);
  } else {
    decodeValue(shape_file_name, bytes);
    decodeValue(shift, bytes);
    bytes.take(older_subcompartment_filler);
  }
}

// Plain numbers become positions without a reference plane. Fields that the oldest form lacks keep
// the values they get on construction.
old_subcompartment_IOtype_v1 upgraded(const old_subcompartment_IOtype_v0& older) {
  old_subcompartment_IOtype_v1 current;
  old_subcompartment_type& s = current.subcompartment;
  current.compartment_name = older.compartment_name;
  s.permeability_for_damage_stability = older.permeability_for_damage_stability;
  s.working_value = older.working_value;
  s.creation_time = older.creation_time;
  s.name = older.name;
  s.permeability_for_tank_volume = older.permeability_for_tank_volume;
  s.sign = older.sign;
  s.side = older.side;
  s.shape_kind = older.shape_kind;
  if (older.shape_kind == old_frustum) {
    // In each pair the first value is the breadth and the second the height, the order in which
    // the import takes the corners apart.
    for (int corner = 1; corner <= 8; ++corner)
      s.corners[corner] = old_position_pair_from_values(older.corners(corner, 1), older.corners(corner, 2));
    s.first_end = old_position_from_value(older.first_end);
    s.second_end = old_position_from_value(older.second_end);
  } else {
    // The name goes straight into the newer field, so find_shape_file has no older name to move
    // for these records.
    s.shape_file_name = older.shape_file_name;
    for (int axis = 1; axis <= 3; ++axis) s.shift[axis] = old_position_from_value(older.shift[axis]);
  }
  return current;
}

// The orientation 0, 1 or 2 becomes a single bit and a unit normal along that axis: 1 gives
// orientation 2 and normal (0, 1, 0). Of the stored positions only number 5 is carried over.
old_reference_plane_type upgraded(const old_reference_plane_IOtype_v0& older) {
  if (older.orientation > 2)
    throw recoverable_error("The orientation " + std::to_string(older.orientation) + " of reference plane " +
                            std::to_string(older.number) + " is unknown.");
  old_reference_plane_type plane;
  plane.number = older.number;
  plane.name = older.name;
  plane.orientation = std::int32_t{1} << older.orientation;
  plane.normal = {older.orientation == 0 ? 1.0F : 0.0F, older.orientation == 1 ? 1.0F : 0.0F,
                  older.orientation == 2 ? 1.0F : 0.0F};
  plane.position = older.positions[5];
  return plane;
}

// The newer form keeps the number of points in one byte, so 300 or -1 throws instead of wrapping
// round. A count such as 200 passes here and is cut down later by old_compartment_from_v1.
old_compartment_IOtype_v1 upgraded(const old_compartment_IOtype_v0& oldest) {
  old_compartment_IOtype_v1 record;
  record.ID = oldest.ID;
  if (oldest.number_of_points > 255) throw recoverable_error("Conversion positive overflow");
  if (oldest.number_of_points < 0) throw recoverable_error("Conversion negative overflow");
  record.number_of_points = static_cast<std::uint8_t>(oldest.number_of_points);
  record.carried_integer_2 = oldest.carried_integer;
  record.date_time = oldest.date_time;
  record.name = oldest.name;
  record.second_name = oldest.second_name;
  record.design_density = oldest.design_density;
  record.single_point_x = oldest.single_point_x;
  record.single_point_z = oldest.single_point_z;
  record.carried_real = oldest.carried_real;
  for (int point = 1; point <= 14; ++point) record.points[point] = oldest.points[point];
  // Marks the point that the oldest form lacks as unset; old_compartment_from_v1 tests for this
  // and then leaves it out of the count.
  record.points[old_points_v1] = {old_unset_float, old_unset_float, old_unset_float};
  record.pressure_gauge = oldest.pressure_gauge;
  record.no_design_density = oldest.no_design_density;
  record.selected_for_output_and_calculations = oldest.selected_for_output_and_calculations;
  return record;
}

}  // namespace sombrelk
