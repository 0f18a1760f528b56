#pragma once

// Draught marks and draught limits as older files have them, and how they become the marks of today.

#include <cstdint>

#include "settings/record.hpp"

namespace sombrelk {

enum class merkplaats_oud_type : std::uint8_t { aft, midships, fore, other };
constexpr merkplaats_oud_type last_member(merkplaats_oud_type) { return merkplaats_oud_type::other; }

/// An old mark is a single line.
struct old_draught_mark {
  merklijn_type line{.zijde = zijde_type::sb_and_ps, .aantal_punten = 0};
  merkplaats_oud_type position = merkplaats_oud_type::other;
  bool printed = true;
  bool drawn = false;
};

struct old_draught_marks {
  std::int32_t count = 0;
  StaticArray<old_draught_mark, 1, 20> marks;
};

/// Makes the first two old marks of the positions aft and forward in `keel`, and a third of its extra one, if named.
void take_marks_from_keel(const kieldikte_en_helling_type& keel, old_draught_marks& old);

/// Gathers the old marks into one mark for each of aft, midships and fore, and one for each other old mark, and tells
/// the user. Does nothing, and returns false, when there are no old marks or there already are new ones.
bool convert_old_draught_marks(const old_draught_marks& old, diepgangsmerken_type& marks);

/// Turns each minimum or maximum draught of `ship` into a mark, as long as there is room, and tells whether any was.
bool convert_draught_limits(globale_Ruvoparameters_type& ship, diepgangsmerken_type& marks);

}  // namespace sombrelk
