/*
 * Supplies the build's identification and composes the main window's caption. The build constants
 * take their text from macros that the build has to define.
 */
#include "base/program/program_identification.hpp"

#include "base/program/program_location.hpp"
#include "base/project/project_name.hpp"
#include "base/settings_view.hpp"
#include "base/system/developer_mode.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/text_editing.hpp"

namespace sombrelk {
namespace {

std::string displayed_name() {
  if (!program_name.empty()) return program_name;
  const auto executable = program_name_and_folder().name;
  // Cuts at the first dot, so "plan.2.exe" gives "plan"; a name without a dot stays whole.
  return executable.substr(0, executable.find('.'));
}

}  // namespace

const std::string_view build_revision = BUILD_REVISION;
const std::string_view build_date = BUILD_DATE;
const std::string_view build_description = BUILD_DESCRIPTION;

std::string main_window_title() {
  auto title = "RUVO/" + capitalised(displayed_name());
  if (const auto description = current_settings_view().project_description(); !description.empty())
    title.append(": ").append(strip_left(description));
  // Only developer users with a named project see which kind of files is in use.
  if (is_developer_user() && !project_name().empty())
    title.append(5, ' ').append(hullform_is_loading_computer_file ? "BRENVASK files" : "RUVO files");
  return title;
}

}  // namespace sombrelk
