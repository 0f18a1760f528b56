/*
 * Keeps one ship's settings record in step between running programs through a shared memory block.
 * load_shared_settings comes first: it names and attaches the block, then takes the image found
 * there or reads the settings files and publishes the result. Afterwards a save publishes a new
 * image and broadcasts a code, on which take_newer_settings in another program fetches it. Until a
 * first load has named the block, saving does nothing and returns false.
 */
#include "settings/sharing.hpp"

#include <algorithm>

#include "base/files/file_names.hpp"
#include "base/files/file_operations.hpp"
#include "base/project/project_name.hpp"
#include "base/text/path_text.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "comm/shared_memory/registry.hpp"
#include "settings/detail/file_reading.hpp"
#include "settings/detail/file_writing.hpp"
#include "settings/detail/image.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

constexpr int changing_table_events[] = {9, 10, 12, 13, 14, 17, 18, 19, 23};

/// This process's hold on the shared settings of one ship.
struct settings_link {
  std::string block_name;  ///< empty before the first load
  ruvoipc_shared_block_type block;
};

settings_link& the_link() {
  static settings_link link;
  return link;
}

/// Anyone may have changed the switch in the record, so every use of the block passes it on first.
ruvoipc_shared_block_type& shared_block() {
  ruvoipc_set_sharing(Ruvoinstellingen.algemeen.met_local_cloud);
  return the_link().block;
}

/// Keeps the other programs waiting until there is an image for them to take.
void read_files_and_publish(const std::string& ship) {
  auto& block = shared_block();
  ruvoipc_lock(block);
  try {
    // The time stamp travels in the image beside the record, so it is set before publishing.
    // Without the older file it is an empty FILETIME.
    instellingen_tijdstempel = get_file_time(ship + settings_suffix::older).value_or(FILETIME{});
    lees_alle_Ruvo_instellingen_per_vorm(ship, Ruvoinstellingen);
    publish_settings_image();
  } catch (...) {
    // A failed read must release the lock too, before the exception goes on to the caller.
    ruvoipc_unlock(block);
    throw;
  }
  ruvoipc_unlock(block);
}

/// Counting also drops the programs that ended with a menu open.
bool other_programs_attached() { return ruvoipc_count_live_processes(shared_block()) > 1; }

ruvoipc_comparison compare_settings_users() {
  // A program that is alone has nobody to compare with and gets a default comparison.
  return other_programs_attached() ? ruvoipc_compare_with_others(shared_block()) : ruvoipc_comparison{};
}

void save_settings_and_notify(int message_code, settings_destination destination) {
  // The image goes out before the message, because receivers fetch it as soon as they see the
  // code.
  publish_settings_image();
  Y_broadcast(message_code);
  if (destination == settings_destination::image_and_files) write_settings_text_files(project_name(), Ruvoinstellingen);
  current_user_port().update_window_titles();
}

}  // namespace

bool load_shared_settings(std::int32_t program_value, const std::string& ship) {
  const auto expanded = expand_file_name(ship);
  const auto block_name = full_path_name(expanded) + settings_suffix::hull;
  // Another ship starts with a fresh link; loading the same ship again keeps the block already
  // held.
  if (the_link().block_name != block_name) the_link() = {block_name, {}};
  const auto [registered, created] = ruvoipc_attach(shared_block(), block_name, program_value);

  const bool has_current_file = file_exists(block_name);
  // A block just created holds no image yet, so only a program that finds an existing block tries
  // to take one.
  bool filled = !created && take_shared_settings_if_changed();
  if (created && !has_current_file) ruvoipc_detach(shared_block());
  // A program that is registered on an existing block leaves the files alone, even when the image
  // was unchanged and filled stays false. The creator, or a program that was not registered, reads
  // them if either file exists.
  if ((created || !registered) && (has_current_file || file_exists(expanded + settings_suffix::older))) {
    read_files_and_publish(expanded);
    filled = true;
  }
  current_user_port().update_window_titles();
  return filled;
}

void open_shared_settings(std::int32_t program_value) { load_shared_settings(program_value, project_name()); }

bool take_shared_settings_if_changed() {
  const bool changed = ruvoipc_read_if_changed(shared_block(), [](std::string_view image) {
    read_settings_image(image, instellingen_tijdstempel, Ruvoinstellingen);
  });
  if (changed) current_user_port().update_window_titles();
  return changed;
}

bool take_newer_settings() {
  // The order matters: without a received code the image is not looked at.
  return Y_broadcast_code_received(settings_changed_code, true) && take_shared_settings_if_changed();
}

void publish_settings_image() {
  if (!ruvoipc_enabled(shared_block())) return;
  const auto image = encode_settings_image(instellingen_tijdstempel, Ruvoinstellingen);
  // The image is encoded beforehand because its size must be known when room for it is requested.
  ruvoipc_publish(shared_block(), image.size(), [&](std::span<char> room) { std::ranges::copy(image, room.begin()); });
}

bool save_settings(int message_code, settings_destination destination) {
  if (the_link().block_name.empty() || !settings_menu_may_open(refusal::silent)) return false;
  save_settings_and_notify(message_code, destination);
  return true;
}

bool save_settings_with_files() { return save_settings(settings_changed_code, settings_destination::image_and_files); }

void save_settings_after_menu(int table_event) {
  // Event 12 is listed and saves; event 11 is not and leaves everything as it was. The text files
  // are not written here.
  if (std::ranges::count(changing_table_events, table_event) > 0)
    save_settings(settings_changed_code, settings_destination::shared_image);
}

bool settings_menu_may_open(refusal how) {
  const auto others = compare_settings_users();
  // Either flag alone is enough to refuse. Saving passes through this same test, but silently.
  if (!others.same && !others.other_higher) return true;
  if (how == refusal::reported)
    Y_message(
        translate(
            "The menu with settings has already been opened. It is not allowed to open it again with this program."),
        message_kind::informative);
  return false;
}

bool before_settings_menu() {
  // The menu should start from the latest settings. Whether anything was taken does not affect the
  // answer.
  take_newer_settings();
  return settings_menu_may_open(refusal::reported);
}

void flag_settings_menu_open() { ruvoipc_set_own_flag(shared_block(), true); }

void flag_settings_menu_closed() { ruvoipc_set_own_flag(shared_block(), false); }

}  // namespace sombrelk
