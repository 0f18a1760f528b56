// The keys of the options of calculations.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/numbers/arithmetic.hpp"
#include "base/text/text_editing.hpp"
#include "settings/keys/tables/detail/group_tables.hpp"

namespace sombrelk {
namespace {

using namespace key_forms;

key_table keys_of_angle(float& angle) { return {{20, angle}}; }

/// The files have starboard and port the other way round.
key_value heel_side(helling_zijde_type& side) { return coded(side, {1, 0, 2, 3}, other_codes::are_damage); }

key_value behind_a_blank(const key_value& value) {
  // The lambda holds its own copy of value.write, since value itself may be gone when the key is
  // used.
  return {[write = value.write] { return ' ' + write(); }, value.read};
}

/// A text of nothing but blanks keeps one.
key_value without_leading_blanks(std::string& text) {
  // With "  ab" the search gives 2 and "ab" is left. With three blanks it gives npos, so size() -
  // 1, here 2, is erased and one blank stays. For empty text size() - 1 wraps to the largest
  // value, and the erase does nothing.
  return and_then(raw_text(text), [&text] { text.erase(0, std::min(text.find_first_not_of(' '), text.size() - 1)); });
}

key_value language_code(std::string& code) {
  return {key_value(code).write, [&code](settings_line line) {
            // A text of any length other than two leaves the code as it was: " nl " gives nl,
            // while "dut" changes nothing.
            if (const auto text = strip_text(line.rest()); text.size() == 2) code = text;
          }};
}

key_value right_aligned(std::string& text, int width) {
  // The width is a minimum: a name of 9 characters gets 31 blanks in front when width is 40, and
  // one of 45 is written whole.
  return {[&text, width] { return fmt::format("{:>{}}", text, width); }, key_value(text).read};
}

optional_keys limit_if_given(std::int32_t item, float& limit) {
  // abs lets a negative limit be judged by its size. The test runs while the table is being built,
  // so a table made before the limit changes keeps the old outcome.
  return written_if(is_given(std::abs(limit)), {{item, scientific(limit, 2)}});
}

/// A whole number that a file may have as a real.
key_value rounded(std::int32_t& field) {
  return {key_value(field).write,
          [&field](settings_line line) { field = round_half_away_to_int(text_to_real(line.rest())); }};
}

/// The stage stands in the place of the item code, and there is no value.
key_table stage_keys(std::int32_t& stage) {
  // Two rows share one field, one for each direction. Reading accepts any item code and stores it
  // as the stage; writing uses the stage as the item code with an empty text behind it. A stage of
  // 50 is thus a line with code 50 and no value.
  return {
      {any_item, read_only([&stage](settings_line line) { stage = line.item(); })},
      {stage, {[] { return std::string(); }, nullptr}},
  };
}

key_value colour(std::int32_t& component) {
  // Keeps the low eight bits, so the component ends between 0 and 255: 300 becomes 44 and -1
  // becomes 255.
  return and_then(component, [&component] { component &= UINT8_MAX; });
}

key_table keys_of_weight_group(gewichtsgroep_type& group) {
  // The two colours take one key for each component, 50 to 70 and 80 to 100, in array order. In
  // member_from(0, ...) the first member has code 0; with a 1 there, as in other tables, codes
  // start at 1.
  return {
      {20, group.nummer},
      {30, group.arceren},
      {40, member_from(0, group.arceer_type)},
      {50, colour(group.groepkleur[0])},
      {60, colour(group.groepkleur[1])},
      {70, colour(group.groepkleur[2])},
      {80, colour(group.letterkleur[0])},
      {90, colour(group.letterkleur[1])},
      {100, colour(group.letterkleur[2])},
      {110, group.kleur_in_lijst},
      {120, group.naam},
      {130, group.vullingspercentage_in_module_tanks},
      {150, member_from(0, group.groep_soort)},
      {160, group.gesommeerd},
      {170, group.gesommeerd_afdrukken},
      {180, group.locked},
      {190, group.gesommeerd_in_beladingsmodule},
  };
}

key_table keys_of_inertia(traagheidsmomenten_doorbuiging_type::table_point& point) {
  // Indexes start at 1 here: point[1] goes under 10 in the plain form, point[2] under 20 with two
  // decimals.
  return {{10, point[1]}, {20, fixed(point[2], 2)}};
}

key_table keys_of_hopper_load(soortelijk_gewicht_hopperlading_type& load) {
  return {
      {40, fixed(load.soortelijk_gewicht_hopperlading, 4)},
      {50, load.geselecteerd},
      {60, load.ontwerp_soortelijk_gewicht},
  };
}

key_table keys_of_damage_box(damage_box_type& box) {
  // Each measure has two keys, sixty apart: its value under 30 to 80 and its facultative_bool
  // under 90 to 140. Length has 30 and 90, vertical position 80 and 140.
  return {
      {10, first_word(box.DB_id_nr)},
      {11, box.DB_selected},
      {20, box.DB_description},
      {30, box.DB_length.real_value},
      {40, box.DB_breadth.real_value},
      {50, box.DB_height.real_value},
      {60, box.DB_longitudinal_position.real_value},
      {70, box.DB_transverse_position.real_value},
      {80, box.DB_vertical_position.real_value},
      {90, box.DB_length.facultative_bool},
      {100, box.DB_breadth.facultative_bool},
      {110, box.DB_height.facultative_bool},
      {120, box.DB_longitudinal_position.facultative_bool},
      {130, box.DB_transverse_position.facultative_bool},
      {140, box.DB_vertical_position.facultative_bool},
  };
}

}  // namespace

key_table heel_angle_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.hellingshoeken;
  // The count under 10 comes before the angles because running works from it. In heel_side the
  // codes {1, 0, 2, 3} swap the first two members and are their own inverse, so the list reads the
  // same in both directions.
  return {
      {10, count_up_to(group.hoeken.hi, group.aantal_hoeken)},
      running(group.aantal_hoeken, group.hoeken, keys_of_angle),
      {30, heel_side(group.helling_zijde_beladingstoestanden)},
      {40, heel_side(group.helling_zijde_lekberekeningen)},
  };
}

key_table loading_condition_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.beladingstoestanden;
  // behind_a_blank changes the written form of the scale alone. The scale in damage_stability_keys
  // has the plain form, so the two are not interchangeable.
  return {
      {60, group.met_zelf_ingestelde_schaal},
      {70, behind_a_blank(fixed(group.zelf_ingestelde_schaal, 2))},
      {80, group.met_momenten_in_gewichtenlijst},
      {100, group.met_afgedrukt_deadweight},
      {120, group.met_tussenresultaten},
      {130, without_leading_blanks(group.naam_tussenresultaten_file)},
      {140, group.met_percentage_en_sg},
      {170, group.gzcurve_rechte_lijnen},
      {180, group.met_meetpunten},
      {190, group.met_ullage},
      {200, group.hellend_moment_is_graanmoment},
  };
}

key_table general_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.algemeen;
  // Key 190 spells out the codes 0 to 3, though they run in plain order, because coded also takes
  // a rule for codes outside the list.
  return {
      {21, language_code(group.ISO639_uitvoertaalcode)},
      {50, right_aligned(group.leegschip_naam, 40)},
      {60, group.golfgegevens.golf_amplitude},
      {70, group.golfgegevens.plaats_golftop},
      {80, group.golfgegevens.golf_lengte},
      {85, group.golfgegevens.golf_richting},
      {100, fixed(group.soortelijk_gewicht, 4)},
      {120, group.met_meebewegende_vloeistofspiegel},
      {130, member_from(0, group.vormrepresentatie_file)},
      {140, member_from(0, group.golfgegevens.golfvorm)},
      {150, group.golfgegevens.met_golf},
      {160, group.met_wind_env_cond},
      {170, group.met_moment_env_cond},
      {180, group.met_local_cloud},
      {190, coded(group.stabiliteit_berekeningswijze, {0, 1, 2, 3}, other_codes::are_damage)},
      {400, group.pre2016_volumetrics},
  };
}

key_table strength_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.langsscheepse_sterkte;
  // Keys 30 and 40 are not written when their limit is not given. Key 70 joins halves of two
  // forms, scientific for writing and reals for reading, so both must name the same field.
  return {
      {10, group.met_plotten},
      {20, group.uitvoer_stap},
      limit_if_given(30, group.maximaal_toelaatbaar_moment),
      limit_if_given(40, group.maximaal_toelaatbare_dwarskracht),
      {50, group.met_doorbuiging},
      {60, group.met_variabel_traagheidsmoment},
      {70, {scientific(group.elasticiteitsmodulus, 7, 15).write, reals({&group.elasticiteitsmodulus}).read}},
      {80, group.leeg_schip_gesommeerd_afdrukken},
      {90, group.grenzen_mee_met_LCG},
      {100, scientific(group.maximum_oppervlak_onder_torsiecurve, 2)},
  };
}

key_table damage_stability_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.lekberekeningen;
  // The enumerations here start at code 1. Key 140 takes codes up to 2 and leaves the field alone
  // at 3 or more. Key 170 may have decimals in the file: rounded turns 7.5 into 8.
  return {
      {10, group.tussenstadia_met_gelijk_vloeistofniveau},
      {50, group.met_zelf_ingestelde_schaal},
      {60, group.zelf_ingestelde_schaal},
      {70, group.gesorteerde_opening_uitvoer},
      {80, group.maximum_aantal_af_te_drukken_openingen},
      {90, group.een_schadegeval_per_blad},
      {100, group.significante_golfhoogte},
      {110, group.lekgkmax_berekening_met_ingestelde_hoeken},
      {130, group.automatisch_uitbreiden_schadegeval},
      {140,
       taken_if(member_from(1, group.deler_van_oprichtende_momenten), [](std::int32_t code) { return code <= 2; })},
      {150, member_from(1, group.lekstabiliteitsberekenings_methode)},
      {160, member_from(1, group.CF_berekenings_methode)},
      {170, rounded(group.CF_tijddomein_stabiliteitsberekening_interval)},
      {180, group.CF_tijddomein_minimaal_gewichtsverschil_nieuwe_berekening},
      {190, group.CF_maximaal_toelaatbare_tijd_tot_vereffening},
      {200, group.CF_percentage_doorstroomde_vloeistof_vereffening_gereed},
      {210, member_from(1, group.CF_interpretatie_vereffeningstijd)},
      {220, group.CF_minimaal_doorsnedeoppervlak_voor_onmiddellijke_doorstroming},
      {230, group.DNV_specifieke_uitbreidingen},
      {240, member_from(1, group.CF_permeability_connected_compartments)},
      {250, group.CF_tijddomein_tijdstap},
      {260, group.CF_tijddomein_maximum_aantal_tijdstappen},
  };
}

key_table naval_requirement_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.marinestabiliteitseisen;
  return {{70, group.lekstab_met_correctie_verschuivend_gewicht}};
}

key_table intermediate_stage_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.tussenstadia;
  // There is no key for the count, as the stages are appended one by one. Since stage_keys accepts
  // any item code, a fixed key added to this group would compete with it.
  return {appended(group.aantal_tussenstadia, group.tussenstadia, stage_keys)};
}

key_table weight_group_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.gewichtsgroepgegevens;
  return {numbered(group.aantal_gewichtsgroepen, group.gewichtsgroepen, keys_of_weight_group)};
}

key_table inertia_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.traagheidsmomenten_doorbuiging;
  return {numbered(group.aantal_traagheidsmomenten, group.traagheidsmomenten, keys_of_inertia)};
}

key_table hopper_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.hopperstabiliteit;
  // The count under 30 stands before the rows 40 to 60, which running repeats for each density.
  return {
      {10, member_from(1, group.berekeningswijze)},
      {20, member_from(1, group.trim_hopperlading)},
      {30, count_up_to(group.soortelijk_gewichten_hopperlading.hi, group.aantal_soortelijk_gewichten_hopperlading)},
      running(group.aantal_soortelijk_gewichten_hopperlading, group.soortelijk_gewichten_hopperlading,
              keys_of_hopper_load),
  };
}

key_table damage_box_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.damage_boxes;
  return {numbered(group.number_of_damage_boxes, group.damage_box, keys_of_damage_box)};
}

}  // namespace sombrelk
