#pragma once

// Small services of the structural data kept with a project: the names of the ship's sides, two groups of XML fields
// (the three planes of an item; a boundary value with its reference plane), and the text of a profile's dimensions.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/types/guid.hpp"
#include "comm/xml/dictionary.hpp"
#include "compat/values/arrays.hpp"
#include "layout/planes/extended_reals.hpp"
#include "settings/record/side.hpp"

namespace sombrelk {

/// "sb_only", "ps_only", "sb_and_ps" or "no_specific_side"; empty for any other value.
std::string side_name(std::uint8_t side);

/// The side whose name the text is, in any case; `sb_only` for a text that names none.
zijde_type side_from_text(std::string_view text);

/// 1 the plane along which an item runs, 2 the plane that it intersects, 3 its offset plane.
using plane_GUID_triple = StaticArray<GUID_type, 1, 3>;

/// Define the group element `number` under `parent` and its three children; the result is the next free number.
std::int32_t define_plane_GUID_fields(xmlvelden_schema& dictionary, std::int32_t number, std::string name,
                                      std::int32_t parent);
std::int32_t define_extended_real_fields(xmlvelden_schema& dictionary, std::int32_t number, std::string name,
                                         std::int32_t parent);

/// The child `relative` (2 to 4) of a plane-GUID group; others change nothing.
void read_plane_GUID_field(std::int32_t relative, std::string_view text, plane_GUID_triple& triple);

/// Writes the three children of the group at `base`: the distance ("INF", "-INF" or the value), the GUID of a user
/// reference plane that exists, and the absolute value: the plane's signed offset when `plane` is given, else the
/// resolved value. Numbers have `decimals` decimals.
void write_extended_real_fields(std::int32_t base, int decimals, const RV_extended_real_type& value,
                                const vector_type0* plane);

/// The child `relative` of an extended-real group: 2 the distance, 3 the reference plane, by its GUID (or, from older
/// files, by its ID). A GUID of no plane leaves the value absolute. The absolute value is not read.
void read_extended_real_field(std::int32_t relative, std::string_view text, RV_extended_real_type& value);

/// Whether the dimension `part` (from 1) of profile type `type` (0 to 6) is a whole number; false for a part that the
/// type does not use.
bool whole_profile_part(std::uint8_t type, std::int32_t part);

/// The dimensions that profile type `type` (0 to 6) uses, each rewritten as a whole number or with one decimal, and
/// joined by "*"; empty for another type, which leaves the dimensions as they are.
std::string profile_dimensions_text(StaticArray<std::string, 1, 5>& dimensions, std::uint8_t type);

}  // namespace sombrelk
