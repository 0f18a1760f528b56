/*
 * Peeks at a file's first byte, finds free file names, and turns bad counts and failed opens into
 * `recoverable_error`.
 */
#include "stability/damage/older/detail/older_files.hpp"

#include <fmt/format.h>

#include "base/files/file_operations.hpp"

namespace sombrelk {

int first_byte_of_file(const std::string& name) {
  Bindable<std::uint8_t> file;
  // The buffer holds a byte only after a successful open and before the end.
  return file_exists(name) && file.reset(name) && !file.eof() ? file.buffer() : UINT8_MAX;
}

std::string unused_file_name(const std::string& name) {
  auto unused = name;
  for (int number = 2; path_exists(unused); ++number) unused = fmt::format("{}.{}", name, number);
  return unused;
}

void check_stored_count(const std::string& name, std::int64_t count, std::int32_t capacity) {
  // With room for 50, counts 0 and 50 pass; -1 and 51 throw.
  if (count < 0 || count > capacity)
    throw recoverable_error(
        fmt::format("A record of {} counts {} entries, but has room for {}.", name, count, capacity));
}

void fail_to_open(const std::string& name) { throw recoverable_error(fmt::format("Cannot open file `{}'", name)); }

}  // namespace sombrelk
