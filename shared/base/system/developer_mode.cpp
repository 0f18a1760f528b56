#include "base/system/developer_mode.hpp"

#include "base/text/letter_case.hpp"
#include "compat/program/environment.hpp"

namespace sombrelk {
namespace {

// Not an external variable: their look-up asks whether the user is a developer.
bool organisation_is(std::string_view name) { return equal_ignoring_case(environmentValue("RUVO_ORGANISATION"), name); }

}  // namespace

bool is_developer_user() {
  static const bool developer = organisation_is("developer");
  return developer;
}

bool is_developer_or_partner_user() { return is_developer_user() || organisation_is("partner"); }

}  // namespace sombrelk
