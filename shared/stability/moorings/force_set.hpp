#pragma once

// The mooring chains of the current ship, and the ".ekd" file that keeps them. The world has x and y horizontal and z
// up from the still water.

#include <cstdint>
#include <memory>
#include <span>

#include "compat/records/stored.hpp"
#include "geom/vector.hpp"
#include "stability/moorings/chain_table.hpp"

namespace sombrelk {

inline constexpr std::int32_t max_external_forces = 50;

/// One chain from the ship to a fixed point.
struct EK_kracht_type {
  std::int32_t nummer = 0;  ///< its place in the set, from 1
  std::uint8_t reserved_byte = 0;
  ShortString<12> tabelnaam;  ///< the file of its table, with the extension; empty when none is chosen
  bool actief = false;
  vector_type0 punt1 = vector_undefined();  ///< where it is fixed to the ship, in ship axes
  vector_type0 punt2 = vector_undefined();  ///< the anchor, in the world
  StaticArray<float, 1, 4> reserved_reals;
  StoredLink table_link{};
  std::shared_ptr<const EK_kettingtabel_type> tabel;  ///< while the set is loaded, if the force was active then
  STORED(nummer, reserved_byte, tabelnaam, actief, punt1, punt2, reserved_reals, table_link)
};
static_assert(binarySize<EK_kracht_type> == 104);

struct EK_krachten_set_type {
  std::int32_t reserved_word = 0;
  float waterdiepte = undefined_float;  ///< the bottom lies this far below the still water
  StaticArray<float, 1, 4> reserved_reals;
  std::int32_t aantal = 0;
  StaticArray<EK_kracht_type, 1, max_external_forces> krachten;
  STORED(reserved_word, waterdiepte, reserved_reals, aantal, krachten)

  std::span<EK_kracht_type> forces() { return krachten.first(aantal); }
};
static_assert(binarySize<EK_krachten_set_type> == 5228);

/// A force as the user gets it to fill in. Its number is the caller's to set.
EK_kracht_type external_force_defaults();

/// The set of the current ship. Like the settings it is written between calculations only.
EK_krachten_set_type& external_force_set();

/// Reads the set, without tables, from the ship's file. Without a ship, or a file that opens, the set stays as it was.
/// So it does for a damaged file, which is a recoverable error: no calculation may take that ship to lie free.
void external_forces_read_file();

/// Saves the set in the ship's file. A failure is told to the user, and gives false.
bool external_forces_write_file();

/// Reads the set anew, with the tables of its active forces. A force without a complete table stays active, but the
/// user is told and it does not pull.
void external_forces_load();

/// The same unless the set is loaded. Safe from any thread: one loads, and the others wait for it.
void external_forces_load_if_needed();

/// Frees the tables, so that the next calculation reads the files again. Nothing else does that, not even a change of
/// ship.
void external_forces_release();

bool external_forces_loaded();

/// Whether a force acts on the ship. Loads the set if need be, unless `include` is false, which is also the answer.
bool external_forces_active(bool include);

}  // namespace sombrelk
