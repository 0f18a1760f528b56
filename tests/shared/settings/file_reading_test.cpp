/*
 * Feeds lines of settings text through the reader and checks what each leaves in the record. Most
 * tests give one line and one expected field, through a macro that reads the text and compares;
 * the settings object is the same throughout a test, and each reading has to start from fresh
 * values. The later tests cover what depends on several lines: elements counted on across two
 * files, older forms of a line, values worked out after reading, and lines that point outside
 * their list, which have to be reported and leave the record as it was.
 */
#include "base/program/program_identification.hpp"
#include "settings/detail/image.hpp"
#include "tests/shared/settings/ship_on_disk.hpp"

namespace sombrelk {
namespace {

using ::testing::ElementsAre;

using ReadingSettings = ship_on_disk;

/// Lines, and the value that they leave in a field of the record `s`.
#define EXPECT_READS(lines, field, value) \
  do {                                    \
    read(lines);                          \
    const auto& s = settings;             \
    EXPECT_EQ(field, value) << (lines);   \
  } while (false)

TEST_F(ReadingSettings, OfAShipWithoutFilesGivesTheStartingValuesAndWritesNothing) {
  // Set beforehand to show what a reading keeps and what it clears: the method survives, while the
  // two counts go back to 0.
  settings.algemeen.stabiliteit_berekeningswijze = stabiliteit_berekeningswijze_type::weakest_axis;
  settings.tussenstadia.aantal_tussenstadia = settings.diepgangsmerken.aantal_diepgangsmerken = 2;
  lees_alle_Ruvo_instellingen_per_vorm(ship, settings);
  EXPECT_EQ(settings.algemeen.stabiliteit_berekeningswijze, stabiliteit_berekeningswijze_type::weakest_axis);
  EXPECT_EQ(settings.algemeen.ISO639_uitvoertaalcode, "en");
  EXPECT_EQ(settings.algemeen.leegschip_naam, "Empty ship");
  // Made from the name of the ship, not a fixed text.
  EXPECT_EQ(settings.asymmetrisch_schip.fnaam_BB, "&Tern");
  EXPECT_EQ(settings.gewichtsgroepgegevens.gewichtsgroepen[0].naam, "Undefined");
  EXPECT_EQ(settings.tussenstadia.aantal_tussenstadia + settings.diepgangsmerken.aantal_diepgangsmerken, 0);
  EXPECT_FALSE(settings.globale_Ruvoparameters.globale_Ruvoparameters_gevuld);
  EXPECT_TRUE(folder.names().empty());
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(ReadingSettings, DecodesNumbersAndSwitchesLeniently) {
  EXPECT_READS("2000 20 96,5\r\n", s.globale_Ruvoparameters.lengte_loodlijnen, 96.5f);
  // An unknown key of the main data still marks that data as filled.
  EXPECT_READS("2000 9999 0", s.globale_Ruvoparameters.globale_Ruvoparameters_gevuld, true);
  EXPECT_READS("2000 50 wide", s.globale_Ruvoparameters.gemalde_breedte, 0);
  // The length of 32 is needed because the text holds a zero byte, at which a plain string would
  // end. That byte ends a line, so 9 replaces 8; the empty line ends the reading, so the 10 is not
  // seen.
  EXPECT_READS(std::string("2000 50 8\0002000 50 9\n\r\n2000 50 10", 32), s.globale_Ruvoparameters.gemalde_breedte, 9);
  EXPECT_READS("200 40 2", s.asymmetrisch_schip.print_SB, false);
  // Blanks inside a number depend on the key: here "1 2" is read as 12, while the next line takes
  // just the 1.
  EXPECT_READS("800 80 1 2", s.lekberekeningen.maximum_aantal_af_te_drukken_openingen, 12);
  EXPECT_READS("4400 80 1 2", s.cnt_settings.output_settings, 1);
  // Rounded to a whole number, 2.5 going up to 3.
  EXPECT_READS("800 170 2.5", s.lekberekeningen.CF_tijddomein_stabiliteitsberekening_interval, 3);
  // Read in single precision and then stored in a double, so the result is not quite 0.7.
  EXPECT_READS("4400 330 0.7", s.cnt_settings.lashing_search_depth, double{0.7f});
  EXPECT_READS("600 70 ", s.langsscheepse_sterkte.elasticiteitsmodulus, 21000000);
  // The first number decides how the rest is read: after 1.5 the 4 is the last abscissa, after a
  // whole 1 it is the first.
  EXPECT_READS("2010 1.5 2 3 4", s.schottenkromme.laatste_abcis, 4);
  EXPECT_READS("2010 1 2 3 4", s.schottenkromme.eerste_abcis, 4);
  EXPECT_READS("2011 7 1.5", s.schottenkromme.vermenigvuldigingsfactor, 1.5f);
  EXPECT_READS("2100 -0.500 1 2 3", s.maximale_Xmomententabellen.aanvangs_trim, -0.5f);
  // A missing last switch counts as true; only the 0 in the next line turns it off.
  EXPECT_READS("2100 0.0 1 2 3 4 5 6 ", s.maximale_Xmomententabellen.bij_statische_hoek_dek_niet_te_water, true);
  EXPECT_READS("2100 0.0 1 2 3 4 5 6 0", s.maximale_Xmomententabellen.bij_statische_hoek_dek_niet_te_water, false);
  EXPECT_READS("3100 120 1 40 1 0", s.diepgangsmerken.merken[1].merklijnen[1].aantal_punten, 0);
  // Brought back to 2, the most points a line can have.
  EXPECT_READS("3100 120 1 40 1 5", s.diepgangsmerken.merken[1].merklijnen[1].aantal_punten, 2);
  // One byte for each colour part: 300 - 256 = 44.
  EXPECT_READS("2300 90 2 300", s.gewichtsgroepgegevens.gewichtsgroepen[2].letterkleur[1], 44);
  // The file uses its own codes for windows; code 15 has place 9.
  EXPECT_READS("3200 20 15 640", s.extra_windows_gegevens.extra_window_gegevens[9].links, 640);
  // Ticks of 100 nanoseconds since 1601. The start of 1970 is 116'444'736'000'000'000, and one
  // second adds 10'000'000.
  EXPECT_READS("3800 40 1970-01-01T00:00:01.000Z", s.brenvask_instellingen.opgegeven_tijd_voor_tide_gegevens.ticks(),
               116'444'736'010'000'000u);
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(ReadingSettings, GivesTheNearestMemberOrFollowsTheKeysOwnCodes) {
  // A number past the last member gives the last, 9 becoming 7, and one below the first gives 0.
  EXPECT_READS("50 10 9", ord(s.uitvoermedium.uitvoer_naar_file), 7);
  EXPECT_READS("50 10 -3", ord(s.uitvoermedium.uitvoer_naar_file_in_setup), 0);
  EXPECT_READS("100 30 0", s.hellingshoeken.helling_zijde_beladingstoestanden, helling_zijde_type::portside);
  EXPECT_READS("100 40 1", s.hellingshoeken.helling_zijde_lekberekeningen, helling_zijde_type::starboard);
  EXPECT_READS("500 130 9", ord(s.algemeen.vormrepresentatie_file), 3);
  EXPECT_READS("700 90 7", ord(s.carene.uitvoer_carene), 1);
  // Two switches together make one value: the second adds to what the first chose.
  EXPECT_READS("700 10 1\n700 20 0", ord(s.carene.uitvoer_carene), 2);
  // This key has its own codes, so an unknown 5 gives 0 and not the nearest member.
  EXPECT_READS("800 140 5", ord(s.lekberekeningen.deler_van_oprichtende_momenten), 0);
  EXPECT_READS("800 140 2", ord(s.lekberekeningen.deler_van_oprichtende_momenten), 1);
  EXPECT_READS("1500 3 2\n1500 3 4", s.driedimensionaal_aanzicht.te_tekenen_zijde, zijde_type::sb_only);
  EXPECT_READS("2600 20 1 0", s.brenvask_punten.punten[1].soort_punt, punt_type::air_draft);
  EXPECT_READS("3600 10 2", ord(s.hopperstabiliteit.berekeningswijze), 1);
  // The smallest 32-bit number, which would overflow if it were negated or lowered on the way to
  // 0.
  EXPECT_READS("3600 10 -2147483648", ord(s.hopperstabiliteit.berekeningswijze), 0);
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(ReadingSettings, DerivesTheMethodFromOlderSwitchesUntilItIsGiven) {
  // A later switch changes the outcome of an earlier one, as in the third case. In the fourth, key
  // 190 gives the method itself, and the older switch after it no longer counts.
  for (const auto& [lines, method] :
       {std::pair{"500 110 0", 0}, {"500 100 1", 1}, {"500 110 0\n500 125 1", 2}, {"500 190 3\n500 110 0", 3}})
    EXPECT_READS(lines, ord(s.algemeen.stabiliteit_berekeningswijze), method);
}

TEST_F(ReadingSettings, TrimsEachKindOfTextInItsOwnWay) {
  EXPECT_READS("500 50   Light ship ", s.algemeen.leegschip_naam, "Light ship");
  // The three letters on key 21 are not accepted and leave the language that key 20 had set.
  EXPECT_READS("500 20 4\n500 20 7\n500 21 eng", s.algemeen.ISO639_uitvoertaalcode, "zh");
  EXPECT_READS("400 130   a b ", s.beladingstoestanden.naam_tussenresultaten_file, "a b ");
  // A text of blanks alone keeps one of them and does not become empty.
  EXPECT_READS("400 130    ", s.beladingstoestanden.naam_tussenresultaten_file, " ");
  EXPECT_READS("2000 1040  \xE9 ", s.globale_Ruvoparameters.klassenotatie, " \xE9 ");
  // The lone byte E9 is not valid UTF-8 and becomes the replacement character, whereas the field
  // in the line above keeps the byte.
  EXPECT_READS("4400 100  \xE9 ", s.cnt_settings.default_container_type, " \uFFFD ");
  EXPECT_READS("2900 320  /Hulls/Tern.DXF ", s.korbast_instellingen.importfilenaam, "/Hulls/Tern.DXF");
}

TEST_F(ReadingSettings, CountsElementsOnFromFileToFile) {
  // Given first but read second: the angles and stages of .cnf1 come before those of this file.
  give(".cnf2", "100 20 15\n100 10 3\n1900 75\n3700 0 1\n3700 10 second\n3700 510 C\n3700 520 LCG");
  read("100 20 0\n100 20 5\n1900 25 \n3700 10 first\n3700 510 A\n3700 510 B\n2700 10 3 6.5\n2700 10 2 4");
  EXPECT_THAT(settings.hellingshoeken.hoeken.first(settings.hellingshoeken.aantal_hoeken), ElementsAre(0, 5, 15));
  EXPECT_THAT(settings.tussenstadia.tussenstadia.first(settings.tussenstadia.aantal_tussenstadia), ElementsAre(25, 75));
  EXPECT_EQ(settings.maximale_trimmen.aantal_diepgangen, 2);  // the last number read, not the highest
  const auto& format = settings.excelsheetdata_instellingen.excelsheetdata_instellingen[1];
  EXPECT_EQ(format.naam, "second");
  // The line with key 0 starts the format again at 1, so the columns A and B of the first file are
  // gone and C is column 1.
  EXPECT_EQ(format.aantal_kolommen, 1);
  EXPECT_EQ(format.kolommen[1].kolom_tekst + format.kolommen[1].kolom_soort, "CLCG");
}

TEST_F(ReadingSettings, TakesHullPartsAndWeightGroupsInTheirOlderForms) {
  read(
      "300 10 3\n300 20 1 2 3 0.9 1  Keel \n300 50 keel\n300 20 4 5\n300 25 Bow\n300 25 Stern\n300 90 7\n"
      "2300 10 7 1 3 10 20 30 40 50 316 1  Fuel oil \n2300 10 8 0 3");
  const auto& parts = settings.meervormen.meervormen;
  // The second number of the line is the height and the third the breadth, not the other way
  // round.
  EXPECT_EQ(std::tie(parts[1].delta_lengte, parts[1].delta_hoogte, parts[1].delta_breedte, parts[1].permeabiliteit),
            std::tuple(1, 2, 3, 0.9f));
  EXPECT_EQ(std::tie(parts[1].zijde, parts[1].file_naam, parts[1].naam),
            std::tuple(zijde_type::ps_only, "Keel", "keel"));
  // The short form stops after two numbers; the side it leaves out becomes both sides.
  EXPECT_EQ(std::tie(parts[2].delta_hoogte, parts[2].zijde, parts[2].file_naam),
            std::tuple(5, zijde_type::sb_and_ps, "Bow"));
  EXPECT_EQ(parts[3].file_naam, "Stern");

  const auto& groups = settings.gewichtsgroepgegevens.gewichtsgroepen;
  EXPECT_EQ(settings.gewichtsgroepgegevens.aantal_gewichtsgroepen, 2);
  EXPECT_EQ(std::tie(groups[1].nummer, groups[1].naam, groups[1].arceer_type, groups[1].kleur_in_lijst),
            std::tuple(7, "Fuel oil", d_fill_type{3}, true));
  // The last part is 316 in the file and is kept in one byte: 316 - 256 = 60.
  EXPECT_THAT(groups[1].letterkleur, ElementsAre(40, 50, 60));
  // The 0 before the 3 says that the group is not hatched, and that sets type 6 whatever the 3
  // would give.
  EXPECT_EQ(groups[2].arceer_type, d_fill_type{6});
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(ReadingSettings, CompletesTrimRangesAndFrameSpacing) {
  read("2700 20 1 1.5\n2700 30 1 0.00005\n2700 20 2 1.5\n2700 40 2 -2\n2700 30 2 0.75");
  const auto range = [&](int place) {
    const auto& trims = settings.maximale_trimmen.diepgangen[place];
    return std::tuple(trims.max_trim_achter, trims.max_trim_voor, trims.begin_trim_range, trims.eind_trim_range);
  };
  // The 1.5 aft becomes the start of the range as -1.5 and is cleared. The 0.00005 fore is too
  // small to move, so it stays and the range ends at 0.
  EXPECT_EQ(range(1), std::tuple(0, 0.00005f, -1.5, 0));
  // Here the start was given as -2, so the 1.5 aft stays where it is; only the 0.75 fore is moved.
  EXPECT_EQ(range(2), std::tuple(1.5, 0, -2, 0.75));

  // The spacing counts as given between the extremes: 0.0002 does, 0.0001 and 999 do not. Key 80
  // sets the use on its own, against the spacing or without one.
  for (const auto& [lines, present, in_use] : {std::tuple{"75 40 0.6", true, true},
                                               {"75 40 0.0002\n75 80 0", true, false},
                                               {"75 40 999", false, false},
                                               {"75 40 0.0001", false, false},
                                               {"75 80 1", false, true}})
    EXPECT_READS(lines, std::tie(s.bouwspanten.bouwspantinformatie_aanwezig, s.bouwspanten.gebruik_van_bouwspanten),
                 std::tie(present, in_use));
}

TEST_F(ReadingSettings, ReportsCountsThatDisagreeWithTheLinesExceptInOneProgram) {
  // The count of 3 is kept although only two hull parts follow.
  EXPECT_READS("300 10 3\n300 25 a\n300 25 b\n3000 20 c", s.meervormen.aantal_meervormen, 3);
  program_name = "DOVRENN";
  read();
  // A global, so it is cleared before other tests run. The two readings together give one message
  // for each list, so one of them stayed silent.
  program_name.clear();
  EXPECT_THAT(user.message_texts(), ElementsAre("Number of hullforms to compose is inconsistent while reading file",
                                                "Number of external compartments is inconsistent while reading file"));
}

TEST_F(ReadingSettings, SkipsAndReportsALineThatPointsOutsideItsList) {
  read();
  const auto untouched = encode_settings_image({}, settings);
  // Many of these are just one past the end, such as 151 or 101; others lie below the start, hold
  // no number where one is needed, or use the largest int, where adding 1 to the place would
  // overflow.
  for (const char* line :
       {"75 20 151",           "100 10 101",  "100 10 -1",    "100 30 4",           "150 10 21",
        "300 10 101",          "300 30 1",    "500 190 4",    "600 70 steel",       "2010 1.5 x",
        "2300 20 41 1",        "2300 10 1 x", "2400 10 21 x", "2400 70 1 5",        "2600 10 0 x",
        "2900 20 1",           "3000 10 151", "3100 10 21 1", "3100 120 1 10 11 x", "3100 120 1 50 1 10 81 5",
        "3300 20 9 1",         "3400 10 1.5", "3600 30 21",   "3700 0 21",          "4300 10 11 1",
        "4500 20 2147483647 1"}) {
    // Cleared each time, so that the message found below belongs to this line and not to the one
    // before.
    user.messages.clear();
    read(line);
    EXPECT_TRUE(user.was_told("Damaged lines of the file " + ship + ".cnf1")) << line;
    EXPECT_TRUE(encode_settings_image({}, settings) == untouched) << line;
  }
}

TEST_F(ReadingSettings, DoesNotLetAnElementTooManyOverwriteTheLast) {
  std::string lines;
  // Key 10 starts a new element and key 30 fills it. The list holds 15, so pages 16 and 17 have no
  // place, and their numbers must not land in element 15.
  for (int page = 1; page <= 17; ++page) lines += "2900 10 1\n2900 30 " + std::to_string(page) + '\n';
  read(lines + "2900 50 0");
  EXPECT_EQ(settings.korbast_instellingen.aantal_print_regels, 15);
  EXPECT_EQ(settings.korbast_instellingen.print_regels[15].begin_pagina_nummer, 15);
  // The line after the refused ones is still read.
  EXPECT_FALSE(settings.korbast_instellingen.deklijn_zichtbaar);
  // The refused lines of one file are gathered into a single message.
  EXPECT_EQ(user.messages.size(), 1);
}

}  // namespace
}  // namespace sombrelk
