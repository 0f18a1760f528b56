#include "compat/records/codec.hpp"

#include <fmt/format.h>

#include "compat/text/utf8.hpp"

namespace sombrelk {
namespace {

std::string stored_text(std::string_view text, std::size_t capacity, std::size_t largest_capacity) {
  require(capacity > 0 && capacity <= largest_capacity);
  return to_latin1(text).substr(0, capacity);
}

void expect_bytes(const ByteSlice& bytes, std::size_t count) {
  if (bytes.size() < count) throw recoverable_error("Unexpected EOF");
}

}  // namespace

void writeShortString(std::string_view text, std::size_t capacity, ByteSink& sink) {
  const auto stored = stored_text(text, capacity, UINT16_MAX);
  const auto unused = static_cast<std::uint16_t>(capacity - stored.size());
  sink.append(stored);
  sink.append_zeros(unused);
  sink.append_number(unused);
}

void writeLongString(std::string_view text, std::size_t capacity, ByteSink& sink) {
  const auto stored = stored_text(text, capacity, UINT8_MAX);
  sink.append_number(static_cast<std::uint8_t>(stored.size()));
  sink.append(stored);
  sink.append_zeros(capacity - stored.size());
}

std::string readShortString(ByteSlice& bytes, std::size_t capacity) {
  expect_bytes(bytes, capacity + 2);
  const auto area = bytes.take(capacity);
  const std::size_t unused = bytes.take_number<std::uint16_t>();
  if (unused > capacity)
    throw recoverable_error(fmt::format("Unused capacity {} is larger than capacity {}", unused, capacity));
  return from_utf8_or_latin1(area.substr(0, capacity - unused));
}

std::string readLongString(ByteSlice& bytes, std::size_t capacity) {
  expect_bytes(bytes, 1);
  const std::size_t length = bytes.take_number<std::uint8_t>();
  if (length > capacity) throw recoverable_error(fmt::format("Length {} is larger than capacity {}", length, capacity));
  expect_bytes(bytes, capacity);
  return from_utf8_or_latin1(bytes.take(capacity).substr(0, length));
}

}  // namespace sombrelk
