#pragma once

// The draught marks on the hull.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "compat/records/stored.hpp"
#include "geom/vector.hpp"
#include "settings/record/side.hpp"

namespace sombrelk {

enum class diepgangsmerk_type : std::uint8_t { other, aft_mid_or_fore };
constexpr diepgangsmerk_type last_member(diepgangsmerk_type) { return diepgangsmerk_type{2}; }

/// A kind of draught check. All but `minimum` check against the maximum draught.
enum class toetsing_type : std::uint8_t { maximum = 2, minimum = 3 };
constexpr toetsing_type last_member(toetsing_type) { return toetsing_type::minimum; }

/// A polyline in ship coordinates along which the draught is read.
struct merklijn_type {
  std::string naam;
  float referentie_hoogte = 0;
  float diepg_BB = 0;
  float diepg_SB = 0;
  zijde_type zijde = zijde_type::sb_only;
  std::int32_t aantal_punten = 2;
  StaticArray<vector_type0, 1, 80> punten;
  STORED(naam, referentie_hoogte, diepg_BB, diepg_SB, zijde, aantal_punten, punten)
};

/// One set of draught marks, with the limits that hold there.
struct merk_type {
  std::string naam;
  diepgangsmerk_type type_diepgangsmerk = diepgangsmerk_type::other;
  bool afdrukken_papier = true;
  bool afdrukken_scherm = true;
  bool diepgang_gemiddeld = true;
  bool tekenen = false;
  std::int32_t aantal_toetsingen = 1;
  std::int32_t bepalende_merklijn = 1;  ///< the line that decides the reading
  StaticArray<toetsing_type, 1, 3> toetsingen;
  float minimum_diepgang = 0;
  float maximum_diepgang = 0;
  float org_minimum_diepgang = 0;  ///< as first given; where there is one it is saved in place of the other
  float org_maximum_diepgang = 0;
  std::int32_t id_nr = 0;
  std::int32_t aantal_merklijnen = 0;
  StaticArray<merklijn_type, 1, 10> merklijnen;
  STORED(naam, type_diepgangsmerk, afdrukken_papier, afdrukken_scherm, diepgang_gemiddeld, tekenen, aantal_toetsingen,
         bepalende_merklijn, toetsingen, minimum_diepgang, maximum_diepgang, org_minimum_diepgang, org_maximum_diepgang,
         id_nr, aantal_merklijnen, merklijnen)
};

/// An array of marks with the places 1 to 20. A mark is large, so a place takes room only once it may have been
/// changed; until then it holds the default mark.
class draught_mark_places {
 public:
  static constexpr int lo = 1;
  static constexpr int hi = 20;

  merk_type& operator[](int place);
  const merk_type& operator[](int place) const;

 private:
  static std::size_t offset(int place);

  std::map<std::size_t, merk_type> marks_;
};

struct diepgangsmerken_type {
  std::int32_t aantal_diepgangsmerken = 0;
  STORED(aantal_diepgangsmerken)

  draught_mark_places merken;  ///< in the settings image, those in use follow the whole record
};

}  // namespace sombrelk
