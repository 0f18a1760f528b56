#pragma once

// The one settings record of the process. The main thread writes it, between calculations; workers only read it.

#include <cstdint>
#include <set>

#include "compat/program/file_time.hpp"
#include "settings/record.hpp"

namespace sombrelk {

/// The settings of the current ship. They hold their defaults until `refresh_settings` has read them.
extern Ruvoinstellingen_type Ruvoinstellingen;

/// When the ship's ".ins" file was last written (local time), as found when the settings were read; zero without one.
inline FILETIME instellingen_tijdstempel;

/// True until the first `refresh_settings` that reads anything.
inline bool instellingen_niet_gelezen = true;

/// The options that the user may not edit: the groups in the current ship's files that belong to other programs.
inline std::set<std::int32_t> niet_wijzigbare_opties;

/// Whether the calculation method lets the ship trim while it heels.
bool method_with_free_trim();

/// Whether the height of the centre of gravity acts on that trim.
bool method_with_vcg_effect();

/// The density of the outside water in t/m³: the one pushed last, or else that of the settings.
double current_specific_gravity();

/// Overrides the density for the whole process. A 21st push is an internal error and is dropped.
void push_specific_gravity(double specific_gravity);

/// Takes back the last push, if there is one.
void pop_specific_gravity();

}  // namespace sombrelk
