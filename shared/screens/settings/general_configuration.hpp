#pragma once

// The menu of the general calculation methods and output preferences, with the choices that its rows offer.

#include <string>

#include "screens/settings/option_table.hpp"
#include "settings/record.hpp"

namespace sombrelk {

std::string stability_method_label(stabiliteit_berekeningswijze_type method);
std::string heel_side_label(helling_zijde_type side);
std::string hull_file_format_label(vormrepresentatie_file_type format);
std::string output_filetype_label(printer_uitvoer_type type);
/// "*.txt" and the like; empty for the printers.
std::string output_file_pattern(printer_uitvoer_type type);
std::string output_file_description(printer_uitvoer_type type);

/// The rows of the menu. With `check_on_leave` it cannot be left while `check_general_settings` fails.
option_table general_configuration_table(std::string title, bool check_on_leave, option_codes hidden);

/// The name of the output file may not be that of the ship's files. With `show` a finding is shown.
bool check_general_settings(bool show);

void choose_output_language();
void choose_stability_method(stabiliteit_berekeningswijze_type& method);
void choose_hull_file_format();
void choose_heel_side(helling_zijde_type& side);
void choose_output_filetype();
/// Puts `name` in `field`, with the extension of the output type when `adjust` or when it has none.
void set_output_file_name(bool adjust, std::string& field, const std::string& name);

}  // namespace sombrelk
