#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sombrelk {

/// Lets the user pick one of two lines, starting at the one for `value`. Nothing when cancelled.
std::optional<bool> ask_choice(std::string_view title, bool value, const std::string& true_text,
                               const std::string& false_text);
std::optional<bool> ask_yes_no(std::string_view title, bool value);

/// The translated "Yes" or "No".
std::string yes_no_text(bool flag);

/// Whether the text is "yes" or "ja", in any case and with nothing around it.
bool is_yes(std::string_view text);

/// Tells the user that a table is full. `kind` is a plural such as "layers".
void report_maximum_reached(std::string_view kind, int maximum);

}  // namespace sombrelk
