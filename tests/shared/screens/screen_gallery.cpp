/*
 * Builds a set of filled table screens and runs any one of them in a framed window for a caller to
 * look at. The constructor fills shared program state, such as the settings, compartments, page
 * headings and external forces, and then registers a model for each screen as a named entry.
 * show_screen takes such an entry, queues the caller's look and the closing Escape, and only then
 * enters the table's loop. The gallery has to outlive its entries' use, because they hold plain
 * pointers to models it owns. Its destructor puts the shared state back for whatever runs next.
 */
#include "tests/shared/screens/screen_gallery.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <utility>

#include "base/backup/backup_jobs.hpp"
#include "base/messages/message_table.hpp"
#include "base/program/program_identification.hpp"
#include "base/program/stop_flag.hpp"
#include "layout/compartments/compartment.hpp"
#include "output/headings/page_headings.hpp"
#include "screens/backups/backup_list.hpp"
#include "screens/damage/complex_stages.hpp"
#include "screens/damage/cross_flooding.hpp"
#include "screens/messages/message_table.hpp"
#include "screens/moorings/external_forces_table.hpp"
#include "screens/output/page_heading_editor.hpp"
#include "screens/settings/frame_spacing.hpp"
#include "screens/settings/general_configuration.hpp"
#include "screens/settings/number_list.hpp"
#include "screens/settings/spreadsheet_formats.hpp"
#include "screens/settings/stability_settings.hpp"
#include "screens/table/table_runner.hpp"
#include "screens/threads/thread_status_list.hpp"
#include "settings/store.hpp"
#include "stability/damage/damage_cases_file.hpp"
#include "tests/shared/screens/structural_gallery.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/project_folder.hpp"
#include "ui/table/table_screen.hpp"

namespace sombrelk {
namespace {

// The list is static so that the returned reference stays good after the call. Each call refills
// it, and the group holds the preset's address, so a later change to the preset is seen through
// the list.
const std::vector<backup_file_group>& backup_groups(backup_preset& preset) {
  static std::vector<backup_file_group> groups;
  groups = {{"Hull", "abc", 1, &preset}};
  return groups;
}

// Reports one registered error twice with different details and a warning once. The rows are taken
// into a value of their own before the clear, so the shared message list is left empty while the
// result keeps its contents.
std::vector<show_message_type> reported_messages() {
  const auto error = CER_register_message({.title = "Messages input",
                                           .description = "The deck has no compartment below it",
                                           .nature = CER_nature_of_message_type::Error});
  const auto warning = CER_register_message({.title = "Messages input",
                                             .description = "Frame spacing is larger than 1 m",
                                             .nature = CER_nature_of_message_type::Warning});
  CER_report_message(true, error, 0, "Deck 2");
  CER_report_message(true, error, 0, "Deck 3");
  CER_report_message(true, warning);
  auto rows = CER_message_rows();
  CER_clear_messages();
  return rows;
}

const thread_status_list_texts thread_texts{"Damage cases", "Cases calculated: ", "Damage case"};

}  // namespace

void settle_windows() {
  for (int round = 0; round < 3; ++round) {
    ui_session().backend().dispatch_pending();
    QApplication::processEvents();
  }
}

void show_screen(const screen_gallery::entry& entry,
                 const std::function<void(window_info_type& frame, window_info_type& table)>& look) {
  ui_session();
  // Boxes are answered for as long as the screen runs, since no user is there to close one; the
  // matching stop comes after the window has closed.
  keep_answering_boxes();
  window_info_type* frame = nullptr;
  genmenu_open_window(
      100, 24, "Screen",
      [&](window_info_type& window) {
        soon([&] {
          settle_windows();
          press_key(window.hwnd, Qt::Key_Down);
          settle_windows();
          look(*frame, window);
          settle_windows();
          // Runs after look, so the caller sees the screen with its work still going, and before
          // the Escape, which a waiting screen would otherwise not obey.
          if (entry.finish) entry.finish();
          // The table may already have ended during look or finish, and a window without its
          // genmenu gets no key.
          if (window.genmenu) press_key(window.hwnd, Qt::Key_Escape);
        });
        EXPECT_TRUE(run_table_screen(*entry.screen, &window));
      },
      [&](window_info_type& opened) { frame = &opened; });
  stop_answering_boxes();
}

// Members are destroyed in reverse order, so the entries go before the models they point to, and
// the models before the messages, damage case and preset handed to them. The project folder, made
// first, goes last.
struct screen_gallery::parts {
  working_folder folder;
  scoped_project ship{"ship"};
  // Sets the new name and keeps the old one in a single step, for the destructor to restore.
  std::string old_program_name = std::exchange(program_name, "Mod");
  backup_preset preset{.description = "Before the new deck house"};
  DAM_damage_case_type damage;
  std::vector<show_message_type> messages = reported_messages();
  std::vector<std::unique_ptr<table_screen_model>> owned;
  std::unique_ptr<structural_gallery> structural;
  std::vector<entry> entries;

  // Builds the model in place and records its plain pointer. That pointer stays good when owned
  // grows, because the vector moves the unique_ptr and not the model.
  template <class Screen, class... Arguments>
  void add(std::string name, Arguments&&... arguments) {
    owned.push_back(std::make_unique<Screen>(std::forward<Arguments>(arguments)...));
    entries.push_back({std::move(name), owned.back().get()});
  }
};

screen_gallery::screen_gallery() : parts_(std::make_unique<parts>()) {
  Ruvoinstellingen = {};
  Y_set_stop_calculation(false);
  auto& p = *parts_;
  make_file("ship.abc", "abc");
  const auto& groups = backup_groups(p.preset);
  backup_action("ship", backup_job::make_numbered, groups);
  // Changed between the two backups, so that each is made under a description of its own; the
  // groups reach the preset by address and need no refill.
  p.preset.description = "After the inclining test";
  backup_action("ship", backup_job::make_numbered, groups);

  external_force_set() = {};
  auto forces = std::make_unique<external_forces_table>();
  forces->insert_row(0, true);
  forces->insert_row(1, true);
  external_force_set().waterdiepte = 20;

  DAM_damage_case_type& damage = p.damage;
  damage.name = "Engine room";
  auto& engine_room = CP_new_compartment(1);
  engine_room.name = "Engine room SB";
  auto& hold = CP_new_compartment(2);
  hold.name = "Hold 2";
  damage.damaged_compartments.resize(2);
  damage.damaged_compartments[0].compartment_GUID = engine_room.GUID;
  damage.damaged_compartments[1].compartment_GUID = hold.GUID;
  damage.damaged_compartments[1].connected = true;
  // Ties the hold to the engine room by GUID, giving the cross-flooding screen a connection to
  // show.
  damage.damaged_compartments[1].connected_compartment_GUID = engine_room.GUID;
  damage.damaged_compartments[1].critical_point = vector_make(42.5, -3.2, 6.1);
  damage.number_of_intermediate_stages = 3;
  // Has to follow the stage count and precede the lines below, which index into the stage lists.
  complex_grow_stage_lists(damage);
  damage.damaged_compartments[0].flooding_stages[0].percentage_flooded = 25;
  damage.damaged_compartments[0].flooding_stages[1].water_on_deck = true;

  Ruvoinstellingen.hellingshoeken.aantal_hoeken = 4;
  // Slots count from 1 while the angles start at zero: slots 1 to 4 get 0, 10, 20 and 30.
  for (int i = 1; i <= 4; ++i) Ruvoinstellingen.hellingshoeken.hoeken[i] = 10.0F * static_cast<float>(i - 1);
  Ruvoinstellingen.algemeen.soortelijk_gewicht = 1.025F;
  auto& frames = Ruvoinstellingen.bouwspanten;
  frames.gebruik_van_bouwspanten = true;
  // Two changes, at 20 and 85, go with three spacings, one more than the number of changes. Both
  // arrays are filled from index 1.
  frames.aantal_wissel_bouwspanten = 2;
  frames.wissel_bouwspanten[1] = 20;
  frames.wissel_bouwspanten[2] = 85;
  frames.bouwspant_afstand[1] = 0.6;
  frames.bouwspant_afstand[2] = 0.7;
  frames.bouwspant_afstand[3] = 0.6;

  auto& page_headings = PRS_global_page_headings();
  page_headings.heading_count = 2;
  PRS_default_page_heading(page_headings);
  // Copied before either heading is edited, so the logo and page number added below belong to
  // heading 1 alone.
  page_headings.headings[2] = page_headings.headings[1];
  page_headings.headings[1].description = "First page of the stability booklet";
  page_headings.headings[2].description = "Following pages";
  page_headings.headings[1].level = 1;
  page_headings.headings[2].level = 2;
  auto& logo = page_headings.headings[1].objects[4];
  logo.type = PRS_heading_object_type::image;
  logo.image_breadth = 30;
  logo.image_height = 10;
  logo.line = 1;
  auto& page_number = page_headings.headings[1].objects[5];
  page_number.type = PRS_heading_object_type::page_number;
  page_number.text = "W";
  page_number.line = 3;
  page_number.font_size = 9;
  // Objects count from 1, so the count must be 5 to take in the two just filled at places 4 and 5.
  page_headings.headings[1].object_count = 5;

  p.owned.push_back(std::make_unique<option_table>(
      general_configuration_table("Calculation methods and output preferences", false, {130, 180, 400})));
  p.entries.push_back({"general_configuration", p.owned.back().get()});
  p.owned.push_back(
      std::make_unique<option_table>(damage_stability_settings_table("General settings damage stability", true, {})));
  p.entries.push_back({"damage_settings", p.owned.back().get()});
  // Serves tables that a function returns by value: each is moved to the heap first, so that the
  // entry's pointer stays good after the call.
  const auto add_options = [&](std::string name, option_table table) {
    p.owned.push_back(std::make_unique<option_table>(std::move(table)));
    p.entries.push_back({std::move(name), p.owned.back().get()});
  };
  add_options("intact_settings", intact_stability_settings_table({}));
  add_options("longitudinal_strength_settings", longitudinal_strength_settings_table({}));
  add_options("tank_data_settings", tank_data_settings_table("Tank data", {}));
  add_options("email_settings", email_settings_table("E-mail", {}));
  p.owned.push_back(
      std::make_unique<number_list>(heel_angles_table("Angles of inclination for stability calculations")));
  p.entries.push_back({"heel_angles", p.owned.back().get()});
  p.add<backup_list_screen>("backup_list", "ship", groups);
  // The pointer is read before ownership moves on the next line, which leaves forces null.
  p.entries.push_back({"external_forces", forces.get()});
  p.owned.push_back(std::move(forces));
  p.add<complex_calculation_type_screen>("calculation_type", damage);
  p.add<complex_intermediate_stages_screen>("intermediate_stages", damage, 0, "Engine room SB");
  p.add<frame_spacing_menu>("frame_spacing");
  p.add<frame_change_table>("frame_changes", false);
  p.add<frame_spacing_table>("frame_spacings", false);
  p.add<frame_limits_table>("frame_limits", false);
  p.add<complex_cross_flooding_screen>("cross_flooding", damage, "No connection", "Sea water");
  p.add<page_headings_list>("page_headings", "Page headings");
  p.add<page_heading_objects>("page_heading_objects", true, page_headings.headings[1]);
  p.add<message_table_screen>("message_table", p.messages);
  auto formats = std::make_unique<spreadsheet_formats_list>(VTO_types::general_cargo);
  // Inserted first because the two format screens below work on slot 1 of the settings.
  formats->insert_row(0, true);
  auto& format = Ruvoinstellingen.excelsheetdata_instellingen.excelsheetdata_instellingen[1];
  p.entries.push_back({"spreadsheet_formats", formats.get()});
  p.owned.push_back(std::move(formats));
  p.add<spreadsheet_format_general>("spreadsheet_format", format);
  p.add<spreadsheet_format_columns>("spreadsheet_format_columns", format);
  auto threads = std::make_unique<thread_status_list>(thread_texts);
  {
    auto& table = threads->table();
    // The table's counts and rows are guarded by its own lock, which the inner block releases
    // before the list is registered.
    const std::lock_guard hold(table.lock);
    table.total = 5;
    // Three of five done leaves the list unfinished while it is looked at; its finish function
    // closes that gap.
    table.done = 3;
    table.row_count = 4;
    const thread_status states[] = {thread_status::started, thread_status::calculating, thread_status::waiting,
                                    thread_status::finished};
    for (int row = 1; row <= 4; ++row) {
      // Rows count from 1 and states from 0, so row 1 is started, with the time 10:01:00, and row
      // 4 is finished.
      table.rows[row].status = states[row - 1];
      table.rows[row].description = "Case " + std::to_string(row);
      table.rows[row].start_time_text = "10:0" + std::to_string(row) + ":00";
    }
  }
  // Captures the plain pointer, since threads gives up ownership just below. Raising done from 3
  // to 5 under the lock is what lets the screen end.
  p.entries.push_back({"thread_status_list", threads.get(), [list = threads.get()] {
                         auto& table = list->table();
                         const std::lock_guard hold(table.lock);
                         table.done = table.total;
                       }});
  p.owned.push_back(std::move(threads));
  p.structural = std::make_unique<structural_gallery>();
  // The structural gallery keeps ownership of these screens, so only pointers are added and parts
  // must hold on to it.
  for (const auto& [name, screen] : p.structural->screens) p.entries.push_back({name, screen.get()});
}

// The body runs before parts_ is destroyed, so the saved program name can still be read and the
// shared state is reset while the models and project folder exist.
screen_gallery::~screen_gallery() {
  program_name = parts_->old_program_name;
  PRS_forget_page_headings();
  CP_remove_all_compartments();
  external_force_set() = {};
  Ruvoinstellingen = {};
  Y_set_stop_calculation(false);
}

const std::vector<screen_gallery::entry>& screen_gallery::screens() const { return parts_->entries; }

}  // namespace sombrelk
