#pragma once

// Where output goes and what it looks like.

#include <cstdint>
#include <string>

#include "base/types/output_medium.hpp"
#include "compat/records/stored.hpp"
#include "compat/values/ordinal.hpp"
#include "settings/record/side.hpp"

namespace sombrelk {

struct uitvoermedium_type {
  printer_uitvoer_type uitvoer_naar_file_in_setup = printer_uitvoer_type::ascii_file;  ///< the type for files
  printer_uitvoer_type uitvoer_naar_file = printer_uitvoer_type::ascii_file;           ///< where the next output goes
  std::string uitvoerfile_naam;
  STORED(uitvoer_naar_file_in_setup, uitvoer_naar_file, uitvoerfile_naam)
};

/// When output is mailed.
enum class email_variant_type : std::uint8_t { never, after_each_task, after_damage_stability };
constexpr email_variant_type last_member(email_variant_type) { return email_variant_type::after_damage_stability; }

/// An external variable stands in for an address or server that is left empty.
struct Emailgegevens_type {
  email_variant_type email_variant = email_variant_type::never;
  std::string verzendadres;
  std::string ontvangadres;
  std::string mailserver;
  std::int32_t minimum_printtijd_voordat_een_email_verstuurd_wordt_in_minuut = 10;
  STORED(email_variant, verzendadres, ontvangadres, mailserver,
         minimum_printtijd_voordat_een_email_verstuurd_wordt_in_minuut)
};

/// What the heading of a page holds.
struct globale_uitvoer_instelllingen_type {
  bool vraag_hoofdstuknaam_en_paginanummer = true;
  bool met_datum_en_tijd = true;
  bool met_projectnaam = true;
  bool met_titel = true;
  STORED(vraag_hoofdstuknaam_en_paginanummer, met_datum_en_tijd, met_projectnaam, met_titel)
};

// The members of these have no meaning here: they are kept by position.
enum class volgorde_types : std::uint8_t {};
constexpr volgorde_types last_member(volgorde_types) { return volgorde_types{1}; }
enum class gecombineerde_uitvoer_types : std::uint8_t {};
constexpr gecombineerde_uitvoer_types last_member(gecombineerde_uitvoer_types) {
  return gecombineerde_uitvoer_types{4};
}
enum class formaat_types : std::uint8_t {};
constexpr formaat_types last_member(formaat_types) { return formaat_types{3}; }
enum class extra_window_type : std::uint8_t {};
constexpr extra_window_type last_member(extra_window_type) { return extra_window_type{9}; }

struct afdruk_regel_type {
  bool geselecteerd = true;
  gecombineerde_uitvoer_types uitvoer{};
  formaat_types formaat{};
  std::string hoofdstuk_naam;
  std::int32_t begin_pagina_nummer = 0;
  STORED(geselecteerd, uitvoer, formaat, hoofdstuk_naam, begin_pagina_nummer)
};

/// Print jobs that are printed together.
struct gecombineerde_uitvoer_type {
  volgorde_types volgorde{};
  std::int32_t aantal_afdruk_regels = 0;
  StaticArray<afdruk_regel_type, 1, 8> afdrukken_opslag;
  STORED(volgorde, aantal_afdruk_regels, afdrukken_opslag)
};

/// The three-dimensional view of the hull.
struct driedimensionaal_aanzicht_type {
  bool met_waterlijn = true;
  bool met_appendages = true;
  bool perspectivisch = false;
  zijde_type te_tekenen_zijde = zijde_type::sb_and_ps;
  float hellingshoek = 0;
  float theta = 10;  ///< the two viewing angles, in degrees
  float phi_90 = 10;
  float rho = 100000;  ///< the viewing distance
  STORED(met_waterlijn, met_appendages, perspectivisch, te_tekenen_zijde, hellingshoek, theta, phi_90, rho)
};

struct extra_window_gegevens_type {
  bool geselecteerd = false;
  std::int32_t links = 0;
  std::int32_t onder = 0;
  std::int32_t rechts = 0;
  std::int32_t boven = 0;
  STORED(geselecteerd, links, onder, rechts, boven)
};

/// The places of the extra windows, one for each kind.
struct extra_windows_gegevens_type {
  StaticArray<extra_window_gegevens_type, 0, ord(last_member(extra_window_type{}))> extra_window_gegevens;
  STORED(extra_window_gegevens)
};

}  // namespace sombrelk
