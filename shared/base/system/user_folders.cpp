#include "base/system/detail/user_folders.hpp"

#include "base/files/file_names.hpp"
#include "compat/program/environment.hpp"

namespace sombrelk {
namespace {

std::string own_folder(const std::string& variable, const std::string& within_home) {
  if (const auto chosen = environmentValue(variable); chosen.starts_with('/')) return chosen;
  const auto home = environmentValue("HOME");
  return home.empty() ? "" : home + within_home;
}

std::vector<std::string> with_system_folders(const std::string& own, const std::string& variable,
                                             const std::string& usual) {
  const auto chosen = environmentValue(variable);
  auto folders = listed_folders(chosen.empty() ? usual : chosen);
  if (!own.empty()) folders.insert(folders.begin(), own);
  return folders;
}

}  // namespace

std::string user_configuration_folder() { return own_folder("XDG_CONFIG_HOME", "/.config"); }

std::vector<std::string> configuration_folders() {
  return with_system_folders(user_configuration_folder(), "XDG_CONFIG_DIRS", "/etc/xdg");
}

std::vector<std::string> data_folders() {
  return with_system_folders(own_folder("XDG_DATA_HOME", "/.local/share"), "XDG_DATA_DIRS",
                             "/usr/local/share:/usr/share");
}

}  // namespace sombrelk
