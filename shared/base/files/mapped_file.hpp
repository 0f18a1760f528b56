#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/file_mapping.hpp"

namespace sombrelk {

/// A file seen as one block of memory: mapped, or in heap mode gathered in memory and saved by `MMfile_close`.
struct MMfile_type {
  bool read_only = false;
  platform::file_mapping mapping;
  std::string heap_file;  ///< the name to save `heap` under; empty outside heap mode
  std::string heap;
};

/// As the size of `MMfile_open`: start from nothing, and grow with every pointer that is asked for.
inline constexpr std::int32_t MMfile_heap_mode = -1;

/// Maps the first `size` bytes, or with 0 the whole file, which must then not be empty. A file that is opened for
/// writing is made or lengthened as needed. False on failure, without a message. With `trap` it is a program error
/// that names `caller`, for finding out who opens files this way.
bool MMfile_open(MMfile_type& file, const std::string& name, bool read_only, std::int32_t size, bool trap = false,
                 std::string_view caller = {});
bool MMfile_open_for_reading(MMfile_type& file, const std::string& name, bool trap = false,
                             std::string_view caller = {});

/// The address of `length` bytes at `offset`; null when they are not all in the file. It is good until the file is
/// closed, or in heap mode until the block grows beyond two million bytes. A read-only file must not be written.
char* MMfile_pointer(MMfile_type& file, std::int64_t offset, std::int64_t length);

/// Harmless when the file is not open. Throws `recoverable_error` when a heap block cannot be saved.
void MMfile_close(MMfile_type& file);

}  // namespace sombrelk
