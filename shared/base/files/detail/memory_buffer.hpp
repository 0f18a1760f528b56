#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sombrelk {

/// A stream of records of one size, held in memory.
struct memory_buffer_type {
  std::size_t record_size = 1;
  std::size_t position = 0;  ///< the byte offset of the next read or write
  std::string data;
};

/// Empties the buffer.
void memory_buffer_rewrite(memory_buffer_type& buffer);
void memory_buffer_rewind(memory_buffer_type& buffer);
bool memory_buffer_at_end(const memory_buffer_type& buffer);

/// Overwrites or appends one record, which has the buffer's record size.
void memory_buffer_write(std::string_view record, memory_buffer_type& buffer);

/// The next record, good until the next write. Past the end that is a recoverable error.
std::string_view memory_buffer_read(memory_buffer_type& buffer);

/// Fills the buffer from a text file and rewinds it. CR LF arrives as LF, and Ctrl-Z ends the text. A file that
/// cannot be read is a recoverable error, and leaves the buffer empty.
void memory_buffer_load_file(const std::string& name, memory_buffer_type& buffer);

}  // namespace sombrelk
