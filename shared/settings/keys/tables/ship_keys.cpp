// The keys that describe the ship itself.

#include "settings/keys/tables/detail/group_tables.hpp"

namespace sombrelk {
namespace {

using namespace key_forms;

key_table keys_of_change_frame(double& frame) { return {{30, fixed(frame, 5)}}; }
key_table keys_of_spacing(double& spacing) { return {{40, fixed(spacing, 5)}}; }

key_value hull_part_side(zijde_type& side) {
  // A side that comes after sb_and_ps in the enumeration is written as an empty text, the others
  // as their ordinal. Reading goes through hull_part_side_of_code and not through the ordinal, so
  // a new side has to be fitted into both halves.
  return {[&side] { return side <= zijde_type::sb_and_ps ? std::to_string(ord(side)) : std::string(); },
          [&side](settings_line line) { side = hull_part_side_of_code(text_to_integer(line.rest())); }};
}

key_table keys_of_hull_part(meervorm_type& part) {
  // Key 70 has three numbers on one line in the order length, height, breadth. Another order here
  // would read existing files into the wrong fields.
  return {
      {25, file_name(part.file_naam)},
      {30, part.zichtbaar},
      {40, part.negatief},
      {50, part.naam},
      {60, part.print},
      {70, reals({&part.delta_lengte, &part.delta_hoogte, &part.delta_breedte})},
      {80, reals({&part.permeabiliteit})},
      {90, hull_part_side(part.zijde)},
  };
}

key_table keys_of_compartment(extern_compartiment_type& compartment) {
  return {
      {20, file_name(compartment.file_naam)},
      {30, compartment.naam},
      {40, compartment.print},
  };
}

// These rows lie three levels down: key 120 of the mark, key 50 of its mark line, then 10, 20 or
// 30 of the point.
key_table keys_of_mark_point(vector_type0& point) { return {{10, point.x}, {20, point.y}, {30, fixed(point.z, 4)}}; }

key_table keys_of_mark_line(merklijn_type& line) {
  return {
      {10, line.naam},
      {20, fixed(line.referentie_hoogte, 4)},
      {30, member_from(1, line.zijde)},
      // The points themselves give their count, unless there are none.
      {40, taken_if(line.aantal_punten, [](std::int32_t count) { return count == 0; })},
      {50, numbered(line.aantal_punten, line.punten, keys_of_mark_point)},
  };
}

key_table keys_of_check(toetsing_type& check) { return {{100, member_from(1, check)}}; }

key_value draught_limit(float& limit, float& as_first_given) {
  // The value first given wins when writing: with 3.0 there and 3.2 in limit the file gets 3.0000.
  // Reading fills limit and leaves as_first_given alone. The choice between the two is made when
  // the table is built.
  return {fixed(is_given(as_first_given) ? as_first_given : limit, 4).write, key_value(limit).read};
}

key_table keys_of_mark(merk_type& mark) {
  // The name starts a mark afresh: reading it sets aantal_toetsingen to 0, so the checks under 100
  // have to follow it. Without that reset a second reading would add its checks to the old ones.
  // Key 110 is there for writing; on reading, the lines under 120 give the count.
  return {
      {10, first_word(mark.id_nr)},
      {20, and_then(mark.naam, [&mark] { mark.aantal_toetsingen = 0; })},
      {30, member_from(0, mark.type_diepgangsmerk)},
      {40, mark.afdrukken_papier},
      {50, mark.afdrukken_scherm},
      {60, mark.diepgang_gemiddeld},
      {70, mark.tekenen},
      {80, draught_limit(mark.minimum_diepgang, mark.org_minimum_diepgang)},
      {90, draught_limit(mark.maximum_diepgang, mark.org_maximum_diepgang)},
      appended(mark.aantal_toetsingen, mark.toetsingen, keys_of_check),
      {110, written_only(mark.aantal_merklijnen)},
      {120, numbered(mark.aantal_merklijnen, mark.merklijnen, keys_of_mark_line)},
  };
}

}  // namespace

key_table frame_spacing_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.bouwspanten;
  auto& changes = group.aantal_wissel_bouwspanten;
  // Changes divide the ship into one stretch more than there are changes, so 2 changes go with 3
  // spacings. That is why the last list runs to changes + 1.
  const key_table spacings{
      {20, first_word(count_up_to(max_frame_spacing_changes, changes))},
      running(changes, group.wissel_bouwspanten, keys_of_change_frame),
      running(changes + 1, group.bouwspant_afstand, keys_of_spacing),
  };
  // Keys 20 to 40 are left out when there are no changes and the first spacing is not below
  // frame_spacing_limit. A single spacing below that limit is still written, with a count of 0.
  return {
      {10, fixed(group.bouwspant_dx, 5, 8)},
      written_if(changes > 0 || group.bouwspant_afstand[1] < frame_spacing_limit, spacings),
      {50, group.achterste_bouwspant},
      {60, group.voorste_bouwspant},
      {70, group.maatstreep_in_meters},
      {80, group.gebruik_van_bouwspanten},
  };
}

key_table asymmetric_hull_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.asymmetrisch_schip;
  return {
      {10, group.fnaam_SB}, {20, group.fnaam_BB}, {30, group.asymmetrisch_schip},
      {40, group.print_SB}, {50, group.print_BB},
  };
}

key_table composed_hull_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.meervormen;
  auto& count = group.aantal_meervormen;
  // No count line is written for an empty list. The codes of a hull part start at 25, clear of the
  // count under 10.
  return {
      written_if(count > 0, {{10, count_up_to(group.meervormen.hi, count)}}),
      running(count, group.meervormen, keys_of_hull_part),
  };
}

key_table keel_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.kieldikte_en_helling;
  // met_merken has no key in this table: it takes the value of key 10 each time that key is read.
  return {
      {10, and_then(group.met_kieldikte_en_helling, [&group] { group.met_merken = group.met_kieldikte_en_helling; })},
      {20, fixed(group.kieldikte, 4)},
  };
}

key_table main_data_keys(Ruvoinstellingen_type& settings) {
  auto& ship = settings.globale_Ruvoparameters;
  // These widths line up the values in the file: 11 for reals, whole numbers and enumerations, 9
  // for flags. Keys 10, 200, 210, 1040 and 1120 are written without a width.
  constexpr int width = 11;
  constexpr int flag_width = 9;
  // The lambda captures nothing, which works because width is constexpr; a width worked out at run
  // time would have to be captured.
  const auto real = [](float& field) { return fixed(field, 4, width); };
  // The code ties a line of the file to its field, so a new field needs a free code and an
  // existing one has to keep its own. Keys 200, 210, 501 and 860 have five decimals where real
  // gives four. Enumerations start at code 0 under 805 and 940, but at 1 under 1100.
  return {
      {10, ship.projectnaam},
      {20, real(ship.lengte_loodlijnen)},
      {30, real(ship.lengte_waterlijn)},
      {40, real(ship.subdivision_length)},
      {50, real(ship.gemalde_breedte)},
      {60, real(ship.ontwerpdiepgang)},
      {70, real(ship.gemalde_holte)},
      {200, fixed(ship.aanhangsel_coefficient, 5)},
      {210, fixed(ship.gemiddelde_huidplaatdikte, 5)},
      {300, flag(ship.rolgegevens_zijn_gedefinieerd, flag_width)},
      {310, flag(ship.rond_grootspant, flag_width)},
      {320, real(ship.kimkieloppervlak)},
      {500, real(ship.diepgang_zomer)},
      {501, fixed(ship.dekplaatdikte_vlgs_vrijboordwet, 5, width)},
      {510, real(ship.diepgang_tropen)},
      {520, real(ship.diepgang_winter)},
      {530, real(ship.diepgang_winterNA)},
      {540, real(ship.diepgang_zoetwater)},
      {545, real(ship.diepgang_tropen_zoetwater)},
      {550, real(ship.min_diepgang_achter)},
      {551, real(ship.lengte_min_diepgang_achter)},
      {560, real(ship.min_diepgang_voor)},
      {561, real(ship.lengte_min_diepgang_voor)},
      {570, real(ship.max_diepgang_achter)},
      {571, real(ship.lengte_max_diepgang_achter)},
      {580, real(ship.max_diepgang_voor)},
      {581, real(ship.lengte_max_diepgang_voor)},
      {600, real(ship.ISO_zeiloppervlak)},
      {610, real(ship.breedte_waterlijn)},
      {620, real(ship.ISO_hCE)},
      {630, real(ship.ISO_hLP)},
      {640, real(ship.ISO_delta)},
      {700, whole(ship.aantal_personen_met_plaats_in_reddingsboten, width)},
      {710, whole(ship.aantal_personen_zonder_plaats_in_reddingsboten, width)},
      {800, real(ship.dwarsscheepse_positie_uiteinde_ankerrol)},
      {805, member_from(0, ship.anchorhandler_voorschrift, width)},
      {810, real(ship.verticale_positie_uiteinde_ankerrol)},
      {820, real(ship.schroefashoogte)},
      {830, real(ship.maximum_realiseerbare_ankerkracht)},
      {840, real(ship.langsscheepse_positie_uiteinde_ankerrol)},
      {845, real(ship.langsscheepse_positie_geleidepin)},
      {850, real(ship.dwarsscheepse_positie_geleidepin)},
      {860, fixed(ship.dimensionless_minimum_freeboard_transom, 5, width)},
      {870, flag(ship.draad_wordt_tegengehouden_aan_zijkant_ankerrol, flag_width)},
      {900, real(ship.hoogte_sleephaak_boven_basis)},
      {910, real(ship.breedte_sleephaak_uit_HS)},
      {920, real(ship.maximum_paaltrek)},
      {930, real(ship.correctiefactor_op_hellendearm)},
      {940, member_from(0, ship.lateraalpunt, width)},
      {950, real(ship.virtueel_punt_boven_basis)},
      {960, real(ship.lengte_sleephaak_uit_APP_sleepboot)},
      {970, real(ship.loodlijn_lengte_sleepboot)},
      {1000, real(ship.maximum_snelheid_in_knoop)},
      {1010, real(ship.ontwerp_deadweight)},
      {1020, real(ship.scantlinglengte)},
      {1030, real(ship.scantlingdiepgang)},
      {1040, raw_text(ship.klassenotatie)},
      {1050, real(ship.baggerdiepgang)},
      {1060, real(ship.maximum_snelheid_in_km_per_uur)},
      {1070, real(ship.lengte_over_alles)},
      {1080, real(ship.kleinste_dienstdiepgang)},
      {1090, real(ship.indelingsdiepgang)},
      {1100, member_from(1, ship.criteria_voor_permeabiliteit, width)},
      {1110, real(ship.aftterminal)},
      {1120, ship.ENI_nummer},
  };
}

key_table external_compartment_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.externe_compartimenten;
  auto& count = group.aantal_externe_compartimenten;
  // As in composed_hull_keys, an empty list gets no count line, and the codes of an element, here
  // 20 to 40, stay clear of 10.
  return {
      written_if(count > 0, {{10, count_up_to(group.externe_compartimenten.hi, count)}}),
      running(count, group.externe_compartimenten, keys_of_compartment),
  };
}

key_table draught_mark_keys(Ruvoinstellingen_type& settings) {
  auto& group = settings.diepgangsmerken;
  // The number of marks has no key of its own at this level, whereas each mark does write the
  // count of its lines, under 110.
  return {numbered(group.aantal_diepgangsmerken, group.merken, keys_of_mark)};
}

}  // namespace sombrelk
