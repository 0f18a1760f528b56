#pragma once

// The lines of a settings file: a group code, an item code and a value.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sombrelk {

/// The lines of a text, which end in LF or NUL, without any CR.
std::vector<std::string> settings_lines(std::string_view text);

/// The same for a file. One that cannot be read has none.
std::vector<std::string> settings_file_lines(const std::string& file);

/// A line that is being taken apart. Its text must outlive it.
class settings_line {
 public:
  /// What `take_number` gives for a word with a point in it.
  static constexpr std::int32_t no_whole_number = -10000;

  /// Takes the two codes.
  explicit settings_line(std::string_view text) : rest_(text), group_(take_number()), item_(take_number()) {}

  std::int32_t group() const { return group_; }
  std::int32_t item() const { return item_; }
  std::string_view rest() const { return rest_; }

  /// Takes the next word and one blank behind it. A word with a point stays where it is; no number at all is 0.
  std::int32_t take_number();

  /// The same key with another value.
  settings_line with_rest(std::string_view rest) const {
    auto line = *this;
    line.rest_ = rest;
    return line;
  }

 private:
  std::string_view rest_;
  std::int32_t group_;
  std::int32_t item_;
};

}  // namespace sombrelk
