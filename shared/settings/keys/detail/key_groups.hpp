#pragma once

// The groups of the settings files, each with its table of keys.

#include <compare>
#include <cstdint>
#include <span>

#include "settings/keys/detail/key_table.hpp"
#include "settings/record.hpp"

namespace sombrelk {

/// The codes of the groups that need more than their table.
namespace group_code {
inline constexpr std::int32_t composed_hull = 300;
inline constexpr std::int32_t general = 500;
inline constexpr std::int32_t hydrostatics_output = 700;
inline constexpr std::int32_t compartments = 900;
inline constexpr std::int32_t keel = 1000;
inline constexpr std::int32_t main_data = 2000;
inline constexpr std::int32_t always_locked = 2200;  ///< another program's, whether or not the files have it
inline constexpr std::int32_t weight_groups = 2300;
inline constexpr std::int32_t old_draught_marks = 2400;
}  // namespace group_code

struct key_code {
  std::int32_t group = 0;
  std::int32_t item = 0;

  auto operator<=>(const key_code&) const = default;
};

/// The keys whose presence in a ship's files matters to more than their own field.
namespace notable_key {
inline constexpr key_code output_medium{50, 10};
inline constexpr key_code use_of_frame_numbers{75, 80};
inline constexpr key_code older_hull_part{300, 20};
inline constexpr key_code calculation_method{500, 190};
inline constexpr key_code compartment_description{900, 90};
inline constexpr key_code older_keel_marks{1000, 80};
inline constexpr key_code appendage_coefficient{2000, 200};
inline constexpr key_code shell_thickness{2000, 210};
inline constexpr key_code spreadsheet_format_count{3700, 0};
}  // namespace notable_key

using group_table = key_table(Ruvoinstellingen_type& settings);

struct key_group {
  std::int32_t code;
  group_table* keys;
};

/// Every group of ours, in the order in which they are written.
std::span<const key_group> key_groups();

/// Null for a group that belongs to another program.
const key_group* find_key_group(std::int32_t code);

/// Whether a key holds for the whole project, and so stands in ".cnf2", and not for one hull, in ".cnf1".
bool is_project_key(key_code key);

/// The first frame spacing of a ship that has none, and the limit from which a spacing is taken to mean that (m).
inline constexpr double no_frame_spacing = 1000;
inline constexpr double frame_spacing_limit = 999;

/// Files have four decimals at most for a draught, a trim or a limit, and 0 for one that was never given.
inline constexpr float not_given_limit = 0.0001f;
constexpr bool is_given(float value) { return value > not_given_limit; }

/// Any other code than those of starboard and port puts a part of the hull on both sides.
constexpr zijde_type hull_part_side_of_code(std::int32_t code) {
  return code == 0 || code == 1 ? static_cast<zijde_type>(code) : zijde_type::sb_and_ps;
}

}  // namespace sombrelk
