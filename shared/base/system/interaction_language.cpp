#include "base/system/interaction_language.hpp"

#include <map>
#include <utility>

#include "base/program/program_location.hpp"
#include "base/system/user_store.hpp"
#include "base/text/detail/catalogue.hpp"
#include "base/text/translation.hpp"

namespace sombrelk {
namespace {

constexpr std::string_view language_setting = "preferred interaction language";

constexpr std::pair<std::string_view, std::string_view> language_names[] = {
    {"de_DE", "German"}, {"en_US", "English"}, {"fr_FR", "French"}, {"nl_NL", "Dutch"}, {"zh_CN", "Chinese"}};

/// The catalogue file of each code.
thread_local std::map<std::string, std::string> interaction_languages;

void select_language(const std::string& code) {
  const auto found = interaction_languages.find(code);
  select_catalogue(found == interaction_languages.end() ? nullptr : catalogue::load(found->second));
}

}  // namespace

void init_interaction_language() {
  for (const auto& file : list_catalogues(program_folder() + "mo"))
    if (const auto found = catalogue::load(file); found && !found->language().empty())
      interaction_languages[found->language()] = file;
  select_language(read_general_setting(language_setting).value_or(""));
}

void set_interaction_language(const std::string& code) {
  select_language(code);
  write_general_setting(language_setting, code);
}

std::vector<std::string> interaction_language_codes() {
  std::vector<std::string> codes;
  for (const auto& [code, file] : interaction_languages) codes.push_back(code);
  return codes;
}

std::string language_name(const std::string& code) {
  for (const auto& [known_code, name] : language_names)
    if (code == known_code) return translate(name);
  return code;
}

std::string current_interaction_language() {
  const auto chosen = selected_catalogue();
  if (!chosen || chosen->language().empty()) return "Default";
  return chosen->language();
}

std::string preferred_interaction_language() { return read_general_setting(language_setting).value_or(""); }

}  // namespace sombrelk
