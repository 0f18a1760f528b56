#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Positions in this file count bytes from 1, and 0 means "not found".

namespace sombrelk {

/// Inserts `source` before `position`. An empty text takes it at any position; otherwise a position outside
/// 1..length + 1 changes nothing.
void text_insert(std::string& text, int position, std::string_view source);

/// Removes `count` characters. A position outside the text changes nothing; a count past its end is a program error.
void text_delete(std::string& text, int position, int count);

enum class search_direction { forward, backward };

/// An empty pattern is found nowhere.
int search_text(std::string_view text, std::string_view pattern, search_direction direction);
int position_of_text(std::string_view text, std::string_view pattern);
int last_position_of_text(std::string_view text, std::string_view pattern);

/// Counts occurrences that do not overlap, up to the first `stop` (if that is not empty).
int count_occurrences(std::string_view text, std::string_view pattern, std::string_view stop);
int count_text(std::string_view text, std::string_view pattern);
int count_character(std::string_view text, char character);

/// Replaces from left to right, never inside what was put in. `old_text` must not be empty.
void replace_all(std::string& text, std::string_view old_text, std::string_view new_text);

/// Removes every byte that occurs in `characters`.
void remove_characters(std::string& text, std::string_view characters);
void remove_spaces(std::string& text);

/// The text without white space at its start, at its end, or at both.
std::string_view strip_left(std::string_view text);
std::string_view strip_right(std::string_view text);
std::string_view strip_text(std::string_view text);

/// `name` if it is acceptable, or else a variation that is, of at most `capacity` bytes: letters are appended, and
/// characters dropped from the front to make room for them.
std::string make_unique_name(std::string name, size_t capacity,
                             const std::function<bool(const std::string&)>& acceptable);

/// Appends `line` and CR LF to a report, unless that would bring the report to 30000 bytes.
void append_capped_line(std::string& report, std::string_view line);

}  // namespace sombrelk
