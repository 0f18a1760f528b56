#pragma once

// The ".sca" file: the damage cases that the loading-conditions module kept. Its first byte tells the layout: the
// version, or in the oldest the length of a name.

#include <cstdint>
#include <vector>

#include "compat/records/stored.hpp"

namespace sombrelk {

inline constexpr char sca_extension[] = ".sca";

struct sca_record_v0 {
  static constexpr std::int32_t capacity = 50;

  LongString<28> name;
  bool Loading_use = true;
  std::uint16_t number_of_compartments = 0;
  StaticArray<std::uint16_t, 1, capacity> compartment_numbers;  ///< ID numbers
  STORED(name, Loading_use, number_of_compartments, compartment_numbers)
};
static_assert(binarySize<sca_record_v0> == 132);

struct sca_record_v100 {
  static constexpr std::int32_t capacity = 50;

  std::int32_t version = 100;
  LongString<28> name, second_text;
  bool Loading_use = true, sca_flag_1 = true, sca_flag_2 = true;
  std::int32_t sca_integer_1 = 0, sca_integer_2 = 0;
  float sca_real_1 = 0, sca_real_2 = 0, sca_real_3 = 0, sca_real_4 = 0;
  bool more_compartment_damage = false;
  bool sca_flag_b = false, sca_flag_c = false, sca_flag_d = false, sca_flag_e = false, sca_flag_f = false;
  std::int32_t number_of_compartments = 0;
  std::int32_t sca_integer_4 = 0, sca_integer_5 = 0;
  StaticArray<std::uint16_t, 1, capacity> compartment_numbers;
  STORED(version, name, second_text, Loading_use, sca_flag_1, sca_flag_2, sca_integer_1, sca_integer_2, sca_real_1,
         sca_real_2, sca_real_3, sca_real_4, more_compartment_damage, sca_flag_b, sca_flag_c, sca_flag_d, sca_flag_e,
         sca_flag_f, number_of_compartments, sca_integer_4, sca_integer_5, compartment_numbers)
};
static_assert(binarySize<sca_record_v100> == 207);

/// The last two layouts differ only in their room for compartments.
template <std::int32_t Version, std::int32_t Capacity>
struct sca_record {
  static constexpr std::int32_t capacity = Capacity;

  std::int32_t version = Version;
  LongString<28> name, second_text;
  bool Loading_use = true, sca_flag_1 = true, sca_flag_2 = true, sca_flag_3 = true;
  std::int32_t sca_integer_1 = 0, sca_integer_2 = 0, sca_integer_3 = 0;
  float sca_real_1 = 0, sca_real_2 = 0, sca_real_3 = 0, sca_real_4 = 0, sca_real_5 = 0;
  bool more_compartment_damage = false;
  bool sca_flag_b = false, sca_flag_c = false, sca_flag_d = false, sca_flag_e = false, sca_flag_f = false;
  bool sca_flag_g = false, sca_flag_h = false;
  std::int32_t number_of_compartments = 0;
  std::int32_t sca_integer_4 = 0, sca_integer_5 = 0, sca_integer_6 = 0;
  StaticArray<std::int32_t, 1, capacity> compartment_numbers;
  STORED(version, name, second_text, Loading_use, sca_flag_1, sca_flag_2, sca_flag_3, sca_integer_1, sca_integer_2,
         sca_integer_3, sca_real_1, sca_real_2, sca_real_3, sca_real_4, sca_real_5, more_compartment_damage, sca_flag_b,
         sca_flag_c, sca_flag_d, sca_flag_e, sca_flag_f, sca_flag_g, sca_flag_h, number_of_compartments, sca_integer_4,
         sca_integer_5, sca_integer_6, compartment_numbers)
};
using sca_record_v101 = sca_record<101, 100>;
using sca_record_v102 = sca_record<102, 200>;
static_assert(binarySize<sca_record_v101> == 522 && binarySize<sca_record_v102> == 922);

// Both work on the current project, and throw `recoverable_error` for a file that cannot be read.

/// Brings the file to the newest layout.
void upgrade_sca_file();
/// The records, from any layout.
std::vector<sca_record_v102> read_sca_file();

}  // namespace sombrelk
