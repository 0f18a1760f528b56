#include "settings/file_writing.hpp"

#include <functional>
#include <memory>

#include "base/files/file_operations.hpp"
#include "base/files/safe_save.hpp"
#include "base/project/project_name.hpp"
#include "settings/keys/key_writer.hpp"

namespace sombrelk {
namespace {

/// Replaces `file` by those of its lines that stay, as they stand, and then `new_lines`. Other programs' groups always
/// stay, and of ours the ones that `keep` accepts.
void rewrite_settings_text_file(const std::string& file, const std::function<bool(std::int32_t group)>& keep,
                                std::string_view new_lines) {
  std::string text;
  // An empty line ends the reading. It goes, and so must those of our lines that it has kept from counting.
  bool past_the_end = false;
  for (const auto& line : settings_file_lines(file)) {
    past_the_end |= line.empty();
    const auto group = settings_line(line).group();
    const bool stays = find_key_group(group) ? !past_the_end && keep(group) : !line.empty();
    if (stays) text.append(line).append(settings_line_end);
  }
  save_file(file, text.append(new_lines));
}

bool no_group(std::int32_t) { return false; }

void retire_sac_file(const std::string& ship) { rename_file(ship + ".sac", ship + ".sa$"); }

}  // namespace

void write_settings_text_files(const std::string& ship, Ruvoinstellingen_type& settings) {
  key_lines lines;
  for (const auto& group : key_groups()) write_key_lines(group, settings, lines);
  settings.globale_Ruvoparameters.globale_Ruvoparameters_gevuld = true;

  const auto hull_file = ship + settings_suffix::hull;
  const bool supersedes_older_file = !file_exists(hull_file) && file_exists(ship + settings_suffix::older);
  rewrite_settings_text_file(hull_file, no_group, lines.of_hull);
  try {
    if (ship == project_name()) rewrite_settings_text_file(ship + settings_suffix::project, no_group, lines.of_project);
  } catch (const recoverable_error&) {
    // Beside a ".cnf1" the older file is not read, and it is still the only one with the project's keys.
    if (supersedes_older_file) remove_file(hull_file);
    throw;
  }
  retire_sac_file(ship);
}

void write_main_data_settings(const std::string& ship, globale_Ruvoparameters_type& main_data) {
  main_data.globale_Ruvoparameters_gevuld = true;
  const auto settings = std::make_unique<Ruvoinstellingen_type>();
  settings->globale_Ruvoparameters = main_data;
  key_lines lines;
  write_key_lines(*find_key_group(group_code::main_data), *settings, lines);

  const auto other_than_main_data = [](std::int32_t group) { return group != group_code::main_data; };
  rewrite_settings_text_file(ship + settings_suffix::hull, other_than_main_data, lines.of_hull);
  retire_sac_file(ship);
}

}  // namespace sombrelk
