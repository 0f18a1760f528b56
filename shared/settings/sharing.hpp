#pragma once

// With `met_local_cloud` on, the programs that work on one ship keep its settings in step through an image in shared
// memory. Only one of them at a time may have a settings menu open. All of this runs on the main thread.

#include <cstdint>
#include <string>

namespace sombrelk {

/// The code under which a change of the settings is broadcast.
inline constexpr int settings_changed_code = 40;

/// Joins the programs that work on `ship`, leaving those of any other. The first one reads the ship's files into
/// `Ruvoinstellingen` and publishes them; the others take what is published. Tells whether the record was filled.
/// Of two programs that want a menu open, the one with the higher `program_value` may. A damaged image is a recoverable
/// error.
bool load_shared_settings(std::int32_t program_value, const std::string& ship);

/// The same for the current ship.
void open_shared_settings(std::int32_t program_value);

/// Takes the published settings if they are newer than ours, and tells whether they were.
bool take_shared_settings_if_changed();

/// The same, but only when a change has been broadcast.
bool take_newer_settings();

void publish_settings_image();

enum class settings_destination { shared_image, image_and_files };

/// Publishes the settings, broadcasts `message_code` and, if asked, writes the current ship's files. Returns false, and
/// does nothing, before the first load or while another program's menu goes first. A file that cannot be written is a
/// recoverable error.
bool save_settings(int message_code, settings_destination destination);
bool save_settings_with_files();

/// Publishes the settings when `table_event` is one that changes a cell or a row of a table screen.
void save_settings_after_menu(int table_event);

enum class refusal { silent, reported };

/// False while another program with the same or a higher value has a settings menu open.
bool settings_menu_may_open(refusal how);

/// Takes any newer settings, and then tells whether the menu may open.
bool before_settings_menu();

/// Tell the other programs whether this one has a settings menu open.
void flag_settings_menu_open();
void flag_settings_menu_closed();

}  // namespace sombrelk
