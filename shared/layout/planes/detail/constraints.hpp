#pragma once

// The constraints under which a layout can be optimised, and the lists of them that planes and compartments carry.

#include <cstdint>

#include "compat/records/stored.hpp"
#include "compat/values/arrays.hpp"

namespace sombrelk {

/// What the trackbar of a constraint moves.
enum class schuifbalk_type : std::uint8_t { constraint_limit, scaling_factor };

/// One constraint of the layout's table.
struct randvoorwaarde_type {
  ShortString<60> name;
  ShortString<15> abbreviation;
  std::int32_t ID = 0;
  std::int32_t group = 0;  ///< 0 none, 1 amount, 2 position, 3 area, 4 volume
  std::int32_t type = 0;   ///< 0 none, 1 min, 2 max, 3 in limit, 4 out limit, 5 exact
  double lower_limit = 0;
  double upper_limit = 0;
  double real = 1;
  schuifbalk_type trackbar_type = schuifbalk_type::scaling_factor;
  bool not_selected = false;
  StaticArray<std::int32_t, 1, 6> numbers;
  StaticArray<double, 1, 4> reals;
  STORED(name, abbreviation, ID, group, type, lower_limit, upper_limit, real, trackbar_type, not_selected, numbers,
         reals)
};
static_assert(binarySize<randvoorwaarde_type> == 173);

/// The elements of a new array of the type: what the arrays of an attachment hold until one of them is set.
template <class Elements>
const Elements& as_made() {
  static const Elements made;
  return made;
}

/// The constraints attached to one part: the IDs in slots 1..count, where 0 is a slot left by a removed constraint. A
/// ship has tens of thousands of compartments, few of which carry any: the arrays take memory once one changes, and a
/// reader that only looks reads them through a const reference.
struct randvoorwaarde_bij_onderdeel_type {
  HeldOnUse<StaticArray<std::int32_t, 1, 20>, as_made> constraint_IDs;
  std::int32_t count = 0;
  HeldOnUse<StaticArray<std::int32_t, 1, 10>, as_made> numbers;
  HeldOnUse<StaticArray<double, 1, 10>, as_made> reals;
  STORED(constraint_IDs, count, numbers, reals)

  friend bool operator==(const randvoorwaarde_bij_onderdeel_type&, const randvoorwaarde_bij_onderdeel_type&) = default;
};
static_assert(binarySize<randvoorwaarde_bij_onderdeel_type> == 204);

/// The constraints of the layout: entries 1..count are in use.
struct constraint_table {
  static constexpr std::int32_t capacity = 100;
  StaticArray<randvoorwaarde_type, 1, capacity> entries;
  std::int32_t count = 0;
};

inline constraint_table layout_constraints;

}  // namespace sombrelk
