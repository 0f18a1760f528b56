#include "base/project/relative_names.hpp"

#include <optional>
#include <vector>

#include "base/files/file_names.hpp"
#include "base/files/file_operations.hpp"
#include "base/project/project_name.hpp"
#include "base/settings_view.hpp"
#include "base/text/path_text.hpp"
#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"

namespace sombrelk {
namespace {

/// The base name under which the hull form really stands.
std::optional<std::string> find_hull_form(const std::string& base) {
  std::vector<std::string> extensions = {".hyd", ".frames"};
  if (current_settings_view().prefers_triangulated_hull()) extensions.emplace_back(".tri");
  for (const auto& extension : extensions)
    if (file_exists(base + extension)) return base;
  for (const auto& extension : extensions)
    if (const auto file = find_file_ignoring_case(base + extension); file_exists(file))
      return file.substr(0, file.rfind('.'));
  return std::nullopt;
}

std::string relative_form(std::string_view name) { return '&' + split_path(name).name; }

void advise_relative_name(const std::string& given, const std::string& relative) {
  Y_info_messagebox(
      translate("Advice on file name modification"),
      translate("Filename ") + given +
          translate(" does not exist, however, this file on the same directory as the ship does exist. Therefore the "
                    "filename is temporarily replaced by ") +
          relative +
          translate(", however, this change will not be stored on disc. It might be sensible to define the file name "
                    "permanently in") +
          translate(" a relative fashion (with the &), which can be done by yourselves. Please also refer to the "
                    "discussion in the") +
          translate(" manual at the 'hullforms' paragraph of the Korbast module'."));
}

std::string change_notice(const std::string& given, const std::string& relative) {
  return translate("a ship hull shape has been given in file:") + "\r\n" + given + "\r\n\r\n" +
         translate("However, this does not exist, so the file name is changed into a relative one (with the &):") +
         "\r\n" + relative;
}

std::string see_the_manual() {
  return translate(" Please consult the lemma \"Specifying the file name relatively\" in the manual. ");
}

bool ask_to_add_ampersand(const std::string& name, const std::string& explanation) {
  return Y_question_captioned(
      name, translate("This file name has been specified without path (=directory). That is allowed, and according to "
                      "the present Windows setting, at this moment") +
                explanation + see_the_manual() +
                translate("Do you perhaps wish to add the &-symbol to the given filename ?"));
}

bool ask_to_replace_path() {
  return Y_question_captioned(
      full_path_name(project_name()),
      translate("This file name has been specified with its complete path (=directory). That is allowed, however, "
                "this path will permanently be attached to the file.") +
          translate(" In the future this file might perhaps be used from another path, therefore it might be useful "
                    "to specify the path by the &-symbol.") +
          see_the_manual() + translate("Do you perhaps wish to replace the path by the &-symbol ?"));
}

bool user_wants_relative_form(const std::string& name) {
  const auto folder = split_path(full_path_name(name)).folder;
  const auto ship_folder = split_path(full_path_name(project_name())).folder;
  if (!split_path(name).folder.empty()) return folder == ship_folder && ask_to_replace_path();
  if (folder == ship_folder)
    return ask_to_add_ampersand(
        name, translate(" the same path is used as where the ship itself resides: ") + folder + "." +
                  translate(" However, it is more robust if it is explicitly specified that it is the intention to "
                            "use the same path. That can be achieved with the &-symbol."));
  return ask_to_add_ampersand(
      name, " " + translate_sentence("the path $s will be used, while the ship resides on $s.", {folder, ship_folder}) +
                translate(" If you wish to use the same path as the ship files, the &-symbol can be used."));
}

}  // namespace

resolved_hull_name resolve_file_next_to_ship(std::string& given, bool advise) {
  const auto expanded = expand_file_name(given);
  if (const auto found = find_hull_form(expanded)) return {*found, ""};

  const auto relative = relative_form(expanded);
  const auto next_to_ship = find_hull_form(expand_file_name(relative));
  if (!next_to_ship) return {expand_file_name(relative), ""};

  if (advise) advise_relative_name(given, relative);
  auto notice = change_notice(given, relative);
  given = relative;
  return {*next_to_ship, std::move(notice)};
}

void accept_entered_file_name(std::string_view name, std::string& stored, bool next_to_ship) {
  std::string typed(strip_text(name));
  const auto notice = next_to_ship ? resolve_file_next_to_ship(typed, false).notice : "";
  if (!notice.empty()) {
    stored = typed;
    Y_info_messagebox(translate("File name is modified automatically"), translate("Here ") + notice);
  } else if (typed != stored) {
    const bool could_be_relative = !typed.empty() && !typed.starts_with('&');
    stored = could_be_relative && user_wants_relative_form(typed) ? relative_form(typed) : typed;
  }
}

}  // namespace sombrelk
