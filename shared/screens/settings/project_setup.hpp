#pragma once

// The project set-up: the settings menus of a project under numbered entries, which the settings dialog of the
// window framework opens by number.

#include <cstdint>
#include <string>
#include <vector>

#include "screens/settings/option_table.hpp"

namespace sombrelk {

struct project_setup_entry {
  std::int32_t id = 0;
  std::string title;  ///< translated
  option_codes hidden_options;
};

/// The entries, made at the first call and kept for the run.
const std::vector<project_setup_entry>& project_setup_entries();

/// Opens the entry `id`; false when there is none, or while an entry is open already.
bool run_project_setup_entry(std::int32_t id);

/// What a program without plots of tanks or stability criteria says when the user asks for them.
void edit_tank_plots();
void edit_stability_criteria(std::int32_t argument);

}  // namespace sombrelk
