#pragma once

// The winds for which a ship is judged: pressures by height, or else levers that the user gives for each contour.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "compat/program/file_time.hpp"
#include "compat/records/stored.hpp"

namespace sombrelk {

inline constexpr std::int32_t max_wind_data_sets = 12;
inline constexpr std::int32_t max_wind_areas = 40;
inline constexpr std::int32_t max_wind_lever_tables = 20;
inline constexpr std::int32_t max_wind_lever_rows = 200;

/// How the underwater point of the wind lever is taken. The members are kept by position.
enum class vrmfile_windarm_onderwater_type : std::uint8_t {};
constexpr vrmfile_windarm_onderwater_type last_member(vrmfile_windarm_onderwater_type) {
  return vrmfile_windarm_onderwater_type{2};
}

/// To and from the byte that a file holds. Anything beyond the last member stands for that.
inline vrmfile_windarm_onderwater_type to_vrmfile_windarm_onderwater(std::uint8_t code) {
  return succ(vrmfile_windarm_onderwater_type{}, code);
}
inline std::uint8_t to_windarm_onderwater(vrmfile_windarm_onderwater_type option) {
  return static_cast<std::uint8_t>(std::min(option, last_member(option)));
}

/// A layer of air that reaches from the one below it up to `top`, in metres.
struct wind_area {
  float top = undefined_float;
  float pressure = undefined_float;
  STORED(top, pressure)
};

/// Area 0 is not used.
using wind_areas = StaticArray<wind_area, 0, max_wind_areas>;

struct wind_lever_row {
  float draught = undefined_float;
  float lever = undefined_float;
  STORED(draught, lever)
};

using wind_lever_rows = StaticArray<wind_lever_row, 1, max_wind_lever_rows>;

/// The levers of one contour, at rising draughts.
struct vrmfile_windarmen_per_contour_type {
  std::int32_t contour_id = 0;
  std::int32_t aantal_windarm_punten = 0;
  wind_lever_rows windarmen;
  bool momenten_handmatig_ingevoerd = false;  ///< the rows hold heeling moments in place of levers
  STORED(contour_id, aantal_windarm_punten, windarmen, momenten_handmatig_ingevoerd)

  std::span<const wind_lever_row> rows() const { return windarmen.first(aantal_windarm_punten); }
};

using wind_lever_tables = StaticArray<vrmfile_windarmen_per_contour_type, 1, max_wind_lever_tables>;

struct vrmfile_wind_gegevens_type {
  bool niet_geselecteerd = false;
  std::string naam;
  std::int32_t wind_gegevens_id = 0;  ///< the `wind_id` of a requirement set
  std::int32_t aantal_windgebieden = 0;
  std::int32_t aantal_handmatig_opgegeven_windarmen = 0;
  wind_areas windgebied;
  std::optional<wind_lever_tables> windarmen_per_contour;
  float vast_punt_voor_windarm = 0;
  vrmfile_windarm_onderwater_type windarm_onderwater{};
  STORED(niet_geselecteerd, naam, wind_gegevens_id, aantal_windgebieden, aantal_handmatig_opgegeven_windarmen,
         windgebied, vast_punt_voor_windarm, windarm_onderwater)

  /// From the lowest up.
  std::span<const wind_area> areas() const { return windgebied.first(aantal_windgebieden + 1).subspan(1); }

  /// The areas apply when there is none of these.
  std::span<const vrmfile_windarmen_per_contour_type> lever_tables() const;

  /// Takes the next table into use.
  vrmfile_windarmen_per_contour_type& add_lever_table();
};

struct vrmfile_alle_wind_gegevens_type {
  FILETIME creatietijd;
  std::int32_t maximum_wind_gegevens_id = 0;  ///< the highest handed out so far
  std::int32_t aantal_wind_gegevens = 0;
  StaticArray<vrmfile_wind_gegevens_type, 1, max_wind_data_sets> wind_gegevens;
  STORED(creatietijd, maximum_wind_gegevens_id, aantal_wind_gegevens)

  std::span<const vrmfile_wind_gegevens_type> sets() const { return wind_gegevens.first(aantal_wind_gegevens); }
};

/// The wind data of the current ship.
vrmfile_alle_wind_gegevens_type& ship_wind_data();

/// The form in which running programs exchange the list. Damage is a recoverable error; a surplus is ignored.
std::string wind_data_payload(const vrmfile_alle_wind_gegevens_type& list);
vrmfile_alle_wind_gegevens_type wind_data_from_payload(std::string_view payload);

}  // namespace sombrelk
