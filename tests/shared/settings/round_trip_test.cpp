/*
 * Changes every stored field of a record, writes it, reads it back and compares the two field by
 * field. `for_each_field` walks a record by its stored names, and both the changing and the
 * comparing go through it, so a new stored field is covered without further work here. Fields that
 * have no key in the files are listed by path in the test.
 */
#include <map>
#include <sstream>

#include "compat/records/serializer.hpp"
#include "tests/shared/settings/ship_on_disk.hpp"

namespace sombrelk {
namespace {

/// Calls `visit` with every number, text and stamp within `value`, and its path without indices.
template <class T, class Visit>
void for_each_field(T& value, const std::string& path, Visit& visit) {
  // A stamp is a record too, but is handed over whole, so that it is changed and compared as one
  // value.
  if constexpr (stored_kind::record<T> && !std::is_same_v<T, FILETIME>) {
    std::istringstream names{std::string(T::stored_names)};
    // Each call takes the next name from the comma-separated list, so calls have to keep step with
    // the fields.
    const auto next_path = [&] {
      std::string name;
      std::getline(names >> std::ws, name, ',');
      return path.empty() ? name : path + '.' + name;
    };
    // The comma fold runs from left to right, which pairs each field with its own name.
    value.visit_stored([&](auto&... fields) { (for_each_field(fields, next_path(), visit), ...); });
  } else if constexpr (stored_kind::array<T>) {
    // All elements share one path, so a loss anywhere in a list is reported once.
    for (auto& element : value) for_each_field(element, path, visit);
  } else {
    visit(path, value);
  }
}

constexpr int marks_in_use = 2;

template <class Visit>
void for_each_setting(Ruvoinstellingen_type& settings, Visit visit) {
  for_each_field(settings, "", visit);
  // The walk above does not reach the marks themselves, so those in use are visited here, under a
  // short path of their own.
  for (int place = 1; place <= marks_in_use; ++place)
    for_each_field(settings.diepgangsmerken.merken[place], "mark", visit);
}

void fill_every_list(Ruvoinstellingen_type& s) {
  // The counts are set to the full length of the lists, so that each place is written; a higher
  // one, such as 101 angles, is refused by the image reader.
  s.hellingshoeken.aantal_hoeken = s.meervormen.aantal_meervormen = s.brenvask_punten.aantal_brenvask_punten = 100;
  s.traagheidsmomenten_doorbuiging.aantal_traagheidsmomenten = 100;
  s.externe_compartimenten.aantal_externe_compartimenten = s.bouwspanten.aantal_wissel_bouwspanten = 150;
  s.damage_boxes.number_of_damage_boxes = s.tussenstadia.aantal_tussenstadia = s.maximale_trimmen.aantal_diepgangen =
      10;
  s.aan_de_grond_gegevens1.aantal_aan_de_grond_gegevens = 10;
  s.trimmen.aantal_trimmen = s.hopperstabiliteit.aantal_soortelijk_gewichten_hopperlading = 20;
  s.excelsheetdata_instellingen.aantal_excelsheetdata_instellingen = 20;
  s.gewichtsgroepgegevens.aantal_gewichtsgroepen = 40;
  s.korbast_instellingen.aantal_print_regels = 15;
  s.gecombineerde_uitvoer.aantal_afdruk_regels = 8;
  for (auto& format : s.excelsheetdata_instellingen.excelsheetdata_instellingen) format.aantal_kolommen = 100;
  s.diepgangsmerken.aantal_diepgangsmerken = marks_in_use;
  for (int place = 1; place <= marks_in_use; ++place) {
    auto& mark = s.diepgangsmerken.merken[place];
    mark.aantal_toetsingen = 3;
    mark.aantal_merklijnen = 10;
    for (auto& line : mark.merklijnen) line.aantal_punten = 80;
  }
}

/// Moves every field away from its default, and from its neighbours, to a value that its key can hold.
void change_every_field(Ruvoinstellingen_type& settings) {
  // Goes up with each field, so that neighbours differ and swapped columns show.
  int serial = 0;
  // `bool` is tested before the integral types, as it is one of them. Values are chosen to survive
  // as text: integers stay within 3 to 253, most fractions end in .25, and the strength values are
  // whole numbers of at most three digits. A stamp moves by 123,450,000 ticks of 100 ns, or 12.345
  // s, which fits the milliseconds in the file.
  for_each_setting(settings, [&]<class T>(const std::string& path, T& field) {
    ++serial;
    if constexpr (std::is_same_v<T, bool>)
      field = !field;
    else if constexpr (std::is_enum_v<T>)
      field = field == T{} ? last_member(field) : T{};
    else if constexpr (std::is_same_v<T, std::string>)
      field = path.ends_with("taalcode") ? "ru" : "Tëxt " + std::to_string(serial);
    else if constexpr (std::is_same_v<T, FILETIME>)
      field = FILETIME::from_ticks(FILETIME::ticks_before_1970 + 123'450'000ull * serial);
    else if constexpr (std::is_integral_v<T>)
      field = 3 + serial % 251;
    else
      field = path.starts_with("mark.org_")       ? 0
              : path.starts_with("langsscheepse") ? serial % 997
                                                  : 1.25 + serial % 997;
  });
  // Has to come after the loop, which also gave the counts arbitrary values.
  fill_every_list(settings);

  // Places that no count reaches.
  settings.bouwspanten.wissel_bouwspanten[151] = settings.bouwspanten.wissel_bouwspanten[152] = undefined_double;
  // 150 change frames part 151 spacings, so place 152 is never written and must already hold what
  // a fresh record has there.
  settings.bouwspanten.bouwspant_afstand[152] = undefined_double;
  // The list counts from 1, so place 0 gets its default here for the same reason.
  settings.gewichtsgroepgegevens.gewichtsgroepen[0] = {.naam = "Undefined"};
}

std::map<std::string, std::string> values_by_path(Ruvoinstellingen_type& settings) {
  std::map<std::string, std::string> values;
  // Values are appended, because the elements of a list arrive under the same path.
  for_each_setting(settings, [&](const std::string& path, auto& field) { values[path] += serialize_record(field); });
  return values;
}

using SettingsFiles = ship_on_disk;

TEST_F(SettingsFiles, BringBackEveryFieldThatHasAKeyAndAreWrittenTheSameAgain) {
  change_every_field(settings);
  settings.aan_de_grond_gegevens1.file_only_switch = true;
  write();
  // Taken after `write`, which itself changes the record by setting
  // `globale_Ruvoparameters_gevuld`.
  const auto written = values_by_path(settings);
  const auto hull_file = file(".cnf1"), project_file = file(".cnf2");

  set_project_name("");  // so that the draught limits are not turned into marks
  read();
  EXPECT_TRUE(user.messages.empty());
  EXPECT_TRUE(settings.aan_de_grond_gegevens1.file_only_switch);
  std::vector<std::string> lost;
  for (const auto& [path, value] : values_by_path(settings))
    if (value != written.at(path)) lost.push_back(path);
  // The list is exact in both directions: a field that loses its key adds a path, and one that
  // gains a key has to be taken out.
  EXPECT_THAT(
      lost,
      ::testing::UnorderedElementsAre(
          "algemeen.golfgegevens.A_parabool", "algemeen.golfgegevens.B_parabool", "algemeen.golfgegevens.C_parabool",
          "brenvask_punten.punten.org_aan", "brenvask_punten.punten.plaats.w", "brenvask_punten.schip_met_zichtlijn",
          "brenvask_punten.zichtlijnpunt.w", "brenvask_punten.zichtlijnpunt.x", "brenvask_punten.zichtlijnpunt.y",
          "brenvask_punten.zichtlijnpunt.z", "cnt_settings.colour_discharge",
          "compartiment.met_automatische_tanknummering", "compressibility.aantal_compressibility_punten",
          "compressibility.compressibility_punten.compressibility_coefficient",
          "compressibility.compressibility_punten.waterdiepte", "damage_boxes.damage_box.DB_corner_points.w",
          "damage_boxes.damage_box.DB_corner_points.x", "damage_boxes.damage_box.DB_corner_points.y",
          "damage_boxes.damage_box.DB_corner_points.z", "kieldikte_en_helling.hoogte_tmerk_achter",
          "kieldikte_en_helling.hoogte_tmerk_extra", "kieldikte_en_helling.hoogte_tmerk_voor",
          "kieldikte_en_helling.naam_tmerk_extra", "kieldikte_en_helling.plaats_tmerk_achter",
          "kieldikte_en_helling.plaats_tmerk_extra", "kieldikte_en_helling.plaats_tmerk_voor",
          "korbast_instellingen.achter_of_voorschip_dwars", "mark.bepalende_merklijn", "mark.merklijnen.diepg_BB",
          "mark.merklijnen.diepg_SB", "mark.merklijnen.punten.w"));

  // The project file is only written for the ship that is open, so the name has to be back before
  // the second save.
  set_project_name(ship);
  write();
  // Comparing inside `EXPECT_TRUE` keeps a failure from printing two whole files.
  EXPECT_TRUE(file(".cnf1") == hull_file);
  EXPECT_TRUE(file(".cnf2") == project_file);
}

}  // namespace
}  // namespace sombrelk
