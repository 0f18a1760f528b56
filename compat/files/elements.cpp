/*
 * Stores and fetches a lone text through memory: a write packs it into a ByteSink and passes the
 * result to the file in one call, and a read fetches its bytes before decoding them. Reader and
 * writer must agree on the capacity.
 */
#include "compat/files/elements.hpp"

namespace sombrelk {

void writeShortStringToFile(std::string_view text, std::size_t capacity, file_stream& file) {
  ByteSink sink;
  writeShortString(text, capacity, sink);
  file.write(sink.contents());
}

void writeLongStringToFile(std::string_view text, std::size_t capacity, file_stream& file) {
  ByteSink sink;
  writeLongString(text, capacity, sink);
  file.write(sink.contents());
}

std::string readShortStringFromFile(std::size_t capacity, file_stream& file) {
  const auto stored = file.read(capacity + sizeof(std::uint16_t));
  ByteSlice bytes(stored);
  return readShortString(bytes, capacity);
}

std::string readLongStringFromFile(std::size_t capacity, file_stream& file) {
  const auto stored = file.read(sizeof(std::uint8_t) + capacity);
  ByteSlice bytes(stored);
  return readLongString(bytes, capacity);
}

}  // namespace sombrelk
