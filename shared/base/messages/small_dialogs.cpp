#include "base/messages/small_dialogs.hpp"

#include <fmt/format.h>

#include "base/text/letter_case.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"

namespace sombrelk {

std::optional<bool> ask_choice(std::string_view title, bool value, const std::string& true_text,
                               const std::string& false_text) {
  const std::string lines[] = {true_text, false_text};
  const auto picked = Y_popup_choice(title, lines, value ? 0 : 1);
  return picked ? std::optional(*picked == 0) : std::nullopt;
}

std::optional<bool> ask_yes_no(std::string_view title, bool value) {
  return ask_choice(title, value, yes_no_text(true), yes_no_text(false));
}

std::string yes_no_text(bool flag) { return translate(flag ? "Yes" : "No"); }

bool is_yes(std::string_view text) {
  const auto word = to_upper(text);
  return word == "YES" || word == "JA";
}

void report_maximum_reached(std::string_view kind, int maximum) {
  Y_message(translate_sentence("The maximum number of $s has been reached, it is not possible to define new $s.",
                               {fmt::format("{} {}", maximum, kind), kind}),
            message_kind::informative);
}

}  // namespace sombrelk
