#include "settings/file_writing.hpp"

#include "base/files/file_operations.hpp"
#include "base/files/safe_save.hpp"
#include "base/project/project_name.hpp"
#include "settings/keys/key_groups.hpp"
#include "settings/keys/key_writer.hpp"

namespace sombrelk {
namespace {

/// The lines of `file` that stay, as they stand: those of other programs' groups, and those of ours that `keep`
/// accepts.
std::string lines_that_stay(const std::string& file, bool (*keep)(std::int32_t group)) {
  std::string text;
  // An empty line ends the reading. It goes, and so must those of our lines that it has kept from counting.
  bool past_the_end = false;
  for (const auto& line : settings_file_lines(file)) {
    past_the_end |= line.empty();
    const auto group = settings_line(line).group();
    const bool stays = find_key_group(group) ? !past_the_end && keep(group) : !line.empty();
    if (stays) text.append(line).append(settings_line_end);
  }
  return text;
}

/// Replaces all our lines in `file`.
void rewrite_settings_text_file(const std::string& file, const std::string& our_lines) {
  save_file(file, lines_that_stay(file, [](std::int32_t) { return false; }) + our_lines);
}

/// Whether the ship's settings still stand in the older file, which is no longer read once there is a ".cnf1".
bool has_only_older_file(const std::string& ship) {
  return file_exists(ship + settings_suffix::older) && !file_exists(ship + settings_suffix::hull);
}

void retire_sac_file(const std::string& ship) { rename_file(ship + ".sac", ship + ".sa$"); }

}  // namespace

void write_settings_text_files(const std::string& ship, Ruvoinstellingen_type& settings) {
  const auto lines = write_settings_lines(settings);
  settings.globale_Ruvoparameters.globale_Ruvoparameters_gevuld = true;

  const auto hull_file = ship + settings_suffix::hull;
  const bool supersedes_older_file = has_only_older_file(ship);
  rewrite_settings_text_file(hull_file, lines.of_hull);
  try {
    if (ship == project_name()) rewrite_settings_text_file(ship + settings_suffix::project, lines.of_project);
  } catch (const recoverable_error&) {
    // The older file is still the only one with the project's keys.
    if (supersedes_older_file) remove_file(hull_file);
    throw;
  }
  retire_sac_file(ship);
}

void write_main_data_settings(const std::string& ship, globale_Ruvoparameters_type& main_data) {
  main_data.globale_Ruvoparameters_gevuld = true;
  const auto source = ship + (has_only_older_file(ship) ? settings_suffix::older : settings_suffix::hull);
  const auto other_lines = lines_that_stay(source, [](std::int32_t group) { return group != group_code::main_data; });
  save_file(ship + settings_suffix::hull, other_lines + write_main_data_lines(main_data));
  retire_sac_file(ship);
}

}  // namespace sombrelk
