#pragma once

// A ship for the tests of the structural-data file: frames of 0.5 m from x = 0, main particulars, and its structural
// data in the project's file.

#include <cstdlib>
#include <string>

#include "base/settings_view.hpp"
#include "layout/structure/pox_file.hpp"
#include "settings/store.hpp"
#include "settings/view.hpp"
#include "tests/shared/layout/pox_file_reader.hpp"
#include "tests/shared/layout/subdivision_model.hpp"

namespace sombrelk {

/// The Wigley hull between its stations `aft` and `fore` (m), moved aft so that the station `aft` lies at x = 0, in
/// `bays` bays of sides and deck, and closed at both ends by a fan of triangles round a point on the centre line at
/// height `apex` (m), `rake` (m) beyond the end's station: a cone whose sections are the end's, shrunk towards the
/// point.
inline facet_mesh wigley_with_ends(double aft, double fore, double rake, double apex, unsigned bays = 60,
                                   int waterlines = 49) {
  facet_mesh mesh = wigley::triangles_between(aft, fore, bays, waterlines);
  const auto count = static_cast<std::uint32_t>(mesh.points.size() / (bays + 1));
  // Each ring runs anticlockwise seen from ahead.
  for (const unsigned end : {0U, bays}) {
    const auto centre = static_cast<std::uint32_t>(mesh.points.size());
    mesh.points.push_back(vector_make(end == 0 ? -rake : fore - aft + rake, 0, apex));
    const std::uint32_t first = end * count;
    for (std::uint32_t k = 0; k < count; ++k) {
      const std::uint32_t p = first + k;
      const std::uint32_t q = first + (k + 1) % count;
      mesh.triangles.push_back(end == 0 ? std::array<std::uint32_t, 3>{centre, q, p}
                                        : std::array<std::uint32_t, 3>{centre, p, q});
    }
  }
  return mesh;
}

/// The same closed at both ends by a flat transom, round the point on the centre line halfway up: its section is
/// convex.
inline facet_mesh wigley_with_transoms(double aft, double fore, unsigned bays = 60, int waterlines = 49) {
  return wigley_with_ends(aft, fore, 0, wigley::depth / 2, bays, waterlines);
}

class POXShip : public SubdivisionModel {
 protected:
  POXShip() {
    install_program_settings_view();
    instellingen_niet_gelezen = false;  // the test's settings are the ship's
    frame_spacing(0.5);
    globale_Ruvoparameters_type& ship = Ruvoinstellingen.globale_Ruvoparameters;
    ship.projectnaam = "Box ship";
    ship.klassenotatie = "+1A1";
    ship.gemalde_breedte = 20;
    ship.gemalde_holte = 10;
    ship.ontwerpdiepgang = 5;
    ship.scantlingdiepgang = 4;
    ship.lengte_waterlijn = 100;
    ship.scantlinglengte = 98;
    ship.maximum_snelheid_in_knoop = 12;
    ship.ontwerp_deadweight = 7000;
  }
  ~POXShip() override {
    Ruvoinstellingen.bouwspanten = {};
    Ruvoinstellingen.diepgangsmerken = {};
    instellingen_niet_gelezen = settings_unread_before;
    install_settings_view(view_before);
    clear_subdivision();
  }

  /// A uniform spacing from frame 0 at x = 0, with the aftmost and foremost frames given.
  static void frame_spacing(double spacing) {
    bouwspanten_type& frames = Ruvoinstellingen.bouwspanten;
    frames.bouwspantinformatie_aanwezig = frames.gebruik_van_bouwspanten = true;
    frames.aantal_wissel_bouwspanten = 0;
    frames.bouwspant_afstand[1] = spacing;
    frames.achterste_bouwspant = -4;
    frames.voorste_bouwspant = 210;
  }

  /// The project's structural data: the children of "Ship_design".
  void structural_data(std::string_view content) const {
    make_file(ship + ".posspec",
              "<?xml version=\"1.0\"?>\n<Ship_design>\n" + std::string(content) + "</Ship_design>\n");
  }

  pox_file written() {
    EXPECT_EQ(write_POX_file(ship), ship + ".txt");
    return read_pox_file(ship + ".txt");
  }

  /// The messages of the run, without the sentence that says where the file is.
  std::string messages() const {
    EXPECT_FALSE(user.windows.empty());
    if (user.windows.empty()) return {};
    const std::string& text = user.windows.back().text;
    return text.substr(0, text.rfind("The Poseidon-file is written as "));
  }

  /// The x (m) of a frame field at a spacing of `spacing` from frame 0 at x = 0: a frame with two decimals, or a frame
  /// and an offset in millimetres.
  static double position_of_frame_text(const std::string& text, double spacing = 0.5) {
    char* rest = nullptr;
    const double frame = std::strtod(text.c_str(), &rest);
    return frame * spacing + (*rest ? std::strtod(rest, nullptr) / 1000 : 0);
  }

  const bool settings_unread_before = instellingen_niet_gelezen;
  settings_view* const view_before = &current_settings_view();
};

}  // namespace sombrelk
