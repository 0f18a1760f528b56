/*
 * Builds, anew for each line, the table of keys that are read from older files only. The reader
 * tries it before the current table, so it wins where both have an item code, and an empty one
 * sends the reader straight on. Values that still have a field go into the record. The others
 * gather in older_values, from whose switches the reader derives the calculation method.
 */
#include "settings/keys/detail/older_keys.hpp"

#include "base/text/text_editing.hpp"
#include "compat/text/line_reader.hpp"
#include "settings/output_languages.hpp"

namespace sombrelk {
namespace {

using namespace key_forms;

// Works on a copy, so a line that fails halfway leaves the part as it was. The side is read as a
// number first, since the line holds a code for it.
void read_hull_part(settings_line line, meervorm_type& part) {
  auto read = part;
  auto side = ord(part.zijde);
  line_reader(line.rest())
      .read(read.delta_lengte, read.delta_hoogte, read.delta_breedte, read.permeabiliteit, side, read.file_naam);
  read.zijde = hull_part_side_of_code(side);
  read.file_naam = std::string(strip_text(read.file_naam));
  part = read;
}

/// Directly after the line with all the numbers of a part, a file name belongs to that part and does not open the next.
key_table composed_hull_keys(meervormen_type& group, bool after_older_hull_part) {
  // Item 20 comes first in the table and so opens the next part; 25 comes behind it and goes to
  // the part already open. The 0 means that no elements are written.
  return {running(0, group.meervormen, [after_older_hull_part](meervorm_type& part) {
    key_table keys{{20, read_only([&part](settings_line line) { read_hull_part(line, part); })}};
    if (after_older_hull_part) keys.emplace_back(25, file_name(part.file_naam));
    return keys;
  })};
}

key_table general_keys(algemeen_type& group, older_values& values) {
  const auto read_language_number = [&group](settings_line line) {
    const auto number = text_to_integer(line.rest());
    // Any number outside this range keeps the present language.
    if (1 <= number && number <= output_language_count) group.ISO639_uitvoertaalcode = output_language_code(number);
  };
  return {{20, read_only(read_language_number)}, {110, values.free_trim}, {125, values.vcg_effect_on_trim}};
}

// Two switches stand for one choice, and only a 1 sets it. Item 10 with 1 and then 20 with 0
// leaves member 2; if both are 1, the later line wins.
key_table hydrostatics_output_keys(carene_type& group) {
  const auto switch_for = [&group](uitvoer_carene_type kind) {
    return read_only([&group, kind](settings_line line) {
      if (text_to_integer(line.rest()) == 1) group.uitvoer_carene = kind;
    });
  };
  return {{10, switch_for(uitvoer_carene_type{2})}, {20, switch_for(uitvoer_carene_type{1})}};
}

// Item 80 takes the marks over at once, with the keel values read so far; later lines with 30 to
// 72 do not repeat that.
key_table keel_keys(kieldikte_en_helling_type& keel, old_draught_marks& marks) {
  return {
      {30, keel.plaats_tmerk_achter}, {40, keel.plaats_tmerk_voor},
      {50, keel.hoogte_tmerk_achter}, {60, keel.hoogte_tmerk_voor},
      {70, keel.plaats_tmerk_extra},  {71, keel.hoogte_tmerk_extra},
      {72, keel.naam_tmerk_extra},    {80, and_then(keel.met_merken, [&] { take_marks_from_keel(keel, marks); })},
  };
}

// Fills a copy and stores it at the end, so an error on the way leaves the group unchanged.
void read_weight_group(settings_line line, gewichtsgroep_type& group) {
  auto read = group;
  std::int32_t hatched = 0, hatching = 0, coloured = 0;
  line_reader reader(line.rest());
  reader.read(read.nummer, hatched, hatching);
  for (auto* colour : {&read.groepkleur, &read.letterkleur}) {
    for (auto& component : *colour) {
      reader.read(component);
      // Keeps the lowest eight bits: 300 becomes 44.
      component &= UINT8_MAX;
    }
  }
  reader.read(coloured, read.naam);
  read.naam = std::string(strip_text(read.naam));
  read.arceren = hatched == 1;
  // When hatching is off, its number is ignored and the earlier type stays.
  if (read.arceren) read.arceer_type = succ(d_fill_type{}, hatching);
  read.kleur_in_lijst = coloured == 1;
  group = read;
}

key_table keys_of_weight_group(gewichtsgroep_type& group) {
  return {{10, read_only([&group](settings_line line) { read_weight_group(line, group); })}};
}

key_table keys_of_mark_point(vector_type0& point) { return {{60, point.x}, {70, point.y}, {80, point.z}}; }

// Each line names its mark by number. Item 60 is the first key of a point, so it adds one to that
// mark, and 70 and 80 fill the same point. Item 40 is taken and dropped, so it still counts as
// read.
key_table keys_of_mark(old_draught_mark& mark) {
  return {
      {10, mark.line.naam},
      {20, member_from(1, mark.position)},
      {30, member_from(1, mark.line.zijde)},
      {40, read_only([](settings_line) {})},
      {45, mark.line.referentie_hoogte},
      appended(mark.line.aantal_punten, mark.line.punten, keys_of_mark_point),
      {90, mark.printed},
      {100, mark.drawn},
  };
}

}  // namespace

stabiliteit_berekeningswijze_type older_values::method() const {
  // This switch outranks the other one. With neither key read, the defaults give free trim.
  if (vcg_effect_on_trim) return stabiliteit_berekeningswijze_type::free_trim_with_vcg;
  return free_trim ? stabiliteit_berekeningswijze_type::free_trim : stabiliteit_berekeningswijze_type::fixed_trim;
}

key_table older_keys(std::int32_t group, Ruvoinstellingen_type& settings, older_values& values, key_code previous) {
  auto& weights = settings.gewichtsgroepgegevens;
  switch (group) {
    case group_code::composed_hull:
      return composed_hull_keys(settings.meervormen, previous == notable_key::older_hull_part);
    case group_code::general:
      return general_keys(settings.algemeen, values);
    case group_code::hydrostatics_output:
      return hydrostatics_output_keys(settings.carene);
    case group_code::compartments:
      return {{50, settings.compartiment.met_automatische_tanknummering}};
    case group_code::keel:
      return keel_keys(settings.kieldikte_en_helling, values.marks);
    case group_code::weight_groups:
      // One line holds a whole group, so each line that is read adds one to the count.
      return {appended(weights.aantal_gewichtsgroepen, weights.gewichtsgroepen, keys_of_weight_group)};
    case group_code::old_draught_marks:
      return {numbered(values.marks.count, values.marks.marks, keys_of_mark)};
    default:
      return {};
  }
}

}  // namespace sombrelk
