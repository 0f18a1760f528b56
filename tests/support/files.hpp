#pragma once

// Files and bytes for tests, made without the code under test.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace sombrelk {

/// A new private folder that goes, with all in it, when this does.
class temporary_folder {
 public:
  temporary_folder();
  temporary_folder(const temporary_folder&) = delete;
  ~temporary_folder();

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + '/' + std::string(name); }

  /// The names of what it holds, sorted.
  std::vector<std::string> names() const;

 private:
  std::string path_;
};

/// Throws when there is no such file.
std::string contents_of(const std::string& file);
void make_file(const std::string& file, std::string_view contents);

/// The bytes that "61 62 00" spells.
std::string hex_bytes(std::string_view digits);

/// The bytes of a file, laid out by offset. They start as zeros.
class byte_image {
 public:
  explicit byte_image(std::size_t size) : bytes_(size, '\0') {}

  template <class Number>
  requires std::is_arithmetic_v<Number> byte_image& put(std::size_t offset, Number number) {
    return put_bytes(offset, {reinterpret_cast<const char*>(&number), sizeof number});
  }

  byte_image& put_bytes(std::size_t offset, std::string_view bytes);
  /// The text, and at `offset + capacity` the 16-bit count of unused places.
  byte_image& put_short_string(std::size_t offset, std::size_t capacity, std::string_view text);
  /// A length byte and the text.
  byte_image& put_long_string(std::size_t offset, std::string_view text);

  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

/// The number that stands at `offset`.
template <class Number>
Number number_at(std::string_view bytes, std::size_t offset) {
  Number number;
  std::memcpy(&number, &bytes.at(offset + sizeof number - 1) - (sizeof number - 1), sizeof number);
  return number;
}

}  // namespace sombrelk
