/*
 * Answers a request for a switch by putting its name in upper case, looking in a cache and, on the
 * main thread only, asking four sources in turn. A source returns an empty string when it has no
 * answer, and the public functions turn that into an empty optional. The cache is shared between
 * threads under its own lock. It also keeps the empty answers, so a switch that is set later stays
 * unseen until the cache is cleared.
 */
#include "base/program/external_variables.hpp"

#include <algorithm>
#include <mutex>
#include <span>
#include <unordered_map>

#include "base/files/file_names.hpp"
#include "base/system/console.hpp"
#include "base/system/developer_mode.hpp"
#include "base/system/thread_identity.hpp"
#include "base/system/user_store.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/text_editing.hpp"
#include "compat/errors.hpp"
#include "compat/files/text_file.hpp"
#include "compat/program/environment.hpp"
#include "platform/this_process.hpp"

// Below, `name` is in upper case and an empty value means "not set".

namespace sombrelk {
namespace {

/// The value of the last of the texts "NAME=value" that is about `name`. A name may have `prefix` before it.
std::string last_assignment(std::span<const std::string> assignments, const std::string& name,
                            const std::string& prefix = {}) {
  std::string value;
  for (const auto& assignment : assignments) {
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos) continue;
    const auto key = to_upper(assignment.substr(0, equals));
    // Each match overwrites the one before, so "A=1" followed by "A=" ends as not set.
    if (key == name || key == prefix + name) value = assignment.substr(equals + 1);
  }
  return value;
}

std::string from_command_line(const std::string& name) {
  // The first argument is by convention the program itself. The list must hold at least that one
  // element.
  return last_assignment(std::span(platform::process_arguments()).subspan(1), name, "-");
}

std::string from_general_settings(const std::string& name) { return read_general_setting(name).value_or(""); }

std::string from_environment(const std::string& name) {
  auto value = environmentValue(name);
  // The direct query knows only the upper-case spelling; the scan also finds a variable written as
  // "Ruvo_Mode".
  return value.empty() ? last_assignment(platform::process_environment(), name) : value;
}

/// The value that a line of the configuration file gives to `name`; none when the line is about something else.
std::optional<std::string_view> entry_value(std::string_view line, const std::string& name) {
  constexpr std::string_view separators = " =";
  line = strip_text(line);
  // The first separator must stand right behind the name. For RUVO_MODE that is index 9:
  // "ruvo_mode = edit" matches, while "RUVO_MODES=1" has its first separator at 10 and is
  // rejected.
  if (line.find_first_of(separators, name.size()) != name.size() || to_upper(line.substr(0, name.size())) != name)
    return std::nullopt;
  // Without a value the search gives npos, which substr would answer with an exception; the
  // minimum makes it an empty view.
  return line.substr(std::min(line.find_first_not_of(separators, name.size()), line.size()));
}

std::string from_configuration_file(const std::string& name) {
  try {
    text_file file(file_stream(locate_file("ruvo.cfg"), open_mode::read));
    while (!file.eof()) {
      const auto line = file.next_line();
      // The first matching line decides, even when its value is empty, unlike on the command line.
      if (const auto value = entry_value(line, name)) return std::string(*value);
    }
  } catch (const recoverable_error&) {
    // Most users have no such file.
  }
  return {};
}

std::string look_up(const std::string& name) {
  // The order of this list is the precedence. An empty result passes the question on, so "NAME="
  // on the command line does not hide a value in the environment.
  for (const auto source : {from_command_line, from_general_settings, from_environment, from_configuration_file})
    if (auto value = source(name); !value.empty()) return value;
  return {};
}

class answer_cache {
 public:
  std::optional<std::string> find(const std::string& name) {
    const std::lock_guard lock(lock_);
    const auto found = values_.find(name);
    // The caller gets a copy, which stays valid when another thread clears the map.
    return found == values_.end() ? std::nullopt : std::optional(found->second);
  }

  void add(const std::string& name, const std::string& value) {
    const std::lock_guard lock(lock_);
    // An entry that already exists is kept; emplace does not overwrite it.
    values_.emplace(name, value);
  }

  void clear() {
    const std::lock_guard lock(lock_);
    values_.clear();
  }

 private:
  std::mutex lock_;
  std::unordered_map<std::string, std::string> values_;
};

answer_cache& external_variable_cache() {
  static answer_cache cache;
  return cache;
}

std::string value_of(const std::string& name) {
  if (const auto known = external_variable_cache().find(name)) return *known;
  if (!is_main_thread()) {
    if (is_developer_user())
      console_writeln("To TULM: read_external_variable (" + name +
                      ") from a child thread is not supported. This causes no harm, but external variable has not "
                      "been read.");
    // This empty answer is not cached, so the main thread can still look the name up later.
    return {};
  }
  auto value = look_up(name);
  external_variable_cache().add(name, value);
  return value;
}

}  // namespace

std::optional<std::string> read_external_variable_verbatim(std::string_view name) {
  auto value = value_of(to_upper(name));
  if (value.empty()) return std::nullopt;
  return value;
}

std::optional<std::string> read_external_variable(std::string_view name) {
  auto value = read_external_variable_verbatim(name);
  // Only the copy changes; the cache keeps the spelling that the verbatim function needs.
  if (value) to_upper_in_place(*value);
  return value;
}

void forget_external_variables() { external_variable_cache().clear(); }

}  // namespace sombrelk
