#pragma once

// The options of the family's hull-definition program, which are only kept here.

#include <cstdint>
#include <string>

#include "compat/records/stored.hpp"

namespace sombrelk {

// The members of these have no meaning here: they are kept by position.
enum class korbast_print_regel_types : std::uint8_t {};
constexpr korbast_print_regel_types last_member(korbast_print_regel_types) { return korbast_print_regel_types{11}; }
enum class achterschip_voorschip_type : std::uint8_t {};
constexpr achterschip_voorschip_type last_member(achterschip_voorschip_type) { return achterschip_voorschip_type{1}; }
enum class fileformaattype : std::uint8_t {};
constexpr fileformaattype last_member(fileformaattype) { return fileformaattype{6}; }
enum class import_vorm_type : std::uint8_t {};
constexpr import_vorm_type last_member(import_vorm_type) { return import_vorm_type{4}; }

/// A chapter of the printed output.
struct korbast_print_regel_type {
  bool geselecteerd = true;
  korbast_print_regel_types geselecteerde_uitvoer{};
  std::string hoofdstuk_naam;
  std::int32_t begin_pagina_nummer = 0;
  STORED(geselecteerd, geselecteerde_uitvoer, hoofdstuk_naam, begin_pagina_nummer)
};

struct korbast_instellingen_type {
  std::int32_t aantal_print_regels = 0;
  StaticArray<korbast_print_regel_type, 1, 15> print_regels;

  // What drawings show.
  bool deklijn_zichtbaar = true;
  bool openingen_zichtbaar = true;
  bool contouren_zichtbaar = true;
  bool merken_zichtbaar = true;
  bool punten_zichtbaar = true;
  bool print_symmetrisch_schip = true;
  bool schalen_op_schip = false;
  bool met_orientatie_box = false;

  // The lines plan.
  std::int32_t spantnummer = 1;
  achterschip_voorschip_type achter_of_voorschip_dwars{};
  bool spantnummering = false;
  bool met_appendages = false;
  bool wl_lineair = false;
  bool met_extra_vert = false;
  bool twee_dimensionale_uitvoer_gegevens_ingelezen = false;  ///< until then the lines plan's options are not saved
  float waterlijn_start = 0;
  float waterlijn_eind = 0;
  float waterlijn_stap = 0;
  float verticaal_start = 0;
  float verticaal_eind = 0;
  float verticaal_stap = 0;
  float positie_keerspant = -1000;  ///< where the body plan turns from aft body to fore body; -1000 is not given

  // Importing a hull.
  std::string importfilenaam = "-";  ///< "-" is none
  fileformaattype fileformaat{};
  import_vorm_type import_vorm{};
  bool spanten_importeren_als_polylines = false;

  STORED(aantal_print_regels, print_regels, deklijn_zichtbaar, openingen_zichtbaar, contouren_zichtbaar,
         merken_zichtbaar, punten_zichtbaar, print_symmetrisch_schip, schalen_op_schip, met_orientatie_box, spantnummer,
         achter_of_voorschip_dwars, spantnummering, met_appendages, wl_lineair, met_extra_vert,
         twee_dimensionale_uitvoer_gegevens_ingelezen, waterlijn_start, waterlijn_eind, waterlijn_stap, verticaal_start,
         verticaal_eind, verticaal_stap, positie_keerspant, importfilenaam, fileformaat, import_vorm,
         spanten_importeren_als_polylines)
};

}  // namespace sombrelk
