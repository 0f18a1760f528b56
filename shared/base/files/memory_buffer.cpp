/*
 * Keeps fixed-size records in a string, with one position that reading and writing share and
 * advance. Rewind between writing records and reading them back.
 */
#include "base/files/detail/memory_buffer.hpp"

#include "base/files/safe_save.hpp"
#include "base/text/text_editing.hpp"
#include "compat/records/bytes.hpp"

namespace sombrelk {

void memory_buffer_rewrite(memory_buffer_type& buffer) {
  buffer.data.clear();
  memory_buffer_rewind(buffer);
}

void memory_buffer_rewind(memory_buffer_type& buffer) { buffer.position = 0; }

bool memory_buffer_at_end(const memory_buffer_type& buffer) { return buffer.position >= buffer.data.size(); }

void memory_buffer_write(std::string_view record, memory_buffer_type& buffer) {
  require(record.size() == buffer.record_size);
  // Overwrites inside the data and appends at its end: with records of 4 bytes and 8 bytes of
  // data, position 4 replaces the second record and position 8 adds a third.
  buffer.data.replace(buffer.position, record.size(), record);
  buffer.position += record.size();
}

// The result is a view into the buffer, so use it before the data changes.
std::string_view memory_buffer_read(memory_buffer_type& buffer) {
  ByteSlice bytes(buffer.data);
  bytes.take(buffer.position);
  const auto record = bytes.take(buffer.record_size);
  buffer.position += record.size();
  return record;
}

void memory_buffer_load_file(const std::string& name, memory_buffer_type& buffer) {
  constexpr char end_of_text = '\x1A';
  // Emptied first, so a failed load leaves no old data.
  memory_buffer_rewrite(buffer);
  const auto bytes = load_file(name);
  buffer.data = bytes.substr(0, bytes.find(end_of_text));
  replace_all(buffer.data, "\r\n", "\n");
}

}  // namespace sombrelk
