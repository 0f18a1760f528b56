#pragma once

// The packed form of record files: little-endian, `binarySize` bytes to a value, no tags and no padding.
// Decoding checks nothing but sizes: an enumeration may come back holding no member (see `is_member`).

#include <cstddef>
#include <string>
#include <string_view>

#include "compat/records/bytes.hpp"
#include "compat/records/stored.hpp"

namespace sombrelk {

void writeShortString(std::string_view text, std::size_t capacity, ByteSink& sink);
void writeLongString(std::string_view text, std::size_t capacity, ByteSink& sink);

/// Stored text that is well-formed UTF-8 is taken as such, and any other as ISO 8859-1.
std::string readShortString(ByteSlice& bytes, std::size_t capacity);
std::string readLongString(ByteSlice& bytes, std::size_t capacity);

template <class T>
void encodeValue(const T& value, ByteSink& sink) {
  if constexpr (stored_kind::own_layout<T>)
    value.encode(sink);
  else if constexpr (stored_kind::record<T>)
    value.visit_stored([&](const auto&... fields) { (encodeValue(fields, sink), ...); });
  else if constexpr (stored_kind::array<T>)
    for (const auto& element : value) encodeValue(element, sink);
  else if constexpr (stored_kind::wrapper<T>)
    encodeValue(value.value, sink);
  else if constexpr (stored_kind::text<T>)
    (T::form == string_form::length_first ? writeLongString : writeShortString)(value, T::stored_capacity, sink);
  else if constexpr (stored_kind::filler<T>)
    sink.append_zeros(T::filler_size);
  else if constexpr (std::is_enum_v<T>)
    sink.append_number(static_cast<std::underlying_type_t<T>>(value));
  else
    sink.append_number(value);
}

template <class T>
void decodeValue(T& value, ByteSlice& bytes);

/// Bytes that are those of the initial elements leave an array without storage of its own take none.
template <class T>
void decode_held_on_use(T& value, ByteSlice& bytes) {
  static const std::string initial_bytes = [] {
    ByteSink sink;
    for (const auto& element : T::initial()) encodeValue(element, sink);
    return std::move(sink).contents();
  }();
  if (!value.is_held() && bytes.rest().starts_with(initial_bytes)) {
    bytes.take(initial_bytes.size());
    return;
  }
  for (auto& element : value) decodeValue(element, bytes);
}

/// Members that are not stored keep what they held. Running out of bytes is a recoverable error, after which `value`
/// holds the fields decoded so far.
template <class T>
void decodeValue(T& value, ByteSlice& bytes) {
  if constexpr (stored_kind::own_layout<T>)
    value.decode(bytes);
  else if constexpr (stored_kind::record<T>)
    value.visit_stored([&](auto&... fields) { (decodeValue(fields, bytes), ...); });
  else if constexpr (stored_kind::held_on_use<T>)
    decode_held_on_use(value, bytes);
  else if constexpr (stored_kind::array<T>)
    for (auto& element : value) decodeValue(element, bytes);
  else if constexpr (stored_kind::wrapper<T>)
    decodeValue(value.value, bytes);
  else if constexpr (stored_kind::text<T>)
    value = (T::form == string_form::length_first ? readLongString : readShortString)(bytes, T::stored_capacity);
  else if constexpr (stored_kind::filler<T>)
    bytes.take(T::filler_size);
  else if constexpr (std::is_enum_v<T>)
    value = static_cast<T>(bytes.take_number<std::underlying_type_t<T>>());
  else
    value = bytes.take_number<T>();
}

/// The packed form of one value.
template <class T>
std::string encoded(const T& value) {
  ByteSink sink;
  sink.reserve(binarySize<T>);
  encodeValue(value, sink);
  return std::move(sink).contents();
}

/// The next value of `bytes`.
template <class T>
T decoded(ByteSlice& bytes) {
  T value{};
  decodeValue(value, bytes);
  return value;
}

/// One alternative of a variant part of `Size` bytes: these fields, then zeros.
template <std::size_t Size, class... Fields>
void encode_variant(ByteSink& sink, const Fields&... fields) {
  constexpr std::size_t used = (binarySize<Fields> + ... + 0);
  static_assert(used <= Size);
  (encodeValue(fields, sink), ...);
  sink.append_zeros(Size - used);
}

template <std::size_t Size, class... Fields>
void decode_variant(ByteSlice& bytes, Fields&... fields) {
  static_assert((binarySize<Fields> + ... + 0) <= Size);
  [[maybe_unused]] ByteSlice part(bytes.take(Size));
  (decodeValue(fields, part), ...);
}

}  // namespace sombrelk
