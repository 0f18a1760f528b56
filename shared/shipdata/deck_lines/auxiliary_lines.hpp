#pragma once

// Lines along the ship that are no part of its hull form. The deck line of each side is one of them.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "compat/program/file_time.hpp"
#include "settings/record/side.hpp"
#include "shipdata/detail/point.hpp"

namespace sombrelk {

inline constexpr std::int32_t max_auxiliary_lines = 10;
inline constexpr std::int32_t max_auxiliary_line_points = 500;

/// The number of points of a deck line that was never given.
inline constexpr std::int32_t no_deck_line = -1;

enum class vrmfile_auxlijnsoort : std::uint8_t { deck_line, other };
constexpr vrmfile_auxlijnsoort last_member(vrmfile_auxlijnsoort) { return vrmfile_auxlijnsoort::other; }

struct vrmfile_auxlijn_type {
  zijde_type zijde = zijde_type::sb_only;  ///< a line to port is kept mirrored: its y changes sign before use
  std::int32_t aantal_punten = 0;          ///< may be `no_deck_line`
  vrmfile_auxlijnsoort lijnsoort = vrmfile_auxlijnsoort::deck_line;
  StaticArray<vrmfile_punt_type, 1, max_auxiliary_line_points> punten;
  STORED(zijde, aantal_punten, lijnsoort, punten)

  std::span<const vrmfile_punt_type> points() const { return punten.first(std::max(aantal_punten, 0)); }
};

struct vrmfile_auxlijnen_type {
  FILETIME creatietijd;  ///< when the file that the lines came from was written
  std::int32_t aantal_auxlijnen = 0;
  StaticArray<vrmfile_auxlijn_type, 1, max_auxiliary_lines> auxlijnen;
  STORED(creatietijd, aantal_auxlijnen)

  std::span<const vrmfile_auxlijn_type> lines() const { return auxlijnen.first(aantal_auxlijnen); }
};

/// The lines of the current ship. Like the settings they are written between calculations only.
vrmfile_auxlijnen_type& ship_auxiliary_lines();

/// The form in which running programs exchange the list. Damage, and any surplus, is a recoverable error.
std::string auxiliary_lines_payload(const vrmfile_auxlijnen_type& list);
vrmfile_auxlijnen_type auxiliary_lines_from_payload(std::string_view payload);

}  // namespace sombrelk
