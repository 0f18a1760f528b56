#pragma once

// Sets of small numbers, one bit to a value. Including or excluding a value outside the range is a program error;
// asking for one is not.

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "compat/errors.hpp"
#include "compat/values/ordinal.hpp"

namespace sombrelk {
namespace set_detail {

constexpr std::size_t word_count(std::int64_t lo, std::int64_t hi) {
  require(lo < hi, "");
  return static_cast<std::size_t>(hi - lo) / 32 + 1;
}

/// The set operations on `Bits`, which has the members `lo`, `hi` and `words`.
template <class Element, class Bits>
class bit_set {
 public:
  constexpr void include(Element value) {
    const auto place = checked_place(value);
    bits_.words[place / 32] |= 1U << (place % 32);
  }

  constexpr void exclude(Element value) {
    const auto place = checked_place(value);
    bits_.words[place / 32] &= ~(1U << (place % 32));
  }

  constexpr bool contains(Element value) const {
    const auto place = number_of(value) - bits_.lo;
    return place >= 0 && number_of(value) <= bits_.hi && ((bits_.words[place / 32] >> (place % 32)) & 1) != 0;
  }

  constexpr std::size_t count() const {
    std::size_t members = 0;
    for (const auto word : bits_.words) members += std::popcount(word);
    return members;
  }

  constexpr void clear() {
    for (auto& word : bits_.words) word = 0;
  }

  /// In rising order.
  std::vector<Element> members() const {
    std::vector<Element> found;
    for (std::int64_t number = bits_.lo; number <= bits_.hi; ++number)
      if (contains(static_cast<Element>(number))) found.push_back(static_cast<Element>(number));
    return found;
  }

 protected:
  static constexpr std::int64_t number_of(Element value) {
    if constexpr (std::is_same_v<Element, char>)
      return static_cast<unsigned char>(value);
    else
      return static_cast<std::int64_t>(value);
  }

  Bits bits_;

 private:
  constexpr std::int64_t checked_place(Element value) const {
    require(number_of(value) >= bits_.lo, "Set underflow");
    require(number_of(value) <= bits_.hi, "Set overflow");
    return number_of(value) - bits_.lo;
  }
};

template <class T>
constexpr std::array<std::int32_t, 2> bounds_of() {
  if constexpr (bounded_enum<T>)
    return {0, member_count<T> - 1};
  else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, std::uint8_t>)
    return {0, 255};
  else
    return {T::lo, T::hi};
}

template <class T>
struct bits_in_place {
  static constexpr std::int32_t lo = bounds_of<T>()[0];
  static constexpr std::int32_t hi = bounds_of<T>()[1];
  std::array<std::uint32_t, word_count(lo, hi)> words{};
};

struct bits_on_heap {
  std::int32_t lo = 0;
  std::int32_t hi = 0;
  std::vector<std::uint32_t> words;
};

}  // namespace set_detail

/// A set of characters, bytes, values of an `Ordinal` or members of a `bounded_enum`. It holds nothing but its bits.
template <class T>
class Set_ct : public set_detail::bit_set<T, set_detail::bits_in_place<T>> {
 public:
  constexpr Set_ct() = default;

  constexpr Set_ct(std::initializer_list<T> values) {
    for (const T value : values) this->include(value);
  }

  /// The values `first` to `last`; none when `last` lies before `first`.
  static constexpr Set_ct range(T first, T last) {
    Set_ct set;
    for (auto number = Set_ct::number_of(first); number <= Set_ct::number_of(last); ++number)
      set.include(static_cast<T>(number));
    return set;
  }

  constexpr Set_ct& operator+=(const Set_ct& other) {
    for (std::size_t i = 0; i < other.bits_.words.size(); ++i) this->bits_.words[i] |= other.bits_.words[i];
    return *this;
  }

  friend constexpr Set_ct operator+(Set_ct left, const Set_ct& right) { return left += right; }
  constexpr bool operator==(const Set_ct& other) const { return this->bits_.words == other.bits_.words; }
};

/// A set of the numbers `lo` to `hi`, where `lo` lies below `hi`.
class Set_rt : public set_detail::bit_set<std::int32_t, set_detail::bits_on_heap> {
 public:
  Set_rt(std::int32_t lo, std::int32_t hi) {
    bits_ = {lo, hi, std::vector<std::uint32_t>(set_detail::word_count(lo, hi))};
  }
};

}  // namespace sombrelk
