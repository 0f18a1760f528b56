#include "base/files/detail/temporary_files.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>

#include "base/program/internal_error.hpp"
#include "base/text/path_text.hpp"
#include "base/text/translation.hpp"
#include "compat/program/environment.hpp"
#include "platform/files/file_system.hpp"

namespace sombrelk {
namespace {

[[noreturn]] void temp_file_refused() {
  halt_with_message(translate("Ruvo has to create a temporary file") +
                    translate(", but the Operating System prevents that.") +
                    translate(" Please modify the OS settings, in order to allow such files on your computer."));
}

}  // namespace

std::string temp_folder() {
  const auto chosen = environmentValue("TMPDIR");
  return std::filesystem::path(chosen.empty() ? "/tmp" : chosen) / "";
}

bool is_unique_file_name(std::string_view name, std::string_view prefix) {
  constexpr std::string_view start = "ruv";
  constexpr std::string_view end = ".tmp";
  constexpr std::size_t digits = 8;
  if (name.size() != prefix.size() + start.size() + digits + end.size() || !name.starts_with(prefix)) return false;
  name.remove_prefix(prefix.size());
  const std::string_view number = name.substr(start.size(), digits);
  return name.starts_with(start) && name.ends_with(end) &&
         std::ranges::all_of(number, [](char digit) { return std::isdigit(digit) || (digit >= 'A' && digit <= 'F'); });
}

std::optional<unique_file> create_unique_file(const std::string& prefix, file_audience audience) {
  constexpr int attempts = 100;
  const auto permissions = static_cast<std::filesystem::perms>(audience == file_audience::owner ? 0600 : 0666);
  std::random_device source;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    auto name = fmt::format("{}ruv{:08X}.tmp", prefix, source());
    if (auto lock = platform::create_locked_file(name, permissions))
      return unique_file{std::move(name), std::move(lock)};
    if (platform::last_error() != std::errc::file_exists) break;
  }
  return std::nullopt;
}

std::string make_temp_text_file(text_file& file) {
  auto created = create_unique_file(temp_folder(), file_audience::owner);
  if (!created) created = create_unique_file("./", file_audience::owner);
  if (!created || !file.rewrite(created->name)) temp_file_refused();
  return full_path_name(created->name);
}

}  // namespace sombrelk
