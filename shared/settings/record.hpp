/*
 * Gathers the option groups of one ship into a single record. The groups are defined in the
 * included headers with their own defaults, and this record only fixes their order. Loading code
 * fills the record, the key tables bind text lines to its fields by reference, and calculations
 * read from it. `STORED` names the members that take part in the stored image, at this level and
 * again inside the groups.
 */
#pragma once

#include "settings/record/damage.hpp"
#include "settings/record/detail/cargo.hpp"
#include "settings/record/detail/composition.hpp"
#include "settings/record/detail/draught_marks.hpp"
#include "settings/record/detail/general.hpp"
#include "settings/record/detail/hull_definition.hpp"
#include "settings/record/detail/loading_computer.hpp"
#include "settings/record/detail/particulars.hpp"
#include "settings/record/detail/spreadsheet_formats.hpp"
#include "settings/record/detail/tables.hpp"
#include "settings/record/intact.hpp"
#include "settings/record/output.hpp"

namespace sombrelk {

/// Every calculation and output preference for one ship. It is a plain value: copies share nothing.
///
/// A list is a count, "aantal_…", beside an array of which the places 1 to that count are in use. The order of the
/// fields and the sizes of the arrays fix the layout of the image that running programs exchange.
struct Ruvoinstellingen_type {
  // Includes a wave that is merely kept; refresh_settings gives the calling thread its wave
  // separately.
  algemeen_type algemeen;
  uitvoermedium_type uitvoermedium;
  hellingshoeken_type hellingshoeken;
  asymmetrisch_schip_type asymmetrisch_schip;
  // Has room for 100 hull parts at places 1 to 100, all allocated whatever the count says, which
  // helps to make the record large.
  meervormen_type meervormen;
  externe_compartimenten_type externe_compartimenten;
  beladingstoestanden_type beladingstoestanden;
  langsscheepse_sterkte_type langsscheepse_sterkte;
  // Switches for what is printed. The draughts, trim and heel of the tables are in
  // `carenetabellen`.
  carene_type carene;
  lekberekeningen_type lekberekeningen;
  damage_boxes_type damage_boxes;
  // A count and an array, with keys 10 and 20 in trim_keys.
  trimmen_type trimmen;
  compartiment_type compartiment;
  kieldikte_en_helling_type kieldikte_en_helling;
  marinestabiliteitseisen_type marinestabiliteitseisen;
  globale_Ruvoparameters_type globale_Ruvoparameters;
  bouwspanten_type bouwspanten;
  carenetabellen_type carenetabellen;
  driedimensionaal_aanzicht_type driedimensionaal_aanzicht;
  dwarskrommentabellen_type dwarskrommentabellen;
  // Served by two key tables: one reads the ranges by position, the other the numbered options.
  maximale_Xmomententabellen_type maximale_Xmomententabellen;
  bonjeantabellen_type bonjeantabellen;
  // Kept apart from `lekberekeningen`, although both concern damage; moving it there would shift
  // what follows in the image.
  tussenstadia_type tussenstadia;
  // The ranges and the multiplication factor have separate key tables, since the ranges claim any
  // key number.
  schottenkromme_type schottenkromme;
  gewichtsgroepgegevens_type gewichtsgroepgegevens;
  // Only the count is stored at this position. The marks in use come after the whole record, so
  // code that copies the image must handle them separately.
  diepgangsmerken_type diepgangsmerken;
  Emailgegevens_type Emailgegevens;
  compressibility_type compressibility;
  brenvask_punten_type brenvask_punten;
  maximale_trimmen_type maximale_trimmen;
  // Merely carried along for the hull-definition program.
  korbast_instellingen_type korbast_instellingen;
  extra_windows_gegevens_type extra_windows_gegevens;
  gecombineerde_uitvoer_type gecombineerde_uitvoer;
  traagheidsmomenten_doorbuiging_type traagheidsmomenten_doorbuiging;
  kwerlserver_time_averaging_type kwerlserver_time_averaging;
  hopperstabiliteit_type hopperstabiliteit;
  excelsheetdata_instellingen_type excelsheetdata_instellingen;
  brenvask_instellingen_type brenvask_instellingen;
  globale_uitvoer_instelllingen_type globale_uitvoer_instelllingen;
  damstab_uitvoer_instellingen_type damstab_uitvoer_instellingen;
  lading_rapport_uitvoer_instellingen_type lading_rapport_uitvoer_instellingen;
  imdg_settings_type imdg_settings;
  cnt_settings_type cnt_settings;
  stukgoed_settings_type stukgoed_settings;
  aan_de_grond_gegevens1_type aan_de_grond_gegevens1;
  kraan_grafisch_gegevens_type kraan_grafisch_gegevens;
  // Repeats the fields in the order of their declaration. A new group has to be added both above
  // and here, at the same position; a group left out here would keep its defaults in a record
  // restored from the image.
  STORED(algemeen, uitvoermedium, hellingshoeken, asymmetrisch_schip, meervormen, externe_compartimenten,
         beladingstoestanden, langsscheepse_sterkte, carene, lekberekeningen, damage_boxes, trimmen, compartiment,
         kieldikte_en_helling, marinestabiliteitseisen, globale_Ruvoparameters, bouwspanten, carenetabellen,
         driedimensionaal_aanzicht, dwarskrommentabellen, maximale_Xmomententabellen, bonjeantabellen, tussenstadia,
         schottenkromme, gewichtsgroepgegevens, diepgangsmerken, Emailgegevens, compressibility, brenvask_punten,
         maximale_trimmen, korbast_instellingen, extra_windows_gegevens, gecombineerde_uitvoer,
         traagheidsmomenten_doorbuiging, kwerlserver_time_averaging, hopperstabiliteit, excelsheetdata_instellingen,
         brenvask_instellingen, globale_uitvoer_instelllingen, damstab_uitvoer_instellingen,
         lading_rapport_uitvoer_instellingen, imdg_settings, cnt_settings, stukgoed_settings, aan_de_grond_gegevens1,
         kraan_grafisch_gegevens)
};

}  // namespace sombrelk
