#pragma once

// The records of the ".tss" file: the intermediate stages of flooding of one damage case each. A record does not name
// its case; it is recognised by its compartments, the atoms.

#include <cstdint>

#include "compat/records/stored.hpp"

namespace sombrelk {

inline constexpr std::int32_t tussenstadia_maximum_stages = 12;

/// The percentage that stands for a full compartment with water on deck.
inline constexpr std::uint8_t percentage_with_water_on_deck = 101;

/// A critical point that is present on both sides is stored with `both_sides_offset` taken off its breadth, which
/// brings that below `both_sides_limit`.
inline constexpr float both_sides_offset = 1000;
inline constexpr float both_sides_limit = -500;

enum class tussenstadia_berekenings_type : std::uint8_t {
  non_uniform_stages,
  liquid_level_kind_1,
  liquid_level_kind_2,
  time_calculation,
};

struct tussenstadia_atom_type {
  std::int32_t compartment_ID = 0;
  std::int32_t connected_compartment_ID = 0;
  std::int32_t spare_integer_1 = 0, spare_integer_2 = 0;
  bool connected = false;  ///< through the critical point, to that compartment or to the sea
  bool connected_with_sea = false;
  bool side_flag = false;  ///< the opposite of the damaged compartment's `compartment_flag_1`
  bool spare_flag_1 = false, spare_flag_2 = false;
  float critical_point_length = 0, critical_point_breadth = 0, critical_point_height = 0;
  float S_x_F = 0;
  float spare_real_1 = 0, spare_real_2 = 0;
  /// 0 in the first stage means that the compartment is filled through the cross-flooding arrangement.
  StaticArray<std::uint8_t, 1, tussenstadia_maximum_stages> percentage_per_stage;
  STORED(compartment_ID, connected_compartment_ID, spare_integer_1, spare_integer_2, connected, connected_with_sea,
         side_flag, spare_flag_1, spare_flag_2, critical_point_length, critical_point_breadth, critical_point_height,
         S_x_F, spare_real_1, spare_real_2, percentage_per_stage)
};
static_assert(binarySize<tussenstadia_atom_type> == 57);

/// The last two layouts differ only in their room for atoms.
template <std::int32_t Version, std::int32_t Capacity>
struct tussenstadia_record {
  static constexpr std::int32_t capacity = Capacity;

  std::int32_t record_version = Version, layout_version = Version;
  std::int32_t number_of_compartments = 0;
  std::int32_t number_of_intermediate_stages = 0;
  std::int32_t spare_integer_1 = 0, spare_integer_2 = 0;
  tussenstadia_berekenings_type calculation_kind{};
  std::uint32_t final_stage_criteria_stages = 0;  ///< bit k: stage k, counted from 1, is judged as the final stage is
  std::int32_t spare_integer_3 = 0, spare_integer_4 = 0;
  std::int32_t maximum_number_of_time_steps = 0;
  std::int32_t time_interval_tenths = 0;
  float spare_real_1 = 0, spare_real_2 = 0, spare_real_3 = 0, spare_real_4 = 0;
  bool spare_flag_1 = false, spare_flag_2 = false, spare_flag_3 = false;
  StaticArray<tussenstadia_atom_type, 1, capacity> atoms;
  STORED(record_version, layout_version, number_of_compartments, number_of_intermediate_stages, spare_integer_1,
         spare_integer_2, calculation_kind, final_stage_criteria_stages, spare_integer_3, spare_integer_4,
         maximum_number_of_time_steps, time_interval_tenths, spare_real_1, spare_real_2, spare_real_3, spare_real_4,
         spare_flag_1, spare_flag_2, spare_flag_3, atoms)
};
using tussenstadia_spec_type_v1 = tussenstadia_record<1, 100>;
using tussenstadia_spec_type = tussenstadia_record<2, 200>;
static_assert(binarySize<tussenstadia_spec_type_v1> == 5764 && binarySize<tussenstadia_spec_type> == 11464);

struct tussenstadia_atom_type_v0 {
  std::uint16_t compartment_ID = 0, connected_compartment_ID = 0;
  bool connected = false, connected_with_sea = false, side_flag = false;
  float critical_point_length = 0, critical_point_breadth = 0, critical_point_height = 0;
  float S_x_F = 0;
  StaticArray<std::uint8_t, 1, tussenstadia_maximum_stages> percentage_per_stage;
  STORED(compartment_ID, connected_compartment_ID, connected, connected_with_sea, side_flag, critical_point_length,
         critical_point_breadth, critical_point_height, S_x_F, percentage_per_stage)
};

struct tussenstadia_spec_type_v0 {
  static constexpr std::int32_t capacity = 50;

  std::int16_t number_of_compartments = 0, number_of_intermediate_stages = 0;
  tussenstadia_berekenings_type calculation_kind{};
  std::uint16_t final_stage_criteria_stages = 0;
  std::int16_t maximum_number_of_time_steps = 0, time_interval_tenths = 0;
  float spare_real_1 = 0, spare_real_2 = 0;
  StaticArray<tussenstadia_atom_type_v0, 1, capacity> atoms;
  STORED(number_of_compartments, number_of_intermediate_stages, calculation_kind, final_stage_criteria_stages,
         maximum_number_of_time_steps, time_interval_tenths, spare_real_1, spare_real_2, atoms)
};
static_assert(binarySize<tussenstadia_spec_type_v0> == 1769);

}  // namespace sombrelk
