/*
 * Looks up a numbered entry in a fixed list and runs what belongs to it: a table model in a window
 * of its own size, the page heading editor, or a message that the program lacks the subject. One
 * flag spans the whole run, so a second entry cannot start inside the first. The table models come
 * from the same builders as the separate menus, with the entry's title and, except for the list of
 * angles, its hidden codes.
 */
#include "screens/settings/project_setup.hpp"

#include <algorithm>

#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "screens/output/page_heading_editor.hpp"
#include "screens/settings/general_configuration.hpp"
#include "screens/settings/number_list.hpp"
#include "screens/settings/settings_menus.hpp"
#include "screens/settings/stability_settings.hpp"
#include "settings/sharing.hpp"
#include "ui/table/table_screen.hpp"

namespace sombrelk {
namespace {

// Any way out of run_project_setup_entry after this is set has to clear it, or later calls are
// refused for the rest of the run.
bool project_setup_active = false;

struct window_size {
  int width;
  int height;
};

window_size size_of(std::int32_t id) {
  const int width = id == 100 ? 40 : id == 500 ? 81 : id == 900 ? 95 : 80;
  const int height = id == 800 || id == 900 ? 15 : 25;
  return {width, height};
}

/// The menu of an entry that runs in a table window.
std::unique_ptr<table_screen_model> menu_of(const project_setup_entry& entry) {
  // Null means that the entry has no table: 1800, 2800 and 4200 are handled by the caller before
  // it asks for a menu.
  switch (entry.id) {
    case 500:
      return std::make_unique<option_table>(general_configuration_table(entry.title, true, entry.hidden_options));
    case 100:
      return std::make_unique<number_list>(heel_angles_table(entry.title));
    case 900:
      return std::make_unique<option_table>(tank_data_settings_table(entry.title, entry.hidden_options));
    case 800:
      return std::make_unique<option_table>(damage_stability_settings_table(entry.title, true, entry.hidden_options));
    case 2500:
      return std::make_unique<option_table>(email_settings_table(entry.title, entry.hidden_options));
    default:
      return nullptr;
  }
}

}  // namespace

void edit_tank_plots() {
  Y_message(translate("Because this module does not use plots of tanks/compartments these cannot be defined here."),
            message_kind::informative);
}

void edit_stability_criteria(std::int32_t) {
  Y_message(translate("This module does not use stability criteria, so they cannot be defined here."),
            message_kind::informative);
}

const std::vector<project_setup_entry>& project_setup_entries() {
  // The titles are translated once, at the first call. The codes in braces are rows of the menu's
  // own table: for 800, 50 and 60 are the switch and the scale of the GZ-curve, 70 and 80 the
  // sorting and number of openings.
  static const std::vector<project_setup_entry> entries{
      {500, translate("Calculation methods and output preferences"), {130, 180, 400}},
      {100, translate("Angles of inclination for stability calculations"), {}},
      {900, translate("Settings for compartments and tank sounding tables"), {}},
      {800, translate("General settings damage stability"), {50, 60, 70, 80, 90, 230}},
      {1800, translate("Sections tanks/compartments/damage cases"), {}},
      {2800, translate("Stability criteria"), {}},
      {4200, translate("Settings page heading"), {}},
      {2500, translate("E-mail settings"), {}},
  };
  return entries;
}

bool run_project_setup_entry(std::int32_t id) {
  if (project_setup_active) {
    Y_message(translate("This menu has already been invoked through Project Setup, that cannot be done a second time"),
              message_kind::error);
    return false;
  }
  project_setup_active = true;
  // For a table entry run_settings_menu flags the menu open and closed again within this pair and
  // repeats the check, so this code relies on those calls bearing nesting.
  flag_settings_menu_open();
  bool found = false;
  // On a refusal `found` stays false, so the caller gets the same answer as for an unknown number.
  if (before_settings_menu()) {
    const auto& entries = project_setup_entries();
    const auto entry = std::ranges::find(entries, id, &project_setup_entry::id);
    found = entry != entries.end();
    if (id == 1800) edit_tank_plots();
    if (id == 2800) edit_stability_criteria(0);
    if (found && id == 4200) PRS_define_page_headings(entry->title);
    if (found) {
      if (auto menu = menu_of(*entry)) {
        const auto [width, height] = size_of(id);
        // The callback holds the menu by reference, so it has to run before this block ends and
        // the menu is destroyed.
        genmenu_open_window(
            width, height, entry->title, [&](window_info_type& window) { run_settings_menu(*menu, &window); },
            [](window_info_type&) {});
      }
    }
  }
  flag_settings_menu_closed();
  project_setup_active = false;
  return found;
}

}  // namespace sombrelk
