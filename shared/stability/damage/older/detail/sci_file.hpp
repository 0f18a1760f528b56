#pragma once

// The ".sci" file: the damage cases that the hydrostatic-tables module kept. The layouts since 1994 begin with their
// number; the two before are told apart by the size of the file.

#include <cstdint>
#include <vector>

#include "compat/records/stored.hpp"

namespace sombrelk {

inline constexpr char sci_extension[] = ".sci";

struct sci_record_1990 {
  static constexpr std::int32_t capacity = 50;

  LongString<28> name;
  bool Quornavelle_use = true;
  std::uint16_t number_of_compartments = 0;
  StaticArray<std::uint16_t, 1, capacity> compartment_numbers;  ///< ID numbers
  StaticArray<Initial<float>, 1, capacity> compartment_reals_a, compartment_reals_b;
  STORED(name, Quornavelle_use, number_of_compartments, compartment_numbers, compartment_reals_a, compartment_reals_b)
};
static_assert(binarySize<sci_record_1990> == 532);

struct sci_record_1993 {
  static constexpr std::int32_t capacity = 50;

  LongString<28> name;
  bool Quornavelle_use = true;
  float sci_real_1 = 0, sci_real_2 = 0, sci_real_3 = 0, sci_real_4 = 0;
  std::int32_t sci_integer_1 = 0, sci_integer_2 = 0;
  bool more_compartment_damage = false, sci_flag_3 = false, sci_flag_4 = false;
  std::uint16_t number_of_compartments = 0;
  StaticArray<std::uint16_t, 1, capacity> compartment_numbers;
  StaticArray<Initial<float>, 1, capacity> compartment_reals_a, compartment_reals_b;
  STORED(name, Quornavelle_use, sci_real_1, sci_real_2, sci_real_3, sci_real_4, sci_integer_1, sci_integer_2,
         more_compartment_damage, sci_flag_3, sci_flag_4, number_of_compartments, compartment_numbers,
         compartment_reals_a, compartment_reals_b)
};
static_assert(binarySize<sci_record_1993> == 559);

/// The numbered layouts differ only in their room for compartments.
template <std::int32_t Number, std::int32_t Capacity>
struct sci_record {
  static constexpr std::int32_t own_number = Number;
  static constexpr std::int32_t capacity = Capacity;

  std::int32_t layout_number = own_number;
  LongString<28> name, second_text;
  bool Quornavelle_use = true, sci_flag_1 = true, sci_flag_2 = true;
  float sci_real_1 = 0, sci_real_2 = 0, sci_real_3 = 0, sci_real_4 = 0;
  std::int32_t sci_integer_1 = 0, sci_integer_2 = 0;
  bool more_compartment_damage = false, sci_flag_3 = false, sci_flag_4 = false;
  std::int32_t number_of_compartments = 0;
  StaticArray<std::int32_t, 1, capacity> compartment_numbers;
  StaticArray<Initial<float>, 1, capacity> compartment_reals_a, compartment_reals_b;
  STORED(layout_number, name, second_text, Quornavelle_use, sci_flag_1, sci_flag_2, sci_real_1, sci_real_2, sci_real_3,
         sci_real_4, sci_integer_1, sci_integer_2, more_compartment_damage, sci_flag_3, sci_flag_4,
         number_of_compartments, compartment_numbers, compartment_reals_a, compartment_reals_b)
};
using sci_record_1994 = sci_record<1, 100>;
using sci_record_2014 = sci_record<2, 200>;
static_assert(binarySize<sci_record_1994> == 1296 && binarySize<sci_record_2014> == 2496);

// Both work on the current project, and throw `recoverable_error` for a file that cannot be read.

/// Brings the file to the newest layout. One whose size fits no layout is removed or renamed, as the user wishes.
void upgrade_sci_file();
/// The records, from any layout.
std::vector<sci_record_2014> read_sci_file();

}  // namespace sombrelk
