/*
 * Presents a file as one block of memory, either mapped or collected in a string. `MMfile_open`
 * picks the mode, and a non-empty `heap_file` marks heap mode for the pointer and close functions.
 */
#include "base/files/mapped_file.hpp"

#include <fmt/format.h>

#include <limits>
#include <utility>

#include "base/files/file_operations.hpp"
#include "base/files/safe_save.hpp"

namespace sombrelk {
namespace {

constexpr std::size_t first_heap_capacity = 2'000'000;
constexpr std::int64_t largest_heap = std::numeric_limits<std::int32_t>::max();

// Compares with `size - offset` because `offset + length` could overflow. With size 10 and offset
// 8, a length of 2 fits and 3 does not.
bool lies_within(std::int64_t offset, std::int64_t length, std::int64_t size) {
  return offset >= 0 && length >= 0 && offset <= size && length <= size - offset;
}

}  // namespace

bool MMfile_open(MMfile_type& file, const std::string& name, bool read_only, std::int32_t size, bool trap,
                 std::string_view caller) {
  if (trap) {
    fmt::print(stderr, "MMfile trap! Called from {}. Bailing out.\n", caller);
    fail_assertion("MMfile trap");
  }
  MMfile_close(file);
  file.read_only = read_only;
  if (size != MMfile_heap_mode) {
    // Any negative size other than the heap mode leaves the mapping empty, so the call returns
    // false.
    if (size >= 0) file.mapping = platform::file_mapping(name, !read_only, size);
    return static_cast<bool>(file.mapping);
  }
  // Writing waits until the close, so permission is checked now.
  if (!(read_only ? file_exists(name) : file_is_writable(name))) return false;
  file.heap_file = name;
  file.heap.reserve(first_heap_capacity);
  return true;
}

bool MMfile_open_for_reading(MMfile_type& file, const std::string& name, bool trap, std::string_view caller) {
  return MMfile_open(file, name, true, 0, trap, caller);
}

char* MMfile_pointer(MMfile_type& file, std::int64_t offset, std::int64_t length) {
  if (file.heap_file.empty()) {
    const auto bytes = file.mapping.bytes();
    return lies_within(offset, length, std::ssize(bytes)) ? bytes.data() + offset : nullptr;
  }
  if (!lies_within(offset, length, largest_heap)) return nullptr;
  // The block grows but never shrinks: at 100 bytes, offset 90 and length 20 extend it to 110,
  // with zeros in the new part.
  if (offset + length > std::ssize(file.heap)) file.heap.resize(offset + length);
  return file.heap.data() + offset;
}

void MMfile_close(MMfile_type& file) {
  // The state is reset before saving, so if the save throws, the file is already closed and a
  // second close does not retry.
  const auto closed = std::exchange(file, {});
  if (!closed.heap_file.empty() && !closed.read_only) save_file(closed.heap_file, closed.heap);
}

}  // namespace sombrelk
