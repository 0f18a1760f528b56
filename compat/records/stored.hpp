#pragma once

// How a record declares what it stores. This is all that a header with records needs; codec.hpp and serializer.hpp
// turn them into bytes.
//
//     struct entry {
//       ShortString<20> name;
//       float weight = undefined_float;
//       std::vector<entry> children;  // not listed: lives in memory only
//       STORED(name, weight)
//     };
//     static_assert(binarySize<entry> == 26);
//
// A listed member is a number, a bool, an enumeration (as wide as its underlying type), an `Ordinal`, an `Initial`, a
// stored string, a `Filler`, a `StaticArray` or `std::array` of these, or another record. A record that goes through
// the serializer only may list a plain `std::string` too.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "compat/values/arrays.hpp"
#include "compat/values/initial.hpp"
#include "compat/values/ordinal.hpp"

#define STORED(...)                                                \
  static constexpr std::string_view stored_names = #__VA_ARGS__;   \
  template <class Visitor>                                         \
  constexpr auto visit_stored(Visitor&& visitor_of_fields) {       \
    return visitor_of_fields(__VA_ARGS__);                         \
  }                                                                \
  template <class Visitor>                                         \
  constexpr auto visit_stored(Visitor&& visitor_of_fields) const { \
    return visitor_of_fields(__VA_ARGS__);                         \
  }

namespace sombrelk {

enum class string_form { unused_count_last, length_first };

/// An ordinary UTF-8 text of any length that is stored in `Capacity` bytes of ISO 8859-1, cut without a word.
template <string_form Form, std::size_t Capacity>
struct stored_string : std::string {
  static constexpr string_form form = Form;
  static constexpr std::size_t stored_capacity = Capacity;
  static_assert(Capacity >= 1 && Capacity <= (Form == string_form::length_first ? 255 : 65535));

  using std::string::string;
  using std::string::operator=;
  stored_string() = default;
  stored_string(std::string text) : std::string(std::move(text)) {}
};

/// Stored as the text, zeros up to the capacity, and a 16-bit count of those zeros.
template <std::size_t Capacity>
using ShortString = stored_string<string_form::unused_count_last, Capacity>;

/// Stored as a length byte, the text, and zeros up to the capacity.
template <std::size_t Capacity>
using LongString = stored_string<string_form::length_first, Capacity>;

/// Bytes without a meaning: written as zeros, skipped when read.
template <std::size_t Size>
struct Filler {
  static constexpr std::size_t filler_size = Size;
  bool operator==(const Filler&) const = default;
};

/// The place of a link in a stored record. An address means nothing to the reader, so none is written.
using StoredLink = Filler<4>;

/// A spare flag. A file gets back the very byte that it gave; running programs exchange it as a bool.
struct ReservedFlag {
  std::uint8_t value = 0;
};

/// The kinds of thing that can be stored.
namespace stored_kind {

template <class T>
concept record = requires {
  T::stored_names;
};

/// A type that lays out its own bytes, such as a record with a variant part. It has a constant `stored_size`, and the
/// members `void encode(ByteSink&) const` and `void decode(ByteSlice&)`.
template <class T>
concept own_layout = requires {
  T::stored_size;
};

template <class T>
concept scalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <class T>
concept text = std::derived_from<T, std::string>;

template <class T>
concept filler = requires {
  T::filler_size;
};

/// What a file holds in the place of data that lie elsewhere: a filler, or the header of a list whose elements follow.
template <class T>
concept placeholder = filler<T> || requires {
  T::elements_follow;
};

/// `Ordinal`, `Initial` and `ReservedFlag`, which are stored as their `value`.
template <class T>
inline constexpr bool wrapper = std::is_same_v<T, ReservedFlag>;
template <std::int32_t Lo, std::int32_t Hi, class Storage>
inline constexpr bool wrapper<Ordinal<Lo, Hi, Storage>> = true;
template <class T, const T& Start>
inline constexpr bool wrapper<Initial<T, Start>> = true;

/// The number of elements of a fixed array, and 0 for anything else.
template <class T>
inline constexpr std::size_t array_length = 0;
template <class T, std::size_t Length>
inline constexpr std::size_t array_length<std::array<T, Length>> = Length;
template <class T, std::int32_t Lo, std::int32_t Hi, std::int32_t... ColumnBounds>
inline constexpr std::size_t array_length<StaticArray<T, Lo, Hi, ColumnBounds...>> =
    StaticArray<T, Lo, Hi, ColumnBounds...>::size();

template <class Elements, const Elements& (*Initial)()>
inline constexpr std::size_t array_length<HeldOnUse<Elements, Initial>> = Elements::size();

/// An array that holds storage only once it differs from its initial elements (`HeldOnUse`).
template <class T>
concept held_on_use = requires(T& value) {
  value.is_held();
  value.release();
};

template <class T>
concept array = array_length<T>
!= 0;

template <class T>
constexpr std::size_t size_of();

struct size_of_fields {
  template <class... Fields>
  constexpr auto operator()(const Fields&...) const {
    return std::integral_constant<std::size_t, (size_of<Fields>() + ...)>();
  }
};

template <class T>
constexpr std::size_t size_of() {
  if constexpr (own_layout<T>)
    return T::stored_size;
  else if constexpr (record<T>)
    return decltype(std::declval<const T&>().visit_stored(size_of_fields()))::value;
  else if constexpr (array<T>)
    return array_length<T> * size_of<typename T::value_type>();
  else if constexpr (wrapper<T>)
    return size_of<decltype(T::value)>();
  else if constexpr (text<T>)
    return T::stored_capacity + (T::form == string_form::length_first ? 1 : 2);
  else if constexpr (filler<T>)
    return T::filler_size;
  else {
    static_assert(scalar<T>, "this type has no stored form");
    return sizeof(T);
  }
}

}  // namespace stored_kind

/// The bytes that a `T` takes in a file: its stored fields in order, with nothing between them.
template <class T>
inline constexpr std::size_t binarySize = stored_kind::size_of<T>();

}  // namespace sombrelk
