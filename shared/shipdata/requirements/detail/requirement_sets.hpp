/*
 * Lays out the records for stability requirements, both as they are held in memory and as they are
 * stored. A set owns its sub-sets and its table of maximum KG, and a list owns the top-level sets,
 * so releasing a list releases whole trees. Each growing array goes with a count beside it, and
 * the functions that add an element are there to keep the two in step. The `STORED` lists and the
 * size assertions fix the stored form, so members cannot be added, removed or moved there without
 * affecting existing files.
 */
#pragma once

// The stability requirements of a ship: trees of sets, each one criterion or a group of them. Fields named "dum…" and
// "res…" are spare, and are kept as they come.

#include <array>
#include <cstdint>
#include <span>

#include "base/containers/dynamic_array.hpp"
#include "base/files/file_header.hpp"
#include "compat/program/file_time.hpp"
#include "shipdata/requirements/detail/enumerations.hpp"

namespace sombrelk {

// The version that a newly made set carries. Raising it marks every set written from then on, so
// the version check on reading has to know the new number.
inline constexpr std::int32_t requirement_file_version = 4;
inline constexpr std::int32_t max_requirement_sets = 100;
// Also the fixed number of places in `links`, so a change alters the size of a stored set and
// breaks the assertion on it.
inline constexpr std::int32_t max_requirement_subsets = 35;
inline constexpr std::int32_t requirement_parameter_count = 15;

/// Regulations nest a few levels deep. This keeps a damaged source from using up the stack.
inline constexpr std::int32_t max_requirement_depth = 200;

/// A correction of a parameter.
struct real_functie_record_type {
  real_functie_operator operator_{};
  real_functie_type functie{};
  float vaste_waarde = 0;
  float dumr1 = 0;
  std::int32_t dumi1 = 0;
  ReservedFlag dumb;
  STORED(operator_, functie, vaste_waarde, dumr1, dumi1, dumb)
};

// One number with up to four corrections. A new parameter starts with the constant 1, and its
// modifiers start in two pairs: the first two with operators 0 and 1 and quantity 1, the last two
// with operator 2 and quantity 0.
struct stabiliteitseis_parameter_type {
  float constante = 1;
  // The values are given by position, so `operator_` and `functie` must stay the first two members
  // of the modifier.
  real_functie_record_type modifier1{real_functie_operator{0}, real_functie_type{1}};
  real_functie_record_type modifier2{real_functie_operator{1}, real_functie_type{1}};
  real_functie_record_type modifier3{real_functie_operator{2}, real_functie_type{0}};
  real_functie_record_type modifier4{real_functie_operator{2}, real_functie_type{0}};
  bool momenten_geldig_voor_deze_parameter = true;
  float dumr1 = 0, dumr2 = 0;
  ReservedFlag dumb1, dumb2;
  std::int32_t dumi1 = 0, dumi2 = 0;
  StoredLink link;
  std::int32_t parameter_nummer = 0;
  STORED(constante, modifier1, modifier2, modifier3, modifier4, momenten_geldig_voor_deze_parameter, dumr1, dumr2,
         dumb1, dumb2, dumi1, dumi2, link, parameter_nummer)
};
// A set holds 15 parameters, so a single byte more here would lengthen each stored set by 15.
static_assert(binarySize<stabiliteitseis_parameter_type> == 91);

/// The highest centre of gravity allowed at one draught.
struct extern_maxkg_per_trim_diepgang_type {
  float de_diepgang = 0;
  float de_maxkg = 0;
  STORED(de_diepgang, de_maxkg)
};
static_assert(binarySize<extern_maxkg_per_trim_diepgang_type> == 8);

/// The same at all draughts of one trim, as somebody else has calculated it.
struct extern_maxkg_per_trim_type {
  // The 38 bytes have the same length whatever the number of draughts, as the size is a
  // compile-time constant. The draughts themselves are therefore not part of it, and
  // `aantal_diepgangen` is needed to know how many there are.
  float de_trim = 0;
  float dumr1 = 0, dumr2 = 0;
  std::int32_t aantal_diepgangen = 0;
  std::int32_t dumi1 = 0, dumi2 = 0;
  ReservedFlag dumb1, dumb2;
  dynamic_array<extern_maxkg_per_trim_diepgang_type> diepgangen;
  STORED(de_trim, dumr1, dumr2, aantal_diepgangen, dumi1, dumi2, dumb1, dumb2, diepgangen)

  std::span<const extern_maxkg_per_trim_diepgang_type> draughts() const { return diepgangen.first(aantal_diepgangen); }
  // The count is raised first and then used as index, so the first draught goes to element 1 and
  // the count equals the index of the last. Writing to `diepgangen` directly would leave the count
  // behind, and `draughts` would not show the new element.
  void add_draught(float draught, float max_kg) { diepgangen.put(++aantal_diepgangen, {draught, max_kg}); }
};
static_assert(binarySize<extern_maxkg_per_trim_type> == 38);

// One node of a tree, which contains nodes of its own type. A default set is usable as it stands:
// it has the current signature and version, no sub-sets and no table of maximum KG.
struct stabiliteitseisverzameling_type {
  std::int32_t signature = file_signature;
  std::int32_t versienr = requirement_file_version;
  std::int32_t id_nummer = 0;
  tussenresultaten_type tussenresultaten{};
  voorschrift_type moeder_voorschrift{};
  ShortString<255> naam, commentaar, dums1, dums2;
  FILETIME laatste_modificatietijd;
  // The three lowest bits are set, so a new set is valid for three kinds of calculation. As
  // `actief_voor_berekeningssoort` starts at 0, it is active for none of them until somebody
  // switches it on.
  std::int32_t geldig_voor_berekeningssoort = 0b111;  ///< one bit to a kind of calculation
  std::int32_t actief_voor_berekeningssoort = 0;      ///< likewise
  bool met_deze_eis_GZcurve_tekenen = false;
  bool eisverzameling_impliceert_maximum_gk = true;
  bool met_subeisen = false;  ///< says nothing of `aantal_subeisen`
  std::array<std::int32_t, 10> res0i{};
  std::array<float, 6> res0r{};
  float macht_van_cosinus_windarm = 1;
  float macht_van_cosinus_extern_moment = 1;
  float macht_van_cosinus_draaicirkel = 1;
  float maximum_statische_hoek_waarbij_deze_eis_nog_geldig_is = 6;
  std::array<ReservedFlag, 8> res0b;
  bool eis_impliceert_minimum_kg = false;
  bool eisverzameling_voor_loss_of_crane_load = false;

  // Must not exceed `max_requirement_subsets`, the number of places in `links`. All those places
  // are stored even when the count is 0.
  std::int32_t aantal_subeisen = 0;
  std::array<StoredLink, max_requirement_subsets> links;
  // Not in the `STORED` list, unlike `extern_maxkg_per_trim`: the sub-sets are complete records of
  // their own and have to be read and written separately, guided by the count.
  dynamic_array<stabiliteitseisverzameling_type> subeisen;

  // The enumeration has no named members, so the value is given as a number in braces. Empty
  // braces, as used for other choices here, mean 0.
  stabiliteitseis_type stabiliteitseis{1};
  bool mg_interpoleren = false;
  bool buiten_grenzen_geldig = false;
  std::int32_t extern_maxkg_aantal_trimmen = 0;
  dynamic_array<extern_maxkg_per_trim_type> extern_maxkg_per_trim;
  std::int32_t minimum_aantal_lekke_compartimenten_voor_toepasbaarheid = 0;
  // With the minimum of 0 above, a new set applies from 0 up to 1000 flooded compartments, both as
  // plain numbers that nothing here compares with each other.
  std::int32_t maximum_aantal_lekke_compartimenten_voor_toepasbaarheid = 1000;

  // What heels the ship.
  golf_type golfinvloed{};
  float golfamplitude = 0;
  bool met_graanmoment = false;
  bool met_externe_last = false;
  bool met_verplichte_winddruk = false;
  // The value 1 lies below the three members that have a name, which run from 3 to 5, so code that
  // looks for a cosine by name does not match a new set.
  windarm_functie_type hellende_windarm{1};
  windarm_functie_type met_extern_moment{1};
  float vermenigvuldigingsfactor_hellende_windarm = 1;
  float windarm_functie_gradient = 0;
  float verplichte_winddruk = 51.4f;
  float draaicirkel_constante = 0;
  float externe_last = 0;
  float hoogte_externe_last = 0;
  float breedte_externe_last = 0;
  float extern_moment = 0;
  bool momenten_geldig_voor_stabiliteitseis = true;

  bool is_tbv_passagiersschip = true;
  // The bounds in the type make the parameters count from 1 to 15, not from 0.
  StaticArray<stabiliteitseis_parameter_type, 1, requirement_parameter_count> parameters;
  std::int32_t wind_id = 0;  ///< a `wind_gegevens_id`
  std::array<std::int32_t, 4> res1i{};
  std::array<float, 4> res1r{};
  std::array<std::uint8_t, 2> resbyte{};
  grenslijnpunten_afstand_type grenslijnpunten_afstand_tot_waterlijn{};
  verrekening_nooduitgangen_type verrekening_nooduitgangen{};
  sleepkracht_functie_type met_sleepkracht{1};
  sleepkracht_arm_type sleepkracht_arm{};
  windarm_functie_type met_draaicirkel_functie{1};
  bool is_tbv_vastgezette_containers = false;
  berekenings_wijze_stabiliteitseis_type berekening_wijze_stabiliteitseis{};

  // A new member has to be named here too, or it is silently left out of the stored form. The size
  // assertion notices a forgotten or added field, but not an exchange of two of equal size, such
  // as `res1i` and `res1r` with 16 bytes each.
  STORED(signature, versienr, id_nummer, tussenresultaten, moeder_voorschrift, naam, commentaar, dums1, dums2,
         laatste_modificatietijd, geldig_voor_berekeningssoort, actief_voor_berekeningssoort,
         met_deze_eis_GZcurve_tekenen, eisverzameling_impliceert_maximum_gk, met_subeisen, res0i, res0r,
         macht_van_cosinus_windarm, macht_van_cosinus_extern_moment, macht_van_cosinus_draaicirkel,
         maximum_statische_hoek_waarbij_deze_eis_nog_geldig_is, res0b, eis_impliceert_minimum_kg,
         eisverzameling_voor_loss_of_crane_load, aantal_subeisen, links, stabiliteitseis, mg_interpoleren,
         buiten_grenzen_geldig, extern_maxkg_aantal_trimmen, extern_maxkg_per_trim,
         minimum_aantal_lekke_compartimenten_voor_toepasbaarheid,
         maximum_aantal_lekke_compartimenten_voor_toepasbaarheid, golfinvloed, golfamplitude, met_graanmoment,
         met_externe_last, met_verplichte_winddruk, hellende_windarm, met_extern_moment,
         vermenigvuldigingsfactor_hellende_windarm, windarm_functie_gradient, verplichte_winddruk,
         draaicirkel_constante, externe_last, hoogte_externe_last, breedte_externe_last, extern_moment,
         momenten_geldig_voor_stabiliteitseis, is_tbv_passagiersschip, parameters, wind_id, res1i, res1r, resbyte,
         grenslijnpunten_afstand_tot_waterlijn, verrekening_nooduitgangen, met_sleepkracht, sleepkracht_arm,
         met_draaicirkel_functie, is_tbv_vastgezette_containers, berekening_wijze_stabiliteitseis)

  std::span<const stabiliteitseisverzameling_type> subsets() const;
  // Ask for the span again after adding a trim, since adding may move the elements that an earlier
  // span points to.
  std::span<const extern_maxkg_per_trim_type> trims() const;

  /// These two give a new last element, which stays in place until the next is added.
  stabiliteitseisverzameling_type& add_subset();
  // Finish filling a trim before adding the next one: the reference to the earlier one may no
  // longer hold afterwards.
  extern_maxkg_per_trim_type& add_trim();
};
static_assert(binarySize<stabiliteitseisverzameling_type> == 2776);

// The top of the trees. Its count covers only the sets at the highest level; each set counts its
// own sub-sets.
struct vrmfile_stabeis_type {
  FILETIME creatietijd;  ///< when the file that the sets came from was written
  std::int32_t aantal_stabiliteitseisverzamelingen = 0;
  dynamic_array<stabiliteitseisverzameling_type> stabiliteitseisverzamelingen;
  // The sets themselves are left out, so this stored form is only a time and a count, and the
  // trees have to be carried separately.
  STORED(creatietijd, aantal_stabiliteitseisverzamelingen)

  std::span<const stabiliteitseisverzameling_type> sets() const;
  stabiliteitseisverzameling_type& add_set();
};

}  // namespace sombrelk
