#include "settings/detail/file_writing.hpp"

#include <optional>

#include "base/files/file_operations.hpp"
#include "base/files/safe_save.hpp"
#include "base/project/project_name.hpp"
#include "base/text/translation.hpp"
#include "platform/files/file_system.hpp"
#include "settings/keys/detail/key_groups.hpp"
#include "settings/keys/detail/key_writer.hpp"
#include "settings/keys/detail/settings_line.hpp"

namespace sombrelk {
namespace {

/// What `file` holds now, or nothing when there is no such file. One that is there and cannot be read would lose
/// other programs' lines, so it stops the save.
std::string contents_to_carry_over(const std::string& file) {
  if (!platform::status_of(file)) return {};
  try {
    return load_file(file);
  } catch (const recoverable_error& failure) {
    throw recoverable_error(
        translate_sentence("The settings have not been saved, because $s cannot be read: $s", {file, failure.what()}));
  }
}

/// The lines of `file` that stay, as they stand: those of other programs' groups, and those of ours that `keep`
/// accepts.
std::string lines_that_stay(const std::string& file, bool (*keep)(std::int32_t group)) {
  std::string text;
  // An empty line ends the reading. It goes, and so must those of our lines that it has kept from counting.
  bool past_the_end = false;
  for (const auto& line : settings_lines(contents_to_carry_over(file))) {
    past_the_end |= line.empty();
    const auto group = settings_line(line).group();
    const bool stays = find_key_group(group) ? !past_the_end && keep(group) : !line.empty();
    if (stays) text.append(line).append(settings_line_end);
  }
  return text;
}

/// The next contents of `file`, with all our lines replaced, ready to be committed.
file_replacement rewritten_settings_text_file(const std::string& file, const std::string& our_lines) {
  file_replacement replacement(file);
  replacement.write(lines_that_stay(file, [](std::int32_t) { return false; }) + our_lines);
  replacement.flush();
  return replacement;
}

/// Whether the ship's settings still stand in the older file, which is no longer read once there is a ".cnf1".
bool has_only_older_file(const std::string& ship) {
  return file_exists(ship + settings_suffix::older) && !file_exists(ship + settings_suffix::hull);
}

void retire_sac_file(const std::string& ship) { rename_file(ship + ".sac", ship + ".sa$"); }

}  // namespace

void write_settings_text_files(const std::string& ship, Ruvoinstellingen_type& settings) {
  const auto lines = write_settings_lines(settings);
  const auto hull_file = ship + settings_suffix::hull;
  const auto project_file = ship + settings_suffix::project;
  const bool supersedes_older_file = has_only_older_file(ship);
  settings.globale_Ruvoparameters.globale_Ruvoparameters_gevuld = true;

  // Both files stand in full before either is replaced, so that a failure leaves the old pair.
  file_replacement hull = rewritten_settings_text_file(hull_file, lines.of_hull);
  std::optional<file_replacement> project;
  if (ship == project_name()) project.emplace(rewritten_settings_text_file(project_file, lines.of_project));
  hull.commit();
  try {
    if (project) project->commit();
  } catch (const recoverable_error& failure) {
    // The older file is still the only one with the project's keys.
    if (supersedes_older_file) {
      remove_file(hull_file);
      throw;
    }
    throw recoverable_error(translate_sentence("$s holds the new settings, but $s still holds the old ones: $s",
                                               {hull_file, project_file, failure.what()}));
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
