#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "compat/values/arrays.hpp"

namespace sombrelk {

/// A fixed number of characters, indexed from 0, for calls that fill a buffer. Its text ends at the first NUL or at
/// the capacity. One that is made without storage is "absent": it has capacity 0 and an empty text.
template <class Character>
class generic_buffer_type {
 public:
  using text_view = std::basic_string_view<Character>;

  generic_buffer_type() = default;
  explicit generic_buffer_type(Array<Character> characters) : characters_(std::move(characters)) {}

  /// A buffer of NULs in storage of its own.
  static generic_buffer_type zeroed(int32_t capacity) {
    return cleared(Array<Character>(index_range{0, capacity - 1}));
  }

  /// A buffer of NULs in the caller's memory, which must outlive it.
  static generic_buffer_type zeroed(std::span<Character> memory) {
    return cleared(Array<Character>(memory, {0, static_cast<int32_t>(memory.size()) - 1}));
  }

  int32_t capacity() const { return static_cast<int32_t>(characters_.size()); }
  Array<Character>& characters() { return characters_; }
  const Array<Character>& characters() const { return characters_; }
  text_view text() const { return {characters_.begin(), std::ranges::find(characters_, Character{})}; }

  /// Copies an array with the same bounds.
  void assign(const Array<Character>& source) { characters_.assign(source); }

  /// Overwrites the start, and adds no terminator. A text that does not fit is a program error.
  void put_text(text_view text) {
    require(text.size() <= characters_.size());
    std::ranges::copy(text, characters_.begin());
  }

 private:
  static generic_buffer_type cleared(Array<Character> characters) {
    std::ranges::fill(characters, Character{});
    return generic_buffer_type(std::move(characters));
  }

  Array<Character> characters_;
};

using char_buffer = generic_buffer_type<char>;
using wide_buffer = generic_buffer_type<char16_t>;

inline char_buffer new_zeroed_char_array(int32_t capacity) { return char_buffer::zeroed(capacity); }
inline wide_buffer new_zeroed_wchar_array(int32_t capacity) { return wide_buffer::zeroed(capacity); }
inline char_buffer zeroed_char_array_over_buffer(std::span<char> memory) { return char_buffer::zeroed(memory); }
inline wide_buffer zeroed_wchar_array_over_buffer(std::span<char16_t> memory) { return wide_buffer::zeroed(memory); }

inline int32_t c_string_length(const char_buffer& buffer) { return static_cast<int32_t>(buffer.text().size()); }
inline std::string c_buffer_to_text(const char_buffer& buffer) { return std::string(buffer.text()); }

/// A buffer for `length` characters and a terminator, holding `text`.
inline char_buffer text_to_c_buffer(std::string_view text, int32_t length) {
  auto buffer = new_zeroed_char_array(length + 1);
  buffer.put_text(text);
  return buffer;
}

/// Empty for null.
inline std::string zero_terminated_to_text(const char* characters) { return characters ? characters : ""; }

}  // namespace sombrelk
