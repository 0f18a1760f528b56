#include "base/files/file_dialogs.hpp"

#include "base/project/project_name.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/path_text.hpp"
#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"

namespace sombrelk {
namespace {

constexpr char project_relative = '&';

/// The folder of a path, made absolute, with its final separator.
std::string absolute_folder(const std::string& path) { return split_file_name(full_path_name(path)).folder; }

}  // namespace

std::vector<file_filter> default_file_filters() {
  return {{translate("All files"), "*.*"}, {translate("Ruvo files"), "*.frames;*.hyd;*.tri;*.zly;*.ins;*.cnf1"}};
}

bool choose_file_dialog(const std::string& title, file_dialog_kind kind, const std::vector<file_filter>& filters,
                        std::string& name) {
  std::string initial(strip_left(name));
  const bool relative = !initial.empty() && initial.front() == project_relative;
  if (relative) initial.erase(0, 1);

  const auto parts = split_file_name(initial);
  file_request request{.title = title,
                       .kind = kind,
                       .filters = filters.empty() ? default_file_filters() : filters,
                       .folder = parts.folder,
                       .name = parts.name + parts.extension};
  if (request.folder.empty()) request.folder = project_folder();
  if (request.folder.empty()) request.folder = "./";

  const auto chosen = current_user_port().choose_file(request);
  if (!chosen) return false;
  std::string result = *chosen;
  if (relative && !project_name().empty() &&
      equal_ignoring_case(absolute_folder(result), absolute_folder(project_name()))) {
    const auto picked = split_file_name(result);
    result = project_relative + picked.name + picked.extension;
  }
  name = strip_text(result);
  return true;
}

}  // namespace sombrelk
