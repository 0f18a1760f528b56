#pragma once

// A table of keys says, for one group code, which item holds which field and in what form. The reader looks a line up
// in it, and the writer walks it from top to bottom. A table refers to the fields of one record.

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "compat/values/arrays.hpp"
#include "settings/keys/detail/key_value.hpp"

namespace sombrelk {

struct key_entry;
using key_table = std::vector<key_entry>;

/// Stands for the item code of a key that has none: it is written without one, and read whatever a line has there.
inline constexpr std::nullopt_t any_item = std::nullopt;

struct single_key {
  std::optional<std::int32_t> item;
  key_value value;
};

/// Keys that are always read, but written only when `written`.
struct optional_keys {
  bool written;
  key_table keys;
};

/// How a line tells to which element of a list it belongs.
enum class element_address {
  number,          ///< the number follows the item code, and becomes the count
  nearest_number,  ///< the number follows the item code, and is brought within the bounds; there is no count
  running,         ///< an element's first key opens the next one, counting on from file to file; the count has a key
  appended,        ///< an element's first key adds one to the count
};

/// The keys of the elements of an array.
struct key_list {
  element_address address;
  const void* array;  ///< tells the lists apart
  index_range bounds;
  index_range written;
  std::int32_t* count;  ///< null where the lines do not set it
  std::function<key_table(std::int32_t)> keys_of_element;
};

/// A list within an element. Its lines have the item code `item`, and their own item code behind the element's number.
struct nested_list {
  std::int32_t item;
  key_list list;
};

struct key_entry {
  key_entry(std::optional<std::int32_t> item, key_value value) : kind(single_key{item, std::move(value)}) {}
  key_entry(std::int32_t item, key_list list) : kind(nested_list{item, std::move(list)}) {}
  key_entry(key_list list) : kind(std::move(list)) {}
  key_entry(optional_keys keys) : kind(std::move(keys)) {}

  std::variant<single_key, optional_keys, key_list, nested_list> kind;
};

namespace key_forms {

inline optional_keys written_if(bool condition, key_table keys) { return {condition, std::move(keys)}; }

/// The list of `array`, of which `keys_of` gives the table for one element.
template <class Elements, class KeysOf>
key_list list_of(element_address address, Elements& array, index_range written, std::int32_t* count, KeysOf keys_of) {
  return {address, &array, {Elements::lo, Elements::hi},
          written, count,  [&array, keys_of](std::int32_t number) -> key_table { return keys_of(array[number]); }};
}

template <class Elements, class KeysOf>
key_list numbered(std::int32_t& count, Elements& array, KeysOf keys_of) {
  return list_of(element_address::number, array, {1, count}, &count, keys_of);
}

template <class Elements, class KeysOf>
key_list running(std::int32_t written, Elements& array, KeysOf keys_of) {
  return list_of(element_address::running, array, {1, written}, nullptr, keys_of);
}

template <class Elements, class KeysOf>
key_list appended(std::int32_t& count, Elements& array, KeysOf keys_of) {
  return list_of(element_address::appended, array, {1, count}, &count, keys_of);
}

}  // namespace key_forms

}  // namespace sombrelk
