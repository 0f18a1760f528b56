#pragma once

// An assumed damage: which compartments are open to the sea, how they fill in stages, and the results kept for it.
// Fields without a comment belong to the family's other programs: the library only carries them.

#include <cstdint>
#include <vector>

#include "base/threads/critical_section.hpp"
#include "base/types/facultative_real.hpp"
#include "base/types/guid.hpp"
#include "compat/program/file_time.hpp"
#include "compat/records/stored.hpp"
#include "geom/vector.hpp"
#include "stability/damage/stored_results.hpp"

namespace sombrelk {

/// One compartment in one intermediate stage of flooding.
struct DAM_compartment_flooding_stage_type {
  std::int32_t percentage_flooded = 100;
  bool water_on_deck = false;
  STORED(percentage_flooded, water_on_deck)
};
static_assert(binarySize<DAM_compartment_flooding_stage_type> == 5);

/// One intermediate stage of the case as a whole.
struct DAM_general_flooding_stage_type {
  bool final_stage_criteria = false;  ///< it is judged by the stability criteria of the final stage
  STORED(final_stage_criteria)
};

struct DAM_overruling_permeability_subcompartment_type {
  float permeability = 0.95F;
};

inline constexpr float default_S_x_F = 0.0001F;
inline constexpr std::int32_t default_maximum_number_of_time_steps = 1000;
inline constexpr std::int32_t default_time_interval_tenths = 10;

struct DAM_damaged_compartment_type {
  GUID_type compartment_GUID;  ///< of a compartment, or of the one subcompartment that is damaged
  bool compartment_flag_1 = true, compartment_flag_2 = false;
  float compartment_real_1 = 1, compartment_real_2 = 0, compartment_real_3 = 0;
  GUID_type connected_compartment_GUID;        ///< where the connection leads, unless that is the sea
  bool connected = false;                      ///< to another space, through the critical point
  bool connected_with_sea = false;             ///< that space is the sea
  bool filled_through_cross_flooding = false;  ///< in a time calculation
  bool critical_point_both_sides = false;      ///< the point is also present at the opposite breadth
  vector_type0 critical_point;                 ///< x the length, y the breadth and z the height
  float S_x_F = default_S_x_F;                 ///< section area of the connection times its speed reduction factor
  STORED(compartment_GUID, compartment_flag_1, compartment_flag_2, compartment_real_1, compartment_real_2,
         compartment_real_3, connected_compartment_GUID, connected, connected_with_sea, filled_through_cross_flooding,
         critical_point_both_sides, critical_point, S_x_F)

  /// One for each intermediate stage of the case.
  std::vector<DAM_compartment_flooding_stage_type> flooding_stages;
  /// Never saved.
  std::vector<DAM_overruling_permeability_subcompartment_type> overruling_permeabilities;
};
static_assert(binarySize<DAM_damaged_compartment_type> == 86);

// A case is made of the groups below, each of which its file stores in one piece.

struct DAM_case_head {
  ShortString<50> name;
  GUID_type GUID;
  FILETIME time_stamp;  ///< the local time at which the case was made
  /// Whether the modules for loading conditions, hydrostatic tables and probabilistic damage use the case.
  bool Loading_flag = true, Quornavelle_flag = true, Zarpint_flag = true;
  bool more_compartment_damage = true;  ///< a setting of the older files
  bool extra_flag = false;
  /// The module whose older file the case was converted from.
  bool from_Loading = false, from_Quornavelle = false, from_Zarpint = false;
  bool complex_intermediate_stages = false;  ///< the stage lists of the case and its compartments are in use
  bool Loading_flag_copy = false;
  float head_real_1 = 0, head_real_2 = 0;
  std::uint8_t head_code = 4;
  STORED(name, GUID, time_stamp, Loading_flag, Quornavelle_flag, Zarpint_flag, more_compartment_damage, extra_flag,
         from_Loading, from_Quornavelle, from_Zarpint, complex_intermediate_stages, Loading_flag_copy, head_real_1,
         head_real_2, head_code)
};

struct DAM_Loading_options {
  bool Loading_option_1 = false, Loading_option_2 = false;
  STORED(Loading_option_1, Loading_option_2)
};

struct DAM_case_options {
  bool case_option_1 = false, case_option_2 = false;
  std::int32_t case_number_1 = 0, case_number_2 = 0;
  GUID_type reference_GUID_1, reference_GUID_2;
  STORED(case_option_1, case_option_2, case_number_1, case_number_2, reference_GUID_1, reference_GUID_2)
};
static_assert(binarySize<DAM_case_options> == 42);

struct DAM_time_value_tables {
  StaticArray<DAM_time_real, 1, 21> time_values_1, time_values_2;
  STORED(time_values_1, time_values_2)
};
static_assert(binarySize<DAM_time_value_tables> == 672);

struct DAM_probabilistic_settings {
  FILETIME probabilistic_time_stamp;
  std::int32_t probabilistic_ordinal = 4;
  float probabilistic_real_1 = 0, probabilistic_real_2 = 0, probabilistic_real_3 = 0;
  float probabilistic_real_4 = 0, probabilistic_real_5 = -100, probabilistic_real_6 = 0;
  bool probabilistic_flag_1 = false, probabilistic_flag_2 = false, probabilistic_flag_3 = false;
  bool probabilistic_flag_4 = false, probabilistic_flag_5 = false, probabilistic_flag_6 = false;
  std::int32_t probabilistic_integer_1 = 0, probabilistic_integer_2 = 0;
  std::int32_t probabilistic_integer_3 = 0, probabilistic_integer_4 = 0;
  bool probabilistic_flag_7 = false, probabilistic_flag_8 = false;
  STORED(probabilistic_time_stamp, probabilistic_ordinal, probabilistic_real_1, probabilistic_real_2,
         probabilistic_real_3, probabilistic_real_4, probabilistic_real_5, probabilistic_real_6, probabilistic_flag_1,
         probabilistic_flag_2, probabilistic_flag_3, probabilistic_flag_4, probabilistic_flag_5, probabilistic_flag_6,
         probabilistic_integer_1, probabilistic_integer_2, probabilistic_integer_3, probabilistic_integer_4,
         probabilistic_flag_7, probabilistic_flag_8)
};
static_assert(binarySize<DAM_probabilistic_settings> == 60);

// A file may hold other numbers than the members of these three, and they are carried as they come.
enum class DAM_intermediate_stages_calculation_type : std::uint8_t {
  non_uniform_intermediate_stages,
  time_calculation_cross_flooding,  ///< has exactly one intermediate stage
};
enum class DAM_liquid_level_type : std::uint8_t { standard, kind_1, kind_2 };
enum class DAM_CF_calculation_type : std::uint8_t { standard };

struct DAM_stage_settings {
  DAM_intermediate_stages_calculation_type intermediate_stages_calculation{};
  DAM_liquid_level_type liquid_level{};
  DAM_CF_calculation_type CF_calculation{};
  std::int32_t maximum_number_of_time_steps = default_maximum_number_of_time_steps;  ///< of the cross-flooding
  std::int32_t time_interval_tenths = default_time_interval_tenths;  ///< its time step, in tenths of a second
  facultative_real_type stage_option_value{true, 1.0};
  STORED(intermediate_stages_calculation, liquid_level, CF_calculation, maximum_number_of_time_steps,
         time_interval_tenths, stage_option_value)
};
static_assert(binarySize<DAM_stage_settings> == 20);

struct DAM_damage_case_type : DAM_case_head,
                              DAM_Loading_options,
                              DAM_case_options,
                              DAM_time_value_tables,
                              DAM_probabilistic_settings,
                              DAM_stage_settings {
  std::int32_t number_of_intermediate_stages = 0;
  std::int32_t head_integer_1 = 0, head_integer_2 = 0;
  std::vector<DAM_damaged_compartment_type> damaged_compartments;
  std::vector<DAM_general_flooding_stage_type> general_flooding_stages;  ///< one for each intermediate stage
  std::vector<DAM_shadow_storage_type> shadow_entries;
  StaticArray<DAM_stability_storage_draft_type, 1, stored_drafts> stability_storage;

  // Never saved.
  void* run_time_reference = nullptr;
  critical_section_type lock;
};

struct damage_case_list {
  DAM_damage_case_type general_case;
  std::vector<DAM_damage_case_type> cases;
};

}  // namespace sombrelk
