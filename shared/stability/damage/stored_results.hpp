#pragma once

// The results that the family's other programs keep with a damage case. The library only carries them.

#include <cstdint>
#include <vector>

#include "base/types/guid.hpp"
#include "compat/program/file_time.hpp"
#include "compat/records/stored.hpp"

namespace sombrelk {

/// The number of draughts at which a case keeps results.
inline constexpr std::int32_t stored_drafts = 3;

using stored_curve = StaticArray<Initial<float>, 1, 40>;

struct DAM_time_real {
  FILETIME time;
  double value = 0;
  STORED(time, value)
};

struct DAM_shadow_storage_type {
  float value_1 = 0, value_2 = 0, value_3 = 0, value_4 = 0, value_5 = 0;
  float value_6 = 0, value_7 = 0, value_8 = 0, value_9 = 0, value_10 = 0;
  STORED(value_1, value_2, value_3, value_4, value_5, value_6, value_7, value_8, value_9, value_10)
};
static_assert(binarySize<DAM_shadow_storage_type> == 40);

/// One compartment in a stored stage.
struct DAM_individual_stage_of_flooding_damaged_compartment_type {
  GUID_type compartment_GUID;          ///< null in an empty entry
  std::int32_t compartment_value = 0;  ///< its own stage of flooding
  STORED(compartment_GUID, compartment_value)
};
static_assert(binarySize<DAM_individual_stage_of_flooding_damaged_compartment_type> == 20);

/// The results of one stage of flooding at one draught.
struct DAM_stability_storage_flooding_stage_type {
  std::int32_t stage_number = 0;  ///< counted from 1
  FILETIME stage_time_stamp;
  bool stage_valid = false;
  stored_curve curve_1, curve_2, curve_3;
  float stage_real_1 = 0, stage_real_2 = 0, stage_real_3 = 0, stage_real_4 = 0, stage_real_5 = 0;
  STORED(stage_number, stage_time_stamp, stage_valid, curve_1, curve_2, curve_3, stage_real_1, stage_real_2,
         stage_real_3, stage_real_4, stage_real_5)

  std::vector<DAM_individual_stage_of_flooding_damaged_compartment_type> compartments;
};
static_assert(binarySize<DAM_stability_storage_flooding_stage_type> == 513);

struct DAM_stability_storage_draft_type {
  std::vector<DAM_stability_storage_flooding_stage_type> stages;
};

}  // namespace sombrelk
