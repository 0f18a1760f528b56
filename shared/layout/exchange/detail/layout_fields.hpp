/*
 * Numbers the elements of the dictionary in one unbroken run, each constant computed from the one
 * before it. A vector, an equation or a position gets a constant for its first number only; its
 * size is added to reach the next field, and the functions at the top find the numbers inside it.
 * The import relies on both the values and their order: it switches on single numbers, and it
 * sends values to planes, compartments and shapes by testing ranges between two constants. A field
 * added in the middle therefore shifts all later numbers and must lie inside the range of its
 * owner.
 */
#pragma once

// The numbers of the fields of the layout XML dictionary. The writer, the import and the remote exchange share them.
//
// A position (`Reference_value`) is a group of four fields: the group and its `Distance`, `Referenced_plane_GUID` and
// `Derived_absolute_value`. A vector (`Reference_vector`, `Shift_vector`) is its element followed by `L`, `B` and `H`,
// each an element followed by its position. A `Plane_equation` is its element, `Acomponent`, `Bcomponent`,
// `Ccomponent` and `Dcomponent`, followed by the position of the last.

#include <cstdint>

namespace sombrelk::layout_field {

// Counts the group element itself, so a group at 10 takes 10 to 13 and the next field is 14.
inline constexpr std::int32_t position_size = 4;
/// Of a position group at `base`.
constexpr std::int32_t distance(std::int32_t base) { return base + 1; }
constexpr std::int32_t referenced_plane_GUID(std::int32_t base) { return base + 2; }
// The import passes this field over: `read_position_field` acts on the offsets 1 and 2 only.
constexpr std::int32_t derived_absolute_value(std::int32_t base) { return base + 3; }

// Comes to 16: the vector's own element, then three times a component element with its position
// group of four.
inline constexpr std::int32_t vector_size = 1 + 3 * (1 + position_size);
/// Of a vector at `base`: the element of component `axis` (0 L, 1 B, 2 H) and its position group.
constexpr std::int32_t component(std::int32_t base, int axis) { return base + 1 + axis * (1 + position_size); }
// For a vector at 71, component B is element 71 + 1 + 5 = 77 and its position group starts at 78,
// which puts its distance at 79.
constexpr std::int32_t component_position(std::int32_t base, int axis) { return component(base, axis) + 1; }

// Comes to 9: the equation element, A, B, C and D, and the position group of D.
inline constexpr std::int32_t equation_size = 5 + position_size;
/// Of a plane equation at `base`: coefficient 0 to 2 (A, B, C), the D element and its position group.
constexpr std::int32_t coefficient(std::int32_t base, int i) { return base + 1 + i; }
constexpr std::int32_t d_component(std::int32_t base) { return base + 4; }
// For the equation at 5, the D element is 9 and its position group starts at 10, with the distance
// at 11 and the plane GUID at 12.
constexpr std::int32_t d_position(std::int32_t base) { return base + 5; }

inline constexpr std::int32_t ship_design = 1;

inline constexpr std::int32_t physical_planes = 2;
inline constexpr std::int32_t physical_plane = 3;
inline constexpr std::int32_t physical_plane_ID = 4;
inline constexpr std::int32_t physical_plane_equation = 5;
// Steps over the whole equation: 5 + 9 = 14.
inline constexpr std::int32_t physical_plane_name = physical_plane_equation + equation_size;
inline constexpr std::int32_t last_modification_time = physical_plane_name + 1;
inline constexpr std::int32_t last_synchronization_time = last_modification_time + 1;
inline constexpr std::int32_t physical_plane_GUID = last_synchronization_time + 1;
inline constexpr std::int32_t boundary_contour_vertices = physical_plane_GUID + 1;
inline constexpr std::int32_t boundary_contour_vertex = boundary_contour_vertices + 1;
inline constexpr std::int32_t vertex_plane_ID_1 = boundary_contour_vertex + 1;
inline constexpr std::int32_t vertex_plane_ID_2 = vertex_plane_ID_1 + 1;
inline constexpr std::int32_t vertex_plane_GUID_1 = vertex_plane_ID_2 + 1;
inline constexpr std::int32_t vertex_plane_GUID_2 = vertex_plane_GUID_1 + 1;
// Closes the range of the physical plane values, 4 to 24, that `read_value` in the import tests.
inline constexpr std::int32_t xcluded = vertex_plane_GUID_2 + 1;

// This number and the next lie between the ranges of the planes and the compartments, so the
// import takes no value from them.
inline constexpr std::int32_t deleted_physical_planes = xcluded + 1;
inline constexpr std::int32_t deleted_physical_plane = deleted_physical_planes + 1;

inline constexpr std::int32_t compartments = deleted_physical_plane + 1;
inline constexpr std::int32_t compartment = compartments + 1;
inline constexpr std::int32_t compartment_ID = compartment + 1;
inline constexpr std::int32_t compartment_name = compartment_ID + 1;
inline constexpr std::int32_t second_name = compartment_name + 1;
inline constexpr std::int32_t compartment_content_ID = second_name + 1;
inline constexpr std::int32_t design_density = compartment_content_ID + 1;
inline constexpr std::int32_t subcompartments = design_density + 1;
inline constexpr std::int32_t subcompartment = subcompartments + 1;
inline constexpr std::int32_t shape_GUID = subcompartment + 1;
inline constexpr std::int32_t sign = shape_GUID + 1;
inline constexpr std::int32_t permeability_for_tank_volume = sign + 1;
inline constexpr std::int32_t permeability_for_damage_stability = permeability_for_tank_volume + 1;
inline constexpr std::int32_t subcompartment_GUID = permeability_for_damage_stability + 1;
inline constexpr std::int32_t compartment_GUID = subcompartment_GUID + 1;
inline constexpr std::int32_t compartment_abbreviation = compartment_GUID + 1;
// Last of the compartment values that the import takes: its range runs from `compartment_ID` up
// to, but not including, `special_points`.
inline constexpr std::int32_t selected = compartment_abbreviation + 1;
inline constexpr std::int32_t special_points = selected + 1;
inline constexpr std::int32_t point = special_points + 1;
inline constexpr std::int32_t point_name = point + 1;
inline constexpr std::int32_t type_of_point = point_name + 1;
inline constexpr std::int32_t point_vector = type_of_point + 1;

// A vector fills 48 to 63, so the shapes begin at 64.
inline constexpr std::int32_t subcompartment_shapes = point_vector + vector_size;
inline constexpr std::int32_t subcompartment_shape = subcompartment_shapes + 1;
inline constexpr std::int32_t subcompartment_shape_GUID = subcompartment_shape + 1;
inline constexpr std::int32_t shape_name = subcompartment_shape_GUID + 1;
inline constexpr std::int32_t side = shape_name + 1;
inline constexpr std::int32_t shape_type = side + 1;
inline constexpr std::int32_t identification_point = shape_type + 1;
inline constexpr std::int32_t identification_vector = identification_point + 1;
inline constexpr std::int32_t frustum_points = identification_vector + vector_size;
inline constexpr std::int32_t frustum_point = frustum_points + 1;
inline constexpr std::int32_t aft_fwd_and_number = frustum_point + 1;
inline constexpr std::int32_t frustum_vector = aft_fwd_and_number + 1;
// The frustum vector at 90 fills its numbers up to 105, which makes this 106, just outside that
// group.
inline constexpr std::int32_t external_filename = frustum_vector + vector_size;
inline constexpr std::int32_t shift_vector = external_filename + 1;

// Doubles as the end of the shape range: the shift vector at 107 ends at 122 and this is 123.
inline constexpr std::int32_t reference_planes = shift_vector + vector_size;
inline constexpr std::int32_t reference_plane = reference_planes + 1;
inline constexpr std::int32_t reference_plane_ID = reference_plane + 1;
inline constexpr std::int32_t reference_plane_equation = reference_plane_ID + 1;
inline constexpr std::int32_t reference_plane_name = reference_plane_equation + equation_size;
inline constexpr std::int32_t reference_plane_modification_time = reference_plane_name + 1;
inline constexpr std::int32_t reference_plane_synchronization_time = reference_plane_modification_time + 1;
inline constexpr std::int32_t reference_plane_GUID = reference_plane_synchronization_time + 1;
inline constexpr std::int32_t reference_plane_abbreviation = reference_plane_GUID + 1;

// Doubles as the end of the reference plane range in the import.
inline constexpr std::int32_t content_categories = reference_plane_abbreviation + 1;
inline constexpr std::int32_t content_category = content_categories + 1;
inline constexpr std::int32_t category_content_ID = content_category + 1;
inline constexpr std::int32_t category_name = category_content_ID + 1;

// Equals the last number, since the numbering starts at 1, so a field appended after the category
// name must take its place here.
inline constexpr std::int32_t count = category_name;

}  // namespace sombrelk::layout_field
