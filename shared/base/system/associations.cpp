#include "base/system/detail/associations.hpp"

#include <sstream>

#include "base/files/safe_save.hpp"
#include "base/system/detail/user_folders.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/text_editing.hpp"
#include "compat/program/environment.hpp"

// The freedesktop.org files lead from an extension to a media type, from there to a desktop entry, and from there to
// a command.

namespace sombrelk {
namespace {

/// The value of "key=value" under the heading "[group]"; empty when there is none.
std::string entry_value(const std::string& file, std::string_view group, std::string_view key) {
  std::istringstream lines(load_file_or_nothing(file));
  bool within_group = false;
  for (std::string line; std::getline(lines, line);) {
    const auto text = strip_text(line);
    const auto equals = text.find('=');
    if (text.starts_with('['))
      within_group = text == group;
    else if (within_group && equals != text.npos && strip_text(text.substr(0, equals)) == key)
      return std::string(strip_text(text.substr(equals + 1)));
  }
  return {};
}

std::string media_type_of(std::string_view extension) {
  const auto pattern = ":*" + to_lower(extension);
  for (const auto& folder : data_folders()) {
    std::istringstream lines(load_file_or_nothing(folder + "/mime/globs"));
    for (std::string line; std::getline(lines, line);)
      if (line.ends_with(pattern)) return line.substr(0, line.size() - pattern.size());
  }
  return {};
}

/// The names of the desktop entries that take this type, the preferred ones first, each followed by ';'.
std::string applications_for(const std::string& media_type) {
  std::string names;
  const auto add = [&](const std::string& file, std::string_view group) {
    names += entry_value(file, group, media_type) + ';';
  };
  for (const auto& folder : configuration_folders()) add(folder + "/mimeapps.list", "[Default Applications]");
  for (const auto& folder : data_folders()) add(folder + "/applications/mimeapps.list", "[Default Applications]");
  for (const auto& folder : data_folders()) add(folder + "/applications/mimeinfo.cache", "[MIME Cache]");
  return names;
}

std::vector<std::string> command_of(const std::string& application) {
  for (const auto& folder : data_folders()) {
    auto command = command_line_items(entry_value(folder + "/applications/" + application, "[Desktop Entry]", "Exec"));
    std::erase_if(command, [](const auto& item) { return item.size() == 2 && item.front() == '%'; });  // placeholders
    if (!command.empty()) return command;
  }
  return {};
}

}  // namespace

std::vector<std::string> find_associated_program(std::string_view extension) {
  const auto media_type = media_type_of(extension);
  if (media_type.empty()) return {};
  std::istringstream applications(applications_for(media_type));
  for (std::string application; std::getline(applications, application, ';');)
    if (auto command = command_of(application); !command.empty()) return command;
  return {};
}

}  // namespace sombrelk
