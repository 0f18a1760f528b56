/*
 * Reads ships whose settings stand in older files and checks that they arrive in the settings
 * record and, where allowed, are rewritten in the current files. Each test puts text or byte
 * images beside a ship, reads it and compares three things: the values, the names left in the
 * folder and the messages to the user. Reading a second time shows whether a conversion happens
 * once. The first group deals with draught marks kept under older keys, the second with the side
 * files, including those that are damaged, blocked or belong to another project.
 */
#include <filesystem>

#include "settings/detail/image.hpp"
#include "tests/shared/settings/ship_on_disk.hpp"

namespace sombrelk {
namespace {

using ::testing::ElementsAre;

class OldDraughtMarks : public ship_on_disk {
 protected:
  // Places count from 1, as do the lines and points inside a mark.
  const merk_type& mark(int place) const { return settings.diepgangsmerken.merken[place]; }

  /// The number, name and count of lines of each mark.
  std::vector<std::string> marks() const {
    std::vector<std::string> texts;
    for (int place = 1; place <= settings.diepgangsmerken.aantal_diepgangsmerken; ++place)
      texts.push_back(std::to_string(mark(place).id_nr) + ' ' + mark(place).naam + ' ' +
                      std::to_string(mark(place).aantal_merklijnen));
    return texts;
  }
};

TEST_F(OldDraughtMarks, OfTheKeelBecomeUprightLinesOnce) {
  read("1000 10 1\n1000 30 2\n1000 40 98\n1000 50 -0.25\n1000 60 0.5\n1000 70 40\n1000 72 Hatch\n1000 80 0");
  EXPECT_EQ(mark(1).merklijnen[1].punten[1], vector_make(2, 0, -0.25));
  // The reading at the end of each pass makes three in all. The second pass sees what the first
  // conversion left, and the single message expected below shows that no later reading converted
  // again.
  for (int reading = 0; reading < 2; ++reading, read()) {
    EXPECT_THAT(marks(), ElementsAre("11 Aftmark 1", "12 Foremark 1", "13 Hatch 1"));
    const auto& line = mark(2).merklijnen[1];
    // The 0.5 and the 98 come from the lines with keys 60 and 40.
    EXPECT_EQ(std::tie(line.referentie_hoogte, line.zijde, line.punten[2].x, line.punten[2].z),
              std::tuple(0.5, zijde_type::sb_and_ps, 98, 100));
    EXPECT_FALSE(mark(1).afdrukken_scherm);
    EXPECT_EQ(mark(2).type_diepgangsmerk, diepgangsmerk_type::aft_mid_or_fore);
    EXPECT_EQ(mark(3).type_diepgangsmerk, diepgangsmerk_type::other);
  }
  EXPECT_THAT(user.message_texts(),
              ElementsAre("The draft marks and the minimum/maximum drafts fore/aft are converted.\r\n"
                          "Please check the new definition and given names in Korbast."));
}

TEST_F(OldDraughtMarks, AreGatheredByPositionTenLinesToAMark) {
  std::string lines =
      "2400 10 1 Ramp\n2400 10 2 Stem\n2400 20 2 3\n2400 30 2 2\n2400 60 2 1\n2400 60 2 4\n2400 70 2 5\n2400 80 2 "
      "6\n2400 100 2 1\n2400 10 3 Door\n";
  // Twelve more marks, numbers 4 to 15, all at position 1. As a mark takes ten lines, they become
  // one mark of ten and one of two.
  for (int number = 4; number <= 15; ++number) lines += "2400 20 " + std::to_string(number) + " 1\n";
  read(lines);
  // The order follows the position and not the old number: position 1 first, then Stem at 3, then
  // Ramp and Door, which were given none.
  EXPECT_THAT(marks(), ElementsAre("11 Aftmark 10", "12 Aftmark 2", "13 Stem 1", "14 Ramp 1", "15 Door 1"));
  const auto& stem = mark(3).merklijnen[1];
  // Point 2 is made of the second line with key 60, so 4 and not 1, and of the 5 and 6 of keys 70
  // and 80.
  EXPECT_EQ(std::tie(stem.aantal_punten, stem.zijde, stem.punten[2]),
            std::tuple(2, zijde_type::ps_only, vector_make(4, 5, 6, 0)));
  EXPECT_TRUE(mark(3).tekenen);
}

TEST_F(OldDraughtMarks, YieldToNewOnesButDraughtLimitsAreAddedWhileThereIsRoom) {
  const std::string limits =
      "2400 10 1 Old\n2000 70 9\n2000 550 3\n2000 551 5\n2000 560 0.0001\n2000 580 7\n2000 581 95\n";
  read(limits + "3100 20 1 New");
  // The mark named Old is dropped because the file has a new one. The limits still come after it:
  // 3 aft and 7 fore.
  EXPECT_THAT(marks(), ElementsAre("0 New 0", "12 min aft 1", "13 max fore 1"));
  EXPECT_EQ(std::tie(mark(2).toetsingen[1], mark(2).minimum_diepgang), std::tuple(toetsing_type::minimum, 3));
  EXPECT_EQ(std::tie(mark(3).toetsingen[1], mark(3).maximum_diepgang), std::tuple(toetsing_type::maximum, 7));
  EXPECT_EQ(mark(3).merklijnen[1].punten[2], vector_make(95, 0, 9));
  const auto& main_data = settings.globale_Ruvoparameters;
  // A limit that became a mark is cleared here with its length, so that it is not added again. The
  // 0.0001 is too small to count as a limit and stays.
  EXPECT_EQ(std::tie(main_data.min_diepgang_achter, main_data.lengte_min_diepgang_achter, main_data.min_diepgang_voor),
            std::tuple(0, 0, 0.0001f));

  // With 19 places taken there is room for one more. The minimum aft gets place 20; the maximum
  // fore finds none and keeps its 7 in the main data, without a message.
  read(limits + "3100 20 19 New");
  EXPECT_EQ(mark(20).naam, "min aft");
  EXPECT_EQ(main_data.max_diepgang_voor, 7);
  EXPECT_TRUE(user.messages.empty());
}

class OldShip : public ship_on_disk {
 protected:
  void give_all_side_files() const {
    give(".ins", "100 10 1\n100 20 12\n900 50 0\n1900 50\n");
    give(".sac", "Old tern\r\n80 14 5.5\r\nignored\r\n");
    // Two records of 4962 bytes. The depth of 8 in the second replaces the 7 of the first, while
    // the 3.5, given in the first alone, is kept.
    give(".win", byte_image(2 * 4962).put(4926, true).put(4928, 7.0f).put(4932, 3.5f).put(4962 + 4928, 8.0f).bytes());
    give(".grd", byte_image(34).put(0, true).put(1, 20.0f).put(13, 4.0f).bytes());
    // The line with key 30 is unknown and must be passed over in silence.
    give(".kr5", "10 1 TRUE\r\n10 2 FALSE\r\n30 1 x\r\n20 1 2.5\r\n20 2 0.5\r\n");
    give(".hyd", byte_image(40).put(0, -10.2f).put(28, 1.25f).put(32, 0.125f).bytes());
    // Two records of 53 bytes, of which the second is filled: its number at 53, its name at 54,
    // and its hatching at 95 and 96, or 42 and 43 within the record. It must therefore become
    // group 2.
    give(".grp",
         byte_image(106).put<char>(53, -3).put_long_string(54, "Ballast").put(95, true).put<char>(96, 2).bytes());
    give(".vrm", byte_image(72).put(4, 17).put(21, true).put(27, true).put(35, 1.5f).put(55, 0.25f).bytes());
  }

  void expect_all_their_values() const {
    EXPECT_EQ(settings.hellingshoeken.hoeken[1], 12);
    EXPECT_EQ(settings.tussenstadia.aantal_tussenstadia, 1);
    EXPECT_EQ(ord(settings.compartiment.omschrijving_compartiment), 2);
    const auto& s = settings.globale_Ruvoparameters;
    // The one length of 80 in the .sac file serves both lengths.
    EXPECT_EQ(std::tie(s.projectnaam, s.lengte_loodlijnen, s.lengte_waterlijn, s.gemalde_breedte, s.ontwerpdiepgang),
              std::tuple("Old tern", 80, 80, 14, 5.5));
    EXPECT_EQ(std::tie(s.gemalde_holte, s.rolgegevens_zijn_gedefinieerd, s.rond_grootspant, s.kimkieloppervlak),
              std::tuple(8, true, false, 3.5));
    EXPECT_EQ(std::tie(s.aanhangsel_coefficient, s.gemiddelde_huidplaatdikte), std::tuple(1.25, 0.125));
    const auto& point = settings.aan_de_grond_gegevens1.aan_de_grond_gegevens[1];
    EXPECT_EQ(std::tie(point.aan_de_grond, point.lengte_grondpunt, point.waterdiepte), std::tuple(true, 20, 4));
    const auto& cranes = settings.kraan_grafisch_gegevens;
    EXPECT_EQ(
        std::tie(cranes.teken_alle_tanks_in_topview, cranes.tophoek_met_radius, cranes.step, cranes.step_runningl),
        std::tuple(true, false, 2.5, 0.5));
    EXPECT_EQ(settings.gewichtsgroepgegevens.aantal_gewichtsgroepen, 2);
    const auto& group = settings.gewichtsgroepgegevens.gewichtsgroepen[2];
    EXPECT_EQ(std::tie(group.nummer, group.naam, group.arceren, group.arceer_type),
              std::tuple(-3, "Ballast", true, d_fill_type{2}));
    const auto& plan = settings.korbast_instellingen;
    EXPECT_EQ(std::tie(plan.spantnummer, plan.spantnummering, plan.wl_lineair, plan.met_extra_vert,
                       plan.waterlijn_start, plan.verticaal_stap),
              std::tuple(17, true, false, true, 1.5, 0.25));
  }
};

TEST_F(OldShip, WithAllItsSideFilesConvertsOnce) {
  give_all_side_files();
  read();
  expect_all_their_values();
  // The old files do not all end alike: some get a new ending, .hyd and .win stay as they are, and
  // .grp and .vrm are gone.
  EXPECT_THAT(folder.names(), ElementsAre("Tern.cnf1", "Tern.cnf2", "Tern.grd.pre_2021", "Tern.hyd",
                                          "Tern.ins.pre_2021", "Tern.kr5.pre_2022", "Tern.sa$", "Tern.win"));

  // A line that a new conversion would not write back. If the second reading rewrote the file, the
  // comparison below would fail.
  const auto by_hand = file(".cnf1") + "100 99 would go in another write-back\r\n";
  read(by_hand);
  expect_all_their_values();
  EXPECT_TRUE(file(".cnf1") == by_hand);
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(OldShip, LosesNothingWhenEitherFileCannotBeWritten) {
  give_all_side_files();
  for (const char* blocked : {".cnf1", ".cnf2"}) {
    // A folder with the name of the file makes it impossible to write. Nothing may then be renamed
    // or removed, so that the next reading can still convert everything.
    std::filesystem::create_directory(ship + blocked);
    const auto before = folder.names();
    read();
    expect_all_their_values();
    EXPECT_TRUE(user.was_told(ship + blocked));
    EXPECT_EQ(folder.names(), before);
    std::filesystem::remove(ship + blocked);
  }
  // With the way free, the first reading converts and the second has to find the same values in
  // the new files.
  read();
  read();
  expect_all_their_values();
}

TEST_F(OldShip, ThatIsReadOnlyIsConvertedInMemoryWithoutAWord) {
  give_all_side_files();
  // Makes the file with the bare name of the ship, which is then set to read-only.
  give("", "");
  std::filesystem::permissions(ship, std::filesystem::perms::owner_read);
  const auto before = folder.names();
  read();
  expect_all_their_values();
  EXPECT_EQ(folder.names(), before);
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(OldShip, KeepsItsProjectsFilesWhenAnotherHullIsRead) {
  give_all_side_files();
  make_file(folder / "Pontoon.grp", byte_image(42).put<char>(0, 4).put_long_string(1, "Deck").bytes());
  const auto before = folder.names();
  lees_alle_Ruvo_instellingen_per_vorm(folder / "Pontoon", settings);
  EXPECT_EQ(settings.gewichtsgroepgegevens.gewichtsgroepen[1].naam, "Deck");
  // The starting value; the 2.5 from the .kr5 file of Tern must not reach another hull.
  EXPECT_EQ(settings.kraan_grafisch_gegevens.step, 5);
  EXPECT_EQ(folder.names(), before);
}

TEST_F(OldShip, ThatIsNotCurrentIsConvertedOnlyIfAllItsValuesCanBeStored) {
  set_project_name(folder / "Other");
  // Neither line is converted while the ship is not the current project: the old file stays alone
  // in the folder.
  for (const char* lines : {"1000 80 1\n", "1900 50\n"}) {
    give(".ins", lines);
    read();
    EXPECT_THAT(folder.names(), ElementsAre("Tern.ins")) << lines;
  }
  // This makes a .cnf1, and still the 50 is read from the older file beside it.
  write_main_data_settings(ship, settings.globale_Ruvoparameters);
  read();
  EXPECT_EQ(settings.tussenstadia.tussenstadia[1], 50);

  std::filesystem::remove(ship + ".cnf1");
  give(".ins", "100 10 1\n100 20 12\n");
  read();
  EXPECT_THAT(folder.names(), ElementsAre("Tern.cnf1", "Tern.ins.pre_2021"));
}

TEST_F(OldShip, SetsItsOlderFileAsideUnreadBesideACurrentOne) {
  give(".ins", "500 100 1.025");
  // Even an empty current file counts, so the 1.025 is not read and the density stays 0.
  read("");
  EXPECT_EQ(settings.algemeen.soortelijk_gewicht, 0);
  EXPECT_THAT(folder.names(), ElementsAre("Tern.cnf1", "Tern.ins.pre_2021"));
}

TEST_F(OldShip, HasSideFilesInOtherLayoutsToo) {
  give(".sac", "Tern\n80 m\n14\n5.5 = draught\n");
  give(".win", "\x01 older layout");
  give(".hyd", byte_image(24).put(0, 12.0f).put(16, 1.5f).bytes());
  give(".vrm", "");
  read();
  const auto& s = settings.globale_Ruvoparameters;
  EXPECT_EQ(std::tie(s.lengte_loodlijnen, s.gemalde_breedte, s.ontwerpdiepgang, s.aanhangsel_coefficient),
            std::tuple(80, 14, 5.5, 1.5));
  EXPECT_THAT(folder.names(), ElementsAre("Tern.cnf1", "Tern.cnf2", "Tern.hyd", "Tern.sa$", "Tern.win"));
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(OldShip, WithADamagedSideFileIsReadWithoutIt) {
  read();
  const auto untouched = encode_settings_image({}, settings);
  // Each is wrong in its own way: a number missing, a length that fits no record (4963 against
  // 4962), no content, a word for a switch, or 41 records, one more than the list of groups holds.
  // The valid step of 2.5 before "perhaps" must be dropped too, as a damaged file is refused
  // whole.
  const std::pair<std::string, std::string> damaged[] = {
      {".sac", "Tern\n80 14\n"},
      {".win", byte_image(4963).put(4928, 7.0f).bytes()},
      {".grd", ""},
      {".grd", std::string(18, '\1')},
      {".kr5", "20 1 2.5\n10 1 perhaps\n"},
      {".hyd", byte_image(20).put(0, 12.0f).bytes()},
      {".grp", std::string(43, '\0')},
      {".grp", std::string(41 * 42, '\0')},
      {".vrm", std::string(71, '\1')},
  };
  for (const auto& [suffix, contents] : damaged) {
    user.messages.clear();
    give(suffix, contents);
    read();
    EXPECT_TRUE(user.was_told(ship + suffix + " is damaged")) << suffix;
    // Comparing the encoded image covers the whole record at once, so a half-read file shows in
    // whichever field it touched.
    EXPECT_TRUE(encode_settings_image({}, settings) == untouched) << suffix;
    EXPECT_THAT(folder.names(), ElementsAre("Tern" + suffix));
    std::filesystem::remove(ship + suffix);
  }
}

}  // namespace
}  // namespace sombrelk
