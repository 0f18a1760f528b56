/*
 * Lays out, field by field, the stored form of three generations of appendage tables: a count,
 * three reals and a fixed number of slots. The first two differ only in their capacity, while the
 * third has a larger slot. The assertions tie each layout to its size in bytes, so a changed field
 * stops the build.
 */
#pragma once

// The records of the three older appendage files. Only their layouts are known, so no appendage is ever applied.

#include <array>
#include <cstdint>

#include "compat/records/stored.hpp"

namespace sombrelk {

/// The numbers with which every slot ends.
struct appendage_offsets {
  std::array<float, 8> values{};
  std::array<std::array<std::array<float, 2>, 8>, 4> point_groups{};
  STORED(values, point_groups)
};

struct appendage_slot_v1 {
  std::uint8_t code = 0;
  std::array<std::int16_t, 2> integers{};
  appendage_offsets offsets;
  STORED(code, integers, offsets)
};
// 1 for the code, 4 for the integers and 288 for the offsets, which are 8 + 4 * 8 * 2 = 72 floats.
static_assert(binarySize<appendage_slot_v1> == 293);

struct appendage_slot_v3 {
  std::array<ShortString<80>, 3> texts;
  std::uint8_t code = 0;
  std::array<std::int16_t, 4> integers{};
  std::array<float, 4> reals{};
  std::array<std::uint8_t, 4> bytes{};
  appendage_offsets offsets;
  STORED(texts, code, integers, reals, bytes, offsets)
};
static_assert(binarySize<appendage_slot_v3> == 563);

template <class Slot, std::int32_t Capacity>
struct stored_appendages {
  std::int16_t count = 0;
  std::array<float, 3> reals{};
  StaticArray<Slot, 1, Capacity> slots;
  STORED(count, reals, slots)
};

using hydfile_appendages_IOtype_v1 = stored_appendages<appendage_slot_v1, 8>;
using hydfile_appendages_IOtype_v2 = stored_appendages<appendage_slot_v1, 14>;
using hydfile_appendages_IOtype_v3 = stored_appendages<appendage_slot_v3, 30>;
// The count and reals take 2 + 12 = 14 bytes, and the slots 8 * 293 = 2344.
static_assert(binarySize<hydfile_appendages_IOtype_v1> == 2358);
static_assert(binarySize<hydfile_appendages_IOtype_v2> == 4116);
static_assert(binarySize<hydfile_appendages_IOtype_v3> == 16904);

}  // namespace sombrelk
