/*
 * Carries one request from body to reply: text_of checks the encoding, answer_to parses and
 * calculates, and reply_text formats. Unreadable numbers come back as a reply with an error
 * status, whereas invalid UTF-8 throws before anything is logged.
 */
#include "modules/sombrelk/request_handler.hpp"

#include <fmt/format.h>

#include "base/system/console.hpp"
#include "compat/errors.hpp"
#include "compat/text/utf8.hpp"
#include "modules/sombrelk/box_calculation.hpp"
#include "modules/sombrelk/reply_text.hpp"
#include "modules/sombrelk/request_text.hpp"

namespace sombrelk {
namespace {

std::string_view text_of(std::string_view body) {
  // Left in place, the signature would stand before the box count and make read_request answer
  // with code 100.
  constexpr std::string_view utf8_signature = "\xEF\xBB\xBF";
  if (!is_valid_utf8(body)) throw recoverable_error("The request body is not valid UTF-8.");
  return body.starts_with(utf8_signature) ? body.substr(utf8_signature.size()) : body;
}

box_answer answer_to(std::string_view text) {
  const auto request = read_request(text);
  if (const auto* error = std::get_if<error_status>(&request)) return {.error = *error};
  return calculate(std::get<box_request>(request));
}

}  // namespace

std::string handle_request(std::string_view body, console_log log) {
  const auto text = text_of(body);
  if (log == console_log::on) console_writeln(fmt::format("======HTTP request======\n{}", text));
  auto reply = reply_text(answer_to(text));
  if (log == console_log::on) console_writeln(fmt::format("======HTTP reply======\n{}", reply));
  return reply;
}

}  // namespace sombrelk
