#pragma once

// Every solid stands in one of two process-wide lists, newest first, through which it can be found by its number.

#include <cstdint>
#include <span>

#include "brep/model/records.hpp"
#include "brep/model/solid.hpp"

namespace sombrelk {

/// A solid with nothing in it, at the head of a list; while its thread defers its numbers, in none until they are
/// committed.
owned_solid create_solid(solid_list list = solid_list::main, int32_t number = no_number);

/// Puts a solid that was made while its numbers were deferred at the head of its list (`deferred_numbers::commit`).
void link_made_solid(solid_type* solid);
/// `link_made_solid` of each in their order, under one hold of the lists.
void link_made_solids(std::span<solid_type* const> solids);

/// Takes the solid out of its list and puts it back as a solid made now: at the head, or, while its thread defers its
/// numbers, in none until they are committed.
void relist_as_made(solid_type& solid);

/// The counter that gives solids their serials.
number_counter& solid_serial_counter();

/// Takes a solid out of its list and releases the record. Whatever is still in it is lost: see `DEL_SOLID`.
void remove_solid(solid_type* solid);

/// The first solid of that number in the main list, else in the secondary one, else null.
solid_type* find_solid_by_number(int32_t number);

/// Moves a solid of the main list to stand before `other`, or last when that is null.
void move_solid_before(solid_type* solid, solid_type* other);

/// The number of solids that stand before this one in its list.
int32_t position_in_solid_list(const solid_type* solid);

/// The solid of the main list with `position` others before it, not counting `except`; null when there are too few.
solid_type* solid_at_position(int32_t position, const solid_type* except = nullptr);

/// Gives fresh numbers to the solids of the main list and to their faces and vertices, from `value` on unless that is
/// negative. No other thread may be using any of them.
void renumber_solids(int32_t value);

}  // namespace sombrelk
