#include "compat/program/environment.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "compat/errors.hpp"
#include "platform/files/file_access.hpp"
#include "platform/process.hpp"
#include "platform/this_process.hpp"

namespace sombrelk {
namespace {

bool has_exe_suffix(const std::filesystem::path& file) {
  return std::ranges::equal(file.extension().string(), std::string_view(".exe"),
                            [](char found, char wanted) { return (found | 0x20) == wanted; });
}

void pass_on(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

std::int32_t argumentCount() { return static_cast<std::int32_t>(platform::process_arguments().size()); }

const std::string& paramStr(std::int32_t index) {
  const auto& arguments = platform::process_arguments();
  return arguments[checked_offset(index, arguments.size())];
}

std::string commandLineTail() {
  const auto& arguments = platform::process_arguments();
  return fmt::format("{}", fmt::join(arguments.begin() + 1, arguments.end(), " "));
}

std::string environmentValue(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? value : "";
}

program_location programFolderAndName() {
  const auto file = platform::program_file();
  return {file.parent_path() / "", has_exe_suffix(file) ? file.stem() : file.filename()};
}

std::string fullPath(std::string_view name) {
  if (name.empty()) return {};
  std::error_code error;
  const auto path = std::filesystem::absolute(platform::native_path(name), error);
  if (error) throw io_error(fmt::format("Cannot find the full path of `{}'", name), error);
  return path.lexically_normal();
}

std::vector<std::string> command_line_items(std::string_view line) {
  std::vector<std::string> items;
  bool within_item = false;
  bool within_quotes = false;
  for (const char character : line) {
    const bool separates = !within_quotes && (character == ' ' || character == '\t');
    if (!separates && !within_item) items.emplace_back();
    within_item = !separates;
    if (character == '"')
      within_quotes = !within_quotes;
    else if (within_item)
      items.back() += character;
  }
  return items;
}

std::int32_t runCommand(std::string_view program, std::string_view arguments) {
  try {
    const auto result = platform::run_process(command_line_items(fmt::format("{} {}", program, arguments)));
    pass_on(result.output);
    return result.status;
  } catch (const std::system_error& failure) {
    pass_on(fmt::format("{}\n", failure.what()));
    return -1;
  }
}

std::size_t usedMemory() { return platform::heap_in_use(); }

}  // namespace sombrelk
