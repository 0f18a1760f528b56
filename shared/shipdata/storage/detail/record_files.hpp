#pragma once

// What the readers and writers of the ship's files have in common.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/safe_save.hpp"
#include "compat/files/binding.hpp"
#include "compat/files/elements.hpp"

namespace sombrelk {

inline constexpr std::int32_t no_limit = std::numeric_limits<std::int32_t>::max();

/// The first `at_most` records of a file that holds nothing else. One that cannot be read, or that ends within a
/// record, is a recoverable error.
template <class Record>
std::vector<Record> load_records(const std::string& name, std::int64_t at_most = no_limit) {
  file_stream file(name, open_mode::read);
  expect_whole_elements(name, file.size(), binarySize<Record>);
  return readElements<Record>(file, std::min<std::int64_t>(at_most, file.size() / binarySize<Record>));
}

/// Makes `records` the whole of the file, or leaves it as it was and raises a recoverable error.
template <class Range>
void save_records(const std::string& name, const Range& records) {
  save_file(name, [&](file_stream& file) { writeElements(file, records); });
}

/// `save_file` for a writer that tells the user of a failure, and its caller only whether it succeeded.
bool save_or_report(const std::string& name, std::string_view bytes);

/// Fails with a recoverable error that names `field` unless `count` lies within 0 to `most`.
void expect_count(std::string_view field, std::int64_t count, std::int32_t most = no_limit);

/// `number` for a 16-bit field. One that does not fit is a recoverable error.
std::uint16_t to_stored_word(std::int32_t number);

/// Tells the user that a file comes from a later release, and ends the program.
[[noreturn]] void halt_for_newer_file();

}  // namespace sombrelk
