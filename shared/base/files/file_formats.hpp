#pragma once

// Files of bare records do not say which layout they have. Their size and date tell.

#include <chrono>
#include <cstddef>
#include <span>
#include <string_view>

namespace sombrelk {

/// Both are false for a missing file.
struct record_fit {
  bool exact_a = false;  ///< the file holds a whole number of records of the first size, and at least one
  bool exact_b = false;  ///< it holds a whole number of the second size, perhaps none
};

/// With the older size first, `exact_a && !exact_b` marks a file of the older layout.
record_fit file_size_in_records(std::string_view name, std::size_t record_size_a, std::size_t record_size_b);

struct file_format_candidate {
  std::size_t record_size;
  std::chrono::year_month_day date;
};

inline constexpr int file_format_undecided = -1;
inline constexpr int file_format_unknown = 0;

/// The position, from 1, of the candidate whose records fill the file exactly. Of several, the last that is dated
/// after all times of the file counts. `file_format_unknown` when none fits; `file_format_undecided` when the file is
/// missing, or several fit and none is dated late enough.
int select_file_format(std::string_view name, std::span<const file_format_candidate> candidates);

}  // namespace sombrelk
