#pragma once

// The files in which older versions kept some of a ship's settings. Each routine takes the values of one file and tells
// whether it did. A file that is missing or cannot be opened is passed over; a damaged one is reported to the user and
// changes nothing.

#include <string>

#include "settings/record.hpp"

namespace sombrelk {

/// ".sac": the project's description, and then the length, breadth and draught, on one line or on a line each.
bool take_main_dimensions_file(const std::string& file, globale_Ruvoparameters_type& ship);

/// ".win": the depth and the roll data, if the file has its newer layout.
bool take_wind_data_file(const std::string& file, globale_Ruvoparameters_type& ship);

/// ".hyd": the appendage coefficient and the shell thickness, if the file is of a version that has them.
bool take_old_hull_form_file(const std::string& file, globale_Ruvoparameters_type& ship);

/// ".grd": the last grounding point in use.
bool take_grounding_file(const std::string& file, aan_de_grond_gegevens1_type& grounding);

/// ".kr5": how cranes are drawn.
bool take_crane_file(const std::string& file, kraan_grafisch_gegevens_type& cranes);

/// ".grp": weight groups, which are added.
bool take_weight_group_file(const std::string& file, gewichtsgroepgegevens_type& groups);

/// ".vrm": the options of the lines plan. An empty file is taken, and has none.
bool take_lines_plan_file(const std::string& file, korbast_instellingen_type& options);

}  // namespace sombrelk
