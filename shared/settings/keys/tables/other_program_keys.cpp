// The keys of what only the family's other programs use.

#include "settings/keys/tables/detail/group_tables.hpp"

namespace sombrelk {
namespace {

using namespace key_forms;

key_table keys_of_point(brenvask_punt_type& point) {
  // Under key 20 the first member has code 1. A code of 0 or less is not taken, so soort_punt then
  // keeps its value.
  return {
      {10, point.naam},
      {20, taken_if(member_from(1, point.soort_punt), [](std::int32_t code) { return code > 0; })},
      {30, point.plaats.x},
      {40, point.plaats.y},
      {50, point.plaats.z},
      {60, point.aan},
      {70, point.fixed},
  };
}

key_table keys_of_trim_range(maximale_trim_type& range) {
  return {
      {10, range.diepgang},         {20, range.max_trim_achter}, {30, range.max_trim_voor},
      {40, range.begin_trim_range}, {50, range.eind_trim_range},
  };
}

key_table keys_of_chapter(korbast_print_regel_type& chapter) {
  // The page number is one word, while the chapter name runs to the end of the line and may have
  // blanks in it. Codes 10 to 40 belong to a chapter; hull_definition_keys starts its own at 50,
  // which keeps the two apart within one group.
  return {
      {10, chapter.geselecteerd},
      {20, member_from(0, chapter.geselecteerde_uitvoer)},
      {30, first_word(chapter.begin_pagina_nummer)},
      {40, rest_of_line(chapter.hoofdstuk_naam)},
  };
}

key_table lines_plan_keys(korbast_instellingen_type& group) {
  // Reading key 200 also sets twee_dimensionale_uitvoer_gegevens_ingelezen, the flag that
  // hull_definition_keys tests before it writes these rows. Settings read from a file with key 200
  // thus get the whole block when they are written again; with the flag off the block is left out.
  return {
      {200, and_then(group.spantnummering, [&group] { group.twee_dimensionale_uitvoer_gegevens_ingelezen = true; })},
      {210, group.met_appendages},
      {220, group.wl_lineair},
      {230, group.met_extra_vert},
      {240, first_word(group.spantnummer)},
      {250, group.waterlijn_start},
      {260, group.waterlijn_eind},
      {270, group.waterlijn_stap},
      {280, group.verticaal_start},
      {290, group.verticaal_eind},
      {300, group.verticaal_stap},
      {310, group.positie_keerspant},
  };
}

// Codes 510 and 520 lie clear of the format's own 10 to 80, since appended puts the column rows in
// the same table.
key_table keys_of_column(excel_kolom_type& column) { return {{510, column.kolom_tekst}, {520, column.kolom_soort}}; }

key_table keys_of_format(excelsheetdata_type& format) {
  // Columns are added behind those already counted in aantal_kolommen. spreadsheet_format_keys
  // therefore sets that count to 0 first; otherwise a second reading would put its columns behind
  // those of the first.
  return {
      {10, format.naam},
      {20, member_from(1, format.van_toepassing_op)},
      {30, format.sheetnaam},
      {40, format.start_inlezen_op_rij},
      {50, format.geminimaliseerd_starten},
      {60, format.na_inlezen_opslaan},
      {70, format.afsluiten_na_inlezen},
      {80, format.default_locatie_file},
      appended(format.aantal_kolommen, format.kolommen, keys_of_column),
  };
}

key_table keys_of_grounding_point(aan_de_grond_type& point) {
  return {
      {10, point.aan_de_grond},     {20, point.lengte_grondpunt}, {30, point.breedte_grondpunt},
      {40, point.hoogte_grondpunt}, {50, point.waterdiepte},
  };
}

}  // namespace

key_table named_point_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.brenvask_punten;
  return {numbered(group.aantal_brenvask_punten, group.punten, keys_of_point)};
}

key_table maximum_trim_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.maximale_trimmen;
  return {numbered(group.aantal_diepgangen, group.diepgangen, keys_of_trim_range)};
}

key_table hull_definition_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.korbast_instellingen;
  // The codes rise through four blocks that must not overlap: chapters 10 to 40, the group's own
  // 50 to 120, the lines plan 200 to 310 and the import 320 to 350.
  return {
      appended(group.aantal_print_regels, group.print_regels, keys_of_chapter),
      {50, group.deklijn_zichtbaar},
      {60, group.openingen_zichtbaar},
      {70, group.contouren_zichtbaar},
      {80, group.merken_zichtbaar},
      {90, group.schalen_op_schip},
      {100, group.print_symmetrisch_schip},
      {110, group.punten_zichtbaar},
      {120, group.met_orientatie_box},
      written_if(group.twee_dimensionale_uitvoer_gegevens_ingelezen, lines_plan_keys(group)),
      {320, file_name(group.importfilenaam)},
      {330, member_from(1, group.fileformaat)},
      {340, member_from(1, group.import_vorm)},
      {350, group.spanten_importeren_als_polylines},
  };
}

key_table time_averaging_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.kwerlserver_time_averaging;
  return {{10, group.time_averaging}};
}

key_table spreadsheet_format_keys(Ruvoinstellingen_type& settings) {
  auto& count = settings.excelsheetdata_instellingen.aantal_excelsheetdata_instellingen;
  auto& formats = settings.excelsheetdata_instellingen.excelsheetdata_instellingen;
  // The capture by reference stays valid after the return because count and formats are themselves
  // references into settings. A local copy of either would be gone by the time the key is read.
  const auto forget_columns = [&] {
    // With a count of 3 the first three formats lose their columns, and those behind them keep
    // theirs.
    for (auto& format : formats.first(count)) format.aantal_kolommen = 0;
  };
  // Key 0 has to come before the formats in a file: it sets how many there are and empties their
  // column lists, so a count read after them would drop the columns just read.
  return {
      {0, and_then(count_up_to(formats.hi, count), forget_columns)},
      running(count, formats, keys_of_format),
  };
}

key_table loading_computer_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.brenvask_instellingen;
  return {
      {10, group.alle_lading_tekenen},    {20, group.met_collision_check},
      {30, group.filenaam_tide_gegevens}, {40, group.opgegeven_tijd_voor_tide_gegevens},
      {50, group.rail_top_height},        {60, group.tide},
  };
}

key_table dangerous_goods_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.imdg_settings;
  return {
      {10, group.administration_approval_for_transport_of_FG_FL_withFPlessthan23_under_deck},
      {20, group.Draw_DOC_cargo_spaces},
  };
}

key_table container_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.cnt_settings;
  // Keys 20, 80 and 260 use one word, while 100 uses the rest of the line, so a container type may
  // have blanks in it. The two custom spacers have four decimals. The enumerations under 10 and 90
  // start at code 1.
  return {
      {10, member_from(1, group.axis_enumeration)},
      {20, first_word(group.lashing_active_dll_type)},
      {30, group.stacking_at_extremes},
      {60, group.use_placement_assist},
      {70, group.show_extra_slots},
      {80, first_word(group.output_settings)},
      {90, member_from(1, group.cnt_colouring)},
      {100, rest_of_line(group.default_container_type)},
      {140, fixed(group.spacer_custom_above, 4)},
      {150, fixed(group.spacer_custom_below, 4)},
      {160, group.spacer_above},
      {170, group.spacer_below},
      {180, group.use_rotated},
      {240, group.lashing_ind_reduction_factor},
      {260, first_word(group.lashing_reduction_factor)},
      {300, group.sync_aft_fore_lashing},
      {310, group.overlap_margin_above_deck},
      {320, group.overlap_margin_below_deck},
      {330, group.lashing_search_depth},
      {340, group.supervised_lashing},
  };
}

key_table grounding_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.aan_de_grond_gegevens1;
  // Key 60 belongs to the group as a whole and lies past 10 to 50, the codes inside a grounding
  // point.
  return {
      numbered(group.aantal_aan_de_grond_gegevens, group.aan_de_grond_gegevens, keys_of_grounding_point),
      {60, group.file_only_switch},
  };
}

key_table crane_drawing_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.kraan_grafisch_gegevens;
  return {
      {10, group.teken_alle_tanks_in_topview},
      {20, group.tophoek_met_radius},
      {30, group.step},
      {40, group.step_runningl},
  };
}

key_table cargo_report_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.lading_rapport_uitvoer_instellingen;
  // The first member has code 1 under key 10, so a 0 in the file stands for no member.
  return {
      {10, member_from(1, group.lengte_lading_ullage_rapport)},
      {20, group.print_lading_ullage_rapport_inclusief_bill_of_lading},
  };
}

key_table general_cargo_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.stukgoed_settings;
  return {
      {10, group.color_general_cargo_according_cargo_group},
      {20, group.automatical_selection_general_cargo},
  };
}

}  // namespace sombrelk
