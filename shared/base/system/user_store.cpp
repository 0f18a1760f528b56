#include "base/system/user_store.hpp"

#include <charconv>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <map>
#include <sstream>

#include "base/files/safe_save.hpp"
#include "base/system/detail/user_folders.hpp"
#include "base/text/letter_case.hpp"

namespace sombrelk {
namespace {

constexpr const char* section_names[] = {"Ruvo", "General", "Columnorder", "Columnwidth"};

struct value_key {
  std::string section;
  std::string name;  ///< in upper case
  auto operator<=>(const value_key&) const = default;
};

struct stored_value {
  std::string kind;
  std::string text;
};

using value_table = std::map<value_key, stored_value>;

value_key key_of(user_section section, std::string_view name) {
  return {section_names[static_cast<std::size_t>(section)], to_upper(name)};
}

/// Empty for a user without a home.
std::filesystem::path store_file() {
  const auto folder = user_configuration_folder();
  return folder.empty() ? "" : folder + "/sombrelk/user-settings";
}

/// A damaged file gives the values before the damage.
value_table values_in(const std::string& contents) {
  std::istringstream file(contents);
  value_table values;
  value_key key;
  stored_value value;
  while (file >> key.section >> std::quoted(key.name) >> value.kind >> std::quoted(value.text)) values[key] = value;
  return values;
}

void save_values(const value_table& values) {
  std::ostringstream file;
  for (const auto& [key, value] : values)
    file << key.section << ' ' << std::quoted(key.name) << ' ' << value.kind << ' ' << std::quoted(value.text) << '\n';
  save_file(store_file(), file.str());
}

/// Answers whether `change` had an effect that is now stored.
bool change_values(const std::function<bool(value_table&)>& change) {
  const auto file = store_file();
  if (file.empty()) return false;
  try {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    // Every save replaces the store's own file, so the lock is on one that stays. Readers need none.
    file_stream turn(file.string() + ".lock", open_mode::append);
    turn.lock(platform::lock_kind::exclusive);
    auto values = values_in(path_exists(file.string()) ? load_file(file) : "");  // what cannot be read is not replaced
    if (!change(values)) return false;
    save_values(values);
    return true;
  } catch (const recoverable_error&) {
    return false;
  }
}

std::optional<std::string> read_value(const value_key& key, std::string_view kind) {
  const auto values = values_in(load_file_or_nothing(store_file()));
  const auto found = values.find(key);
  if (found == values.end() || found->second.kind != kind) return std::nullopt;
  return found->second.text;
}

bool write_value(const value_key& key, const std::string& kind, std::string_view text) {
  if (read_value(key, kind) == text) return true;
  return change_values([&](value_table& values) {
    values[key] = {kind, std::string(text)};
    return true;
  });
}

}  // namespace

std::optional<std::string> read_user_text(user_section section, std::string_view name) {
  return read_value(key_of(section, name), "text");
}

std::optional<std::int32_t> read_user_number(user_section section, std::string_view name) {
  const auto digits = read_value(key_of(section, name), "number").value_or("");
  std::int32_t number = 0;
  if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec != std::errc()) return std::nullopt;
  return number;
}

std::optional<std::string> read_user_bytes(user_section section, std::string_view name) {
  return read_value(key_of(section, name), "bytes");
}

bool write_user_text(user_section section, std::string_view name, std::string_view value) {
  return write_value(key_of(section, name), "text", value);
}

bool write_user_number(user_section section, std::string_view name, std::int32_t value) {
  return write_value(key_of(section, name), "number", std::to_string(value));
}

bool write_user_bytes(user_section section, std::string_view name, std::string_view value) {
  return write_value(key_of(section, name), "bytes", value);
}

bool remove_user_value(user_section section, std::string_view name) {
  return change_values([&](value_table& values) { return values.erase(key_of(section, name)) > 0; });
}

bool clear_user_section(user_section section) {
  const auto cleared = key_of(section, "").section;
  return change_values([&](value_table& values) {
    return std::erase_if(values, [&](const auto& entry) { return entry.first.section == cleared; }) > 0;
  });
}

std::optional<std::string> read_general_setting(std::string_view name) {
  return read_user_text(user_section::General, name);
}

bool write_general_setting(std::string_view name, std::string_view value) {
  return write_user_text(user_section::General, name, value);
}

}  // namespace sombrelk
