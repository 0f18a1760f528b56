#pragma once

// Single bits of any plain value. Bit n is bit n mod 8 of byte n div 8.

#include <cstdint>
#include <type_traits>

#include "compat/errors.hpp"

namespace sombrelk {

template <class T>
requires std::is_trivially_copyable_v<T>
bool bitTest(const T& value, std::uint32_t bit) {
  require(bit < 8 * sizeof value, "");
  return (reinterpret_cast<const unsigned char*>(&value)[bit / 8] >> (bit % 8)) & 1;
}

/// Inverts the bit and returns what it was.
template <class T>
bool testAndComplement(T& value, std::uint32_t bit) {
  const bool was_set = bitTest(value, bit);
  reinterpret_cast<unsigned char*>(&value)[bit / 8] ^= 1U << (bit % 8);
  return was_set;
}

/// Sets the bit and returns what it was.
template <class T>
bool testAndSet(T& value, std::uint32_t bit) {
  return bitTest(value, bit) || testAndComplement(value, bit);
}

/// Clears the bit and returns what it was.
template <class T>
bool testAndReset(T& value, std::uint32_t bit) {
  return bitTest(value, bit) && testAndComplement(value, bit);
}

constexpr bool odd(std::int64_t number) { return (number & 1) != 0; }

}  // namespace sombrelk
