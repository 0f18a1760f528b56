/*
 * Rewrites a requirement file of version 2 in the current format. The old file is a flat run of
 * records of equal length, which `convert_tree` reads back into a tree, passing each one through
 * `convert_v2_requirement`. Plain fields are copied, and enumerations go through the tables of
 * `renumbering`, which also reject numbers that version 2 did not have. The whole list is
 * converted and packed in memory before anything is saved, so a damaged record leaves the disk
 * untouched.
 */
#include "shipdata/requirements/detail/version2_conversion.hpp"

#include <fmt/format.h>

#include "base/time/time_stamps.hpp"
#include "shipdata/requirements/detail/requirement_trees.hpp"
#include "shipdata/storage/detail/record_files.hpp"

namespace sombrelk {
namespace {

using requirement_set = stabiliteitseisverzameling_type;

/// Version 2 knew four kinds of calculation, and left anything in the other bits.
constexpr std::int32_t calculation_kind_bits = 0b1111;

/// The old members `first` to `last` are now numbered from `now`.
struct renumbering {
  int first;
  int last;
  int now;
};

// The runs must ascend from 0 without gaps, because `renumber` looks only at `last` to find one.
// Old 4 becomes 29, old 12 becomes 13 + 12 - 11 = 14, and old 30 becomes 38 + 30 - 22 = 46.
// Anything above 67 is an error.
constexpr renumbering regulations[] = {{0, 3, 0},    {4, 4, 29},   {5, 5, 5},    {6, 10, 7},   {11, 21, 13},
                                       {22, 44, 38}, {45, 54, 70}, {55, 55, 82}, {56, 58, 84}, {59, 67, 88}};
// Old 24, the table of maximum KG, becomes 26, and 25 and 26 become 27 and 28.
constexpr renumbering criterion_kinds[] = {{0, 23, 0}, {24, 26, 26}};

// These have kept their numbers, and at most gained members.
constexpr renumbering intermediate_results[] = {{0, 2, 0}};
constexpr renumbering operators[] = {{0, 3, 0}};
constexpr renumbering functions[] = {{0, 26, 0}};
constexpr renumbering waves[] = {{0, 3, 0}};
constexpr renumbering lever_functions[] = {{0, 7, 0}};
constexpr renumbering towing_functions[] = {{0, 5, 0}};
constexpr renumbering towing_levers[] = {{0, 2, 0}};

template <class Enumeration>
void renumber(Enumeration& member, int old, std::span<const renumbering> table) {
  // The first run that does not end below `old` is the one that holds it. No test against `first`
  // is needed, as the old numbers come from unsigned bytes.
  const auto run = std::ranges::find_if(table, [old](const renumbering& candidate) { return old <= candidate.last; });
  if (run == table.end())
    throw recoverable_error(fmt::format("A requirement of version 2 holds {} where it has only the choices 0 to {}",
                                        old, table.back().last));
  member = static_cast<Enumeration>(run->now + old - run->first);
}

/// Files differ in the order of the date. What is no date at all gives an unset time.
FILETIME time_of(const std::array<std::int32_t, 6>& numbers) {
  auto [day, month, year, hour, minute, second] = numbers;
  // The month is in the middle either way, so only the outer two can need a swap: 2004, 7, 15 is
  // first taken as day 2004 and year 15, and then exchanged. The swap works on a copy of the
  // stored numbers.
  if (day > 31) std::swap(day, year);
  return date_to_time_stamp(year, month, day, hour, minute, second).value_or(FILETIME{});
}

void convert_head(requirement_set& set, const v2_requirement_head& old) {
  set.id_nummer = old.id_nummer;
  set.naam = old.naam;
  set.commentaar = old.commentaar;
  set.met_deze_eis_GZcurve_tekenen = old.met_deze_eis_GZcurve_tekenen;
  set.eisverzameling_impliceert_maximum_gk = old.eisverzameling_impliceert_maximum_gk;
  set.met_subeisen = old.met_subeisen;
  set.eisverzameling_voor_loss_of_crane_load = old.eisverzameling_voor_loss_of_crane_load;
  set.res0i = old.res0i;
  // The new array sets the length here and in the next line, so the old one must be at least as
  // long; what it has beyond that is dropped.
  std::copy_n(old.res0r.begin(), set.res0r.size(), set.res0r.begin());
  std::copy_n(old.res0b.begin(), set.res0b.size(), set.res0b.begin());
  set.laatste_modificatietijd = time_of(old.laatste_modificatietijd);
  // A stored 0b10111 becomes 0b0111.
  set.geldig_voor_berekeningssoort = old.geldig_voor_berekeningssoort & calculation_kind_bits;
  set.actief_voor_berekeningssoort = old.actief_voor_berekeningssoort & calculation_kind_bits;
  // A stored 0 is passed over, and the new set keeps the angle it came with.
  if (const float angle = old.maximum_statische_hoek_waarbij_deze_eis_nog_geldig_is; angle != 0)
    set.maximum_statische_hoek_waarbij_deze_eis_nog_geldig_is = angle;
  renumber(set.tussenresultaten, old.tussenresultaten, intermediate_results);
  renumber(set.moeder_voorschrift, old.moeder_voorschrift, regulations);
  renumber(set.stabiliteitseis, old.stabiliteitseis, criterion_kinds);
}

void convert_table(requirement_set& set, const v2_maxkg_table& old) {
  set.mg_interpoleren = old.mg_interpoleren;
  // The old record has no field for this, so each converted table gets the same value.
  set.buiten_grenzen_geldig = true;
  // The record always has room for 7 trims of 40 draughts, whatever it uses. Both counts are
  // checked against that room before they index it, and just the counted entries are carried over.
  expect_count("extern_maxkg_aantal_trimmen", old.extern_maxkg_aantal_trimmen, old.extern_maxkg_trimmen.hi);
  for (const auto& old_trim : old.extern_maxkg_trimmen.first(old.extern_maxkg_aantal_trimmen)) {
    expect_count("aantal_diepgangen", old_trim.aantal_diepgangen, old_trim.de_diepgang.hi);
    auto& trim = set.add_trim();
    trim.de_trim = old_trim.de_trim;
    for (int i = 1; i <= old_trim.aantal_diepgangen; ++i)
      trim.add_draught(old_trim.de_diepgang[i], old_trim.de_maxkg[i]);
  }
}

void convert_modifier(real_functie_record_type& modifier, const real_functie_record_v2_type& old) {
  renumber(modifier.operator_, old.operator_, operators);
  renumber(modifier.functie, old.functie, functions);
  modifier.vaste_waarde = old.vaste_waarde;
}

void convert_parameter(stabiliteitseis_parameter_type& parameter, const stabiliteitseis_parameter_v2_type& old) {
  parameter.constante = old.constante;
  parameter.momenten_geldig_voor_deze_parameter = old.momenten_geldig_voor_deze_parameter;
  convert_modifier(parameter.modifier1, old.modifier1);
  convert_modifier(parameter.modifier2, old.modifier2);
  convert_modifier(parameter.modifier3, old.modifier3);
  convert_modifier(parameter.modifier4, old.modifier4);
}

void convert_choices(requirement_set& set, const v2_criterion& old) {
  renumber(set.golfinvloed, old.golfinvloed, waves);
  // A squared or cubed cosine passes through as it stands; `unpack_tree` turns it into a general
  // power when the new file is read.
  renumber(set.hellende_windarm, old.hellende_windarm, lever_functions);
  renumber(set.met_extern_moment, old.met_extern_moment, lever_functions);
  renumber(set.sleepkracht_arm, old.sleepkracht_arm, towing_levers);
  // These two came into use late, so 0 means that they were never set.
  if (old.met_sleepkracht != 0) renumber(set.met_sleepkracht, old.met_sleepkracht, towing_functions);
  // The flag goes before the stored function, which is then neither used nor checked.
  if (old.met_draaicirkel_arm)
    set.met_draaicirkel_functie = windarm_functie_type::cosine_power;
  else if (old.met_draaicirkel_functie != 0)
    renumber(set.met_draaicirkel_functie, old.met_draaicirkel_functie, lever_functions);
}

void convert_criterion(requirement_set& set, const v2_criterion& old) {
  set.minimum_aantal_lekke_compartimenten_voor_toepasbaarheid =
      old.minimum_aantal_lekke_compartimenten_voor_toepasbaarheid;
  set.maximum_aantal_lekke_compartimenten_voor_toepasbaarheid =
      old.maximum_aantal_lekke_compartimenten_voor_toepasbaarheid;
  set.golfamplitude = old.golfamplitude;
  set.met_graanmoment = old.met_graanmoment;
  set.met_externe_last = old.met_externe_last;
  set.met_verplichte_winddruk = old.met_verplichte_winddruk;
  set.vermenigvuldigingsfactor_hellende_windarm = old.vermenigvuldigingsfactor_hellende_windarm;
  set.windarm_functie_gradient = old.windarm_functie_gradient;
  set.verplichte_winddruk = old.verplichte_winddruk;
  set.draaicirkel_constante = old.draaicirkel_constante;
  set.externe_last = old.externe_last;
  set.hoogte_externe_last = old.hoogte_externe_last;
  set.breedte_externe_last = old.breedte_externe_last;
  set.extern_moment = old.extern_moment;
  set.momenten_geldig_voor_stabiliteitseis = old.momenten_geldig_voor_stabiliteitseis;
  set.wind_id = old.wind_id;
  set.res1i = old.res1i;
  // As with the reserved fields of the head, the new array sets how many values are taken.
  std::copy_n(old.res1r.begin(), set.res1r.size(), set.res1r.begin());
  convert_choices(set, old);
  for (int i = 1; i <= requirement_parameter_count; ++i) convert_parameter(set.parameters[i], old.parameters[i]);
}

// A set with sub-sets A and B, where A has one of its own, is stored as set, A, sub-set of A, B.
// Each call takes its own record and those below it from the shared `bytes`, so the next call
// starts at the right place. The links stored in the head play no part.
void convert_tree(ByteSlice& bytes, requirement_set& set, int depth) {
  expect_count("The depth of a requirement set", depth, max_requirement_depth);
  const auto record = decoded<stabiliteitseis_v2_type>(bytes);
  expect_count("aantal_subeisen", record.head.aantal_subeisen, max_requirement_subsets);
  convert_v2_requirement(set, record);
  // `add_subset` does the counting, so `convert_head` must not copy `aantal_subeisen`: with 2
  // already there, the first sub-set would land at index 3. The next sub-set is added only when
  // the one before it is complete, so no list grows while a reference into it is being filled.
  for (int i = 0; i < record.head.aantal_subeisen; ++i) convert_tree(bytes, set.add_subset(), depth + 1);
}

}  // namespace

// The kind is asked of the old record, because `convert_head` has by then given the set its new
// number. An error leaves `set` partly filled, so the caller should discard it.
void convert_v2_requirement(stabiliteitseisverzameling_type& set, const stabiliteitseis_v2_type& record) {
  convert_head(set, record.head);
  if (record.is_maxkg_table())
    convert_table(set, record.table);
  else
    convert_criterion(set, record.criterion);
}

void convert_requirement_file_v2(const std::string& name) {
  const auto contents = load_file(name);
  expect_whole_elements(name, contents.size(), binarySize<stabiliteitseis_v2_type>);
  vrmfile_stabeis_type list;
  for (ByteSlice bytes(contents); !bytes.empty();) convert_tree(bytes, list.add_set(), 1);
  // Packing also checks the number of top sets, which the loop above does not, and so it has to
  // come before the first save.
  const auto converted = packed_requirement_sets(list);
  // The backup goes first, so that the old contents are already stored under another name when the
  // file itself is replaced. If the second save fails, the backup stays, and a later attempt
  // writes it anew.
  save_file(name + version2_backup_suffix, contents);
  save_file(name, converted);
}

}  // namespace sombrelk
