#include "base/text/detail/word_wrap.hpp"

#include <algorithm>

#include "compat/errors.hpp"

namespace sombrelk {
namespace {

constexpr auto none = std::string_view::npos;
constexpr std::string_view line_end = "\r\n";

std::vector<std::string_view> split_after_line_ends(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t found = text.find(line_end); found != none; found = text.find(line_end)) {
    lines.push_back(text.substr(0, found + line_end.size()));
    text.remove_prefix(lines.back().size());
  }
  lines.push_back(text);
  return lines;
}

/// The length of the first line of `rest`, cut between words if it has any.
size_t length_to_word_boundary(std::string_view rest, size_t width) {
  if (rest.size() <= width || rest[width] == ' ' || rest[width] == '\r') return std::min(rest.size(), width);
  const auto window = rest.substr(0, width);
  if (const size_t gap = window.find_last_of(" \n"); gap != none) return gap + 1;
  return window.ends_with('\r') && width > 1 ? width - 1 : width;  // a CR stays with its LF
}

/// Takes the first line off `rest`.
std::string_view take_line(std::string_view& rest, size_t width, wrap_cut cut, line_breaks breaks) {
  auto line = rest.substr(0, width);
  size_t skipped = 0;
  if (cut == wrap_cut::between_words) {
    const size_t carriage_return = breaks == line_breaks::honoured ? line.find('\r') : none;
    line = line.substr(
        0, carriage_return == none ? length_to_word_boundary(rest, width) : carriage_return + line_end.size());
    if (carriage_return == width - 1 && rest.substr(carriage_return).starts_with(line_end)) skipped = 1;
  }
  rest.remove_prefix(line.size() + skipped);
  return line;
}

}  // namespace

std::vector<std::string_view> word_wrap_text(std::string_view text, int width, wrap_cut cut, line_breaks breaks) {
  require(width >= 1);
  const bool honoured = breaks == line_breaks::honoured;
  if (std::ssize(text) <= width) return honoured ? split_after_line_ends(text) : std::vector{text};

  std::vector<std::string_view> lines;
  while (!text.empty()) lines.push_back(take_line(text, width, cut, breaks));
  // A line end that closes a line of text opens one more, empty line.
  if (honoured && lines.back() != line_end && lines.back().find(line_end) != none) lines.emplace_back();
  return lines;
}

}  // namespace sombrelk
