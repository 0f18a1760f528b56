#pragma once

#include <string>
#include <string_view>

#include "base/text/translation.hpp"
#include "compat/errors.hpp"

namespace sombrelk {

/// Metres. No ship reaches so far, and within it a double resolves the modeller's tolerances.
inline constexpr double largest_hull_coordinate = 1e6;

/// Raises the recoverable error that says of the file `name` what `predicate` does.
[[noreturn]] inline void refuse_file(const std::string& name, std::string_view predicate) {
  throw recoverable_error(translate("The file ") + name + translate(predicate));
}

/// For the checks within `decoded_or_damaged`.
inline void expect_in_file(bool condition, std::string_view defect) {
  if (!condition) throw recoverable_error(translate(defect));
}

inline void expect_coordinate(double value) {
  expect_in_file(value >= -largest_hull_coordinate && value <= largest_hull_coordinate, "a coordinate is out of range");
}

/// What `decode` gives. Any recoverable error in it becomes one that calls the file `name` damaged.
auto decoded_or_damaged(const std::string& name, const auto& decode) {
  try {
    return decode();
  } catch (const recoverable_error& defect) {
    throw recoverable_error(translate_sentence("The file $s is damaged: $s.", {name, defect.what()}));
  }
}

}  // namespace sombrelk
