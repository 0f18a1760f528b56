#pragma once

// The compartments' special points and the ship data's table of openings, which hold the same openings and emergency
// exits: watertight, weathertight and open openings and emergency exits cross between them, the others stay where
// they are.

#include <cstdint>
#include <optional>

#include "layout/compartments/compartment.hpp"
#include "shipdata/openings/openings.hpp"

namespace sombrelk {

std::optional<soort_opening_type> opening_kind_of(point_soort kind);
std::optional<point_soort> special_point_kind_of(soort_opening_type kind);

/// The special point of an opening: its name, its kind where that crosses, in use without a letter, at the opening's
/// position measured from the principal planes.
void opening_to_special_point(const vrmfile_opening_type& opening, point_table_entry& point);

/// Appends the opening of a special point in use of a kind that crosses, while the table has room; the opening is
/// connected to the compartment `number` unless that is 0.
void special_point_to_opening(point_table_entry& point, std::int32_t number, vrmfile_openingen_type& table);

/// The number by which an opening names its compartment: the compartment's ID when it fits in 16 bits, else the
/// smallest positive number that no compartment's ID has in its lowest 16 bits. The compartments are looked at once,
/// when the object is made; their IDs must not change while it is used.
class compartment_numbers_for_openings {
 public:
  compartment_numbers_for_openings();
  std::int32_t number_of(const CP_compartment_class& compartment) const;

 private:
  std::int32_t free_number_ = 1;
};

/// Replaces the connected openings of the table by the special points of the compartments whose openings go into
/// it, and shares the table with the other programs; with `write`, the openings file is replaced as well (or removed
/// when the table is empty). False when the user has been told that this failed.
bool write_openings_of_compartments(bool write);

/// Fills the table from the project's openings file, as the layout starts. A file that cannot be read is told to the
/// user and leaves the table as it was; until the next start, `write_openings_of_compartments` then does nothing.
void read_openings_of_ship();

}  // namespace sombrelk
