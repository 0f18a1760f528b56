#pragma once

// Subranges of the integers, and stepping through enumerations.

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "compat/errors.hpp"

namespace sombrelk {

/// An integer that starts at `Lo` and is stored as a `Storage`. The bounds are the range of a set of such values, and
/// are not enforced: files hold values outside them. Only a value too large for `Storage` is a (recoverable) error.
template <std::int32_t Lo, std::int32_t Hi, std::signed_integral Storage = std::int32_t>
struct Ordinal {
  static constexpr std::int32_t lo = Lo;
  static constexpr std::int32_t hi = Hi;

  constexpr Ordinal() = default;
  constexpr Ordinal(std::int64_t given) : value(static_cast<Storage>(given)) {
    if (given < std::numeric_limits<Storage>::min()) throw recoverable_error("Conversion negative overflow");
    if (given > std::numeric_limits<Storage>::max()) throw recoverable_error("Conversion positive overflow");
  }

  constexpr operator std::int32_t() const { return value; }
  constexpr Ordinal& operator++() { return *this = std::int64_t{value} + 1; }

  Storage value = Lo;
};

/// A subrange that is stored in one signed byte.
template <std::int8_t Lo, std::int8_t Hi>
using OrdinalPacked = Ordinal<Lo, Hi, std::int8_t>;

/// An enumeration whose members are numbered from 0 without gaps, and which names its last one:
///
///     enum class side : std::uint8_t { port, starboard };
///     constexpr side last_member(side) { return side::starboard; }
template <class E>
concept bounded_enum = std::is_enum_v<E> && requires(E member) {
  { last_member(member) } -> std::same_as<E>;
};

/// The number of a member.
template <class E>
requires std::is_enum_v<E>
constexpr std::int32_t ord(E member) { return static_cast<std::int32_t>(member); }

template <bounded_enum E>
inline constexpr std::int32_t member_count = ord(last_member(E{})) + 1;

/// False for a number from a file that no member has.
template <bounded_enum E>
constexpr bool is_member(E value) {
  return ord(value) >= 0 && ord(value) < member_count<E>;
}

/// The member `steps` further on, stopping at the first and the last. `succ(E{}, n)` is the member nearest to n.
template <bounded_enum E>
constexpr E succ(E member, std::int64_t steps = 1) {
  return static_cast<E>(std::clamp<std::int64_t>(ord(member) + steps, 0, member_count<E> - 1));
}

template <bounded_enum E>
constexpr E pred(E member, std::int64_t steps = 1) {
  return succ(member, -steps);
}

}  // namespace sombrelk
