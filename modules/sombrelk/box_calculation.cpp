#include "modules/sombrelk/box_calculation.hpp"

#include <algorithm>
#include <cmath>

#include "base/numbers/angles.hpp"
#include "hull/models/current_ship.hpp"
#include "hull/models/integration.hpp"
#include "settings/store.hpp"
#include "stability/curve/position_at_heel.hpp"
#include "stability/curve/resting_heel.hpp"
#include "stability/curve/static_heel.hpp"
#include "stability/heeling/all_angles.hpp"
#include "stability/model/fill.hpp"
#include "stability/model/prepare.hpp"
#include "stability/moorings/mooring_forces.hpp"

// The library works in ship axes, which are positive to starboard, and in tonnes. This file is the only one that turns
// the client's numbers into those, and back.

namespace sombrelk {
namespace {

constexpr float fresh_water_density = 1;
constexpr int heel_step = 5;
constexpr int largest_heel = 75;
constexpr double kilograms_per_tonne = 1000;

/// Metres or degrees. What is smaller is rounding, whose sign would show as "-0.000" for a symmetric body.
constexpr double negligible = 1e-6;

template <class Real>
Real without_noise(Real value) {
  return std::abs(value) < negligible ? 0 : value;
}

/// The rectangle round all boxes in the client's axes. It takes each pair of bounds as given, sorted or not.
struct plan_extent {
  static constexpr double far = 1e10;

  explicit plan_extent(const std::vector<request_box>& boxes) {
    for (const auto& box : boxes) {
      aft = std::min(aft, box.aft_end);
      forward = std::max(forward, box.forward_end);
      starboard = std::min(starboard, box.starboard_side);
      port = std::max(port, box.port_side);
    }
  }

  /// The length over which trim is measured, from x = 0.
  float reference_length() const { return static_cast<float>(std::max(forward, 1.0)); }

  double aft = far;
  double forward = -far;
  double starboard = far;
  double port = -far;
};

owned_model hull_of(const std::vector<request_box>& boxes) {
  std::vector<box_bounds> bounds;
  bounds.reserve(boxes.size());
  for (const auto& box : boxes)
    bounds.push_back({box.aft_end, box.forward_end, -box.port_side, -box.starboard_side, box.bottom, box.top});
  return owned_model(integ_create_boxes(bounds));
}

void put_on_board(const weight_and_centre& load, HYDLIB_MVO_type& model) {
  model.MVO_GEWICHT = static_cast<float>(load.kilograms / kilograms_per_tonne);
  model.MVO_TCG = static_cast<float>(-load.transverse);
  model.MVO_VCG = static_cast<float>(load.vertical);
  model.MVO_LCG = static_cast<float>(load.longitudinal);
  model.MVO_berekeningsbasis = HYDLIB_gewichtsbasis;
}

/// Whether every number is one in the precision in which the library holds it.
template <class... Numbers>
bool all_finite(Numbers... numbers) {
  return (std::isfinite(static_cast<float>(numbers)) && ...);
}

/// Whether a floating position would mean anything.
bool is_meaningful(const box_request& request, const HYDLIB_MVO_type& model) {
  const auto is_finite = [](const request_box& box) {
    return all_finite(box.starboard_side, box.port_side, box.bottom, box.top, box.aft_end, box.forward_end);
  };
  return std::ranges::all_of(request.boxes, is_finite) && model.MVO_GEWICHT > 0 &&
         all_finite(model.MVO_GEWICHT, model.MVO_TCG, model.MVO_VCG, model.MVO_LCG);
}

bool has_failed(const HYDLIB_resultaat_per_hoek_type& angle) {
  return angle.geen_evenwicht || !all_finite(angle.GZ, angle.diepgang, angle.trim);
}

std::vector<righting_arm> curve_of(const HYDLIB_MVO_type& model) {
  std::vector<righting_arm> curve;
  curve.reserve(model.angles().size());
  for (const auto& angle : model.angles()) {
    const bool to_starboard = angle.zijde == heel_side::starboard;
    const float sign = to_starboard ? -1 : 1;
    curve.push_back({sign * angle.hoek, sign * without_noise(angle.GZ), to_starboard});
  }
  std::ranges::reverse(curve);
  return curve;
}

/// The model lies at `heel` degrees to starboard. A heel that rounds to a right angle or more stands for a surface on
/// its edge, which only the heel of a body that found no rest comes to.
floating_state state_of(const computed_MVO& computed, double heel, const plan_extent& extent) {
  const HYDLIB_MVO_type& model = computed.model();
  constexpr double on_edge = 1e20;
  const double length = extent.reference_length();
  const double rounded = std::round(heel);
  const auto corner = [&](double to_port, double x) {
    const double height = std::abs(rounded) < 90
                              ? model.MVO_diepgang + (x / length - 0.5) * model.MVO_trim - tan_degrees(heel) * to_port
                              : (rounded <= 90 ? to_port : -to_port) * on_edge;
    return waterline_point{to_port, x, without_noise(height)};
  };
  const auto trim_slope = static_cast<float>(model.MVO_trim / length);
  floating_state state{.curve = curve_of(model),
                       .heel = without_noise(-heel),
                       .trim_angle = without_noise(std::atan(double{trim_slope}) * 180 / library_pi),
                       .waterline = {corner(extent.port, extent.aft), corner(extent.starboard, extent.aft),
                                     corner(extent.port, extent.forward), corner(extent.starboard, extent.forward)}};
  for (const auto& point : state.waterline) state.mean_draught += point.height / state.waterline.size();
  return state;
}

/// Where a calculated model comes to rest. Nothing when one of its angles fails, or when the body capsizes, unless
/// `always` asks for the upright position then: its heel is then `equilibrium_not_found`.
std::optional<floating_state> float_freely(const computed_MVO& computed, const plan_extent& extent, bool always) {
  const HYDLIB_MVO_type& model = computed.model();
  const bool floats = !model.MVO_geen_evenwicht && std::ranges::none_of(model.angles(), has_failed);
  if (const std::optional<double> heel = floats ? settle_at_resting_heel(computed) : std::nullopt) {
    return state_of(computed, *heel, extent);
  }
  if (!always) return std::nullopt;
  HYDLIB_set_floating_position_at_heel(computed, equilibrium_not_found);
  return state_of(computed, equilibrium_not_found, extent);
}

weight_and_centre maximum_of(const integ_model& hull) {
  const auto immersed = integ_maximum_weight(hull);
  return {immersed.weight * kilograms_per_tonne, without_noise(-immersed.transverse), without_noise(immersed.vertical),
          without_noise(immersed.longitudinal)};
}

/// The first error of a request is the one that counts.
void set_error_status(box_answer& answer, ErrorCodes code, const std::string& message = {}) {
  if (!answer.error) answer.error = {.code = code, .message = message};
}

HYDLIB_error_callback reporting_as(ErrorCodes code, box_answer& answer) {
  return [code, &answer](const std::string& message, HYDLIB_message_kind) { set_error_status(answer, code, message); };
}

}  // namespace

void set_up_calculations() {
  integ_initialise();
  integ_setup_hullform_model("");
  install_mooring_forces();

  Ruvoinstellingen.algemeen.soortelijk_gewicht = fresh_water_density;
  auto& heels = Ruvoinstellingen.hellingshoeken;
  heels.helling_zijde_beladingstoestanden = helling_zijde_type::both_sides;
  heels.aantal_hoeken = 0;
  for (int heel = 0; heel <= largest_heel; heel += heel_step)
    heels.hoeken[++heels.aantal_hoeken] = static_cast<float>(heel);
}

box_answer calculate(const box_request& request) {
  using enum ErrorCodes;
  const plan_extent extent(request.boxes);
  const auto hull = hull_of(request.boxes);
  const ship_scope ship({hull, extent.reference_length()});

  box_answer answer;
  HYDLIB_MVO_type model;
  const filled_MVO filled =
      HYDLIB_vul_MVO_met_Ruvoinstellingen(model, Ruvoinstellingen, /*voor_lekberekening=*/false,
                                          reporting_as(error_HYDLIB_vul_MVO_met_Ruvoinstellingen, answer));
  if (answer.error) return answer;

  put_on_board(request.load, filled.model());
  const prepared_MVO prepared =
      HYDLIB_prepareer_MVO(filled, /*alleen_indien_nodig=*/false, reporting_as(error_HYDLIB_prepareer_MVO, answer));

  auto& results = answer.results.emplace(body_results{.load = request.load, .box_count = request.boxes.size()});
  if (!prepared.model().MVO_geen_evenwicht && is_meaningful(request, prepared.model())) {
    const computed_MVO computed = HYDLIB_bereken_hydrostatica_voor_alle_hellingshoeken(
        prepared, reporting_as(error_HYDLIB_bereken_hydrostatica_voor_alle_hellingshoeken, answer), angle_extras::none);
    // A reply that begins with an error of the angles holds all its lines, whether the body found rest or not.
    const bool all_lines =
        answer.error && answer.error->code == error_HYDLIB_bereken_hydrostatica_voor_alle_hellingshoeken;
    results.floating = float_freely(computed, extent, all_lines);
  }
  if (!results.floating) set_error_status(answer, error_evenwicht_niet_gevonden);
  results.maximum = maximum_of(hull);
  return answer;
}

}  // namespace sombrelk
