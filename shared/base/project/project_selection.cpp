#include "base/project/detail/project_selection.hpp"

#include <algorithm>

#include "base/files/file_names.hpp"
#include "base/files/file_operations.hpp"
#include "base/program/external_variables.hpp"
#include "base/project/project_name.hpp"
#include "base/settings_view.hpp"
#include "base/text/path_text.hpp"
#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "platform/files/file_system.hpp"

namespace sombrelk {
namespace {

constexpr std::size_t longest_path = 260;
constexpr std::size_t room_for_extension = 4;
constexpr int project_selected_report = 1;

std::optional<std::string> proposed_name() {
  for (const auto* variable : {"DIVORORA", "RUVONAME"})
    if (auto name = read_external_variable_verbatim(variable)) {
      Y_set_statusbar_text(translate("Selected file is ") + *name);
      return name;
    }
  return current_user_port().ask_project_name();
}

/// Answers false, for the failed check to pass on.
bool refuse(const std::string& reason) {
  Y_message(reason, message_kind::error);
  return false;
}

bool refuse_as_useless(const std::string& reason) {
  return refuse(reason + translate(". Consequently, nothing can be saved, so continuation with Ruvo is useless."));
}

bool has_usable_length(const std::string& name) {
  if (name.size() > longest_path - room_for_extension)
    return refuse(translate("The file name is longer than ") + std::to_string(longest_path) +
                  translate(". This is too large for the system."));
  return !name.empty() || refuse(translate("A file name should be given."));
}

/// A bare name that belongs to no file here may have been meant for another folder.
bool folder_is_agreed(const std::string& name, const std::string& folder) {
  const auto belongs_to_project = [&](const std::string& file) { return file.starts_with(name + '.'); };
  return !split_path(name).folder.empty() || std::ranges::any_of(files_in_folder(folder), belongs_to_project) ||
         Y_question(translate("The specified file has no explicit path (=folder). As folder ") + folder +
                    translate(" will be used, agreed?"));
}

bool can_save_in(const std::string& name, const std::string& folder) {
  const auto status = platform::status_of(folder);
  if (!status)
    return refuse(translate("Folder ") + folder +
                  translate(" does not exist, so no file can be written there. This folder will have to be created "
                            "first, which can be done outside Ruvo."));
  if (status->read_only)
    return refuse_as_useless(translate("In folder ") + folder + translate(" you have no write permission"));
  if (disk_is_full(folder))
    return refuse_as_useless(translate("You are using Ruvo with a file on path ") + folder +
                             translate(", however, writing files is not allowed or possible on that disk"));
  if (!file_is_writable(name + ".a.a"))
    return refuse_as_useless(
        translate("The specified file name ") + name +
        translate(" cannot be used. It might contain reserved characters (for Windows), such as ?,>,< of *"));
  return true;
}

void announce_redirected_output() {
  const auto output = current_settings_view().output();
  if (current_user_port().output_goes_to_preview())
    Y_set_statusbar_text(translate("The output has been redirected to ") + translate("Preview/Clipboard") + ".");
  else if (!is_printer(output.medium))
    Y_set_statusbar_text(translate("Output is redirected to file ") + expand_file_name(output.file_name) + ".");
}

}  // namespace

std::optional<std::string> select_project(const std::function<void(int kind)>& send_usage_report) {
  const auto proposal = proposed_name();
  if (!proposal) return std::nullopt;
  const std::string name(strip_text(*proposal));
  if (!has_usable_length(name)) return std::nullopt;
  const auto folder = split_path(full_path_name(name)).folder;
  if (!folder_is_agreed(name, folder) || !can_save_in(name, folder)) return std::nullopt;

  set_project_name(name);
  current_settings_view().refresh();
  announce_redirected_output();
  send_usage_report(project_selected_report);
  return name;
}

}  // namespace sombrelk
