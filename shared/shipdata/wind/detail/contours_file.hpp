#pragma once

// The ship's ".wd3" file of wind contours, and the older ".wd1" file, which gave each contour a single outline.

#include <span>

#include "shipdata/storage/detail/shared_list.hpp"
#include "shipdata/wind/detail/contours.hpp"

namespace sombrelk {

inline constexpr int wind_contours_changed_code = 22;

struct vrmfile_contourpunt_IOtype_v1 {
  float x = 0;
  float z = 0;
  STORED(x, z)
};

struct vrmfile_wind_contour_IOtype_v1 {
  Filler<3> unused_front;
  std::uint16_t contour_id = 0;
  std::uint16_t aantal_punten = 0;
  Filler<4> unused_words;
  LongString<28> naam;
  StaticArray<vrmfile_contourpunt_IOtype_v1, 1, 500> punten;
  std::uint8_t niet_geselecteerd = 0;
  Filler<2> unused_end;
  STORED(unused_front, contour_id, aantal_punten, unused_words, naam, punten, niet_geselecteerd, unused_end)
};
static_assert(binarySize<vrmfile_wind_contour_IOtype_v1> == 4043);

/// Makes the contours of `list` those of the first 20 records. Too many points in one are a recoverable error.
void convert_old_wind_contours(vrmfile_contouren_type& list, std::span<const vrmfile_wind_contour_IOtype_v1> records);

/// Reads the state's file, with the time stamp that it holds, and tells whether it did. Damage is shown to the user
/// and changes nothing.
bool vrmfile_lees_windcontouren(vrmfile_contouren_type& list, const shared_list_state& state);

/// Replaces the state's file. False when the user has been told that this failed.
bool write_wind_contours_file(const vrmfile_contouren_type& list, const shared_list_state& state);

/// A `shared_list_read`. A ship that has only the older file gets a current one, and a copy of the older with ".org"
/// added; damage in that one is a recoverable error.
bool read_wind_contours(std::string_view project, std::int32_t value, shared_list_state& state,
                        vrmfile_contouren_type& list);

/// A `shared_list_write`.
bool write_wind_contours(const vrmfile_contouren_type& list, shared_list_state& state, list_destination destination);

}  // namespace sombrelk
