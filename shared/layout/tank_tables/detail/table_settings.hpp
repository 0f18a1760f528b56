#pragma once

// The sets of settings with which tank tables are computed: trims, level steps and whether heeled tables are wanted.
// A compartment names its set by ID; the list names the set of those that name none.

#include <cstdint>

#include "compat/program/file_time.hpp"
#include "compat/values/arrays.hpp"
#include "layout/compartments/compartment.hpp"

namespace sombrelk {

inline constexpr std::int32_t maximum_table_trims = 20;
inline constexpr std::int32_t maximum_table_settings = 10;

struct tank_table_settings_entry {
  std::int32_t ID = 1;
  FILETIME change_time;  ///< tables computed before it are out of date
  std::int32_t number_of_trims = 1;
  StaticArray<float, 1, maximum_table_trims> trims =
      StaticArray<float, 1, maximum_table_trims>::filled(0);  ///< m, draught forward minus draught aft
  float first_step = 0.1F;                                    ///< m between the levels of a table
  float second_step = 0.1F;
  bool heeled_tables = false;  ///< also at the heel angles of the settings, to both sides
};

/// With one entry: trim 0, a step of 0.1 m, upright only.
struct tank_table_settings_list_type {
  std::int32_t number_of_entries = 1;
  std::int32_t default_entry_ID = 1;
  StaticArray<tank_table_settings_entry, 1, maximum_table_settings> entries;
};

inline tank_table_settings_list_type tank_table_settings_list;

/// The entry that applies to the compartment: its own, else the list's default, else slot 1, which then becomes the
/// default. A compartment whose own names no entry is set to name none.
tank_table_settings_entry compartment_table_settings(tank_table_settings_list_type& list,
                                                     CP_compartment_class& compartment);

/// Whether the compartment or the settings that apply to it changed after its first table was computed.
bool tank_tables_outdated(tank_table_settings_list_type& list, CP_compartment_class& compartment);

}  // namespace sombrelk
