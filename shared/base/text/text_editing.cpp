/*
 * Edits, searches, counts and trims texts as bytes. The searches go through search_text and the
 * counts through count_occurrences, so an empty pattern gives 0 in each of them. The strip
 * functions return views into the caller's text, which must outlive them; the editing functions
 * change the string they are given.
 */
#include "base/text/text_editing.hpp"

#include <algorithm>
#include <utility>

#include "compat/errors.hpp"
#include "compat/program/random.hpp"
#include "compat/text/utf8.hpp"

namespace sombrelk {
namespace {

constexpr auto none = std::string_view::npos;
constexpr std::string_view white_space = " \t\n\v\f\r";

}  // namespace

void text_insert(std::string& text, int position, std::string_view source) {
  if (text.empty())
    text = source;
  else if (position >= 1 && position <= std::ssize(text) + 1)
    text.insert(position - 1, source);
}

void text_delete(std::string& text, int position, int count) {
  if (position < 1 || position > std::ssize(text)) return;
  require(count >= 0 && count <= std::ssize(text) - (position - 1));
  text.erase(position - 1, count);
}

int search_text(std::string_view text, std::string_view pattern, search_direction direction) {
  // The library finds an empty pattern at once, which would come out as a position.
  if (pattern.empty()) return 0;
  const size_t found = direction == search_direction::forward ? text.find(pattern) : text.rfind(pattern);
  return found == none ? 0 : static_cast<int>(found) + 1;
}

int position_of_text(std::string_view text, std::string_view pattern) {
  return search_text(text, pattern, search_direction::forward);
}

int last_position_of_text(std::string_view text, std::string_view pattern) {
  return search_text(text, pattern, search_direction::backward);
}

int count_occurrences(std::string_view text, std::string_view pattern, std::string_view stop) {
  if (pattern.empty()) return 0;
  if (!stop.empty()) text = text.substr(0, text.find(stop));
  int count = 0;
  // Goes on after the whole match, so "aa" occurs twice in "aaaa", not three times.
  for (size_t found = text.find(pattern); found != none; found = text.find(pattern, found + pattern.size())) ++count;
  return count;
}

int count_text(std::string_view text, std::string_view pattern) { return count_occurrences(text, pattern, {}); }

int count_character(std::string_view text, char character) { return count_text(text, {&character, 1}); }

void replace_all(std::string& text, std::string_view old_text, std::string_view new_text) {
  // An empty old text would be found at the same place for ever.
  require(!old_text.empty());
  // The text stays untouched until the end, so the search never meets what was put in, and both
  // views may point into it.
  std::string replaced;
  size_t done = 0;
  for (size_t found = text.find(old_text); found != none; found = text.find(old_text, done)) {
    replaced.append(text, done, found - done).append(new_text);
    done = found + old_text.size();
  }
  text = std::move(replaced.append(text, done));
}

void remove_characters(std::string& text, std::string_view characters) {
  std::erase_if(text, [&](char character) { return characters.find(character) != none; });
}

void remove_spaces(std::string& text) { std::erase(text, ' '); }

std::string_view strip_left(std::string_view text) {
  // In a blank text nothing is found; min turns npos into the length, since substr throws for a
  // start beyond the end.
  return text.substr(std::min(text.find_first_not_of(white_space), text.size()));
}

std::string_view strip_right(std::string_view text) {
  const size_t last = text.find_last_not_of(white_space);
  return text.substr(0, last == none ? 0 : last + 1);
}

std::string_view strip_text(std::string_view text) { return strip_left(strip_right(text)); }

std::string make_unique_name(std::string name, size_t capacity,
                             const std::function<bool(const std::string&)>& acceptable) {
  constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  require(capacity > 0);
  // Each round makes room for one letter, tries A to Z behind the name, then keeps a random one so
  // that the next round has other names to try. With capacity 3, "abc" becomes "bc" and "bcA" is
  // tried first. Nothing but an accepted name ends the loop.
  while (!acceptable(name)) {
    while (name.size() >= capacity) name.erase(0, first_character(name).length);
    for (const char letter : letters)
      if (acceptable(name + letter)) return name + letter;
    name += letters[static_cast<size_t>(randomReal() * letters.size())];
  }
  return name;
}

void append_capped_line(std::string& report, std::string_view line) {
  constexpr size_t cap = 30000;
  constexpr size_t line_end_and_terminator = 3;
  // A report of 29990 bytes still takes a line of 6 (29999 in the sum) but not one of 7.
  if (report.size() + line.size() + line_end_and_terminator < cap) report.append(line).append("\r\n");
}

}  // namespace sombrelk
