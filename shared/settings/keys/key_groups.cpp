/*
 * Ties each group code to the function that builds its table of keys, and decides to which of the
 * two settings files a key belongs. The reader looks up a line's group here and counts a code
 * without an entry as another program's. The writer walks the same array from top to bottom, so
 * its order is also the order of the groups in the files.
 */
#include "settings/keys/detail/key_groups.hpp"

#include <algorithm>

#include "settings/keys/tables/detail/group_tables.hpp"

namespace sombrelk {
namespace {

// An entry without keys writes nothing, but through it the reader knows the group, tries its older
// keys and keeps it out of the foreign groups.
key_table no_current_keys(Ruvoinstellingen_type&) { return {}; }

constexpr key_group groups[] = {
    {50, output_medium_keys},
    {75, frame_spacing_keys},
    {100, heel_angle_keys},
    {150, trim_keys},
    {200, asymmetric_hull_keys},
    {300, composed_hull_keys},
    {400, loading_condition_keys},
    {500, general_keys},
    {600, strength_keys},
    {700, hydrostatics_output_keys},
    {800, damage_stability_keys},
    {900, compartment_keys},
    {1000, keel_keys},
    {1100, naval_requirement_keys},
    {1300, hydrostatic_table_keys},
    {1400, cross_curve_keys},
    {1500, view_keys},
    {1600, bonjean_table_keys},
    {1900, intermediate_stage_keys},
    {2000, main_data_keys},
    {2010, floodable_length_keys},
    {2011, floodable_length_factor_keys},
    {2100, maximum_moment_range_keys},
    {2101, maximum_moment_keys},
    {2300, weight_group_keys},
    {2400, no_current_keys},
    {2500, mail_keys},
    {2600, named_point_keys},
    {2700, maximum_trim_keys},
    {2900, hull_definition_keys},
    {3000, external_compartment_keys},
    {3100, draught_mark_keys},
    {3200, extra_window_keys},
    {3300, combined_output_keys},
    {3400, inertia_keys},
    {3500, time_averaging_keys},
    {3600, hopper_keys},
    {3700, spreadsheet_format_keys},
    {3800, loading_computer_keys},
    {3900, page_heading_keys},
    {4000, damage_report_keys},
    {4100, dangerous_goods_keys},
    {4300, damage_box_keys},
    {4400, container_keys},
    {4500, grounding_keys},
    {4600, crane_drawing_keys},
    {4700, cargo_report_keys},
    {4900, general_cargo_keys},
};

constexpr std::int32_t project_groups[] = {1900, 2200, 2300, 3200, 3500, 3700, 3800, 4000,
                                           4100, 4300, 4400, 4500, 4600, 4700, 4900};

/// The project's keys within the groups of a hull.
constexpr key_code project_keys[] = {{75, 70},   {500, 20},  {500, 21},  {500, 60},  {500, 70}, {500, 80}, {500, 85},
                                     {500, 140}, {500, 150}, {500, 160}, {500, 170}, {600, 10}, {2600, 60}};

}  // namespace

std::span<const key_group> key_groups() { return groups; }

// Null for an unlisted code. The pointer leads into the constant array, so it stays valid and has
// no owner.
const key_group* find_key_group(std::int32_t code) {
  const auto found = std::ranges::find(groups, code, &key_group::code);
  return found == std::end(groups) ? nullptr : found;
}

// Either the whole group or the exact pair decides: {1900, 5} and {500, 20} are the project's,
// {500, 30} is the hull's.
bool is_project_key(key_code key) {
  return std::ranges::count(project_groups, key.group) > 0 || std::ranges::count(project_keys, key) > 0;
}

}  // namespace sombrelk
