/*
 * Checks when settings are loaded from disk, which values another hull gets, and what the base
 * services see of them. The tests share the global `Ruvoinstellingen` and the project name, so
 * each puts its files in place before it refreshes.
 */
#include "settings/loading.hpp"

#include "base/settings_view.hpp"
#include "settings/thread_wave.hpp"
#include "settings/view.hpp"
#include "tests/shared/settings/ship_on_disk.hpp"

namespace sombrelk {
namespace {

using ::testing::ElementsAre;

using LoadingSettings = ship_on_disk;

TEST_F(LoadingSettings, ReadsOnceAShipIsOpenAndAgainOnlyWhenForced) {
  const auto& density = Ruvoinstellingen.algemeen.soortelijk_gewicht;
  give(".cnf1", "500 100 1.25");
  // Without an open ship a refresh reads nothing, even though a file exists.
  set_project_name("");
  refresh_settings();
  EXPECT_TRUE(instellingen_niet_gelezen);
  EXPECT_EQ(Ruvoinstellingen.algemeen.leegschip_naam, "");

  set_project_name(ship);
  // Loading has to replace the wave that this thread set for itself.
  set_thread_wave({.met_golf = true});
  refresh_settings();
  EXPECT_EQ(density, 1.25);
  EXPECT_FALSE(thread_wave_reference()->met_golf);

  give(".cnf1", "500 100 1.5");
  // The changed file goes unnoticed until a refresh is forced.
  refresh_settings();
  EXPECT_EQ(density, 1.25);
  refresh_settings(true);
  EXPECT_EQ(density, 1.5);
}

TEST_F(LoadingSettings, GivesAnotherHullItsOwnShellAndAppendagesOnly) {
  give(".cnf1", "2000 20 80\n2000 200 1.5\n2000 210 0.25");
  make_file(folder / "Pontoon.cnf1", "2000 20 10\n2000 200 1.125\n500 130 1");

  const auto pontoon = global_parameters_of_ship(folder / "Pontoon");
  EXPECT_TRUE(pontoon.globale_Ruvoparameters_gevuld);
  // The length 80 comes from the open ship, not the 10 in Pontoon's file. The appendage
  // coefficient is Pontoon's own, and its missing shell thickness is 0 rather than the open ship's
  // 0.25.
  EXPECT_EQ(std::tie(pontoon.lengte_loodlijnen, pontoon.aanhangsel_coefficient, pontoon.gemiddelde_huidplaatdikte),
            std::tuple(80, 1.125, 0));
  EXPECT_EQ(hull_form_settings_of_ship(folder / "Pontoon").representation,
            vormrepresentatie_file_type::triangulated_surface);

  // For the open ship the value in memory counts: 0.5, while its file says 0.25.
  Ruvoinstellingen.globale_Ruvoparameters.gemiddelde_huidplaatdikte = 0.5;
  const auto own = hull_form_settings_of_ship(ship);
  EXPECT_EQ(std::tie(own.shell_thickness, own.appendage_coefficient, own.representation),
            std::tuple(0.5, 1.5, vormrepresentatie_file_type::frames));
}

TEST_F(LoadingSettings, ShowsThemToTheBaseServices) {
  // Repeating 75 40 adds to a list: one change frame, 20, parts two spacings.
  give(".cnf1",
       "75 10 1\n75 20 1\n75 30 20\n75 40 0.5\n75 40 0.75\n75 60 90\n2300 20 1 7\n2300 120 1 Oil\n2500 30 to\n2500 40 "
       "via\n500 130 1");
  install_program_settings_view();
  // Passing `nullptr` hands back the view installed just before.
  auto& view = *install_settings_view(nullptr);
  view.refresh();

  const auto frames = view.frame_spacing();
  EXPECT_EQ(std::tie(frames.present, frames.in_use, frames.frame_zero_position, frames.foremost_frame),
            std::tuple(true, true, 1, 90));
  EXPECT_THAT(frames.change_frames, ElementsAre(20));
  EXPECT_THAT(frames.spacings, ElementsAre(0.5, 0.75));
  EXPECT_THAT(view.weight_groups(), ElementsAre(::testing::FieldsAre(7, "Oil")));
  EXPECT_THAT(view.mail(), ::testing::FieldsAre("", "to", "via"));
  EXPECT_TRUE(view.prefers_triangulated_hull());
}

}  // namespace
}  // namespace sombrelk
