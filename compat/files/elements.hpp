#pragma once

// Values in their packed form, at the position of an open file. Each call is one transfer.

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "compat/files/file_stream.hpp"
#include "compat/records/codec.hpp"

namespace sombrelk {

template <class T>
void writeElement(file_stream& file, const T& value) {
  file.write(encoded(value));
}

/// A file that ends within the value is a recoverable error.
template <class T>
void readElement(file_stream& file, T& value) {
  const auto stored = file.read(binarySize<T>);
  ByteSlice bytes(stored);
  decodeValue(value, bytes);
}

template <class Range>
void writeElements(file_stream& file, const Range& values) {
  ByteSink sink;
  sink.reserve(std::size(values) * binarySize<typename Range::value_type>);
  for (const auto& value : values) encodeValue(value, sink);
  file.write(sink.contents());
}

/// Reads `count` values. The count may come from the file: it is checked against what is left before it is used.
template <class T>
std::vector<T> readElements(file_stream& file, std::int64_t count) {
  const auto checked = count_that_fits(count, binarySize<T>, file.remaining());
  const auto stored = file.read(checked * binarySize<T>);
  ByteSlice bytes(stored);
  std::vector<T> values(checked);
  for (auto& value : values) decodeValue(value, bytes);
  return values;
}

/// A lone text, in the form of a `ShortString` or `LongString` of that capacity.
void writeShortStringToFile(std::string_view text, std::size_t capacity, file_stream& file);
void writeLongStringToFile(std::string_view text, std::size_t capacity, file_stream& file);
std::string readShortStringFromFile(std::size_t capacity, file_stream& file);
std::string readLongStringFromFile(std::size_t capacity, file_stream& file);

}  // namespace sombrelk
