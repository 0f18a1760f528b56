#pragma once

// The files of the probabilistic-damage module. The ".pd2" file holds a general record and then the damage cases, in
// the layout that its first byte gives. The ".pd3" file holds the results to which those cases refer by key. All times
// are packed seconds.

#include <cstdint>
#include <vector>

#include "base/files/file_header.hpp"
#include "compat/records/stored.hpp"
#include "stability/damage/stored_results.hpp"

namespace sombrelk {

inline constexpr char pd2_extension[] = ".pd2";
inline constexpr char pd3_extension[] = ".pd3";

struct pd2_compartment {
  std::int32_t compartment_number = 0;     ///< ID number
  std::int32_t subcompartment_number = 0;  ///< counted from 1; anything lower stands for the whole compartment
  bool compartment_flag = true;
  STORED(compartment_number, subcompartment_number, compartment_flag)
};

template <class Real>
struct pd2_dated {
  std::int32_t time = 0;
  Real value = 0;
  STORED(time, value)
};

/// The fields between the compartments and the keys, which are alike in every layout.
struct pd2_settings {
  std::int32_t pd_integer_a = 4;
  bool pd_flag_a = false, more_compartment_damage = false, pd_flag_b = false;
  std::int32_t pd_ordinal_a = 0;
  StaticArray<pd2_dated<double>, 1, 21> dated_values;
  StaticArray<pd2_dated<float>, 1, 21> dated_reals;
  std::int32_t pd_integer_b = 0, pd_integer_c = 0;
  STORED(pd_integer_a, pd_flag_a, more_compartment_damage, pd_flag_b, pd_ordinal_a, dated_values, dated_reals,
         pd_integer_b, pd_integer_c)
};

/// Those behind the keys.
struct pd2_values {
  std::int32_t pd_time = 0;
  std::int32_t pd_integer_d = 4;
  float pd_real_1 = 0, pd_real_2 = 0, pd_real_3 = 0, pd_real_4 = 0, pd_real_5 = 0, pd_real_6 = -100;
  StaticArray<Initial<float>, 1, 21> pd_reals;
  bool pd_flag_1 = false, pd_flag_2 = false, pd_flag_3 = false, pd_flag_4 = false;
  std::int32_t pd_integer_1 = 0, pd_integer_2 = 0, pd_integer_3 = 0, pd_integer_4 = 0;
  bool pd_flag_5 = false;
  std::int32_t pd_ordinal_1 = 0, pd_ordinal_2 = 0, pd_ordinal_3 = 0;
  std::int32_t pd_integer_5 = 0, pd_integer_6 = 0, pd_integer_7 = 0;
  STORED(pd_time, pd_integer_d, pd_real_1, pd_real_2, pd_real_3, pd_real_4, pd_real_5, pd_real_6, pd_reals, pd_flag_1,
         pd_flag_2, pd_flag_3, pd_flag_4, pd_integer_1, pd_integer_2, pd_integer_3, pd_integer_4, pd_flag_5,
         pd_ordinal_1, pd_ordinal_2, pd_ordinal_3, pd_integer_5, pd_integer_6, pd_integer_7)
};

struct pd2_early_tail {
  bool pd_flag_7 = false, pd_flag_8 = false, pd_flag_9 = false;
  double pd_double_1 = 0, pd_double_2 = 0;
  std::int32_t pd_integer_8 = 0, pd_integer_9 = 0, pd_integer_10 = 0;
  STORED(pd_flag_7, pd_flag_8, pd_flag_9, pd_double_1, pd_double_2, pd_integer_8, pd_integer_9, pd_integer_10)
};

struct pd2_tail {
  bool pd_flag_6 = false;
  StaticArray<std::uint8_t, 1, 30> pd_bytes;
  STORED(pd_flag_6, pd_bytes)
};

template <std::int32_t Version, std::int32_t Capacity, std::int32_t StageSlots, class Tail>
struct pd2_record {
  static constexpr std::int32_t capacity = Capacity;
  static constexpr std::int32_t stage_slots = StageSlots;

  std::int32_t version = Version;
  ShortString<28> name;
  bool Zarpint_use = true;
  std::int32_t number_of_compartments = 0;
  StaticArray<pd2_compartment, 1, capacity> compartments;
  pd2_settings settings;
  StaticArray<std::int32_t, 1, stored_drafts, 1, stage_slots> stage_keys;  ///< of the results, by draught and stage
  pd2_values values;
  Tail tail;
  STORED(version, name, Zarpint_use, number_of_compartments, compartments, settings, stage_keys, values, tail)
};
using pd2_record_v1 = pd2_record<1, 50, 12, pd2_early_tail>;
using pd2_record_v2 = pd2_record<2, 100, 12, pd2_early_tail>;
using pd2_record_v3 = pd2_record<3, 200, 12, pd2_early_tail>;
using pd2_record_v4 = pd2_record<4, 200, 23, pd2_tail>;
static_assert(binarySize<pd2_record_v1> == 1264 && binarySize<pd2_record_v2> == 1714);
static_assert(binarySize<pd2_record_v3> == 2614 && binarySize<pd2_record_v4> == 2746);

struct pd3_entry {
  std::int32_t compartment_number = 0;  ///< ID number; 0 in an empty entry
  std::int32_t value = 0;
  STORED(compartment_number, value)
};

/// The results of one stage of flooding at one draught.
struct pd3_record {
  static constexpr std::int32_t first_known_version = 3;

  std::uint32_t signature = file_signature;
  std::int32_t version = first_known_version;
  std::int32_t key = 0;
  std::int32_t stage_time = 0;
  bool valid = false;
  stored_curve curve_1, curve_2, curve_3;
  StaticArray<Initial<float>, 1, 5> stage_reals;
  std::int32_t stage_integer = 0;
  StaticArray<pd3_entry, 1, 200> entries;
  STORED(signature, version, key, stage_time, valid, curve_1, curve_2, curve_3, stage_reals, stage_integer, entries)
};
static_assert(binarySize<pd3_record> == 2121);

// All work on the current project, and throw `recoverable_error` for a file that cannot be read.

/// Brings the file to the newest layout. Its cases lose their keys.
void upgrade_pd2_file();
/// The records, from any layout.
std::vector<pd2_record_v4> read_pd2_file();
/// None when the file does not begin with our signature and a known version.
std::vector<pd3_record> read_pd3_file();

}  // namespace sombrelk
