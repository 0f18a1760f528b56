/*
 * Tests the settings against the hull form and gathers one verdict for the hull and wind input
 * together. Each test makes its own `findings`, which turns a rejection into a false verdict and
 * passes texts on to the program-wide list of remarks. The main dimensions are held against a
 * small set of measures, taken either from the frames that the caller gives or from the current
 * model. After the last test `check_hull_prerequisites` shows what has gathered in that list, so
 * the tests must run before it looks there.
 */
#include "shipdata/prerequisites/detail/hull_input.hpp"

#include <cmath>

#include "base/numbers/arithmetic.hpp"
#include "base/program/program_identification.hpp"
#include "hull/models/current_ship.hpp"
#include "hull/models/parts.hpp"
#include "settings/store.hpp"
#include "shipdata/prerequisites/detail/wind_input.hpp"

namespace sombrelk {
namespace {

// Limits on settings are in single precision like the settings, so that a value typed as the limit passes.
constexpr float shift_tolerance = 0.0002f;  ///< metres
constexpr float least_length = 0.001f;
// In single precision 0.95 is about 0.94999999. Compared with a double 0.95, a typed 0.95 would be
// found too small.
constexpr float least_usual_coefficient = 0.95f;
constexpr float greatest_usual_coefficient = 1.05f;
constexpr float greatest_usual_plate_thickness = 0.03f;

// With the aft perpendicular at 0, a first frame at 1.0 still passes and one at 1.2 gives a
// warning.
constexpr double perpendicular_margin = 1;   ///< metres by which a perpendicular may lie beyond the frames
constexpr double dimension_tolerance = 0.2;  ///< the part by which the frames may differ from a main dimension
constexpr std::size_t enough_frames = 10;

constexpr int remarks_window_width = 95;
constexpr int remarks_window_height = 28;

/// What the main dimensions are held against.
struct hull_measures {
  std::size_t frames = 0;
  double aft = 0;
  double forward = 0;
  double breadth = 0;
};

// Takes the first and last frame as the ends of the ship, so the frames must be in order of
// position from aft to forward. Only the first contour of a frame counts for the breadth, and the
// greatest half breadth is doubled: 7.5 gives 15. Without frames all measures are zero.
hull_measures measures_of(const hydfile_spanten_type& form) {
  if (form.frames.empty()) return {};
  double half_breadth = 0;
  for (const auto& frame : form.frames) {
    // A frame without contours has no first one to look at.
    if (frame.polygon.contours.empty()) continue;
    for (const auto& vertex : frame.polygon.contours.front().vertices) half_breadth = std::max(half_breadth, vertex.x);
  }
  return {form.frames.size(), form.frames.front().position, form.frames.back().position, 2 * half_breadth};
}

/// Nothing for a composed model, which has no one row of frames.
std::optional<hull_measures> measures_of(const integ_model& model) {
  // The breadth is the whole extent from side to side, so it is not doubled as it is for frames.
  const auto form = integ_get_part_data(model);
  if (!form) return std::nullopt;
  const auto [low, high] = integ_model_extent(model);
  return hull_measures{form->frames.size(), low.x, high.x, high.y - low.y};
}

// The difference is taken as a part of the given dimension, not of the measured one. For a given
// length of 100, a measured 80 gives 0.2 and passes, while 79 gives 0.21 and does not.
bool differs_much(double given, double measured) {
  return divide_or_zero(std::abs(given - measured), given) > dimension_tolerance;
}

void test_against_hull(const globale_Ruvoparameters_type& ship, const hull_measures& hull, findings& found) {
  // A separate `findings` with reporting on makes this remark appear whatever the caller asked
  // for, under its own heading. It is a warning on a temporary object, so it cannot change the
  // verdict in `found`.
  if (hull.frames < enough_frames)
    findings(reporting::on, "Test main hullform")
        .warn(translate("Stability calculations with large trims and angles of inclination is less accurate with only "
                        "a few frames."));
  if (ship.lengte_loodlijnen < least_length)
    found.reject(translate("Length between perpendiculars should be larger than 1 mm."));
  if (hull.aft > perpendicular_margin)
    found.warn(translate("The aft perpendicular is behind the aftmost defined frame, which is rather unlikely."));
  // For a length of 100, frames up to 99 pass, since 99 + 1 is not less than 100; frames up to
  // 98.5 give a warning.
  if (hull.forward + perpendicular_margin < ship.lengte_loodlijnen)
    found.warn(translate("The forward perpendicular is before the foremost defined frame, which is rather unlikely."));
  if (differs_much(ship.lengte_loodlijnen, hull.forward - hull.aft))
    found.warn(translate(
        "The length perpendiculars differs significantly from the length based on the defined frames of the vessel."));
  if (differs_much(ship.gemalde_breedte, hull.breadth))
    found.warn(translate(
        "The moulded breadth differs significantly from the breadth based on the defined frames of the vessel."));
}

// The text about quitting is added before printing so that it closes the list. It is left out in
// the program that it refers the user to.
void show_remarks(bool is_fit) {
  if (!is_fit && program_name != "KORBAST") {
    PRS_add_remark("");
    PRS_add_remark(
        translate("This module now quits, the required modifications can be performed with the Korbast module."));
  }
  PRS_print_remarks(translate("Check input data"), remarks_window_width, remarks_window_height,
                    PRS_read_only | PRS_word_wrap | PRS_clear_after_printing);
}

}  // namespace

bool test_composed_hullforms(reporting report) {
  findings found(report, "Test composed hullforms");
  const auto& composition = Ruvoinstellingen.meervormen;
  for (const auto& part : composition.meervormen.first(composition.aantal_meervormen)) {
    // The shift is judged by its size, so one to either side is rejected. The second text is
    // advice that goes with the rejection and does not soften it.
    if (part.zijde == zijde_type::sb_and_ps && std::abs(part.delta_breedte) > shift_tolerance) {
      found.reject(part.naam + ": " + translate("A SB&PS part can not have a transverse shift."));
      found.warn(
          translate("If you want a transverse shift, you could add the hullform once as PS part and once as SB part."));
    }
  }
  return found.is_fit();
}

bool test_main_dimensions(reporting report, const hydfile_spanten_type* form) {
  findings found(report, "Test main dimensions");
  const auto& ship = Ruvoinstellingen.globale_Ruvoparameters;
  // A composed model yields no measures, and then everything in `test_against_hull` is skipped,
  // the demand for a length included. The coefficient and the plate thickness below are tested in
  // any case.
  if (const auto hull = form ? measures_of(*form) : measures_of(integ_current_model()))
    test_against_hull(ship, *hull, found);
  if (ship.aanhangsel_coefficient < least_usual_coefficient || ship.aanhangsel_coefficient > greatest_usual_coefficient)
    found.warn(translate("The appendage coefficient is smaller than 0.95 or greater than 1.05. This is unusual."));
  if (ship.gemiddelde_huidplaatdikte > greatest_usual_plate_thickness)
    found.warn(translate("The mean shellplate thickness is greater than 0.03 meter (30mm). This is unusual."));
  return found.is_fit();
}

bool check_hull_prerequisites(reporting report, const hydfile_spanten_type* form) {
  // The verdicts are joined with `&=` and not with `&&`, which would stop at the first failure and
  // keep the later tests from adding their remarks.
  bool is_fit = integ_hull_form_valid();
  is_fit &= test_composed_hullforms(report);
  is_fit &= test_main_dimensions(report, form);
  is_fit &= test_wind_contours(report, ship_wind_contours());
  is_fit &= test_wind_data(report, ship_wind_contours(), ship_wind_data());
  // The number of remarks decides, not the verdict: warnings alone open the window too, and so
  // does the remark on few frames when reporting is off.
  if (PRS_number_of_remarks() > 0) show_remarks(is_fit);
  return is_fit;
}

}  // namespace sombrelk
