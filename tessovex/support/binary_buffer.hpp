#pragma once

// Records as bytes: little-endian fields without padding. A string is a 32-bit count and so many bytes of UTF-8.

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace tessovex {

static_assert(std::endian::native == std::endian::little);

/// A field that travels as it lies in memory: a number, a GUID or an array of numbers.
template <class Field>
concept fixed_field = std::is_trivially_copyable_v<Field> && !std::is_pointer_v<Field>;

class BinaryBuffer {
 public:
  BinaryBuffer() = default;
  explicit BinaryBuffer(std::string_view bytes) : bytes_(bytes) {}
  explicit BinaryBuffer(size_t zero_count) : bytes_(zero_count, '\0') {}

  std::string_view bytes() const { return bytes_; }

  void append_bytes(std::string_view bytes) { bytes_ += bytes; }
  void append_string(std::u16string_view text);

  template <fixed_field Field>
  void append(const Field& field) {
    append_bytes({reinterpret_cast<const char*>(&field), sizeof field});
  }

 private:
  std::string bytes_;
};

/// A view on bytes. Each read starts at the caller's `offset`, advances it, and throws `std::out_of_range` rather than
/// go beyond the end.
class BinaryBufferSlice {
 public:
  explicit BinaryBufferSlice(std::string_view bytes) : bytes_(bytes) {}

  size_t size() const { return bytes_.size(); }

  std::string_view read_bytes(size_t& offset, size_t count) const;
  std::u16string read_string(size_t& offset) const;

  template <fixed_field Field>
  Field read(size_t& offset) const {
    Field field;
    std::memcpy(&field, read_bytes(offset, sizeof field).data(), sizeof field);
    return field;
  }

 private:
  std::string_view bytes_;
};

class Serializable {
 public:
  virtual ~Serializable() = default;

  /// Null when memory runs out.
  std::shared_ptr<BinaryBuffer> serialize() const;

  /// False for a version of the record that is not known. Short data throws, and leaves the fields read before it.
  virtual bool deserialize(const BinaryBufferSlice& slice, size_t& offset) = 0;

 private:
  virtual void append_fields(BinaryBuffer& buffer) const = 0;
};

}  // namespace tessovex
