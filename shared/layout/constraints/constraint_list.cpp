/*
 * Manages the layout's list of constraints, numbered from 1, and the IDs by which planes and
 * compartments refer to them. Lookups scan the used part of the list by ID, so records may move
 * without breaking references. New IDs come from a shared counter, which must be set from the list
 * after a load, before one is taken. The scaling steps work on a shared place in the list, not on
 * an ID.
 */
#include "layout/constraints/constraint_list.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "base/text/letter_case.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "compat/errors.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/planes/physical_planes.hpp"

namespace sombrelk {
namespace {

/// Records 1..count of the list, a count outside 0..100 taken as the nearest that is not.
std::int32_t used_constraints() { return std::clamp(layout_constraints.count, 0, constraint_table::capacity); }

// The entry becomes 0 and the count stays, so the other attachments keep their places; readers
// have to skip zeros.
void clear_attachment(randvoorwaarde_bij_onderdeel_type& attachment, std::int32_t ID) {
  const std::int32_t n = std::clamp(attachment.count, 0, 20);
  for (std::int32_t k = 1; k <= n; ++k) {
    if (std::as_const(attachment.constraint_IDs)[k] == ID) attachment.constraint_IDs[k] = 0;
  }
}

/// The scaling factor within which the steps stay.
constexpr double strongest_step = 10000.0;
constexpr double weakest_step = 0.0001;

struct default_kind {
  const char* name;
  const char* abbreviation;
  constraint_group group;
  constraint_type type;
  double lower;
  double upper;
};

constexpr std::array<default_kind, 7> default_kinds{{
    {"Collision BH position", "CBHpos", position_group, in_limits_type, 1.0, 1000.0},
    {"Aftpeak BH position", "ABHpos", position_group, in_limits_type, 1.0, 1000.0},
    {"EngineRoom fwd BH position", "ERFBHpos", position_group, in_limits_type, 1.0, 1000.0},
    {"Tanktop position", "TTpos", position_group, in_limits_type, 1.0, 10.0},
    {"Cargo deck area", "CDarea", area_group, in_limits_type, 1.0, 1000.0},
    {"Fuel oil tank volume", "FOTvol", volume_group, in_limits_type, 1.0, 1000.0},
    {"Number of bulkheads", "BHnum", amount_group, minimum_type, 3.0, 12.0},
}};

}  // namespace

void next_constraint_ID() {
  // Starting from 0 makes an empty list give 1. Gaps are not filled: IDs 2, 7 and 5 give 8.
  std::int32_t highest = 0;
  for (std::int32_t i = 1; i <= used_constraints(); ++i) highest = std::max(highest, layout_constraints.entries[i].ID);
  next_free_constraint_ID = highest + 1;
}

std::int32_t take_constraint_ID() { return next_free_constraint_ID++; }

// The scan does not stop at a hit, so of duplicate IDs the last one wins. Callers recognise a miss
// by an ID of 0.
randvoorwaarde_type find_constraint_by_ID(std::int32_t ID) {
  randvoorwaarde_type found;  // of ID 0
  for (std::int32_t i = 1; i <= used_constraints(); ++i) {
    if (layout_constraints.entries[i].ID == ID) found = layout_constraints.entries[i];
  }
  return found;
}

void store_constraint_by_ID(const randvoorwaarde_type& record) {
  for (std::int32_t i = 1; i <= used_constraints(); ++i) {
    if (layout_constraints.entries[i].ID == record.ID) layout_constraints.entries[i] = record;
  }
}

void select_constraint(std::string_view name, bool by_name, std::int32_t& ID) {
  const std::int32_t n = used_constraints();
  // Letter case aside, the name as it stands: a blank name is not the empty one.
  const std::string wanted = to_lower(name);
  std::vector<std::string> lines;
  std::int32_t preselected = 0;  // the last line that matches, from 1; 0 for none
  for (std::int32_t i = 1; i <= n; ++i) {
    const randvoorwaarde_type& c = layout_constraints.entries[i];
    lines.push_back(c.name);
    // By name the incoming `ID` plays no part in the match; otherwise the name is ignored.
    if (by_name ? to_lower(c.name) == wanted : c.ID == ID) preselected = i;
  }
  lines.push_back(translate(" -- No constraint --"));
  // A name that matches nothing detaches the constraint by setting the ID to 0.
  if (by_name) {
    ID = preselected > 0 ? layout_constraints.entries[preselected].ID : 0;
    return;
  }
  const std::size_t none_line = lines.size() - 1;
  const auto chosen = Y_popup_choice(translate("Constraint applied to plane vlak/compartment"), lines,
                                     preselected > 0 ? static_cast<std::size_t>(preselected - 1) : none_line);
  if (!chosen) return;
  ID = *chosen < none_line ? layout_constraints.entries[static_cast<std::int32_t>(*chosen) + 1].ID : 0;
}

// Only the references go; the record itself stays in the list.
void remove_constraint_references(std::int32_t ID) {
  for (const auto& plane : FV_physical_plane_list) clear_attachment(plane->constraints, ID);
  CP_for_each_compartment([ID](CP_compartment_class& c) { clear_attachment(c.compartment_constraint, ID); });
}

void set_default_constraints() {
  // The count is set first because the loop below runs up to it.
  layout_constraints.count = static_cast<std::int32_t>(default_kinds.size());
  for (std::int32_t i = 1; i <= layout_constraints.count; ++i) {
    const default_kind& kind = default_kinds[static_cast<std::size_t>(i - 1)];
    randvoorwaarde_type& c = layout_constraints.entries[i];
    c.ID = i;
    c.name = translate(kind.name);
    c.abbreviation = translate(kind.abbreviation);
    c.group = kind.group;
    c.type = kind.type;
    c.lower_limit = kind.lower;
    c.upper_limit = kind.upper;
    c.real = 1.0;
  }
  // The counter is only ever raised here: at 3 it becomes 8, at 12 it stays 12, so IDs already
  // given out do not return.
  next_free_constraint_ID = std::max(next_free_constraint_ID, layout_constraints.count + 1);
}

void step_constraint_scaling(scaling_step operation) {
  const std::int32_t n = used_constraints();
  // With no current constraint, or a place past the end of a shortened list, stronger and weaker
  // do nothing.
  const bool current = current_scaled_constraint >= 1 && current_scaled_constraint <= n;
  switch (operation) {
    case scaling_step::stronger:
      if (current) {
        double& factor = layout_constraints.entries[current_scaled_constraint].real;
        // The limit is tested before the step, so 1000 still goes to 10000 and then stops. A
        // factor of 100000, the fixed one, is not raised, but a weaker step takes it to 10000.
        if (factor < strongest_step) factor *= 10;
      }
      return;
    case scaling_step::weaker:
      if (current) {
        double& factor = layout_constraints.entries[current_scaled_constraint].real;
        if (factor > weakest_step) factor /= 10;
      }
      return;
    case scaling_step::previous:
      // Stops at 1 and never returns to 0, whereas next goes from 0 to the first constraint if
      // there is one.
      if (current_scaled_constraint > 1) --current_scaled_constraint;
      return;
    case scaling_step::next:
      if (current_scaled_constraint < n) ++current_scaled_constraint;
      return;
  }
  // Every case above returns, so only a value outside the enumeration gets here.
  fail_assertion("an unknown step of the constraint scaling");
}

std::string constraint_group_name(std::int32_t group) {
  switch (group) {
    case amount_group:
      return translate("Amount");
    case position_group:
      return translate("Position");
    case area_group:
      return translate("Area");
    case volume_group:
      return translate("Volume");
    default:
      return "-";
  }
}

std::string constraint_type_name(std::int32_t type) {
  switch (type) {
    case minimum_type:
      return translate("Min");
    case maximum_type:
      return translate("Max");
    case in_limits_type:
      return translate("inLimit");
    case out_limits_type:
      return translate("outLimit");
    case exact_type:
      return translate("Exact");
    default:
      return "-";
  }
}

}  // namespace sombrelk
