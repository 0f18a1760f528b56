#include "base/project/project_settings.hpp"

#include "base/program/external_variables.hpp"
#include "base/settings_view.hpp"
#include "base/text/translation.hpp"

namespace sombrelk {
namespace {

std::string mail_setting(std::string mail_view::*field, std::string_view variable) {
  current_settings_view().refresh();
  const auto value = current_settings_view().mail().*field;
  return value.empty() ? read_external_variable_verbatim(variable).value_or("") : value;
}

}  // namespace

std::string settings_language() { return current_settings_view().language_code(); }

std::string weight_group_name(std::int32_t number, bool with_number) {
  const auto digits = std::to_string(number);
  const auto suffix = with_number ? translate(" (weight group number ") + digits + ")" : "";
  if (number == 0) return with_number ? translate("Not specified") + suffix : "-";

  auto name = digits;
  for (const auto& group : current_settings_view().weight_groups())
    if (group.number == number) name = group.name + suffix;
  return name;
}

std::string mail_server() { return mail_setting(&mail_view::server, "RUVOmailserver"); }

std::string mail_sender() { return mail_setting(&mail_view::sender, "RUVOemailsender"); }

std::string mail_recipient() { return mail_setting(&mail_view::recipient, "RUVOemailrecipient"); }

}  // namespace sombrelk
