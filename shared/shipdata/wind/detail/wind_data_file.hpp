#pragma once

// The ship's ".wd2" file: one large record to a set of wind data. It holds much that the list has no use for, which a
// process remembers from reading to writing, and has room for only 12 of a set's 20 lever tables.

#include <array>
#include <span>
#include <vector>

#include "shipdata/storage/detail/shared_list.hpp"
#include "shipdata/wind/detail/wind_data.hpp"

namespace sombrelk {

inline constexpr int wind_data_changed_code = 23;
inline constexpr std::int32_t stored_wind_lever_tables = 12;

struct vrmfile_wind_lever_entry_IOtype {
  std::uint16_t contour_id = 0;
  std::uint16_t aantal_windarm_punten = 0;  ///< 0 in an entry that is not used
  std::array<std::uint8_t, 33> kept_front{};
  wind_lever_rows windarmen = wind_lever_rows::filled({0, 0});
  bool momenten_handmatig_ingevoerd = false;
  std::array<std::uint8_t, 10> kept_middle{};
  std::array<std::int32_t, 200 * 43> kept_block{};
  STORED(contour_id, aantal_windarm_punten, kept_front, windarmen, momenten_handmatig_ingevoerd, kept_middle,
         kept_block)
};
static_assert(binarySize<vrmfile_wind_lever_entry_IOtype> == 36048);

struct vrmfile_wind_data_IOtype {
  bool in_gebruik = false;
  std::array<std::uint8_t, 2> kept_front{};
  std::uint16_t wind_gegevens_id = 0;
  std::uint16_t aantal_windgebieden = 0;
  std::array<std::uint8_t, 4> kept_words{};
  LongString<28> naam;
  StaticArray<vrmfile_wind_lever_entry_IOtype, 1, stored_wind_lever_tables> windarmen_per_contour;
  wind_areas windgebied = wind_areas::filled({0, 0});
  std::uint8_t kept_byte = 0;
  bool niet_geselecteerd = false;
  std::array<std::uint8_t, 14> kept_middle{};
  float vast_punt_voor_windarm = 0;
  std::array<std::uint8_t, 8> kept_end{};
  std::uint8_t windarm_onderwater = 0;
  STORED(in_gebruik, kept_front, wind_gegevens_id, aantal_windgebieden, kept_words, naam, windarmen_per_contour,
         windgebied, kept_byte, niet_geselecteerd, kept_middle, vast_punt_voor_windarm, kept_end, windarm_onderwater)
};
static_assert(binarySize<vrmfile_wind_data_IOtype> == 432973);

/// Makes the sets of `list` those of the first 12 records. Too many areas or rows in one are a recoverable error.
void convert_old_wind_data(vrmfile_alle_wind_gegevens_type& list, std::span<const vrmfile_wind_data_IOtype> records);

/// Puts the sets into the front of `buffer`, which grows as needed and keeps all that a set does not give, and returns
/// those records. An identifier beyond 16 bits is a recoverable error.
std::span<const vrmfile_wind_data_IOtype> wind_data_to_old(const vrmfile_alle_wind_gegevens_type& list,
                                                           std::vector<vrmfile_wind_data_IOtype>& buffer);

/// A `shared_list_read`, but that the list bears no time, so that every read takes the file if there is one. A file
/// that is damaged or cannot be read is a recoverable error.
bool read_wind_data(std::string_view project, std::int32_t value, shared_list_state& state,
                    vrmfile_alle_wind_gegevens_type& list);

/// A `shared_list_write`. The user is told of lever tables that the file has no room for. An identifier beyond 16 bits
/// is a recoverable error and leaves the old file.
bool write_wind_data(const vrmfile_alle_wind_gegevens_type& list, shared_list_state& state,
                     list_destination destination);

}  // namespace sombrelk
