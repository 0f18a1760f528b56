// The keys of printed and shown output.

#include "settings/keys/tables/detail/group_tables.hpp"

namespace sombrelk {
namespace {

using namespace key_forms;

key_table keys_of_window(extra_window_gegevens_type& window) {
  // Each of the four sides is one word, so what follows it on the line is not part of the value.
  return {
      {10, window.geselecteerd},       {20, first_word(window.links)}, {30, first_word(window.onder)},
      {40, first_word(window.rechts)}, {50, first_word(window.boven)},
  };
}

key_table keys_of_print_job(afdruk_regel_type& job) {
  return {
      {20, job.geselecteerd},   {30, member_from(1, job.uitvoer)}, {40, member_from(1, job.formaat)},
      {50, job.hoofdstuk_naam}, {60, job.begin_pagina_nummer},
  };
}

}  // namespace

key_table output_medium_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.uitvoermedium;
  const auto read_medium = [&group](settings_line line) {
    // Sets both fields, so a reading makes the medium in use equal to the one in the setup. Code 0
    // is the first member and code 2 the one two further on.
    group.uitvoer_naar_file = group.uitvoer_naar_file_in_setup = succ(printer_uitvoer_type{}, line.take_number());
  };
  // Writing takes uitvoer_naar_file_in_setup, so a change to uitvoer_naar_file alone does not
  // reach the file.
  return {
      {10, {member_from(0, group.uitvoer_naar_file_in_setup).write, read_medium}},
      {20, group.uitvoerfile_naam},
  };
}

key_table view_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.driedimensionaal_aanzicht;
  // The three sides have codes 2, 1 and 3 in member order. A code outside this list leaves the
  // field as it was, unlike in heel_side, where such codes count as damage.
  return {
      {1, group.met_waterlijn},
      {2, group.met_appendages},
      {3, coded(group.te_tekenen_zijde, {2, 1, 3}, other_codes::change_nothing)},
      {4, fixed(group.hellingshoek, 4)},
      {5, fixed(group.theta, 4)},
      {6, fixed(group.phi_90, 4)},
      {7, fixed(group.rho, 4)},
      {8, group.perspectivisch},
  };
}

key_table mail_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.Emailgegevens;
  return {
      {10, member_from(0, group.email_variant)},
      {20, group.verzendadres},
      {30, group.ontvangadres},
      {40, group.mailserver},
      {50, group.minimum_printtijd_voordat_een_email_verstuurd_wordt_in_minuut},
  };
}

key_table extra_window_keys(Ruvoinstellingen_type& settings) {
  auto& windows = settings.extra_windows_gegevens.extra_window_gegevens;
  // The bounds lo and hi of the array give the range of windows, where the other lists here work
  // from a count field.
  return {list_of(element_address::nearest_number, windows, {windows.lo, windows.hi}, nullptr, keys_of_window)};
}

key_table combined_output_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.gecombineerde_uitvoer;
  // Key 10 is the group's own; the codes inside a print job start at 20.
  return {
      {10, member_from(1, group.volgorde)},
      numbered(group.aantal_afdruk_regels, group.afdrukken_opslag, keys_of_print_job),
  };
}

key_table page_heading_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.globale_uitvoer_instelllingen;
  return {
      {10, group.vraag_hoofdstuknaam_en_paginanummer},
      {20, group.met_datum_en_tijd},
      {30, group.met_projectnaam},
      {40, group.met_titel},
  };
}

key_table damage_report_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.damstab_uitvoer_instellingen;
  return {
      {10, group.print_openingen},    {20, group.print_lekke_compartimenten},
      {30, group.print_gz_waarden},   {40, group.print_samenvatting},
      {50, group.print_gz_curve},     {60, group.print_schadegevallen},
      {70, group.print_aan_de_grond},
  };
}

}  // namespace sombrelk
