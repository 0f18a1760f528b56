/*
 * Checks the tests that hull, wind contours and wind data must pass before a calculation starts.
 * Input comes from program-wide settings and lists, which the fixture fills with sound values and
 * clears again, and from a simple box-shaped hull. Findings are collected as remarks, and the
 * result tells warnings, which leave it true, from errors, which make it false. The last two tests
 * go through check_hull_prerequisites, which runs the separate tests and shows their remarks in a
 * window.
 */
#include "base/program/program_identification.hpp"
#include "base/text/text_editing.hpp"
#include "hull/files/frames_file.hpp"
#include "hull/models/current_ship.hpp"
#include "settings/store.hpp"
#include "shipdata/prerequisites/detail/hull_input.hpp"
#include "shipdata/prerequisites/detail/wind_input.hpp"
#include "tests/shared/shipdata/sample_lists.hpp"
#include "tests/shared/shipdata/ship_files.hpp"

namespace sombrelk {
namespace {

using testing::AllOf;
using testing::Not;

/// A barge of 20 m breadth.
hydfile_spanten_type barge(float aft, float forward, int frames = 11) {
  hydfile_spanten_type form;
  const Tpoly_vertex_list half_section{{{0, 0}, {10, 0}, {10, 8}, {0, 8}}};
  // Spreads the frames evenly with one at either end: barge(0, 100) has them at 0, 10, 20 and so
  // on to 100. At least two frames are needed, since the division is by frames - 1.
  for (int i = 0; i < frames; ++i) form.frames.push_back({aft + (forward - aft) * i / (frames - 1), {{half_section}}});
  return form;
}

class Prerequisites : public ship_files {
 protected:
  Prerequisites() {
    particulars.lengte_loodlijnen = 100;
    particulars.gemalde_breedte = 20;
  }

  // The settings, both wind lists and the current hull outlive a test, so whatever is left here
  // would reach the next one.
  ~Prerequisites() override {
    Ruvoinstellingen = {};
    contours = {};
    wind = {};
    program_name.clear();
    integ_initialise();
  }

  /// The remarks since the last call, with "|" behind each.
  static std::string remarks() {
    // The flags return the text instead of opening an editor, and clear the remarks so that each
    // call starts afresh.
    auto text = PRS_print_remarksEx(
        1, "", 500, 1, PRS_do_NOT_show_simple_texteditor | PRS_fill_return_buffer | PRS_clear_after_printing);
    replace_all(text, "\r\n", "|");
    return text;
  }

  static std::string remarks_on(const hydfile_spanten_type& form) {
    EXPECT_TRUE(test_main_dimensions(reporting::on, &form));
    return remarks();
  }

  globale_Ruvoparameters_type& particulars = Ruvoinstellingen.globale_Ruvoparameters;
  // The assignment yields the ship-wide list itself, so this both fills that list with the sample
  // and binds the reference to it. A change through the reference is a change for the whole
  // program.
  vrmfile_contouren_type& contours = ship_wind_contours() = sample_contours();
  vrmfile_alle_wind_gegevens_type& wind = ship_wind_data() = sample_wind_data();
};

TEST_F(Prerequisites, OddDimensionsAreOnlyWarnings) {
  particulars.aanhangsel_coefficient = 0.95f;
  particulars.gemiddelde_huidplaatdikte = 0.03f;
  // A perpendicular may lie 1 m beyond the outermost frame without a remark; the calls below show
  // that 1.5 m is too much. The coefficient of 0.95 and the thickness of 0.03 are accepted as
  // well.
  EXPECT_EQ(remarks_on(barge(1, 99)), "");
  EXPECT_EQ(
      remarks_on(barge(1.5, 100)),
      "|Test main dimensions|The aft perpendicular is behind the aftmost defined frame, which is rather unlikely.|");
  EXPECT_THAT(remarks_on(barge(0, 98.5)), AllOf(HasSubstr("forward perpendicular"), Not(HasSubstr("differs"))));
  // This hull is 121 m long against 100 m between perpendiculars, while the 98.5 m of the call
  // before was still near enough.
  EXPECT_THAT(remarks_on(barge(-21, 100)), HasSubstr("length perpendiculars differs"));

  particulars.gemalde_breedte = 16;
  particulars.aanhangsel_coefficient = 1.06f;
  particulars.gemiddelde_huidplaatdikte = 0.031f;
  EXPECT_THAT(remarks_on(barge(0, 100)),
              AllOf(HasSubstr("breadth differs"), HasSubstr("appendage"), HasSubstr("shellplate")));
}

TEST_F(Prerequisites, WithReportingOffOnlyFewFramesAreRemarked) {
  particulars.lengte_loodlijnen = 0;
  const auto form = barge(0, 100, 9);
  // reporting::off holds back the remark that speaks of 1 mm, while the remark on a hull of only 9
  // frames still comes.
  EXPECT_FALSE(test_main_dimensions(reporting::off, &form));
  EXPECT_THAT(remarks(), AllOf(HasSubstr("|Test main hullform|Stability calculations"), Not(HasSubstr("1 mm"))));
}

TEST_F(Prerequisites, AnOpenOutlineIsAWarningAndAMissingOneAnError) {
  auto& contour = contours.contouren[1];
  contour.naam = "light";
  contour.deelcontouren[1].naam = "hull";
  // The gap is the height of the last point above the first. No single percentage of the length
  // fits these cases: at 100 m a gap of 1.5 is too wide, at 5 m one of 0.09, or 1.8 %, is not. The
  // y of 7 does not count as a gap.
  for (const auto& [length, gap, is_open] :
       {std::tuple{100, 0.9, false}, {100, 1.5, true}, {5, 0.09, false}, {5, 0.11, true}}) {
    particulars.lengte_loodlijnen = length;
    contour.deelcontouren[1].punten[4].punt = {0, 7, gap};
    EXPECT_TRUE(test_wind_contours(reporting::on, contours));
    EXPECT_EQ(remarks(),
              is_open ? "|Test wind contour(s)|Contour light, subcontour hull: Contour is not closed.|" : "");
  }
  // Two separate errors: a subcontour of two points, and a second contour that has no subcontour
  // at all.
  contour.deelcontouren[1].aantal_deelcontour_punten = 2;
  contours.aantal_contouren = 2;
  EXPECT_FALSE(test_wind_contours(reporting::on, contours));
  EXPECT_THAT(remarks(), AllOf(HasSubstr("more than 2 points"), HasSubstr("at least 1 subcontour")));
}

TEST_F(Prerequisites, WindAreasMustRiseToTheTopOfTheContours) {
  auto& set = wind.wind_gegevens[1];
  set.naam = "gale";
  // Replaces the areas of the set by ones with these tops, then tests the whole. The number of
  // remarks has to be looked at before remarks() clears them.
  const auto remarks_for = [&](std::initializer_list<float> tops) {
    set.aantal_windgebieden = 0;
    for (const float top : tops) set.windgebied[++set.aantal_windgebieden].top = top;
    const bool is_fit = test_wind_data(reporting::on, contours, wind);
    EXPECT_EQ(is_fit, PRS_number_of_remarks() == 0);
    return remarks();
  };
  // The sample contour is 10 m high, so the last top must reach 10. Equal tops do not count as
  // rising, and a set without areas fails on the height.
  EXPECT_EQ(remarks_for({5, 10}), "");
  EXPECT_EQ(remarks_for({5, 10, 10}), "|Test wind data|gale: The boundaries of the windareas should INCREASE.|");
  EXPECT_THAT(remarks_for({5, undefined_float}), HasSubstr("should INCREASE"));
  EXPECT_THAT(remarks_for({5, 9.9f}), HasSubstr("maximum boundary height"));
  EXPECT_THAT(remarks_for({}), HasSubstr("maximum boundary height"));
}

TEST_F(Prerequisites, ALeverTableNeedsTwoRisingDraughts) {
  auto& table = (*wind.wind_gegevens[2].windarmen_per_contour)[1];
  // The first draught is 1. A rise of 0.0004 is enough, one of 0.0003 below is not.
  table.windarmen[2].draught = 1.0004f;
  EXPECT_TRUE(test_wind_data(reporting::on, contours, wind));
  table.windarmen[2].draught = undefined_float;
  EXPECT_FALSE(test_wind_data(reporting::off, contours, wind));
  table.windarmen[2].draught = 1.0003f;
  wind.wind_gegevens[2].add_lever_table().aantal_windarm_punten = 1;
  // The two errors are in different tables, so testing has to go on after the first one.
  EXPECT_FALSE(test_wind_data(reporting::on, contours, wind));
  EXPECT_THAT(remarks(), AllOf(HasSubstr("should be increasing"), HasSubstr("At least 2 drafts")));
}

TEST_F(Prerequisites, TheCurrentHullIsMeasuredAndMustHaveBeenRead) {
  write_frames_file(ship, barge(0, 100));
  integ_setup_hullform_model(ship);
  // Without a form of its own to look at, the check takes the current hull that was set up just
  // before.
  EXPECT_TRUE(check_hull_prerequisites(reporting::on, nullptr));
  EXPECT_THAT(user.windows, IsEmpty());

  particulars.gemalde_breedte = 10;
  EXPECT_TRUE(check_hull_prerequisites(reporting::on, nullptr));
  EXPECT_THAT(user.windows.at(0).text, AllOf(HasSubstr("breadth differs"), Not(HasSubstr("now quits"))));

  make_file(ship + ".frames", "damaged");
  integ_setup_hullform_model(ship);
  EXPECT_FALSE(check_hull_prerequisites(reporting::on, nullptr));
}

TEST_F(Prerequisites, UnfitInputSendsTheUserToTheProgramThatCanMendIt) {
  auto& composition = Ruvoinstellingen.meervormen;
  composition.meervormen[++composition.aantal_meervormen] = {
      .naam = "wing", .delta_breedte = 3, .zijde = zijde_type::sb_only};
  // No side is given, so the skeg counts as a part on both sides, where a shift in breadth draws a
  // remark. The wing has a shift too, but lies on one side only.
  composition.meervormen[++composition.aantal_meervormen] = {.naam = "skeg", .delta_breedte = -0.001f};
  wind.wind_gegevens[1].windgebied[1].top = 1;
  const auto form = barge(0, 100);
  EXPECT_FALSE(check_hull_prerequisites(reporting::on, &form));
  // With this program name the result is still false, but the text no longer says that the module
  // quits.
  program_name = "KORBAST";
  EXPECT_FALSE(check_hull_prerequisites(reporting::on, &form));

  ASSERT_EQ(user.windows.size(), 2);
  EXPECT_EQ(std::tuple(user.windows[0].title, user.windows[0].width), std::tuple("Check input data", 95));
  EXPECT_THAT(user.windows[0].text, AllOf(HasSubstr("skeg: A SB&PS part"), Not(HasSubstr("wing")),
                                          HasSubstr("Test wind data"), HasSubstr("This module now quits")));
  EXPECT_THAT(user.windows[1].text, AllOf(HasSubstr("skeg"), Not(HasSubstr("now quits"))));
}

}  // namespace
}  // namespace sombrelk
