#pragma once

#include <optional>

#include "stability/damage/compartment_directory.hpp"
#include "stability/damage/conversion/detail/reports.hpp"

namespace sombrelk {

struct damage_conversion {
  /// False when the cases could not be saved. The user has been told, and the older files are still in their places.
  bool succeeded = true;
  /// Printed to the preview by the conversion; a second call does not give it again.
  std::optional<more_compartment_overview> overview;
};

/// Merges the damage files that three modules of earlier releases kept for the current project into its ".dam" file,
/// unless it has one, and then sets them aside with ".pre_2021" behind their names. Call it before the cases are first
/// needed, from the main thread and with the ship's compartments loaded.
///
/// Throws `recoverable_error` when one of the files cannot be read; then too nothing is set aside.
damage_conversion DAM_convert_older_damage_files(const compartment_directory& directory);

}  // namespace sombrelk
