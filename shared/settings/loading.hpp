#pragma once

// The settings of a ship on demand. A ship is named by its path without a suffix.

#include <string>

#include "settings/record.hpp"

namespace sombrelk {

/// Reads the settings of the current ship into `Ruvoinstellingen`, and gives the calling thread still water. Unless
/// `forced` it does so only once, the first time that a ship is open.
void refresh_settings(bool forced = false);

/// What the settings of a ship say about its hull form.
struct hull_form_settings {
  float shell_thickness;  ///< m
  float appendage_coefficient;
  vormrepresentatie_file_type representation;
};

/// Of any ship; `Ruvoinstellingen` stays as it is.
hull_form_settings hull_form_settings_of_ship(const std::string& ship);

/// The main data of the current ship, but with the shell thickness and the appendage coefficient of `ship`. Their
/// `globale_Ruvoparameters_gevuld` tells whether they have been given.
globale_Ruvoparameters_type global_parameters_of_ship(const std::string& ship);

}  // namespace sombrelk
