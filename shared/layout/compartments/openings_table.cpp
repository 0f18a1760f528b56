/*
 * Carries compartments' special points to and from the ship's table of openings, and keeps that
 * table in step with the openings file. A write first drops the connected openings of the kinds
 * that compartments can hold, then adds them afresh from the special points, and last hands the
 * table on to the shared block, with or without the file. A reading that fails with a recoverable
 * error sets a flag, and until a later reading clears it, writes return at once.
 */
#include "layout/compartments/detail/openings_table.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "base/project/project_name.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "compat/errors.hpp"
#include "layout/planes/extended_reals.hpp"
#include "shipdata/openings/openings_file.hpp"

namespace sombrelk {
namespace {

// Each kind occurs once on either side, so the two lookups, which take the first match, undo each
// other. A kind that is not listed has no counterpart.
constexpr std::array<std::pair<soort_opening_type, point_soort>, 4> crossing_kinds{{
    {soort_opening_type::watertight, point_soort::watertight_opening},
    {soort_opening_type::weathertight, point_soort::weathertight_opening},
    {soort_opening_type::open, point_soort::open_opening},
    {soort_opening_type::emergency_exit, point_soort::emergency_exit},
}};

constexpr std::int32_t lowest_16_bits = 0xFFFF;

/// Set when the openings file could not be read as the layout started: the saves that follow leave it as it is.
bool openings_file_refused = false;

}  // namespace

std::optional<soort_opening_type> opening_kind_of(point_soort kind) {
  for (const auto& [opening, point] : crossing_kinds)
    if (point == kind) return opening;
  return std::nullopt;
}

std::optional<point_soort> special_point_kind_of(soort_opening_type kind) {
  for (const auto& [opening, point] : crossing_kinds)
    if (opening == kind) return point;
  return std::nullopt;
}

void opening_to_special_point(const vrmfile_opening_type& opening, point_table_entry& point) {
  RV_init_point(point.coordinates, false);
  point.name = opening.naam;
  if (const auto kind = special_point_kind_of(opening.soort)) point.kind = *kind;
  point.letter_code = letter_active_bit;
  const double position[] = {opening.lengte, opening.breedte, opening.hoogte};
  for (int axis = 0; axis < 3; ++axis) RV_set_absolute_position(point.coordinates[axis], position[axis], -1);
}

void special_point_to_opening(point_table_entry& point, std::int32_t number, vrmfile_openingen_type& table) {
  const auto kind = opening_kind_of(point.kind);
  if ((point.letter_code & letter_active_bit) == 0 || !kind || table.aantal_openingen >= max_openings) return;
  vrmfile_opening_type opening;
  opening.soort = *kind;
  opening.naam = point.name;
  vector_type0 p = vector_zero();
  RV_point_of_3_planes(point.coordinates, p);
  opening.lengte = static_cast<float>(p.x);
  opening.breedte = static_cast<float>(p.y);
  opening.hoogte = static_cast<float>(p.z);
  opening.compartiment_id = number;
  opening.verbonden_met_compartiment = opening.verbonden_compartiment_gevonden = number != 0;
  // The count goes up first, so entries run from 1 and the last one in use is at
  // `aantal_openingen`.
  table.openingen[++table.aantal_openingen] = opening;
}

compartment_numbers_for_openings::compartment_numbers_for_openings() {
  // Numbers 1 to 65,535 are the lowest 16 bits of some ID or free; with all of them taken the next one is free.
  std::vector<bool> taken(lowest_16_bits + 1, false);
  // ID 65,541 is 65,536 + 5, so it takes number 5 just as ID 5 does.
  CP_for_each_compartment([&](CP_compartment_class& other) { taken[other.ID & lowest_16_bits] = true; });
  free_number_ = 1;
  while (free_number_ <= lowest_16_bits && taken[free_number_]) ++free_number_;
}

std::int32_t compartment_numbers_for_openings::number_of(const CP_compartment_class& compartment) const {
  // IDs from 0 to 65,535 stand for themselves. All others get the one free number, which differs
  // from that of every compartment that keeps its ID.
  return (compartment.ID & ~lowest_16_bits) == 0 ? compartment.ID : free_number_;
}

bool write_openings_of_compartments(bool write) {
  // The table holds none of what the file held: it is neither shared nor saved over the file.
  if (openings_file_refused) return false;
  vrmfile_openingen_type& table = ship_openings();
  // The state is tied to the project's file by a reading, which must not replace the table that is to be written.
  auto as_read = std::make_unique<vrmfile_openingen_type>();
  shared_list_state& state = get_openings(*as_read, 0);
  // Without compartments there is nothing to refill the table from, so the openings it holds stay.
  if (CP_number_of_compartments() > 0) {
    // Runs from the last entry down, because a removal moves the later entries one place and those
    // have been judged already. With 4 entries and entry 2 removed, 3 and 4 become 2 and 3, entry
    // 4 is cleared and the count is 3.
    for (std::int32_t i = table.aantal_openingen; i >= 1; --i) {
      const vrmfile_opening_type& opening = table.openingen[i];
      if (!special_point_kind_of(opening.soort) || !opening.verbonden_met_compartiment) continue;
      for (std::int32_t j = i; j < table.aantal_openingen; ++j) table.openingen[j] = table.openingen[j + 1];
      table.openingen[table.aantal_openingen--] = {};
    }
  }
  const compartment_numbers_for_openings numbers;
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    if (!compartment.three_flags[3]) return;
    const std::int32_t number = numbers.number_of(compartment);
    const std::int32_t count = std::clamp(compartment.number_of_special_points, 0, maximum_special_points);
    for (std::int32_t i = 1; i <= count; ++i) special_point_to_opening(compartment.special_points[i], number, table);
  });
  return write_openings_file(table, state, write ? list_destination::block_and_file : list_destination::shared_block);
}

void read_openings_of_ship() {
  // Cleared first, so that a good reading lets saves go on after an earlier one failed.
  openings_file_refused = false;
  try {
    get_openings(ship_openings(), 0);
  } catch (const recoverable_error& error) {
    openings_file_refused = true;
    Y_message(translate_sentence("File $s is damaged and has not been read: $s. It is kept as it is.",
                                 {project_name() + ".ope", error.what()}),
              message_kind::error);
  }
}

}  // namespace sombrelk
