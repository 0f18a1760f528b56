/*
 * Corrects the density and weight of a tank's contents for temperature, combining the expansion of
 * the liquid with that of the steel shell. CP_correct_for_temperature measures the tank, derives
 * the shell factor and passes it to correct_temperature_density, which finds the volume correction
 * factor for the selected table. The record is both input and output: it supplies the table,
 * temperature and known density, and receives the factors and the other densities. Densities are
 * in t/m³ in the record but in kg/m³ in the table formulas.
 */
#include "layout/tank_tables/detail/temperature_correction.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "hull/models/integration.hpp"
#include "hull/solvers/body_properties.hpp"
#include "hull/solvers/level_search.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/compartments/detail/stability_views.hpp"
#include "layout/tank_tables/detail/sounding_table_file.hpp"
#include "layout/tank_tables/detail/tank_table_computation.hpp"

namespace sombrelk {
namespace {

constexpr double reference_temperature = 15;  ///< °C, at which the densities are known
constexpr double air_buoyancy = 0.0011;       ///< t/m³, the density in vacuum less the density in air
constexpr double lowest_density = 0.3;        ///< t/m³, no computed density comes out below it
constexpr double range_margin = 0.0001;       ///< °C and kg/m³, by which each range is widened
/// The observed-density search stops when the density at 15 °C changes by less than this (t/m³) in a pass.
constexpr double density_settled = 0.00001;
/// It takes a few passes in practice; a search that needs more will not settle.
constexpr int maximum_density_passes = 100;
/// Below this share of the capacity a tank is empty and its shell does not count.
constexpr double empty_share = 0.00001;
/// The levels between which the steel's growth lifts the surface: these shares of the capacity lie below them.
constexpr double lowest_share = 0.0001;
constexpr double highest_share = 0.9995;
/// A surface smaller than this (m²) is taken at 95 % filling upright instead.
constexpr double smallest_surface = 0.001;
constexpr double fallback_share = 0.95;

constexpr double kilograms_per_tonne = 1000;

// The comparison relies on the numeric order of the kinds: a kind numbered between these two
// counts as a hydrometer kind.
bool is_hydrometer_kind(std::uint8_t kind) { return kind >= table_54A_hydrometer && kind <= table_54B_hydrometer_3; }
bool is_54A_kind(std::uint8_t kind) {
  return kind == table_54A || kind == table_54A_hydrometer || kind == table_54A_hydrometer_2 ||
         kind == table_54A_hydrometer_3;
}
bool is_54B_kind(std::uint8_t kind) {
  return kind == table_54B || kind == table_54B_hydrometer || kind == table_54B_hydrometer_2 ||
         kind == table_54B_hydrometer_3;
}
/// The kinds whose factor depends on the density at 15 °C, so that an observed density is searched in passes.
bool is_density_kind(std::uint8_t kind) {
  // Also rests on the order of the kinds. A kind left out here gets a single evaluation and no
  // density search.
  return kind == linear_law || kind == table_54B || (kind >= table_54A && kind <= table_54B_hydrometer_3);
}

/// The temperature and α of kind 14 at temperature `t` and density `rho` (kg/m³).
double quadratic_temperature_factor(double t, double rho) {
  // Both polynomials come to practically 1 at 15 °C. The density only chooses between them, and
  // 966 itself takes the second.
  if (rho < 966) return 1.010802 - 0.000723435153 * t + 2.19965983e-07 * t * t;
  return 1.00946841 - 0.000633413411 * t + 1.45710416e-07 * t * t;
}

double quadratic_density_factor(double t, double rho) {
  // At 15 °C the terms with g cancel (225 is 15 squared) and rho / rho leaves exactly the factor
  // 1; a change to one term must keep that balance.
  const double g = 0.002556 - 2.487e-06 * rho;
  return (g * t * t + (0.000952 * rho - 1.58054) * (t - reference_temperature) + rho - 225 * g) / rho;
}

// Here the expansion coefficient is a loss of density per degree, not a relative expansion.
// Density 0.85, coefficient 0.0007 and 10 degrees give (0.85 - 0.007) / 0.85 = 0.9918. A zero
// density gives 0 instead of a division by zero.
double linear_factor(const CP_temperature_density_type& record, double delta_t) {
  if (record.density_15_air == 0) return 0;
  return (record.density_15_air - delta_t * record.expansion_coefficient) / record.density_15_air;
}

/// Checks the range of `kind`, and α for table 54C, showing a message for the first that fails.
void check_kind(std::uint8_t kind, double temperature, double rho, double alpha, correction_messages& messages) {
  if (const auto range = correction_range_of(kind)) {
    if (!check_correction_range(*range, temperature, rho).passed()) messages.range_failed();
  }
  if (kind == table_54C && (alpha < minimum_54C_expansion || alpha > maximum_54C_expansion)) {
    messages.expansion_failed();
  }
}

/// The factor of a kind that depends on the density at 15 °C in the record.
double density_dependent_factor(const CP_temperature_density_type& record, double delta_t,
                                correction_messages& messages) {
  const std::uint8_t kind = record.correction_table;
  const double rho = kilograms_per_tonne * record.density_15_vacuum;
  // Stays 0 for the kinds that have formulas of their own; those return before the exponential is
  // reached.
  double alpha = 0;
  if (is_54A_kind(kind)) alpha = expansion_54A(rho);
  if (is_54B_kind(kind)) alpha = expansion_54B(rho);
  if (kind == table_54C) alpha = record.expansion_coefficient;
  check_kind(kind, record.temperature, rho, alpha, messages);
  if (kind == linear_law) return linear_factor(record, delta_t);
  if (kind == quadratic_in_density) return quadratic_density_factor(record.temperature, rho);
  return exponential_correction(alpha, delta_t);
}

/// Sets the volume correction factor; with an observed density also the densities at 15 °C that it comes from.
bool find_volume_correction(CP_temperature_density_type& record, bool observed, double delta_t,
                            correction_messages& messages) {
  const std::uint8_t kind = record.correction_table;
  // These kinds need no search, since their factor does not change with the density being sought.
  // With an observed density, the caller derives the densities at 15 °C afterwards.
  if (!is_density_kind(kind)) {
    if (kind == factor_from_file) record.volume_correction_factor = read_sounding_table_file(1, record.temperature);
    if (kind == quadratic_in_temperature) {
      const double rho = kilograms_per_tonne * record.density_15_vacuum;
      check_kind(kind, record.temperature, rho, 0, messages);
      record.volume_correction_factor = static_cast<float>(quadratic_temperature_factor(record.temperature, rho));
    }
    return true;
  }
  // Each pass computes the factor from the current density at 15 °C and then a better density from
  // that factor. It starts from the density already in the record, and a known density needs one
  // pass only.
  for (int pass = 0; pass < maximum_density_passes; ++pass) {
    const float previous = record.density_15_vacuum;
    record.volume_correction_factor = static_cast<float>(density_dependent_factor(record, delta_t, messages));
    if (!observed) return true;
    record.density_15_air = record.density_at_temperature / record.volume_correction_factor;
    // Moves a third of the way to the new estimate, which damps swings. From 0.85 with an estimate
    // of 0.86 it goes to (1.70 + 0.86) / 3 = 0.8533.
    record.density_15_vacuum = static_cast<float>((2.0 * previous + record.density_15_air + air_buoyancy) / 3);
    const double change = std::abs(static_cast<double>(record.density_15_vacuum) - previous);
    // A factor of zero makes the division above infinite or NaN. Further passes would not recover,
    // so the search gives up at once.
    if (!std::isfinite(change)) return false;
    if (change < density_settled) return true;
  }
  return false;
}

}  // namespace

void correction_messages::range_failed() {
  // Both range messages share this flag, so the first one silences the other and the search does
  // not repeat it in each pass.
  if (std::exchange(shown, true)) return;
  Y_message(translate("Temperature or density are outside the range of the selected table."),
            message_kind::informative);
}

void correction_messages::expansion_failed() {
  if (std::exchange(shown, true)) return;
  Y_message(translate("Thermal expansion factor (alpha) is outside the range of the selected table."),
            message_kind::informative);
}

// Ignores the flag: a failed search is reported even after a range message.
void correction_messages::not_settled() {
  Y_message(translate("The density at 15 degrees Celsius cannot be found from the observed density."),
            message_kind::error);
}

// The bounds are temperatures in °C, then densities in kg/m³. No value means that the kind has no
// range to check.
std::optional<correction_table_range> correction_range_of(std::uint8_t kind) {
  if (is_54B_kind(kind)) return correction_table_range{-18, 150, 853, 1075};
  if (is_54A_kind(kind)) return correction_table_range{-18, 150, 610.5, 1075};
  if (kind == table_54C) return correction_table_range{-18, 150, 10, 10000};
  if (kind == quadratic_in_density) return correction_table_range{0, 199, 900, 1042};
  if (kind == quadratic_in_temperature) return correction_table_range{-25, 275, 850, 1042};
  return std::nullopt;
}

range_verdict check_correction_range(const correction_table_range& range, double temperature, double density) {
  range_verdict verdict;
  // Written as negated comparisons, so a NaN counts as inside; turning them round would change
  // that. The margin lets 150.00005 pass a limit of 150.
  verdict.temperature_inside = !(temperature < range.minimum_temperature - range_margin) &&
                               !(temperature > range.maximum_temperature + range_margin);
  verdict.density_inside =
      !(density < range.minimum_density - range_margin) && !(density > range.maximum_density + range_margin);
  return verdict;
}

// Gives the expansion per °C. For 850 kg/m³ it is 613.9723 / 722500 = 0.00085.
double expansion_54A(double density) { return 613.9723 / (density * density); }

double expansion_54B(double density) {
  // The boundary between the jet-fuel and the fuel-oil coefficients lies at 824.0 kg/m³ here.
  const double squared = density * density;
  // A density on a boundary falls in the band above it, so 770.5 already uses the second formula.
  if (density < 770.5) return 346.4228 / squared + 0.4388 / density;
  if (density < 787.5) return 2680.3206 / squared - 0.0033631;
  if (density < 824.0) return 594.5418 / squared;
  return 186.9696 / squared + 0.4862 / density;
}

// Exactly 1 at 15 °C and below 1 for a warmer liquid with positive alpha: alpha 0.00085 and 10
// degrees give about 0.9915.
double exponential_correction(double alpha, double delta_t) {
  return std::exp(-alpha * delta_t * (1 + 0.8 * alpha * delta_t));
}

double hydrometer_factor(std::uint8_t kind, double delta_t) {
  // The neutral factor lets the caller apply the result without looking at the kind.
  if (!is_hydrometer_kind(kind)) return 1;
  return 1 - 0.000023 * delta_t - 0.00000002 * delta_t * delta_t;
}

double steel_growth(double delta_t) { return 1 + 0.0000117 * delta_t; }

// Scales the volume for the growth of the tank in height and in plan. For 10 degrees, 10 m between
// the levels, 100 m² of surface and 500 m³, rise is 0.117 m³ and the factor about 1.00047.
double shell_factor_of(const tank_filling_geometry& geometry, double volume, double delta_t) {
  // Negated so that a NaN volume also gives 1; it keeps a zero volume out of the division below.
  if (!(volume > empty_share * geometry.capacity)) return 1;
  const double tf = steel_growth(delta_t);
  const double rise = (tf - 1) * (geometry.highest_level - geometry.lowest_level) * geometry.surface_area;
  return (rise + volume) * tf * tf / volume;
}

volume_below_plane CP_volume_below_plane(CP_compartment_class& compartment, double heel, double trim, float level) {
  const compartment_view view = CP_compartment_view(compartment);
  // The surface takes trim before heel, the reverse of this function's parameters.
  const volume_properties below = contents_function(view, 1.0)({level, trim, heel});
  return {static_cast<float>(below.volume), static_cast<float>(below.longitudinal),
          static_cast<float>(below.transverse), static_cast<float>(below.vertical)};
}

tank_filling_geometry CP_tank_filling_geometry(CP_compartment_class& compartment, double level, double heel,
                                               double trim) {
  const compartment_view view = CP_compartment_view(compartment);
  const volume_function contents = contents_function(view, 1.0);
  const section_function section = contents_section(view);
  // Holds a reference to contents, which must live as long as the level searches below.
  const level_function volume = [&contents](const water_surface& surface) { return contents(surface).volume; };
  tank_filling_geometry geometry;
  geometry.capacity = CP_net_tank_volume(compartment);
  const water_surface start{integ_equilibrium_residual(contents).level, 0, 0};
  // At exactly 0 or 100 % many levels give the same volume, so the search aims just inside. For a
  // capacity of 200 m³ the targets are 0.02 and 199.9 m³, both upright.
  geometry.lowest_level = integ_floating_position(lowest_share * geometry.capacity, start, volume).level;
  geometry.highest_level = integ_floating_position(highest_share * geometry.capacity, start, volume).level;
  geometry.surface_area = integ_small_heel_properties({level, trim, heel}, contents, section).waterplane_area;
  // A level at or beyond the end of the tank may have no surface left, which would cancel the rise
  // in the shell factor.
  if (geometry.surface_area < smallest_surface) {
    const double fallback = integ_floating_position(fallback_share * geometry.capacity, start, volume).level;
    geometry.surface_area = integ_small_heel_properties({fallback, 0, 0}, contents, section).waterplane_area;
  }
  return geometry;
}

temperature_correction_result correct_temperature_density(const temperature_correction_input& input,
                                                          double shell_factor, CP_temperature_density_type& record,
                                                          correction_messages& messages) {
  temperature_correction_result result;
  // Leaves the record untouched, so its factors and densities keep their earlier values.
  if (record.correction_table == no_correction) {
    result.density = input.density;
    result.weight = (input.volume - record.excluded_volume) * input.density;
    return result;
  }
  record.shell_factor = static_cast<float>(shell_factor);
  const double delta_t = record.temperature - reference_temperature;
  const bool observed = input.density_at_temperature_given;
  result.settled = find_volume_correction(record, observed, delta_t, messages);
  // The computation goes on with the values of the last pass; the caller must look at settled
  // before using the result.
  if (!result.settled) messages.not_settled();
  const double f = hydrometer_factor(record.correction_table, delta_t);
  if (observed) {
    // Replaces the damped density of the search by one taken directly from the observed density
    // and the final factor. The hydrometer factor comes in only here, as the passes do not use it.
    record.density_15_air = static_cast<float>(record.density_at_temperature * f / record.volume_correction_factor);
    record.density_15_vacuum = static_cast<float>(std::max(record.density_15_air + air_buoyancy, lowest_density));
  } else {
    record.density_at_temperature =
        static_cast<float>(std::max(record.density_15_air * record.volume_correction_factor / f, lowest_density));
  }
  // The steel's growth goes into the density, so that the uncorrected volume can be multiplied by
  // it.
  result.density = record.density_at_temperature * record.shell_factor;
  // Dividing the excluded volume by the shell factor cancels the growth for that part. With 500
  // m³, 2 m³ excluded, density 0.84 and shell 1.0005 the weight is 420.21 - 1.68 = 418.53 t.
  result.weight = (input.volume - record.excluded_volume / record.shell_factor) * result.density;
  return result;
}

temperature_correction_result CP_correct_for_temperature(CP_compartment_class& compartment,
                                                         const temperature_correction_input& input,
                                                         CP_temperature_density_type& record) {
  correction_messages messages;
  // Returns before the level searches, which are needed only for the shell factor.
  if (record.correction_table == no_correction) return correct_temperature_density(input, 1, record, messages);
  const tank_filling_geometry geometry = CP_tank_filling_geometry(compartment, input.level, input.heel, input.trim);
  const double shell = shell_factor_of(geometry, input.volume, record.temperature - reference_temperature);
  return correct_temperature_density(input, shell, record, messages);
}

}  // namespace sombrelk
