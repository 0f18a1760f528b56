#pragma once

#include <string>

#include "settings/record.hpp"

namespace sombrelk {

/// Reads all the settings of a ship, which is named by its path without a suffix, from its files. Fields that the files
/// do not give mostly keep the caller's values. What is damaged is reported to the user and skipped.
///
/// Settings in older forms are converted and, unless the ship is read-only, written back in the current files; only
/// then are the older files put away. Draught marks and the project's own older files are converted for the current
/// ship alone, so another ship that has any of those in its ".ins" keeps that file until it is opened. Only the reading
/// of the current ship renews `niet_wijzigbare_opties`.
void lees_alle_Ruvo_instellingen_per_vorm(const std::string& ship, Ruvoinstellingen_type& settings);

}  // namespace sombrelk
