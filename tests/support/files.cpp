/*
 * Gives tests scratch folders and files with exact bytes. `temporary_folder` owns a folder on disk
 * from constructor to destructor, and the file functions work in binary, so no byte is translated.
 * `byte_image` keeps its size: its string helpers go through `put_bytes`, which checks the bounds.
 */
#include "tests/support/files.hpp"

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sombrelk {

temporary_folder::temporary_folder() : path_(std::filesystem::temp_directory_path() / "sombrelk-XXXXXX") {
  // `mkdtemp` replaces the six X's in place, so `path_` names the real folder only after this
  // call.
  if (!mkdtemp(path_.data())) throw std::runtime_error("cannot make " + path_);
}

temporary_folder::~temporary_folder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> temporary_folder::names() const {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) found.push_back(entry.path().filename());
  std::ranges::sort(found);
  return found;
}

std::string contents_of(const std::string& file) {
  const std::ifstream input(file, std::ios::binary);
  if (!input) throw std::runtime_error("cannot read " + file);
  std::ostringstream contents;
  contents << input.rdbuf();
  return contents.str();
}

void make_file(const std::string& file, std::string_view contents) {
  // The flush brings out a write error while the stream's state can still be tested.
  if (!(std::ofstream(file, std::ios::binary) << contents << std::flush))
    throw std::runtime_error("cannot write " + file);
}

std::string hex_bytes(std::string_view digits) {
  std::istringstream input{std::string(digits)};
  std::string bytes;
  for (unsigned byte = 0; input >> std::hex >> byte;) bytes += static_cast<char>(byte);
  return bytes;
}

byte_image& byte_image::put_bytes(std::size_t offset, std::string_view bytes) {
  // `replace` would lengthen the string for bytes that run past its end, so the check comes first.
  if (offset + bytes.size() > bytes_.size()) throw std::out_of_range("beyond the end of the image");
  bytes_.replace(offset, bytes.size(), bytes);
  return *this;
}

// With capacity 16, "abc" fills offsets 0 to 2 and the count 13 goes to offset 16. The text must
// not be longer than the capacity.
byte_image& byte_image::put_short_string(std::size_t offset, std::size_t capacity, std::string_view text) {
  return put_bytes(offset, text).put(offset + capacity, static_cast<std::uint16_t>(capacity - text.size()));
}

byte_image& byte_image::put_long_string(std::size_t offset, std::string_view text) {
  return put(offset, static_cast<std::uint8_t>(text.size())).put_bytes(offset + 1, text);
}

}  // namespace sombrelk
