/*
 * Gives the settings menus one shared course: run_settings_menu flags, checks, runs and saves, and
 * each other function builds one table model and hands it over. A model lives on the stack of its
 * function, which is enough because the menu is run before that function returns.
 */
#include "screens/settings/settings_menus.hpp"

#include <utility>

#include "screens/settings/frame_spacing.hpp"
#include "screens/settings/general_configuration.hpp"
#include "screens/settings/number_list.hpp"
#include "screens/settings/stability_settings.hpp"
#include "screens/table/table_runner.hpp"
#include "settings/sharing.hpp"

namespace sombrelk {

bool run_settings_menu(table_screen_model& menu, window_info_type* window) {
  flag_settings_menu_open();
  // The menu is flagged open before this question is asked, so a refusal also has to reach the
  // closing flag below.
  const bool allowed = before_settings_menu();
  if (allowed) run_table_screen(menu, window);
  // Saving depends on the permission alone: a menu left without a change is saved too, a refused
  // one is not.
  if (allowed) save_settings_with_files();
  flag_settings_menu_closed();
  return allowed;
}

void heel_angles_menu(std::string title) {
  // The answer of run_settings_menu is dropped here and in the functions below, so their callers
  // do not learn of a refusal.
  auto menu = heel_angles_table(std::move(title));
  run_settings_menu(menu);
}

void general_configuration_menu(std::string title, bool check_on_leave, option_codes hidden) {
  auto menu = general_configuration_table(std::move(title), check_on_leave, std::move(hidden));
  run_settings_menu(menu);
}

void intact_stability_settings_menu(option_codes hidden) {
  auto menu = intact_stability_settings_table(std::move(hidden));
  run_settings_menu(menu);
}

void longitudinal_strength_settings_menu(option_codes hidden) {
  auto menu = longitudinal_strength_settings_table(std::move(hidden));
  run_settings_menu(menu);
}

void damage_stability_settings_menu(std::string title, bool from_project_setup, option_codes hidden) {
  auto menu = damage_stability_settings_table(std::move(title), from_project_setup, std::move(hidden));
  run_settings_menu(menu);
}

void tank_data_settings_menu(std::string title, option_codes hidden) {
  auto menu = tank_data_settings_table(std::move(title), std::move(hidden));
  run_settings_menu(menu);
}

void email_settings_menu(std::string title, option_codes hidden) {
  auto menu = email_settings_table(std::move(title), std::move(hidden));
  run_settings_menu(menu);
}

void frame_spacing_menu_run() {
  frame_spacing_menu menu;
  run_settings_menu(menu);
}

}  // namespace sombrelk
