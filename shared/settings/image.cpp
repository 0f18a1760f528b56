/*
 * Turns the settings into one run of bytes and back. The draught marks are appended one by one
 * behind the main record, so the reader needs the count in that record to know how many follow.
 * Reading therefore goes part by part, with the counts of a part checked before they are used, and
 * fills a copy that replaces the caller's settings once everything has passed.
 */
#include "settings/detail/image.hpp"

#include <fmt/format.h>

#include <memory>

#include "compat/errors.hpp"
#include "compat/records/serializer.hpp"

namespace sombrelk {
namespace {

void check_count(std::string_view field, std::int32_t count, std::int32_t capacity) {
  // Both bounds are allowed: with a capacity of 10, counts of 0 and 10 pass, while -1 and 11 are
  // errors.
  if (count < 0 || count > capacity)
    throw recoverable_error(
        fmt::format("The settings image has {} for {}, which runs from 0 to {}", count, field, capacity));
}

// Takes the name for the message and the capacity from the members themselves, so a list that
// changes size needs no change here.
#define CHECK_COUNT(group, count, list) check_count(#count, (group).count, (group).list.hi)

/// Whoever uses the settings indexes the lists by these counts.
void check_counts(const Ruvoinstellingen_type& settings) {
  CHECK_COUNT(settings.hellingshoeken, aantal_hoeken, hoeken);
  CHECK_COUNT(settings.meervormen, aantal_meervormen, meervormen);
  CHECK_COUNT(settings.externe_compartimenten, aantal_externe_compartimenten, externe_compartimenten);
  CHECK_COUNT(settings.damage_boxes, number_of_damage_boxes, damage_box);
  CHECK_COUNT(settings.trimmen, aantal_trimmen, trimmen);
  // Measured against a named limit instead of the upper bound of a list, hence the direct call.
  check_count("aantal_wissel_bouwspanten", settings.bouwspanten.aantal_wissel_bouwspanten, max_frame_spacing_changes);
  CHECK_COUNT(settings.tussenstadia, aantal_tussenstadia, tussenstadia);
  CHECK_COUNT(settings.gewichtsgroepgegevens, aantal_gewichtsgroepen, gewichtsgroepen);
  CHECK_COUNT(settings.diepgangsmerken, aantal_diepgangsmerken, merken);
  CHECK_COUNT(settings.compressibility, aantal_compressibility_punten, compressibility_punten);
  CHECK_COUNT(settings.brenvask_punten, aantal_brenvask_punten, punten);
  CHECK_COUNT(settings.maximale_trimmen, aantal_diepgangen, diepgangen);
  CHECK_COUNT(settings.korbast_instellingen, aantal_print_regels, print_regels);
  CHECK_COUNT(settings.gecombineerde_uitvoer, aantal_afdruk_regels, afdrukken_opslag);
  CHECK_COUNT(settings.traagheidsmomenten_doorbuiging, aantal_traagheidsmomenten, traagheidsmomenten);
  CHECK_COUNT(settings.hopperstabiliteit, aantal_soortelijk_gewichten_hopperlading, soortelijk_gewichten_hopperlading);
  CHECK_COUNT(settings.excelsheetdata_instellingen, aantal_excelsheetdata_instellingen, excelsheetdata_instellingen);
  // Goes through the whole array, including formats beyond the count in use, so a bad column count
  // in an unused place also refuses the image.
  for (const auto& format : settings.excelsheetdata_instellingen.excelsheetdata_instellingen)
    CHECK_COUNT(format, aantal_kolommen, kolommen);
  CHECK_COUNT(settings.aan_de_grond_gegevens1, aantal_aan_de_grond_gegevens, aan_de_grond_gegevens);
}

// Chosen by overload when read_checked handles a mark. The lines beyond the count are checked here
// as well.
void check_counts(const merk_type& mark) {
  CHECK_COUNT(mark, aantal_toetsingen, toetsingen);
  CHECK_COUNT(mark, aantal_merklijnen, merklijnen);
  for (const auto& line : mark.merklijnen) CHECK_COUNT(line, aantal_punten, punten);
}

// Decoding and checking are joined so that no count is used unchecked; the loop over the marks
// depends on this for its upper limit.
template <class Record>
void read_checked(serialized_input& input, Record& record) {
  input.deserialize_record_part(record);
  check_counts(record);
}

}  // namespace

std::string encode_settings_image(const FILETIME& stamp, const Ruvoinstellingen_type& settings) {
  auto image = serialize_record(stamp) + serialize_record(settings);
  const auto& marks = settings.diepgangsmerken;
  // Places start at 1, and unused ones are left out: two marks give the stamp, the record, mark 1
  // and mark 2.
  for (int place = 1; place <= marks.aantal_diepgangsmerken; ++place) image += serialize_record(marks.merken[place]);
  return image;
}

void read_settings_image(std::string_view image, FILETIME& stamp, Ruvoinstellingen_type& settings) {
  if (image.size() < binarySize<FILETIME>) return;
  serialized_input input(image);

  FILETIME new_stamp;
  input.deserialize_record_part(new_stamp);

  // A copy, so that what the image does not carry is kept.
  const auto scratch = std::make_unique<Ruvoinstellingen_type>(settings);
  // Emptying the marks keeps those of the caller from lingering behind the ones in the image. The
  // reference is to the copy's own member, so the loop sees the count that is read next.
  auto& marks = scratch->diepgangsmerken = {};
  read_checked(input, *scratch);
  for (int place = 1; place <= marks.aantal_diepgangsmerken; ++place) read_checked(input, marks.merken[place]);

  // Nothing of the caller's has been changed before this point, so an error in any part leaves
  // stamp and settings matching.
  stamp = new_stamp;
  settings = std::move(*scratch);
}

}  // namespace sombrelk
