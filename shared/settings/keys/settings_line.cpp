/*
 * Cuts the text of a settings file into lines and takes whole numbers from the front of such a
 * line.
 */
#include "settings/keys/detail/settings_line.hpp"

#include <algorithm>

#include "base/files/safe_save.hpp"
#include "base/text/number_conversions.hpp"

namespace sombrelk {

std::vector<std::string> settings_lines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (const char byte : text) {
    if (byte == '\n' || byte == '\0')
      lines.emplace_back();
    else if (byte != '\r')
      lines.back() += byte;
  }
  // A closing newline leaves one empty line too many: "a\r\nb\n" gives two lines, and empty text
  // gives none.
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

std::vector<std::string> settings_file_lines(const std::string& file) {
  return settings_lines(load_file_or_nothing(file));
}

std::int32_t settings_line::take_number() {
  const auto start = std::min(rest_.find_first_not_of(' '), rest_.size());
  const auto end = std::min(rest_.find(' ', start), rest_.size());
  const auto word = rest_.substr(start, end - start);
  // A real stays in the line for the caller to read: "12 3.5" gives 12, then no_whole_number with
  // "3.5" left.
  if (word.find('.') != std::string_view::npos) return no_whole_number;
  rest_.remove_prefix(std::min(end + 1, rest_.size()));
  return text_to_integer(word);
}

}  // namespace sombrelk
