#pragma once

// A requirement as files of version 2 hold it, each followed by its sub-requirements. The fields bear the names of
// those of `stabiliteitseisverzameling_type`; its enumerations are plain bytes here, since they were numbered
// otherwise.

#include <array>
#include <cstdint>

#include "compat/files/file_stream.hpp"
#include "compat/records/bytes.hpp"
#include "shipdata/requirements/detail/requirement_sets.hpp"

namespace sombrelk {

struct real_functie_record_v2_type {
  std::uint8_t operator_ = 0;
  std::uint8_t functie = 0;
  float vaste_waarde = 0;
  STORED(operator_, functie, vaste_waarde)
};

struct stabiliteitseis_parameter_v2_type {
  float constante = 1;
  real_functie_record_v2_type modifier1{0, 1}, modifier2{1, 1}, modifier3{2, 0}, modifier4{2, 0};
  bool momenten_geldig_voor_deze_parameter = true;
  STORED(constante, modifier1, modifier2, modifier3, modifier4, momenten_geldig_voor_deze_parameter)
};
static_assert(binarySize<stabiliteitseis_parameter_v2_type> == 29);

struct extern_maxkg_per_trim_v2_type {
  float de_trim = undefined_float;
  std::int16_t aantal_diepgangen = 0;
  StaticArray<float, 1, 40> de_diepgang, de_maxkg;
  STORED(de_trim, aantal_diepgangen, de_diepgang, de_maxkg)
};
static_assert(binarySize<extern_maxkg_per_trim_v2_type> == 326);

/// What every record begins with.
struct v2_requirement_head {
  std::uint8_t versienr = 2;
  std::uint8_t ongebruikt_byte = 0;
  std::int32_t id_nummer = 0;
  std::uint8_t tussenresultaten = 0;
  std::uint8_t moeder_voorschrift = 0;
  bool ongebruikt_vlag_1 = false, ongebruikt_vlag_2 = false;
  ShortString<80> naam, commentaar;
  /// Year, month and day, or day, month and year; then hour, minute and second.
  std::array<std::int32_t, 6> laatste_modificatietijd{};
  std::int32_t geldig_voor_berekeningssoort = 0b111;
  std::int32_t actief_voor_berekeningssoort = 0;
  bool met_deze_eis_GZcurve_tekenen = false;
  bool eisverzameling_impliceert_maximum_gk = true;
  bool met_subeisen = false;
  std::array<std::int32_t, 10> res0i{};
  std::array<float, 9> res0r{};
  float maximum_statische_hoek_waarbij_deze_eis_nog_geldig_is = 6;
  std::array<ReservedFlag, 9> res0b;
  bool eisverzameling_voor_loss_of_crane_load = false;
  std::uint16_t aantal_subeisen = 0;
  std::array<StoredLink, max_requirement_subsets> subeisen;
  std::uint8_t stabiliteitseis = 0;
  STORED(versienr, ongebruikt_byte, id_nummer, tussenresultaten, moeder_voorschrift, ongebruikt_vlag_1,
         ongebruikt_vlag_2, naam, commentaar, laatste_modificatietijd, geldig_voor_berekeningssoort,
         actief_voor_berekeningssoort, met_deze_eis_GZcurve_tekenen, eisverzameling_impliceert_maximum_gk, met_subeisen,
         res0i, res0r, maximum_statische_hoek_waarbij_deze_eis_nog_geldig_is, res0b,
         eisverzameling_voor_loss_of_crane_load, aantal_subeisen, subeisen, stabiliteitseis)
};
static_assert(binarySize<v2_requirement_head> == 442);

/// The rest of a record that is a table of maximum KG.
struct v2_maxkg_table {
  bool mg_interpoleren = false;
  std::int16_t extern_maxkg_aantal_trimmen = 0;
  StaticArray<extern_maxkg_per_trim_v2_type, 1, 7> extern_maxkg_trimmen;
  STORED(mg_interpoleren, extern_maxkg_aantal_trimmen, extern_maxkg_trimmen)
};

/// The rest of any other record, before the zeros that make it as long.
struct v2_criterion {
  std::uint16_t minimum_aantal_lekke_compartimenten_voor_toepasbaarheid = 0;
  std::uint16_t maximum_aantal_lekke_compartimenten_voor_toepasbaarheid = 0;
  std::uint8_t golfinvloed = 0;
  float golfamplitude = undefined_float;
  bool met_graanmoment = false;
  bool met_draaicirkel_arm = false;  ///< stands for a `met_draaicirkel_functie` that is a power of the cosine
  bool met_externe_last = false;
  bool met_verplichte_winddruk = false;
  std::uint8_t hellende_windarm = 0;
  std::uint8_t met_extern_moment = 0;
  float vermenigvuldigingsfactor_hellende_windarm = undefined_float;
  float windarm_functie_gradient = undefined_float;
  float verplichte_winddruk = undefined_float;
  std::int32_t ongebruikt_geheel = 0;
  float draaicirkel_constante = undefined_float;
  float externe_last = undefined_float;
  float hoogte_externe_last = undefined_float;
  float breedte_externe_last = undefined_float;
  float extern_moment = undefined_float;
  bool momenten_geldig_voor_stabiliteitseis = false;
  StaticArray<stabiliteitseis_parameter_v2_type, 1, requirement_parameter_count> parameters;
  std::int32_t wind_id = 0;
  std::array<std::int32_t, 4> res1i{};
  std::array<float, 5> res1r{};
  std::uint8_t met_sleepkracht = 0;
  std::uint8_t sleepkracht_arm = 0;
  std::uint8_t met_draaicirkel_functie = 0;
  std::array<std::uint8_t, 2> ongebruikt_bytes{};
  STORED(minimum_aantal_lekke_compartimenten_voor_toepasbaarheid,
         maximum_aantal_lekke_compartimenten_voor_toepasbaarheid, golfinvloed, golfamplitude, met_graanmoment,
         met_draaicirkel_arm, met_externe_last, met_verplichte_winddruk, hellende_windarm, met_extern_moment,
         vermenigvuldigingsfactor_hellende_windarm, windarm_functie_gradient, verplichte_winddruk, ongebruikt_geheel,
         draaicirkel_constante, externe_last, hoogte_externe_last, breedte_externe_last, extern_moment,
         momenten_geldig_voor_stabiliteitseis, parameters, wind_id, res1i, res1r, met_sleepkracht, sleepkracht_arm,
         met_draaicirkel_functie, ongebruikt_bytes)
};
static_assert(binarySize<v2_criterion> == 532);

struct stabiliteitseis_v2_type;

/// One record to and from bytes, or at the position of an open file. Only the part that the kind selects is written or
/// read; the other keeps what it held.
void encode_v2_requirement(const stabiliteitseis_v2_type& record, ByteSink& sink);
void decode_v2_requirement(stabiliteitseis_v2_type& record, ByteSlice& bytes);
void write_v2_requirement_to_file(const stabiliteitseis_v2_type& record, file_stream& file);
void read_v2_requirement_from_file(stabiliteitseis_v2_type& record, file_stream& file);

struct stabiliteitseis_v2_type {
  v2_requirement_head head;
  v2_maxkg_table table;
  v2_criterion criterion;

  bool is_maxkg_table() const;

  static constexpr std::size_t stored_size = binarySize<v2_requirement_head> + binarySize<v2_maxkg_table>;
  void encode(ByteSink& sink) const { encode_v2_requirement(*this, sink); }
  void decode(ByteSlice& bytes) { decode_v2_requirement(*this, bytes); }
};
static_assert(binarySize<stabiliteitseis_v2_type> == 2727);

}  // namespace sombrelk
