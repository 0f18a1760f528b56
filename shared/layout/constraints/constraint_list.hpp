#pragma once

// The constraints of the layout optimisation as the designer keeps them: the layout's list of at most 100, the IDs by
// which planes and compartments name them, the seven kinds that every new layout can start from, and the small
// operations of the table and the evaluation window on them.

#include <cstdint>
#include <string>
#include <string_view>

#include "layout/planes/detail/constraints.hpp"

namespace sombrelk {

/// What a constraint limits: the record's `group`.
enum constraint_group : std::int32_t {
  no_constraint_group = 0,
  amount_group = 1,  ///< takes no part in the evaluation
  position_group = 2,
  area_group = 3,
  volume_group = 4,
};

/// How a value is held against the limits: the record's `type`.
enum constraint_type : std::int32_t {
  no_constraint_type = 0,
  minimum_type = 1,     ///< the lower limit
  maximum_type = 2,     ///< the upper limit
  in_limits_type = 3,   ///< between both
  out_limits_type = 4,  ///< outside both
  exact_type = 5,       ///< the lower limit is the target
};

/// The scaling factor of a constraint that is not selected: it holds as if it were fixed.
inline constexpr double fixed_constraint_scaling = 100000.0;

/// The ID that the next new constraint gets; 1 until `next_constraint_ID` or `set_default_constraints` raise it.
inline std::int32_t next_free_constraint_ID = 1;
/// The place in the list of the constraint whose scaling the steps change; 0 for none.
inline std::int32_t current_scaled_constraint = 0;

/// The next free ID becomes the highest ID in the list plus 1 (1 for an empty list). For whatever has just loaded a
/// layout.
void next_constraint_ID();
/// The next free ID, which is then counted as used.
std::int32_t take_constraint_ID();

/// A copy of the last record with the ID, or a record whose ID is 0 when there is none.
randvoorwaarde_type find_constraint_by_ID(std::int32_t ID);
/// Every record with the record's ID is replaced by it; nothing happens when there is none.
void store_constraint_by_ID(const randvoorwaarde_type& record);

/// Lets the user attach a constraint: a popup with one line for each constraint and " -- No constraint --" last, in
/// which the constraint named (with `by_name`, ignoring case) or that of `ID` is preselected. With `by_name` there is
/// no popup and the name decides. Cancelling keeps `ID`; the last line makes it 0.
void select_constraint(std::string_view name, bool by_name, std::int32_t& ID);

/// Every entry `ID` in the attachments of the planes and the compartments becomes 0, in its place.
void remove_constraint_references(std::int32_t ID);

/// The list becomes the seven default kinds with IDs 1 to 7; their reserved parts, the trackbar kind and the selection
/// stay as the records had them. The next free ID becomes at least 8, so that a new row never repeats one of them.
void set_default_constraints();

/// The steps of the evaluation window on the current constraint.
enum class scaling_step : std::int32_t { stronger = 1, weaker = 2, previous = 3, next = 4 };
/// Stronger and weaker multiply and divide the scaling factor by 10 within 0.0001 .. 10000; previous and next move
/// the current constraint within the list. Any other value is a program error.
void step_constraint_scaling(scaling_step operation);

/// "-", "Amount", "Position", "Area" or "Volume", translated; "-" for a group that is none of these.
std::string constraint_group_name(std::int32_t group);
/// "-", "Min", "Max", "inLimit", "outLimit" or "Exact", translated; "-" for a type that is none of these.
std::string constraint_type_name(std::int32_t type);

}  // namespace sombrelk
