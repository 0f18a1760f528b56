#pragma once

// What keeps the stamps of the compartment model meaningful: touching what changed, counting who uses a shape or a
// space, releasing computed solids, and the refresh after a model has been read.

#include "hull/models/model.hpp"
#include "layout/compartments/compartment.hpp"

namespace sombrelk {

/// The hull body against which every subcompartment body is cut; none until the ship is set up. `CP_hull_model` in
/// some places.
inline integ_model hull_integration_model;

/// `hull_integration_model`, taken from the current ship when it is not set.
const integ_model& layout_hull();

/// Forgets everything that belongs to the ship that is closed: the hull body, the extent box and the hull sections.
void CP_close_ship();

void CP_touch_compartment(CP_compartment_class* compartment);

/// Stamps the shape and, with the same stamp, every subcompartment that refers to it and their compartments.
void CP_touch_shape(CP_subcompartment_shape_type& shape);
void CP_touch_subcompartment_shape(CP_subcompartment_class& subcompartment);
/// The same for a subcompartment of `compartment`, without a search when no other subcompartment shares its shape.
void CP_touch_subcompartment_shape(CP_compartment_class& compartment, CP_subcompartment_class& subcompartment);

/// What `CP_touch_subcompartment_shape` does for every subcompartment whose shape is of `kind`, one after the other
/// in the order of the list, and so with stamps in that order.
void CP_touch_subcompartment_shapes_of_kind(CP_subcompartment_shape_types kind);

/// Touches the shapes that are older than the hull body, or than the body of their own file.
void CP_refresh_times_after_body_change();

/// Counts for each shape the subcompartments that refer to it, and for each space of the subdivision those of the
/// derived shapes whose space it is (in the `aux_int` of its solid).
void CP_recount_shape_usage();

void CP_release_shape_body(CP_subcompartment_shape_type& shape);
void CP_release_shape_part_solids(CP_subcompartment_class& subcompartment, bool with_contours);
void CP_release_shape_solids(CP_subcompartment_class& subcompartment);
void CP_clear_subcompartment_solids(CP_subcompartment_class& subcompartment);

/// Holds the compartments' `group_flag` and their subcompartments' `part_flag` in step.
void CP_sync_group_flags();

/// The stored fields from `second_name` to the last, as one block.
void CP_copy_compartment_data(const CP_compartment_class& source, CP_compartment_class& destination);

/// After a model has been read: IDs, coordinates, shape names, the extent box, second names and stamps.
/// `CP_refresh_compartment_counters` in some places.
void CP_refresh_after_reading();

}  // namespace sombrelk
