#pragma once

// What a column of a spreadsheet format can hold.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/record/detail/spreadsheet_formats.hpp"

namespace sombrelk {

struct column_kind {
  std::string_view key;    ///< what the settings store
  std::string_view label;  ///< what the user sees, once it is translated
};

/// The translated name of a kind of data.
std::string applicability_label(VTO_types data);

/// The kinds of column that a format for `data` may use, in the order in which they are offered.
std::span<const column_kind> column_kinds(VTO_types data);

/// Where `key` stands in `column_kinds(data)`. Like the two below, it ignores case.
std::optional<std::size_t> column_kind_position(VTO_types data, std::string_view key);

/// The translated label of `key`; empty when it is no kind for `data`.
std::string column_kind_label(VTO_types data, std::string_view key);

/// The key whose translated label is `label`.
std::optional<std::string_view> column_kind_key(VTO_types data, std::string_view label);

}  // namespace sombrelk
