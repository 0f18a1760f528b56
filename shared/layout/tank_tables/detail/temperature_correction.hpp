#pragma once

// Tank contents corrected for temperature. A liquid is measured at its own temperature while its density is known at
// 15 °C, and the tank's steel grows with the temperature. Temperatures are in °C, densities in t/m³ (times 1000, in
// kg/m³, inside the table formulas), volumes in m³ and weights in t; Δt is the temperature minus 15.

#include <cstdint>
#include <optional>

#include "compat/records/stored.hpp"
#include "layout/compartments/compartment.hpp"

namespace sombrelk {

/// The correction tables. Kinds 8 to 13 are the variants for a density observed with a glass hydrometer; a kind
/// above 14 behaves like `given_factor`.
enum correction_table_kind : std::uint8_t {
  no_correction = 0,
  linear_law = 1,
  given_factor = 2,
  table_54B = 3,
  factor_from_file = 4,
  table_54A = 5,
  table_54C = 6,
  quadratic_in_density = 7,
  table_54A_hydrometer = 8,
  table_54B_hydrometer = 9,
  table_54A_hydrometer_2 = 10,
  table_54B_hydrometer_2 = 11,
  table_54A_hydrometer_3 = 12,
  table_54B_hydrometer_3 = 13,
  quadratic_in_temperature = 14,
};

struct CP_temperature_density_type {
  float temperature = 15;              ///< °C, of the contents
  float shell_factor = 1;              ///< out: the growth of the tank's volume at the temperature
  float volume_correction_factor = 1;  ///< density at the temperature / density at 15 °C; in for `given_factor`
  float density_15_vacuum = 1;         ///< t/m³, the argument of the tables
  float density_15_air = 0.9989F;      ///< t/m³, 0.0011 below the density in vacuum
  float density_at_temperature = 1;    ///< t/m³, in air
  float expansion_coefficient = 0;     ///< per °C for `table_54C`; for `linear_law` the fall of density_15_air per °C
  float excluded_volume = 0;           ///< m³ of the tank that hold no contents: in a volume, not in the weight
  std::uint8_t correction_table = 0;   ///< a `correction_table_kind`
  STORED(temperature, shell_factor, volume_correction_factor, density_15_vacuum, density_15_air, density_at_temperature,
         expansion_coefficient, excluded_volume, correction_table)
};
static_assert(binarySize<CP_temperature_density_type> == 33);

/// Where a table is valid: temperature (°C) and density (kg/m³).
struct correction_table_range {
  double minimum_temperature;
  double maximum_temperature;
  double minimum_density;
  double maximum_density;
};

/// The range of a kind; none for the kinds without one.
std::optional<correction_table_range> correction_range_of(std::uint8_t kind);

struct range_verdict {
  bool temperature_inside = true;
  bool density_inside = true;
  bool passed() const { return temperature_inside && density_inside; }
};

/// Within the range widened by 0.0001 at both ends; a value that is not a number passes.
range_verdict check_correction_range(const correction_table_range& range, double temperature, double density);

/// The thermal expansion coefficient α (per °C) of tables 54A and 54B at a density of `density` kg/m³ at 15 °C.
double expansion_54A(double density);
double expansion_54B(double density);

/// exp(-α Δt (1 + 0.8 α Δt)), the volume correction factor of tables 54A, 54B and 54C.
double exponential_correction(double alpha, double delta_t);

/// The limits of α of `table_54C` (per °C); outside them the table warns and computes all the same.
inline constexpr double minimum_54C_expansion = 0.000485;
inline constexpr double maximum_54C_expansion = 0.001675;

/// The glass-hydrometer factor of kinds 8 to 13 at `delta_t`; 1 for every other kind.
double hydrometer_factor(std::uint8_t kind, double delta_t);

/// The linear growth of the tank's steel at `delta_t`: 1 + 0.0000117 Δt.
double steel_growth(double delta_t);

/// How the liquid lies in its tank, for the shell factor.
struct tank_filling_geometry {
  double capacity = 0;       ///< m³, the compartment's volume
  double lowest_level = 0;   ///< m, where the volume below the surface is capacity / 10000
  double highest_level = 0;  ///< m, where it is 0.9995 capacity
  double surface_area = 0;   ///< m², of the liquid surface
};

/// ((tf - 1)·(highest - lowest)·area + volume)·tf² / volume, with tf the steel's growth; 1 for a volume of at most
/// 0.00001 of the capacity.
double shell_factor_of(const tank_filling_geometry& geometry, double volume, double delta_t);

/// The volume (m³) below a liquid surface and its centroid, summed over the subcompartments that have a body, each
/// times its permeability for tank volume and its sign. The centroid is 0 for no volume.
struct volume_below_plane {
  float volume = 0;
  float x = 0;
  float y = 0;
  float z = 0;
};
volume_below_plane CP_volume_below_plane(CP_compartment_class& compartment, double heel, double trim, float level);

/// The shell-factor geometry of `compartment` filled to `level` at that heel and trim.
tank_filling_geometry CP_tank_filling_geometry(CP_compartment_class& compartment, double level, double heel,
                                               double trim);

/// The inputs of a correction other than the record.
struct temperature_correction_input {
  float volume = 0;   ///< m³, nominal, as the tank's geometry gives it at 15 °C
  float level = 0;    ///< m, of the liquid surface
  float density = 1;  ///< t/m³, used only by `no_correction`
  double trim = 0;
  double heel = 0;  ///< degrees
  /// True: `density_at_temperature` is observed and the densities at 15 °C are found from it. False: the other way.
  bool density_at_temperature_given = false;
};

struct temperature_correction_result {
  float weight = 0;   ///< t
  float density = 1;  ///< t/m³: the effective density, the density at the temperature times the shell factor
  /// False when the densities at 15 °C could not be found from the observed density: the search stopped on a value
  /// that is not a finite number, or did not settle within its bound of passes. The record then holds the last pass.
  bool settled = true;
};

/// Computes the shell factor, the volume correction factor, the densities and the weight of contents in
/// `compartment` (`record` in and out). A temperature, density or α outside the table's range gives one informative
/// message and is computed all the same; a search that does not settle gives an error message.
temperature_correction_result CP_correct_for_temperature(CP_compartment_class& compartment,
                                                         const temperature_correction_input& input,
                                                         CP_temperature_density_type& record);

/// Shows the messages of one run: the first range or α message suppresses the later ones.
struct correction_messages {
  bool shown = false;
  void range_failed();
  void expansion_failed();
  void not_settled();
};

/// The same with the shell factor given, for contents whose tank geometry is known otherwise.
temperature_correction_result correct_temperature_density(const temperature_correction_input& input,
                                                          double shell_factor, CP_temperature_density_type& record,
                                                          correction_messages& messages);

}  // namespace sombrelk
