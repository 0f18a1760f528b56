/*
 * Checks the rows, limits and messages of the settings tables and the heel angle list with no
 * window open. A test builds a table, edits it with scripted input through `enter` or with given
 * text through `set_text`, and then reads the global `Ruvoinstellingen`, where the edits end up.
 * What the user would have been shown is recorded in `user`, whose queued picks answer the
 * choices. Many rows are looked up by option code, as hiding options shifts the row numbers.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "base/time/time_stamps.hpp"
#include "screens/settings/general_configuration.hpp"
#include "screens/settings/number_list.hpp"
#include "screens/settings/stability_settings.hpp"
#include "settings/store.hpp"
#include "tests/shared/screens/scripted_table.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

/// Every test starts from the defaults and leaves them.
class SettingsMenus : public testing::Test {
 protected:
  SettingsMenus() { Ruvoinstellingen = {}; }
  ~SettingsMenus() override {
    Ruvoinstellingen = {};
    niet_wijzigbare_opties.clear();
  }

  // Fills the slots from 1, since the count is raised before it serves as index: {0, 30} puts 0 in
  // slot 1 and 30 in slot 2, with a count of 2. Slots beyond the count keep their old values.
  static void set_angles(std::initializer_list<float> angles) {
    auto& list = Ruvoinstellingen.hellingshoeken;
    list.aantal_hoeken = 0;
    for (const float angle : angles) list.hoeken[++list.aantal_hoeken] = angle;
  }

  /// The row of `code` in `table`.
  static int row_of(const option_table& table, std::int32_t code) {
    // Rows count from 1 in the order shown: with codes 20, 190, 120, code 190 is row 2. A code
    // that is not shown gives one past the last row, so callers must pass a visible one.
    const auto codes = table.visible_codes();
    return static_cast<int>(std::ranges::find(codes, code) - codes.begin()) + 1;
  }

  scripted_user user;
  scripted_table table;
};

TEST_F(SettingsMenus, HeelAnglesAreCheckedForOrderTheBandAround90AndTheUpright) {
  struct list_case {
    std::vector<float> angles;
    bool valid;
  };
  // The cases sit right at the limits: 84.99 and 95.01 are outside the forbidden band, 85.01 and
  // 94.99 inside; 180 is allowed, 180.01 is not. Two equal angles do not count as increasing, the
  // first angle must be 0, and an empty list breaks no rule.
  for (const auto& [angles, valid] : std::vector<list_case>{{{}, true},
                                                            {{0, 84.99F, 95.01F, 180}, true},
                                                            {{0, 85.01F}, false},
                                                            {{0, 94.99F}, false},
                                                            {{0, 180.01F}, false},
                                                            {{0, 10, 10}, false},
                                                            {{5, 10}, false}}) {
    auto& list = Ruvoinstellingen.hellingshoeken;
    list.aantal_hoeken = 0;
    for (const float angle : angles) list.hoeken[++list.aantal_hoeken] = angle;
    EXPECT_EQ(check_heel_angles(false), valid) << testing::PrintToString(angles);
  }
  EXPECT_TRUE(user.windows.empty());
}

TEST_F(SettingsMenus, TheFindingsOfTheHeelAnglesAreShownInTheirOrderWhenTheListIsLeft) {
  // This list breaks four rules: 5 is not above 5, 90 is in the band, 200 is over 180 and the
  // first angle is not 0. The findings come together in a single window.
  set_angles({5, 5, 90, 200});
  auto angles = heel_angles_table("Angles");
  EXPECT_FALSE(angles.may_leave());
  ASSERT_EQ(user.windows.size(), 1U);
  EXPECT_EQ(user.windows[0].title, "Correct inputdata");
  EXPECT_EQ(user.windows[0].text,
            "The angles of inclination should be increasing\r\nBetween 85 and 95 degrees no angles are not allowed\r\n"
            "Angles greater than 180 degrees are not allowed\r\nThe first angle should be zero degrees\r\n");
}

TEST_F(SettingsMenus, TheHeelAngleListInsertsDeletesAndRefusesAngelsAbove90AroundTheWeakestAxis) {
  auto angles = heel_angles_table("Angles");
  EXPECT_EQ(angles.help_topic(), "config.html#config_angles");
  EXPECT_TRUE(angles.insert_row(1, true));  // an empty list gets row 1
  EXPECT_THAT(column_texts(angles, 1), ElementsAre("0.00"));
  table.type(angles, 1, 1, "");
  EXPECT_THAT(column_texts(angles, 1), ElementsAre("0.00"));
  EXPECT_TRUE(angles.insert_row(1, true));
  table.type(angles, 2, 1, "30");
  // This insertion moves 30 to row 3, so the 5 typed in row 2 lands between 0 and 30.
  EXPECT_TRUE(angles.insert_row(1, true));
  table.type(angles, 2, 1, "5");
  EXPECT_THAT(column_texts(angles, 1), ElementsAre("0.00", "5.00", "30.00"));

  Ruvoinstellingen.algemeen.stabiliteit_berekeningswijze = stabiliteit_berekeningswijze_type::weakest_axis;
  // The limit includes 90: 91 is refused with a message, 90 is taken.
  table.type(angles, 3, 1, "91");
  EXPECT_TRUE(user.was_told("no angles larger than 90 degrees can be defined"));
  table.type(angles, 3, 1, "90");
  EXPECT_THAT(column_texts(angles, 1), ElementsAre("0.00", "5.00", "90.00"));

  EXPECT_TRUE(angles.delete_row(2));
  EXPECT_THAT(column_texts(angles, 1), ElementsAre("0.00", "90.00"));

  set_angles({});
  // Sets only the count, to make the list full; an insertion is then refused and the count stays
  // at 100.
  Ruvoinstellingen.hellingshoeken.aantal_hoeken = 100;
  EXPECT_FALSE(angles.insert_row(50, false));
  EXPECT_EQ(angles.row_count(), 100);
}

TEST_F(SettingsMenus, TheProjectSetUpHidesThreeRowsOfTheGeneralConfiguration) {
  const auto general = general_configuration_table("Calculation methods", true, {130, 180, 400});
  EXPECT_THAT(general.visible_codes(), ElementsAre(20, 190, 120, 100, 10030, 10040, 5010, 5020));
  EXPECT_EQ(general.row_count(), 8);
}

TEST_F(SettingsMenus, TheDensityMustLieStrictlyBetweenItsBounds) {
  auto general = general_configuration_table("General", false, {});
  const int row = row_of(general, 100);
  Ruvoinstellingen.algemeen.soortelijk_gewicht = 1;
  // The bounds themselves are refused, and each refusal leaves the density at 1 and gives one
  // message.
  for (const char* refused : {"1.4", "0.9"}) {
    table.type(general, row, 2, refused);
    EXPECT_EQ(Ruvoinstellingen.algemeen.soortelijk_gewicht, 1) << refused;
  }
  EXPECT_EQ(user.messages.size(), 2U);
  EXPECT_TRUE(user.was_told("Density should be between 0.90 and 1.40."));
  table.type(general, row, 2, "1.025");
  EXPECT_FLOAT_EQ(Ruvoinstellingen.algemeen.soortelijk_gewicht, 1.025F);
  EXPECT_EQ(general.cell(row, 2).text, "1.0250");
}

TEST_F(SettingsMenus, TheWeakestAxisNeedsAnglesUpTo90AndThenHeelsToBothSides) {
  auto general = general_configuration_table("General", false, {});
  const int row = row_of(general, 190);
  auto& method = Ruvoinstellingen.algemeen.stabiliteit_berekeningswijze;

  set_angles({0, 30, 120});
  // Picks count from 0, so 3 is the fourth choice, the weakest axis. It is turned down because of
  // the 120 in the list, and the method stays as it was.
  user.picks.push_back(3);
  general.enter(row, 2, table);
  EXPECT_EQ(method, stabiliteit_berekeningswijze_type::free_trim);
  EXPECT_TRUE(user.was_told("can not be set because there are angles defined larger than 90 degrees"));

  // A list without angles has none above 90 degrees.
  set_angles({});
  user.picks.push_back(3);
  general.enter(row, 2, table);
  EXPECT_EQ(method, stabiliteit_berekeningswijze_type::weakest_axis);

  // Put back by hand so that the next pick is a real change; with no angle above 90 it succeeds,
  // and it also sets the heeling side to both in the two places checked below.
  method = stabiliteit_berekeningswijze_type::free_trim;
  set_angles({0, 30, 60});
  user.picks.push_back(3);
  general.enter(row, 2, table);
  EXPECT_EQ(method, stabiliteit_berekeningswijze_type::weakest_axis);
  EXPECT_EQ(Ruvoinstellingen.hellingshoeken.helling_zijde_beladingstoestanden, helling_zijde_type::both_sides);
  EXPECT_EQ(Ruvoinstellingen.hellingshoeken.helling_zijde_lekberekeningen, helling_zijde_type::both_sides);

  // Then the sides offer no choice, but a pasted side is taken.
  const int intact_side = row_of(general, 10030);
  user.messages.clear();
  general.enter(intact_side, 2, table);
  ASSERT_EQ(user.messages.size(), 1U);
  EXPECT_EQ(user.messages[0].caption, "There is no alternative");
  EXPECT_EQ(general.set_text(intact_side, 2, "starboard", table), entry_answer::taken);
  EXPECT_EQ(Ruvoinstellingen.hellingshoeken.helling_zijde_beladingstoestanden, helling_zijde_type::starboard);
}

TEST_F(SettingsMenus, TheDamageSideIsGreyedAndRefusedUnderConsecutiveFlooding) {
  auto general = general_configuration_table("General", false, {});
  const int row = row_of(general, 10040);
  EXPECT_FALSE(general.cell(row, 2).greyed);
  // Changed after the table was built: the greying follows the settings at the moment the cell is
  // asked for.
  Ruvoinstellingen.lekberekeningen.lekstabiliteitsberekenings_methode =
      lekstabiliteitsberekenings_type::consecutive_flooding;
  EXPECT_TRUE(general.cell(row, 2).greyed);
  general.enter(row, 2, table);
  EXPECT_TRUE(user.choices.empty());
  EXPECT_TRUE(user.was_told("to edit this option."));
}

TEST_F(SettingsMenus, ALockedOptionIsShownButCannotBeEdited) {
  auto general = general_configuration_table("General", false, {});
  niet_wijzigbare_opties = {180};
  const int row = row_of(general, 180);
  EXPECT_TRUE(general.cell(row, 1).greyed);
  general.enter(row, 2, table);
  // `taken` does not mean that the value was stored: the locked option keeps its setting, and the
  // user gets the same message as for `enter`.
  EXPECT_EQ(general.set_text(row, 2, "Yes", table), entry_answer::taken);
  EXPECT_FALSE(Ruvoinstellingen.algemeen.met_local_cloud);
  EXPECT_THAT(user.message_texts(), ElementsAre("This option is not editable.", "This option is not editable."));

  niet_wijzigbare_opties.clear();
  general.enter(row, 2, table);
  EXPECT_TRUE(Ruvoinstellingen.algemeen.met_local_cloud);
  EXPECT_EQ(general.set_text(row, 2, "no", table), entry_answer::taken);
  EXPECT_FALSE(Ruvoinstellingen.algemeen.met_local_cloud);
  EXPECT_EQ(general.set_text(row, 1, "Yes", table), entry_answer::refused);
}

TEST_F(SettingsMenus, TheOutputFileTakesTheExtensionOfItsType) {
  auto general = general_configuration_table("General", false, {});
  auto& output = Ruvoinstellingen.uitvoermedium;
  output.uitvoerfile_naam = "/runs/report.txt";
  user.picks.push_back(2);  // XLSX, the third in the list
  general.enter(row_of(general, 5010), 2, table);
  EXPECT_EQ(output.uitvoer_naar_file, printer_uitvoer_type::xlsx_file);
  EXPECT_EQ(output.uitvoerfile_naam, "/runs/report.xlsx");

  // Set directly, so the file name has not followed yet; a name entered without an extension gets
  // that of the current type, and "report" becomes "report.rtf".
  output.uitvoer_naar_file = printer_uitvoer_type::rtf_file;
  EXPECT_EQ(general.set_text(row_of(general, 5020), 2, "report", table), entry_answer::taken);
  EXPECT_EQ(output.uitvoerfile_naam, "report.rtf");
}

TEST_F(SettingsMenus, TheOutputFileMayNotBeNamedLikeTheShip) {
  // For "ship 1" and "SHIP1.txt" to count as the same name, the comparison must leave out folder,
  // extension, case and spaces.
  const scoped_project ship("D:\\work\\ship 1");
  Ruvoinstellingen.uitvoermedium.uitvoer_naar_file = printer_uitvoer_type::ascii_file;
  Ruvoinstellingen.uitvoermedium.uitvoerfile_naam = "C:\\out\\SHIP1.txt";
  // The second argument decides whether leaving is checked: with the same settings, true keeps the
  // table open and false lets it go.
  auto general = general_configuration_table("General", true, {});
  EXPECT_FALSE(general.may_leave());
  EXPECT_EQ(user.windows.at(0).title, " Correct the name of the output file.");
  EXPECT_TRUE(general_configuration_table("General", false, {}).may_leave());
  Ruvoinstellingen.uitvoermedium.uitvoer_naar_file = printer_uitvoer_type::printer_sheets;
  EXPECT_TRUE(check_general_settings(false));
}

TEST_F(SettingsMenus, NumbersAreClampedToTheirBounds) {
  // These options are switched on because rows edited below depend on them; a row whose option is
  // off is refused before its text is read.
  Ruvoinstellingen.langsscheepse_sterkte.met_doorbuiging = true;
  Ruvoinstellingen.lekberekeningen.gesorteerde_opening_uitvoer = true;
  Ruvoinstellingen.beladingstoestanden.met_zelf_ingestelde_schaal = true;
  struct entry {
    std::string typed;
    float stored;
  };
  // The table is taken by value so that a temporary can be passed and edited. The settings differ
  // in type, so each is read through a function after the entry and compared as float.
  const auto check = [&](option_table screen, std::int32_t code, const std::vector<entry>& entries, const auto& field) {
    for (const auto& [typed, stored] : entries) {
      table.type(screen, row_of(screen, code), 2, typed);
      EXPECT_FLOAT_EQ(static_cast<float>(field()), stored) << code << ": " << typed;
    }
  };
  // 1073741823 is 2^30 - 1, which a float cannot hold; it rounds to 1073741824, and the comparison
  // is between floats.
  check(longitudinal_strength_settings_table({}), 70, {{"0", 10000}, {"2e9", 1073741823.0F}},
        [] { return Ruvoinstellingen.langsscheepse_sterkte.elasticiteitsmodulus; });
  // The sign is dropped instead of the number being raised to a lower bound: -12.5 is stored as
  // 12.5.
  check(longitudinal_strength_settings_table({}), 100, {{"-12.5", 12.5F}},
        [] { return Ruvoinstellingen.langsscheepse_sterkte.maximum_oppervlak_onder_torsiecurve; });
  check(damage_stability_settings_table("Damage", false, {}), 80, {{"300", 255}, {"-5", 0}},
        [] { return Ruvoinstellingen.lekberekeningen.maximum_aantal_af_te_drukken_openingen; });
  // The order of the entries counts: the empty text keeps the 10000 left by the entry before it,
  // and the new table below shows that same value.
  check(intact_stability_settings_table({}), 70, {{"0", 0.1F}, {"20000", 10000}, {"", 10000}},
        [] { return Ruvoinstellingen.beladingstoestanden.zelf_ingestelde_schaal; });
  EXPECT_EQ(intact_stability_settings_table({}).cell(3, 2).text, "10000.00");
}

TEST_F(SettingsMenus, ARowNeedsTheOptionThatEnablesIt) {
  auto strength = longitudinal_strength_settings_table({});
  table.type(strength, 3, 2, "5");
  EXPECT_FLOAT_EQ(Ruvoinstellingen.langsscheepse_sterkte.elasticiteitsmodulus, 21000000);
  EXPECT_THAT(user.message_texts(),
              ElementsAre("Change the option \"3. Including calculation of sagging\" to edit this option."));
  // The refusal comes before the cell's field is opened, so the scripted "5" is still waiting
  // unread.
  EXPECT_TRUE(table.asked_widths.empty());
}

TEST_F(SettingsMenus, TheMenusShowTheirRowsInOrder) {
  EXPECT_THAT(intact_stability_settings_table({}).visible_codes(),
              ElementsAre(50, 60, 70, 80, 140, 100, 170, 90, 110, 120, 130, 150));
  EXPECT_THAT(damage_stability_settings_table("Damage", true, {}).visible_codes(),
              ElementsAre(140, 10, 110, 100, 120, 130, 50, 60, 70, 80, 90));
  // Code 230 is not among the rows listed above, so hiding it changes nothing; the other five drop
  // out.
  EXPECT_THAT(damage_stability_settings_table("Damage", true, {50, 60, 70, 80, 90, 230}).visible_codes(),
              ElementsAre(140, 10, 110, 100, 120, 130));
  EXPECT_EQ(damage_stability_settings_table("Damage", true, {}).help_topic(), "config.html#config_damage_stability");
  EXPECT_EQ(damage_stability_settings_table("Damage", false, {}).help_topic(), "loading_settings_stability");
}

TEST_F(SettingsMenus, TheTankAndMailMenusTellWhatTheirSwitchesDo) {
  auto tanks = tank_data_settings_table("Tanks", {});
  tanks.enter(1, 2, table);
  tanks.enter(1, 2, table);
  EXPECT_EQ(user.messages.size(), 2U);
  tanks.enter(3, 2, table);
  EXPECT_FALSE(time_stamp_is_unset(Ruvoinstellingen.compartiment.instel_tijd_met_directe_tankberekening));

  // An address of spaces alone counts as none, and the cell then names the external variable.
  Ruvoinstellingen.Emailgegevens.verzendadres = "   ";
  const auto mail = email_settings_table("Mail", {});
  EXPECT_EQ(mail.cell(2, 2).text, "According to external variable \"Ruvoemailsender\"");
  EXPECT_EQ(mail.cell(5, 2).text, "10");
}

}  // namespace
}  // namespace sombrelk
