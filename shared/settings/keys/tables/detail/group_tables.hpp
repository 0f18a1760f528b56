/*
 * Declares the table functions of the groups, so that the sources that define them and the code
 * that picks them share one set of names. group_table is a function type, so each line declares a
 * function and not an object. The definitions take Ruvoinstellingen_type by reference and return a
 * key_table bound to its fields. Each call builds a new table from the settings as they stand at
 * that moment.
 */
#pragma once

// The table of each group, as the files have it today. key_groups.cpp gives them their codes.

#include "settings/keys/detail/key_groups.hpp"

namespace sombrelk {

// In ship_keys.cpp.
group_table frame_spacing_keys;
group_table asymmetric_hull_keys;
group_table composed_hull_keys;
group_table keel_keys;
group_table main_data_keys;
group_table external_compartment_keys;
group_table draught_mark_keys;

// In calculation_keys.cpp.
group_table heel_angle_keys;
// A new table needs a line here and a definition outside the unnamed namespace of its source;
// inside it the name would have internal linkage and the declaration here would stay undefined.
group_table loading_condition_keys;
group_table general_keys;
group_table strength_keys;
group_table damage_stability_keys;
group_table naval_requirement_keys;
group_table intermediate_stage_keys;
group_table weight_group_keys;
group_table inertia_keys;
group_table hopper_keys;
group_table damage_box_keys;

// In table_keys.cpp.
group_table trim_keys;
group_table hydrostatics_output_keys;
group_table compartment_keys;
group_table hydrostatic_table_keys;
group_table cross_curve_keys;
group_table bonjean_table_keys;
group_table floodable_length_keys;
group_table floodable_length_factor_keys;
group_table maximum_moment_range_keys;
group_table maximum_moment_keys;

// In output_keys.cpp.
group_table output_medium_keys;
group_table view_keys;
group_table mail_keys;
group_table extra_window_keys;
group_table combined_output_keys;
group_table page_heading_keys;
group_table damage_report_keys;

// In other_program_keys.cpp.
group_table named_point_keys;
group_table maximum_trim_keys;
group_table hull_definition_keys;
group_table time_averaging_keys;
group_table spreadsheet_format_keys;
group_table loading_computer_keys;
group_table dangerous_goods_keys;
group_table container_keys;
group_table grounding_keys;
group_table crane_drawing_keys;
group_table cargo_report_keys;
group_table general_cargo_keys;

}  // namespace sombrelk
