#pragma once

// The menus of intact stability, longitudinal strength, damage stability, tank data and e-mail.

#include <string>

#include "screens/settings/option_table.hpp"
#include "settings/record.hpp"

namespace sombrelk {

option_table intact_stability_settings_table(option_codes hidden);
option_table longitudinal_strength_settings_table(option_codes hidden);
option_table damage_stability_settings_table(std::string title, bool from_project_setup, option_codes hidden);
option_table tank_data_settings_table(std::string title, option_codes hidden);
option_table email_settings_table(std::string title, option_codes hidden);

std::string email_variant_label(email_variant_type variant);
void choose_email_variant();

}  // namespace sombrelk
