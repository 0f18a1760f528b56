#pragma once

#include <limits>
#include <string>
#include <type_traits>
#include <utility>

namespace sombrelk {

/// What a real holds until somebody gives it a value. It reaches files, so it is part of their formats.
inline constexpr float undefined_float = std::numeric_limits<float>::quiet_NaN();
inline constexpr double undefined_double = std::numeric_limits<double>::quiet_NaN();

/// What an array element starts as: NaN for reals, all ones for characters, else the type's own default.
template <class T>
constexpr T initial_value() {
  if constexpr (std::is_floating_point_v<T>)
    return std::numeric_limits<T>::quiet_NaN();
  else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, char16_t>)
    return static_cast<T>(-1);
  else
    return T();
}

template <class T>
inline constexpr T zero_of{};

/// A `T` that starts as `Start`, zero unless told otherwise, and is stored as a plain `T`. It is meant for the
/// elements of arrays, as in `StaticArray<Initial<float>, 1, 10>`: a lone member just takes an initialiser.
template <class T, const T& Start = zero_of<T>>
struct Initial {
  constexpr Initial() = default;
  constexpr Initial(T given) : value(std::move(given)) {}

  constexpr operator T&() { return value; }
  constexpr operator const T&() const { return value; }

  T value = Start;
};

}  // namespace sombrelk
