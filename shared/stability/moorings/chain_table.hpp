#pragma once

// The pull of a mooring chain is not calculated, but read from a table that was made outside the program.

#include <cstdint>
#include <string>
#include <string_view>

#include "compat/values/arrays.hpp"

namespace sombrelk {

/// The most distances in either direction of a table.
inline constexpr std::int32_t max_chain_distances = 40;

/// The force of one kind of chain (t), on a grid of the distances between its ends (m). What was not read is NaN.
struct EK_kettingtabel_type {
  using distances = StaticArray<float, 1, max_chain_distances>;
  using forces = StaticArray<float, 1, max_chain_distances, 1, max_chain_distances>;  ///< by (horizontal, vertical)

  std::int32_t versie = 0;
  std::string soort;                       ///< the type of force, as free text
  float lengteverschil = undefined_float;  ///< is taken off the horizontal distance before the lookup
  float hoogteverschil = undefined_float;  ///< and this off the vertical
  std::int32_t aantal_horizontaal = 0;
  std::int32_t aantal_verticaal = 0;
  distances horizontale_afstanden;  ///< ascending
  distances verticale_afstanden;
  forces horizontale_kracht;
  forces verticale_kracht;
};

struct chain_force {
  double horizontal = 0;  ///< towards the anchor
  double vertical = 0;    ///< downwards
};

/// Interpolates bilinearly, and beyond the table extrapolates from its edge. A table with fewer than two distances in
/// a direction gives no force.
chain_force chain_table_lookup(const EK_kettingtabel_type& table, double horizontal, double vertical);

/// Whether the table has both differences, two or more ascending distances each way, and both forces at every point.
bool chain_table_is_complete(const EK_kettingtabel_type& table);

/// Where the table of this name lies: in the ship's folder, spelled as on the disk.
std::string chain_table_file_name(std::string_view tabelnaam);

/// Reads an ".ekr" file into `table`. When the file is missing, damaged or of another version, the user is told and
/// the table stays as it was, but for a `versie` that was refused. Gives whether it was read.
bool chain_table_read(const std::string& file_name, EK_kettingtabel_type& table);

}  // namespace sombrelk
