#pragma once

// Bytes on their way to and from a file. A run of bytes is a `std::string` throughout the system.

#include <bit>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace sombrelk {

static_assert(std::endian::native == std::endian::little, "numbers are stored as this machine holds them");

/// Collects the bytes of the values encoded into it.
class ByteSink {
 public:
  void reserve(std::size_t more) { bytes_.reserve(bytes_.size() + more); }
  void append(std::string_view bytes) { bytes_.append(bytes); }
  void append_zeros(std::size_t count) { bytes_.append(count, '\0'); }

  template <class Number>
  requires std::is_arithmetic_v<Number>
  void append_number(Number number) { bytes_.append(reinterpret_cast<const char*>(&number), sizeof number); }

  std::size_t size() const { return bytes_.size(); }
  /// Forgets the bytes and keeps the room they took.
  void clear() { bytes_.clear(); }
  const std::string& contents() const& { return bytes_; }
  std::string contents() && { return std::move(bytes_); }

 private:
  std::string bytes_;
};

/// The bytes that are still to be decoded. It only looks at them: they must outlive it.
class ByteSlice {
 public:
  explicit ByteSlice(std::string_view bytes) : rest_(bytes) {}

  /// Takes `count` bytes from the front. Too few is a recoverable error, and takes none.
  std::string_view take(std::size_t count) {
    if (count > rest_.size()) fail_short(count);
    const auto front = rest_.substr(0, count);
    rest_.remove_prefix(count);
    return front;
  }

  /// A bool is true for any byte but 0.
  template <class Number>
  requires std::is_arithmetic_v<Number> Number take_number() {
    if constexpr (std::is_same_v<Number, bool>) {
      return take(1).front() != 0;
    } else {
      Number number;
      std::memcpy(&number, take(sizeof number).data(), sizeof number);
      return number;
    }
  }

  /// Returns `count`, a number from a file, once it is sure that so many elements of `element_size` bytes can follow.
  /// Otherwise that is a recoverable error.
  std::size_t checked_count(long long count, std::size_t element_size) const;

  std::size_t size() const { return rest_.size(); }
  bool empty() const { return rest_.empty(); }
  std::string_view rest() const { return rest_; }

 private:
  [[noreturn]] void fail_short(std::size_t count) const;

  std::string_view rest_;
};

/// As `ByteSlice::checked_count`, where `room` bytes are left.
std::size_t count_that_fits(long long count, std::size_t element_size, std::size_t room);

}  // namespace sombrelk
