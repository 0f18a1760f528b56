#pragma once

// The settings menus as the program opens them: each runs as a table in the order that all settings menus share, so
// that only one program of the family edits the settings at a time and each change reaches the others at once.

#include <string>

#include "screens/settings/option_table.hpp"

namespace sombrelk {

struct window_info_type;

/// Flags the menu as open for the other programs, runs it on `window` (null: the program's table window) if
/// `before_settings_menu` allows it, saves the settings with the ship's files and flags the menu closed. False when
/// the menu was refused.
bool run_settings_menu(table_screen_model& menu, window_info_type* window = nullptr);

void heel_angles_menu(std::string title);
void general_configuration_menu(std::string title, bool check_on_leave, option_codes hidden);
void intact_stability_settings_menu(option_codes hidden);
void longitudinal_strength_settings_menu(option_codes hidden);
void damage_stability_settings_menu(std::string title, bool from_project_setup, option_codes hidden);
void tank_data_settings_menu(std::string title, option_codes hidden);
void email_settings_menu(std::string title, option_codes hidden);
void frame_spacing_menu_run();

}  // namespace sombrelk
