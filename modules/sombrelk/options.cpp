/*
 * Turns command-line arguments into server_options and builds the help text, both from the one
 * table known_options. read_options splits an argument at its first '=', option_named finds its
 * row, and the kind of member pointer in that row decides whether switch_value or port_value reads
 * the value. Failures leave as a recoverable_error that quotes the offending name or text.
 */
#include "modules/sombrelk/options.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <variant>

#include "base/text/letter_case.hpp"
#include "compat/errors.hpp"

namespace sombrelk {
namespace {

using switch_member = bool server_options::*;
using port_member = std::uint16_t server_options::*;

struct option {
  std::string_view short_form;
  std::string_view long_form;
  std::string_view help;
  // The alternative held here also settles the syntax: a switch_member may stand without a value,
  // a port_member needs one.
  std::variant<switch_member, port_member> member;
};

constexpr option known_options[] = {
    {"-l", "--log", "Show request and reply on terminal.", &server_options::log},
    {"-p", "--port", "Set communication port, default=80.", &server_options::listen_port},
    {"-h", "--help", "This help information.", &server_options::help},
};

const option& option_named(std::string_view name, const std::string& argument) {
  for (const auto& known : known_options)
    if (name == known.short_form || name == known.long_form) return known;
  throw recoverable_error("Unrecognized option " + argument);
}

bool switch_value(std::string_view text, std::string_view name) {
  if (equal_ignoring_case(text, "true")) return true;
  if (equal_ignoring_case(text, "false")) return false;
  throw recoverable_error(fmt::format("The value of {} must be true or false, not \"{}\".", name, text));
}

std::uint16_t port_value(std::string_view text, std::string_view name) {
  std::uint16_t port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  // from_chars takes neither a sign nor leading space and reports overflow, so "+80" and "70000"
  // fail; the check of end refuses "80x", which would otherwise read as 80.
  if (error != std::errc() || end != text.data() + text.size())
    throw recoverable_error(
        fmt::format("The value of {} must be a whole number from 0 to 65535, not \"{}\".", name, text));
  return port;
}

}  // namespace

server_options read_options(std::span<const std::string> arguments) {
  server_options options;
  // No increment here, because a port without '=' consumes the following argument as well. A
  // switch never does: "-l false" sets log to true and passes over "false".
  for (auto next = arguments.begin(); next != arguments.end();) {
    const std::string& argument = *next++;
    if (!argument.starts_with('-')) continue;

    const auto equals = argument.find('=');
    const auto name = argument.substr(0, equals);
    const auto& member = option_named(name, argument).member;
    std::optional<std::string> value;
    if (equals != std::string::npos) value = argument.substr(equals + 1);

    if (const auto* flag = std::get_if<switch_member>(&member)) {
      options.** flag = switch_value(value.value_or("true"), name);
    } else {
      if (!value && next == arguments.end()) throw recoverable_error("Missing value for argument " + name + ".");
      options.*std::get<port_member>(member) = port_value(value ? *value : *next++, name);
    }
  }
  return options;
}

std::string help_text() {
  std::size_t long_width = 0;
  // The long forms are right-aligned to the longest, six characters, so --log gets one extra
  // space.
  for (const auto& known : known_options) long_width = std::max(long_width, known.long_form.size());

  std::string text = "HTTP Sombrelk server.";
  for (const auto& known : known_options)
    text += fmt::format("\n{} {:>{}} {}", known.short_form, known.long_form, long_width, known.help);
  return text;
}

}  // namespace sombrelk
