/*
 * Picks the table settings that apply to a compartment and tells from time stamps whether its tank
 * tables are older than the compartment or those settings. The lookup also repairs stale IDs, so
 * both functions can change the list and the compartment.
 */
#include "layout/tank_tables/detail/table_settings.hpp"

#include <algorithm>

#include "base/time/time_stamps.hpp"
#include "layout/compartments/detail/tank_tables.hpp"

namespace sombrelk {
namespace {

/// The last of entries 1..n with this ID; 0 for none.
std::int32_t entry_with_ID(const tank_table_settings_list_type& list, std::int32_t ID) {
  std::int32_t found = 0;
  const std::int32_t n = std::clamp(list.number_of_entries, 0, maximum_table_settings);
  for (std::int32_t i = 1; i <= n; ++i)
    if (list.entries[i].ID == ID) found = i;
  return found;
}

}  // namespace

tank_table_settings_entry compartment_table_settings(tank_table_settings_list_type& list,
                                                     CP_compartment_class& compartment) {
  std::int32_t slot = entry_with_ID(list, compartment.table_settings_ID);
  if (slot == 0) {
    // The compartment's ID is in no entry: it is cleared, and the default entry serves instead.
    compartment.table_settings_ID = 0;
    slot = entry_with_ID(list, list.default_entry_ID);
  }
  if (slot == 0) {
    // The default is missing too, so entry 1 becomes the default.
    slot = 1;
    list.default_entry_ID = list.entries[1].ID;
  }
  return list.entries[slot];
}

bool tank_tables_outdated(tank_table_settings_list_type& list, CP_compartment_class& compartment) {
  const FILETIME computed = CP_tank_tables_time(compartment);
  const tank_table_settings_entry settings = compartment_table_settings(list, compartment);
  // Equal stamps count as up to date.
  return compare_time_stamps(compartment.modification_time, computed) > 0 ||
         compare_time_stamps(settings.change_time, computed) > 0;
}

}  // namespace sombrelk
