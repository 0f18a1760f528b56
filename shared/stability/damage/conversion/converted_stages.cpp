/*
 * Fills in the intermediate stages of converted cases from an older file. For each case a key is
 * built from its damaged compartments and used to look up a specification, whose settings go to
 * the case and whose atoms go to the compartments. The key keeps the order of the compartments,
 * and the code relies on that order when it applies atom i to compartment i. A case without a key
 * or a specification is left unchanged.
 */
#include "stability/damage/conversion/detail/converted_stages.hpp"

#include <algorithm>

#include "base/project/project_name.hpp"
#include "stability/damage/older/detail/tss_file.hpp"

namespace sombrelk {
namespace {

/// The file knows a damaged subcompartment by the number of its compartment.
std::optional<tussenstadia_key> key_of(const DAM_damage_case_type& damage, const compartment_directory& directory) {
  tussenstadia_key key{.use_side_flags = damage.from_Zarpint};
  // One compartment that cannot be identified gives up the whole key. Skipping it would shift the
  // later entries against the compartments of the case.
  for (const auto& compartment : damage.damaged_compartments) {
    auto ID = directory.compartment_ID(compartment.compartment_GUID);
    if (!ID) ID = directory.owner_ID(compartment.compartment_GUID);
    if (!ID) return std::nullopt;
    key.compartments.push_back({*ID, compartment.compartment_flag_1});
  }
  return key;
}

// Non-uniform stages and time calculation switch on the stage lists of the case. The liquid level
// kinds leave `complex_intermediate_stages` as it is, and another value changes nothing.
void take_calculation_kind(DAM_damage_case_type& damage, tussenstadia_berekenings_type kind) {
  using enum DAM_intermediate_stages_calculation_type;
  switch (kind) {
    case tussenstadia_berekenings_type::non_uniform_stages:
      damage.complex_intermediate_stages = true;
      damage.intermediate_stages_calculation = non_uniform_intermediate_stages;
      break;
    case tussenstadia_berekenings_type::time_calculation:
      damage.complex_intermediate_stages = true;
      damage.intermediate_stages_calculation = time_calculation_cross_flooding;
      break;
    case tussenstadia_berekenings_type::liquid_level_kind_1:
      damage.liquid_level = DAM_liquid_level_type::kind_1;
      break;
    case tussenstadia_berekenings_type::liquid_level_kind_2:
      damage.liquid_level = DAM_liquid_level_type::kind_2;
      break;
  }
}

void take_case_stages(DAM_damage_case_type& damage, const tussenstadia_spec_type& spec) {
  take_calculation_kind(damage, spec.calculation_kind);
  damage.maximum_number_of_time_steps = spec.maximum_number_of_time_steps;
  damage.time_interval_tenths = spec.time_interval_tenths;
  damage.number_of_intermediate_stages = spec.number_of_intermediate_stages;
  // Bit n of the mask belongs to stage n, and bit 0 is not used: with three stages, a mask of 4
  // gives false, true, false. The entries are appended, so a second run on the same case would
  // double its list.
  for (int stage = 1; stage <= spec.number_of_intermediate_stages; ++stage)
    damage.general_flooding_stages.push_back({(spec.final_stage_criteria_stages >> stage & 1) != 0});
}

void take_atom(DAM_damaged_compartment_type& compartment, const tussenstadia_atom_type& atom, int stages,
               const compartment_directory& directory) {
  compartment.connected_compartment_GUID =
      directory.compartment_GUID(atom.connected_compartment_ID).value_or(GUID_type{});
  compartment.connected = atom.connected;
  compartment.connected_with_sea = atom.connected_with_sea;
  compartment.filled_through_cross_flooding = atom.percentage_per_stage[1] == 0;
  compartment.critical_point = {atom.critical_point_length, atom.critical_point_breadth, atom.critical_point_height};
  // The stored breadth carries this flag as well: a value below the limit means both sides, and
  // adding the offset then gives the breadth to keep.
  compartment.critical_point_both_sides = atom.critical_point_breadth < both_sides_limit;
  if (compartment.critical_point_both_sides) compartment.critical_point.y += both_sides_offset;
  compartment.S_x_F = atom.S_x_F;
  // The water-on-deck mark is compared with the number as stored, so the cap at 100 cannot hide
  // it.
  for (const int percentage : atom.percentage_per_stage.first(stages))
    compartment.flooding_stages.push_back({std::min(percentage, 100), percentage == percentage_with_water_on_deck});
}

}  // namespace

void add_intermediate_stages(std::span<DAM_damage_case_type> cases, const compartment_directory& directory) {
  const auto project = project_name();
  tussenstadia_convert_file(project);
  for (auto& damage : cases) {
    const auto key = key_of(damage, directory);
    if (!key) continue;
    const auto spec = tussenstadia_read_spec(project, *key, tussenstadia_access::read_cached, directory);
    if (!spec) continue;

    take_case_stages(damage, *spec);
    const auto atoms = tussenstadia_paired_atoms(*key, *spec);
    for (std::size_t i = 0; i < atoms.size(); ++i)
      take_atom(damage.damaged_compartments[i], atoms[i], spec->number_of_intermediate_stages, directory);
  }
  tussenstadia_clear_cache();
}

}  // namespace sombrelk
