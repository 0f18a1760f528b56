#pragma once

// The ship's ".dkl" file: the deck line to starboard and then that to port, in single precision. Other auxiliary
// lines are not kept.

#include "shipdata/deck_lines/auxiliary_lines.hpp"
#include "shipdata/storage/detail/shared_list.hpp"

namespace sombrelk {

inline constexpr int deck_lines_changed_code = 21;

struct stored_deck_point {
  float x = undefined_float;
  float y = undefined_float;
  float z = undefined_float;
  STORED(x, y, z)
};

struct vrmfile_deckline_IOtype {
  std::int16_t aantal_punten = no_deck_line;
  StaticArray<stored_deck_point, 1, max_auxiliary_line_points> punten;
  STORED(aantal_punten, punten)
};
static_assert(binarySize<vrmfile_deckline_IOtype> == 6002);

struct deck_line_points {
  vrmfile_deckline_IOtype starboard;
  vrmfile_deckline_IOtype port;
};

/// The last deck line of each side. A side without one gets that of the other.
deck_line_points deck_lines_to_points(const vrmfile_auxlijnen_type& list);

/// Gives every deck line the points of its side, and adds one for a side that has none.
void points_to_deck_lines(vrmfile_auxlijnen_type& list, const deck_line_points& points);

/// Does nothing when the list is full.
void add_deck_line(vrmfile_auxlijnen_type& list, zijde_type side, const vrmfile_deckline_IOtype& points);

/// A `shared_list_read`. A file that is damaged or cannot be read is a recoverable error.
bool read_deckline_file(std::string_view project, std::int32_t value, shared_list_state& state,
                        vrmfile_auxlijnen_type& list);

/// The process's state of the deck lines.
shared_list_state& deck_line_state();

/// Reads the lines of the current project, and gives `deck_line_state`, with which to write them.
shared_list_state& get_deck_lines(vrmfile_auxlijnen_type& list, std::int32_t value);

/// A `shared_list_write`. A file that cannot be written is a recoverable error, and stays as it was.
bool write_deckline_file(const vrmfile_auxlijnen_type& list, shared_list_state& state, list_destination destination);

}  // namespace sombrelk
