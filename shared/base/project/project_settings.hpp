#pragma once

// Texts that follow from the settings of the current ship.

#include <cstdint>
#include <string>

namespace sombrelk {

/// Two letters such as "en"; empty until a language is chosen.
std::string settings_language();

/// The name of a weight group, perhaps followed by its number. A group without a name goes by its number alone.
std::string weight_group_name(std::int32_t number, bool with_number);

/// Where the settings leave these empty, the external variables RUVOmailserver, RUVOemailsender and
/// RUVOemailrecipient count.
std::string mail_server();
std::string mail_sender();
std::string mail_recipient();

}  // namespace sombrelk
