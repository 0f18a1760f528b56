#pragma once

// The compact form in which running programs share records. It is the packed form of codec.hpp, but that a text is its
// length and its UTF-8 bytes, an enumeration (a `bounded_enum`) one byte that must name a member, and that fillers and
// the headers of lists are left out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compat/records/bytes.hpp"
#include "compat/records/stored.hpp"

namespace sombrelk {
namespace serializer_detail {

/// The name of a type, without its namespace, from the signature of `type_name`.
std::string_view name_in_signature(std::string_view signature);

template <class T>
std::string_view type_name() {
  return name_in_signature(__PRETTY_FUNCTION__);
}

void write_text(std::string_view text, ByteSink& sink);

[[noreturn]] void fail_no_member(std::int32_t number, std::string_view enumeration);

template <class T>
void write(const T& value, ByteSink& sink) {
  if constexpr (stored_kind::placeholder<T>)
    return;
  else if constexpr (std::is_same_v<T, ReservedFlag>)
    sink.append_number(value.value != 0);
  else if constexpr (stored_kind::record<T>)
    value.visit_stored([&](const auto&... fields) { (write(fields, sink), ...); });
  else if constexpr (stored_kind::array<T>)
    for (const auto& element : value) write(element, sink);
  else if constexpr (stored_kind::wrapper<T>)
    write(value.value, sink);
  else if constexpr (stored_kind::text<T>)
    write_text(value, sink);
  else if constexpr (std::is_enum_v<T>)
    sink.append_number(static_cast<std::uint8_t>(is_member(value) ? ord(value) : UINT8_MAX));
  else
    sink.append_number(value);
}

}  // namespace serializer_detail

/// A position in serialized bytes, which must outlive it. Damage is a recoverable error that names the field.
class serialized_input {
 public:
  explicit serialized_input(std::string_view bytes) : bytes_(bytes), total_(bytes.size()) {}

  /// The bytes not yet read.
  const ByteSlice& rest() const { return bytes_; }

  /// Reads one record and stays behind it. Members that are not stored keep what they held; after an error the record
  /// holds the fields read so far, and the message calls it `type_name`.
  template <class T>
  void deserialize_record_part(T& record, std::string_view type_name = serializer_detail::type_name<T>()) {
    root_type_ = type_name;
    path_.clear();
    read(record);
  }

  /// Fails unless all the bytes have been read.
  void expect_end() const;

 private:
  /// A step on the way from the root: field `index` of the list `names`, or element `index` of an array.
  struct path_step {
    enum { field, element, bounded_element } kind;
    std::string_view names;
    std::size_t index = 0;
  };

  template <class T>
  void read(T& value) {
    if constexpr (stored_kind::placeholder<T>) {
      return;
    } else if constexpr (std::is_same_v<T, ReservedFlag>) {
      bool flag = false;
      read(flag);
      value.value = flag;
    } else if constexpr (stored_kind::record<T>) {
      path_.push_back({path_step::field, T::stored_names});
      value.visit_stored([this](auto&... fields) { ((this->read(fields), ++path_.back().index), ...); });
      path_.pop_back();
    } else if constexpr (stored_kind::array<T>) {
      constexpr bool has_bounds = requires { T::lo; };
      path_.push_back({has_bounds ? path_step::bounded_element : path_step::element});
      for (auto& element : value) {
        read(element);
        ++path_.back().index;
      }
      path_.pop_back();
    } else if constexpr (stored_kind::wrapper<T>) {
      read(value.value);
    } else if constexpr (stored_kind::text<T>) {
      value = read_text();
    } else if constexpr (std::is_enum_v<T>) {
      value = static_cast<T>(read_member(serializer_detail::type_name<T>, member_count<T>));
    } else {
      if (bytes_.size() < sizeof value) fail_within_number(number_word<T>(), sizeof value);
      value = bytes_.take_number<T>();
    }
  }

  template <class T>
  static std::string_view number_word() {
    if constexpr (std::is_same_v<T, std::uint32_t>) return "uint";
    if constexpr (std::is_same_v<T, std::uint8_t>) return "ubyte";
    return serializer_detail::type_name<T>();
  }

  std::string_view read_text();
  std::uint64_t read_length();
  std::uint8_t read_member(std::string_view (*enumeration_name)(), std::int32_t members);
  std::string path() const;
  [[noreturn]] void fail_within_number(std::string_view type, std::size_t needed);
  [[noreturn]] void fail_empty(std::string_view leaf, std::string_view type, std::size_t got, std::size_t needed) const;

  ByteSlice bytes_;
  std::size_t total_;
  std::string_view root_type_;
  std::vector<path_step> path_;
};

template <class T>
std::string serialize_record(const T& record) {
  ByteSink sink;
  serializer_detail::write(record, sink);
  return std::move(sink).contents();
}

/// Fails with a recoverable error when an enumeration among the stored fields of `value` holds no member, as one that
/// comes from a file may.
template <class T>
void expect_members(const T& value) {
  if constexpr (stored_kind::record<T>) {
    value.visit_stored([](const auto&... fields) { (expect_members(fields), ...); });
  } else if constexpr (stored_kind::array<T>) {
    for (const auto& element : value) expect_members(element);
  } else if constexpr (std::is_enum_v<T>) {
    if (!is_member(value)) serializer_detail::fail_no_member(ord(value), serializer_detail::type_name<T>());
  }
}

/// Reads a record that takes all of `bytes`.
template <class T>
void deserialize_record(std::string_view bytes, T& record) {
  serialized_input input(bytes);
  input.deserialize_record_part(record);
  input.expect_end();
}

}  // namespace sombrelk
