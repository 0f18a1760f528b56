#pragma once

// The keys that only older files have. They are read and never written.

#include <cstdint>

#include "settings/conversions/detail/old_draught_marks.hpp"
#include "settings/keys/detail/key_groups.hpp"

namespace sombrelk {

/// What the older keys hold that has no field in the record.
struct older_values {
  old_draught_marks marks;
  bool free_trim = true;
  bool vcg_effect_on_trim = false;

  /// The calculation method for which the two switches stand.
  stabiliteit_berekeningswijze_type method() const;
};

/// The older keys of `group`, for the line that follows one with the key `previous`.
key_table older_keys(std::int32_t group, Ruvoinstellingen_type& settings, older_values& values, key_code previous);

}  // namespace sombrelk
