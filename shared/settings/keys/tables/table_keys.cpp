// The keys of the ranges and contents of tables.

#include "settings/keys/tables/detail/group_tables.hpp"

namespace sombrelk {
namespace {

using namespace key_forms;

// Binds the single key of one element of the trims array. trim_keys hands this function to
// `running` with the counter and the array, so one description serves whichever trim is being
// handled. The trim comes by reference because a value read must land in the settings record
// itself.
key_table keys_of_trim(float& trim) { return {{20, trim}}; }

/// A number that names no kind gives the middle one.
key_value kind_of_output(uitvoer_carene_type& kind) {
  // Writing is borrowed from the ordinary form for a member counted from 0; only reading differs,
  // because it needs a fallback. The lambda holds `kind` by reference, so the settings must
  // outlive the table.
  return {member_from(0, kind).write, [&kind](settings_line line) {
            const auto code = text_to_integer(line.rest());
            // Codes 0 and 2 are kept and anything else becomes 1, so 2 stays 2 while 7 and -1 both
            // give 1. The cast therefore cannot produce a value outside 0 to 2.
            kind = static_cast<uitvoer_carene_type>(code == 0 || code == 2 ? code : 1);
          }};
}

}  // namespace

// The limit on the count is the array's own upper bound, so it follows when the array is resized.
key_table trim_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.trimmen;
  return {
      {10, count_up_to(group.trimmen.hi, group.aantal_trimmen)},
      running(group.aantal_trimmen, group.trimmen, keys_of_trim),
  };
}

// A key number identifies a setting in saved text, so renumbering one would make existing files
// miss it or set something else.
key_table hydrostatics_output_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.carene;
  return {
      {30, group.met_uitgebreide_dwarskrommen_tabel},
      {40, group.met_beknopte_dwarskrommen_tabel},
      {50, group.met_plotten_dwarskrommen},
      {60, group.met_vollopen_van_openingen},
      {70, group.met_gkmax_tabel},
      {80, group.met_gkmax_grafiek},
      {90, kind_of_output(group.uitvoer_carene)},
      {100, group.met_carene_diagram},
  };
}

// The numbers have gaps and need not be evenly spaced: 50 is not bound here, and 81 sits directly
// after 80. The description choice is counted from 1, unlike the output kind above, which is
// counted from 0.
key_table compartment_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.compartiment;
  return {
      {10, group.tanktabellen_met_maximum_vrij_vloeistof},
      {20, group.extra_regels_einden_tanktabel},
      {30, group.stapverkleining_tbv_extra_regels_einden_tanktabel},
      {40, group.procent_binnen_einden_tbv_extra_regels_einden_tanktabel},
      {60, group.default_percentage_tankuitlezing},
      {70, group.oppervlaktevergelijking_incl_externe_vormen},
      {80, group.met_directe_tankberekening},
      {81, group.instel_tijd_met_directe_tankberekening},
      {90, member_from(1, group.omschrijving_compartiment)},
  };
}

// These small numbers have a meaning only within this group: key 1 is a draught here but a
// displacement in cross_curve_keys.
key_table hydrostatic_table_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.carenetabellen;
  return {
      {1, fixed(group.start_diepgang, 4)}, {2, fixed(group.eind_diepgang, 4)}, {3, fixed(group.extra_diepgang, 4)},
      {4, fixed(group.diepgang_stap, 4)},  {5, fixed(group.vaste_trim, 4)},    {6, fixed(group.hellingshoek, 4)},
  };
}

// The fixed trim is key 4 here but key 5 in hydrostatic_table_keys, so entries cannot be copied
// between the two unchanged.
key_table cross_curve_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.dwarskrommentabellen;
  return {
      {1, fixed(group.start_deplacement, 4)},
      {2, fixed(group.eind_deplacement, 4)},
      {3, fixed(group.deplacement_stap, 4)},
      {4, fixed(group.vaste_trim, 4)},
  };
}

// Without an extra draught the step moves up to key 3, where hydrostatic_table_keys has it at 4.
key_table bonjean_table_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.bonjeantabellen;
  return {
      {1, fixed(group.start_diepgang, 4)},
      {2, fixed(group.eind_diepgang, 4)},
      {3, fixed(group.diepgang_stap, 4)},
  };
}

// One entry takes all six numbers from a single line, whatever its key. Their place in the list is
// their only identification, so inserting or swapping one shifts the meaning of existing lines.
key_table floodable_length_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.schottenkromme;
  return {{any_item, reals({&group.intact_deplacement, &group.intacte_lcg, &group.eerste_abcis, &group.laatste_abcis,
                            &group.abcis_stap, &group.globale_permeabiliteit})}};
}

// The factor is written under 100 but accepted under another number too: a line with key 7 still
// sets it, and it is saved again as 100.
key_table floodable_length_factor_keys(Ruvoinstellingen_type& settings) {
  auto& factor = settings.schottenkromme.vermenigvuldigingsfactor;
  return {{100, factor}, {any_item, read_only(key_value(factor))}};
}

// Seven numbers by position, followed by a flag that is passed apart from the list of reals.
key_table maximum_moment_range_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.maximale_Xmomententabellen;
  return {{any_item, reals({&group.aanvangs_trim, &group.start_deplacement, &group.eind_deplacement,
                            &group.deplacement_stap, &group.start_KG, &group.eind_KG, &group.KG_stap},
                           &group.bij_statische_hoek_dek_niet_te_water)}};
}

// The numbered options of the same group whose ranges maximum_moment_range_keys handles by
// position. The end and step of alfa and of beta are separate pairs, 110 with 120 and 150 with
// 160.
key_table maximum_moment_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.maximale_Xmomententabellen;
  return {
      {110, group.eindalfa},
      {120, group.stapalfa},
      {130, group.inclusief_grafiek},
      {140, group.inclusief_afdrukken_subeisen},
      {150, group.eindbeta},
      {160, group.stapbeta},
      {170, member_from(0, group.beta_afhankelijkheid, 3)},
  };
}

}  // namespace sombrelk
