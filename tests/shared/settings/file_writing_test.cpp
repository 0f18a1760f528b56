/*
 * Saves ship settings to a temporary folder and checks the exact text, the files left beside it
 * and the outcome of failures. A test fills `settings` or puts files in place with `give`, calls
 * `write`, and then looks at the hull's `.cnf1`, the project's `.cnf2` and the names in the
 * folder. Some tests read the files back, because a save also has to carry over lines that the
 * program does not know. The failure tests hold a save to changing both files or neither.
 */
#include <unistd.h>

#include <filesystem>

#include "tests/shared/settings/ship_on_disk.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/project_folder.hpp"

namespace sombrelk {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class WritingSettings : public ship_on_disk {
 protected:
  /// Each of `lines` stands in the file as one or more whole lines.
  void expect_lines(const std::string& suffix, std::initializer_list<std::string> lines) {
    // The newline put in front lets the first line of the file match like the others, and dropping
    // `\r` lets expectations end their lines with `\n`. An entry of several lines matches only if
    // those lines are adjacent.
    auto text = '\n' + file(suffix);
    std::erase(text, '\r');
    for (const auto& line : lines) EXPECT_TRUE(text.find('\n' + line + '\n') != std::string::npos) << line;
  }
};

TEST_F(WritingSettings, LaysOutEachKindOfValue) {
  // Negative zero has to appear as `0.00000`, without its sign.
  settings.bouwspanten.bouwspant_dx = -0.0f;
  settings.hellingshoeken.helling_zijde_beladingstoestanden = helling_zijde_type::starboard;
  settings.hellingshoeken.helling_zijde_lekberekeningen = helling_zijde_type::portside;
  settings.meervormen.aantal_meervormen = 1;
  // Three different offsets make the column order visible: length 1, height 2, breadth -3, which
  // is not the order of the members.
  settings.meervormen.meervormen[1] = {.delta_hoogte = 2, .delta_lengte = 1, .delta_breedte = -3};
  settings.algemeen.leegschip_naam = "Light";
  // Too wide for plain notation in its column, so it is expected as `1.23E+06`, with three digits
  // left.
  settings.langsscheepse_sterkte.maximaal_toelaatbare_dwarskracht = 1234567;
  // The assignment inside the index sets the count to 1 and uses that same 1 as the place, as
  // lists count from 1.
  settings.tussenstadia.tussenstadia[settings.tussenstadia.aantal_tussenstadia = 1] = 25;
  settings.diepgangsmerken.aantal_diepgangsmerken = 2;
  // The two minimum draughts differ on purpose: the expected line `3100 80 2 2.0000` shows that
  // for mark 2 the `org_` value is written and not the 1.
  auto& mark =
      settings.diepgangsmerken.merken[2] = {.minimum_diepgang = 1, .org_minimum_diepgang = 2, .aantal_merklijnen = 1};
  mark.merklijnen[1].naam = "stem";
  mark.merklijnen[1].punten[2].z = 7.5;
  write();

  // `write` sets this flag in the caller's own record.
  EXPECT_TRUE(settings.globale_Ruvoparameters.globale_Ruvoparameters_gevuld);
  // Lines end in `\r\n`, and a key with an empty text is still written, with a blank behind it.
  EXPECT_THAT(file(".cnf1"), StartsWith("        50         10          1\r\n        50         20 \r\n"));
  // Paired lines also show what is left out: `75 50` follows `75 10` at once, so the keys 75 20 to
  // 75 40 write nothing here.
  expect_lines(".cnf1",
               {
                   "        75         10  0.00000\n"
                   "        75         50          0",
                   "       100         30          1\n"
                   "       100         40          0",
                   "       300         70      1.000      2.000     -3.000",
                   "       300         90 2",
                   "       400         70        1.00",
                   "       500         50                                    Light",
                   "       500        130          0",
                   "       600         20      5.000\n"
                   "       600         40   1.23E+06",
                   "       600         70   2.1000000E+07",
                   "       800        150          1",
                   "       900         81 1601-01-01T00:00:00.000Z",
                   "      1500          3          3",
                   "      2000        20      1.0000",
                   "      2000       200    1.00000",
                   "      2000       310         1",
                   "      2000      1100           1",
                   "      2010   1000.000     10.000      0.000     10.000      1.000      0.950\n"
                   "      2011        100      0.000\n"
                   "      2100      0.000   1000.000   2000.000   1000.000      1.000      2.000      1.000          1",
                   "      2101        170   1",
                   "      2900        120          0\n"
                   "      2900        320 -",
                   "      3100         80          2    2.0000",
                   "      3100        110          2         1\n"
                   "      3100        120          2        10         1  stem",
                   "      3100        120          2        50         1        30         2    7.5000",
               });
  expect_lines(".cnf2", {
                            "        75         70          0",
                            "       500         60      0.000",
                            "      1900         25 \n"
                            "      3200         10          0         0",
                            "      3200         50          9         0",
                            "      4500         50          1     0.000\n"
                            "      4500         60          0",
                        });
  // One key group can be split over the files: 500 50 belongs to the hull, 500 60 to the project
  // alone.
  EXPECT_THAT(file(".cnf1"), Not(HasSubstr("       500         60")));
  EXPECT_THAT(file(".cnf1"), Not(HasSubstr("      3000 ")));
  // The exact list of names also proves that no temporary file stays behind.
  EXPECT_THAT(folder.names(), ElementsAre("Tern.cnf1", "Tern.cnf2"));
}

TEST_F(WritingSettings, KeepsWideNumbersApartAndTextsOnTheirLine) {
  auto& inertia = settings.traagheidsmomenten_doorbuiging;
  // Both numbers are exact as floats (12345678 is below 2^24), so a difference after reading can
  // only come from the text, such as two columns run together.
  inertia.traagheidsmomenten[inertia.aantal_traagheidsmomenten = 1] = {-12345.5f, 12345678};
  settings.extra_windows_gegevens.extra_window_gegevens[3].links = -2'000'000'000;
  // The length 14 keeps the null character in the text. Written as it is, the name would break off
  // and add a line `2000 20 55`; instead `\r`, `\n` and the null each become one blank.
  settings.globale_Ruvoparameters.projectnaam = std::string("a\r\n2000 20 55\0", 14) + "b";
  write();
  read();
  EXPECT_THAT(inertia.traagheidsmomenten[1], ElementsAre(-12345.5f, 12345678));
  EXPECT_EQ(settings.extra_windows_gegevens.extra_window_gegevens[3].links, -2'000'000'000);
  EXPECT_EQ(settings.globale_Ruvoparameters.projectnaam, "a  2000 20 55 b");
}

TEST_F(WritingSettings, CarriesOverOtherProgramsLinesAlsoAfterAnotherHullWasRead) {
  give(".cnf2", "2200 1 mine\n");
  // The key 100 is known and is not carried over. The blank line ends the part that is read, so
  // 8888 is missing from the list of keys below, yet its line is kept when saving.
  read("7777 -0.500 caf\xE9\n100 10 0\n1.5 odd\n\n8888 1 behind the end\n");
  make_file(folder / "Pontoon.cnf1", "9999 1 2\n");
  Ruvoinstellingen_type other;
  lees_alle_Ruvo_instellingen_per_vorm(folder / "Pontoon", other);
  // Reading Pontoon must not replace this shared list, so its 9999 is absent.
  EXPECT_THAT(niet_wijzigbare_opties, ElementsAre(-10000, 2200, 7777));

  write();
  // A second save finds the carried lines in the file it replaces and must not double them.
  write();
  EXPECT_THAT(file(".cnf1"), StartsWith("7777 -0.500 caf\xE9\r\n1.5 odd\r\n8888 1 behind the end\r\n        50 "));
  EXPECT_THAT(file(".cnf2"), StartsWith("2200 1 mine\r\n        75 "));
}

TEST_F(WritingSettings, LeavesTheProjectFileOfAnotherShipAndRetiresItsMainDimensions) {
  // The open project is not Tern, so only Tern's hull file may be written.
  set_project_name(folder / "Other");
  give(".cnf2", "500 60 1.5\n");
  give(".sac", "new");
  give(".sa$", "old");
  write();
  EXPECT_THAT(folder.names(), ElementsAre("Tern.cnf1", "Tern.cnf2", "Tern.sa$"));
  EXPECT_EQ(file(".cnf2"), "500 60 1.5\n");
  // `.sac` is renamed to `.sa$`, replacing the one that was there.
  EXPECT_EQ(file(".sa$"), "new");
}

TEST_F(WritingSettings, OfTheMainDataAloneKeepsAllOtherLinesThatCount) {
  // The 2000 line is replaced by the new main data, the 2100 line is kept character for character,
  // and the 500 line behind the blank one does not follow it.
  give(".cnf1", "2000 20 50\n2100 -0.500 1 2 1\n\n500 100 9\n");
  globale_Ruvoparameters_type main_data{.lengte_loodlijnen = 96.5};
  write_main_data_settings(ship, main_data);
  EXPECT_TRUE(main_data.globale_Ruvoparameters_gevuld);
  EXPECT_THAT(file(".cnf1"),
              StartsWith("2100 -0.500 1 2 1\r\n      2000        10 \r\n      2000        20     96.5000\r\n"));
  EXPECT_THAT(file(".cnf1"), ::testing::EndsWith("      2000      1120 \r\n"));
}

TEST_F(WritingSettings, ReportsAFileThatCannotBeReplacedAndRetiresNothing) {
  // A folder with the name of the hull file cannot be replaced by a file, so the save fails there,
  // before `.cnf2` appears or `.sac` is renamed.
  std::filesystem::create_directory(ship + ".cnf1");
  give(".sac", "Tern\n1 2 3\n");
  EXPECT_THAT(recoverable_error_of([&] { write(); }), HasSubstr("Tern.cnf1"));
  EXPECT_THAT(folder.names(), ElementsAre("Tern.cnf1", "Tern.sac"));
}

TEST_F(WritingSettings, LeavesBothFilesAsTheyWereWhenEitherCannotBeReadOrWritten) {
  const std::string hull = "7777 1 theirs\n50 1\n";
  const std::string project = "2200 1 mine\n75 1\n";
  const auto expect_untouched = [&](std::string_view why) {
    EXPECT_EQ(file(".cnf1"), hull) << why;
    EXPECT_EQ(file(".cnf2"), project) << why;
    EXPECT_THAT(folder.names(), ElementsAre("Tern.cnf1", "Tern.cnf2")) << why;
  };
  give(".cnf1", hull);
  give(".cnf2", project);

  // Root reads any file, so the save is made by a user without that right.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  // Write permission without read permission makes reading the old lines the step that fails.
  std::filesystem::permissions(ship + ".cnf1", std::filesystem::perms(0222));
  child_process saver([&] {
    // The group goes first, because after `setuid` the process may no longer change it. Exit code
    // 2 means the user could not be changed, 1 that the expected error did not come.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
    const std::string error = recoverable_error_of([&] { write(); });
    return error.find("Tern.cnf1 cannot be read") != std::string::npos ? 0 : 1;
  });
  EXPECT_EQ(saver.wait(), 0);
  // The test itself has to read the file again to compare it.
  std::filesystem::permissions(ship + ".cnf1", std::filesystem::perms(0644));
  expect_untouched("unreadable");

  // `.cnf1` could be replaced now, yet it must keep its text as well because its partner cannot be
  // written.
  make_read_only(ship + ".cnf2");
  EXPECT_THAT(recoverable_error_of([&] { write(); }), HasSubstr("Tern.cnf2"));
  expect_untouched("unwritable");
}

}  // namespace
}  // namespace sombrelk
