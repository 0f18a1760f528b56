#pragma once

// The side views of the ship on which the wind acts. Fields named "dum…" are spare, and are kept as they come.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/containers/dynamic_array.hpp"
#include "compat/program/file_time.hpp"
#include "shipdata/detail/point.hpp"

namespace sombrelk {

inline constexpr std::int32_t max_wind_contours = 20;
inline constexpr std::int32_t max_subcontours = 20;

/// One closed outline in the plane y = 0.
struct vrmfile_deelcontour_type {
  ShortString<28> naam;
  ShortString<50> dums1, dums2;
  float weerstandscoefficient = 1;
  std::array<std::int32_t, 3> deelcontourkleur{};  ///< counts when `kleur_gedefinieerd`
  std::array<std::int32_t, 3> dumkleur{};
  std::int32_t aantal_deelcontour_punten = 0;
  std::int32_t dumw1 = 0, dumw2 = 0;
  ReservedFlag dumb1;
  bool kleur_gedefinieerd = false;
  float dumr1 = 0, dumr2 = 0;
  dynamic_array<vrmfile_punt_type> punten;
  StoredLink runtime_ref_1, runtime_ref_2;
  STORED(naam, dums1, dums2, weerstandscoefficient, deelcontourkleur, dumkleur, aantal_deelcontour_punten, dumw1, dumw2,
         dumb1, kleur_gedefinieerd, dumr1, dumr2, punten, runtime_ref_1, runtime_ref_2)

  std::span<const vrmfile_punt_type> points() const { return punten.first(aantal_deelcontour_punten); }
  void add_point(double x, double z) { punten.put(++aantal_deelcontour_punten, {{.x = x, .z = z}}); }
};
static_assert(binarySize<vrmfile_deelcontour_type> == 204);

struct vrmfile_contour_type {
  std::int32_t niet_geselecteerd = 0;  ///< a flag
  ShortString<28> naam;
  ShortString<50> dums1, dums2;
  std::int32_t contour_id = 0;  ///< by which the wind data know it
  std::int32_t aantal_deelcontouren = 0;
  std::int32_t dumw1 = 0, dumw2 = 0;
  ReservedFlag dumb1, dumb2;
  float dumr1 = 0, dumr2 = 0;
  std::array<StoredLink, max_subcontours> links;
  StaticArray<vrmfile_deelcontour_type, 1, max_subcontours> deelcontouren;
  STORED(niet_geselecteerd, naam, dums1, dums2, contour_id, aantal_deelcontouren, dumw1, dumw2, dumb1, dumb2, dumr1,
         dumr2, links)

  std::span<const vrmfile_deelcontour_type> subcontours() const { return deelcontouren.first(aantal_deelcontouren); }
};
static_assert(binarySize<vrmfile_contour_type> == 244);

struct vrmfile_contouren_type {
  FILETIME creatietijd;
  ShortString<50> dums1, dums2;
  std::int32_t maximum_contour_id = 0;  ///< the highest handed out so far
  std::int32_t aantal_contouren = 0;
  std::int32_t dumi1 = 0, dumi2 = 0;
  ReservedFlag dumb1, dumb2;
  float dumr1 = 0, dumr2 = 0;
  std::array<StoredLink, max_wind_contours> links;
  StaticArray<vrmfile_contour_type, 1, max_wind_contours> contouren;
  STORED(creatietijd, dums1, dums2, maximum_contour_id, aantal_contouren, dumi1, dumi2, dumb1, dumb2, dumr1, dumr2,
         links)

  std::span<const vrmfile_contour_type> contours() const { return contouren.first(aantal_contouren); }
};
static_assert(binarySize<vrmfile_contouren_type> == 218);

/// The wind contours of the current ship.
vrmfile_contouren_type& ship_wind_contours();

/// The form in which running programs exchange the list. Damage is a recoverable error; a surplus is ignored.
std::string wind_contours_payload(const vrmfile_contouren_type& list);
vrmfile_contouren_type wind_contours_from_payload(std::string_view payload);

/// The same for the packed form, which a file holds behind its header.
std::string packed_wind_contours(const vrmfile_contouren_type& list);
vrmfile_contouren_type unpacked_wind_contours(ByteSlice& bytes);

}  // namespace sombrelk
