#pragma once

// The contents of a compartment from one given quantity: the filling percentage, the level, the volume, the weight, a
// reading of a sounding pipe or a value at a reference point. From it follow all the others: level, percentage,
// volume, weight, capacity, centre, the free surface, the pipe readings and the point values, within the
// compartment's limits and corrected for temperature when asked.
//
// Quantities are those of the tank tables (`tank_quantity`, in the units of `CP_unit_factor`); a result line holds
// them as a tank-table line does: c1 the level, c2 the volume, c3 to c5 the centre x, y and z, c6 and c7 the two
// moments of inertia of the free surface (m⁴). Levels, trim and heel are those of `water_surface`.

#include <array>
#include <cstdint>
#include <limits>

#include "layout/compartments/compartment.hpp"
#include "layout/tank_tables/detail/temperature_correction.hpp"

namespace sombrelk {

/// What a filling search is given besides the compartment.
struct filling_request {
  double trim = 0;
  double heel = 0;     ///< degrees
  double density = 1;  ///< t/m³
  double ratio = 0;    ///< m³: the excluded volume divided by the shell factor
  CP_soundingpipe_type* pipe = nullptr;
  point_table_entry* point = nullptr;
  std::uint8_t quantity_kind = 0;  ///< a `tank_quantity`
  std::uint8_t unit = 0;           ///< of the quantity
  float quantity = 0;
  bool find_range = false;    ///< c6 and c7 become the largest of each over all levels
  bool use_geometry = false;  ///< search the compartment's geometry; else its tank tables
};

struct filling_result {
  CP_tanktabel_element line;
  std::int32_t status = 0;  ///< `sounding_line_missed`
};

/// A value at a reference point whose point lies nowhere in the compartment's level range.
inline constexpr std::int32_t sounding_line_missed = 4;

/// The filling at which the quantity of the request is reached, at its trim and heel. `aft_limit` and `forward_limit`
/// are the longitudinal extent of the contents (m); the middle of the two is where the level range is measured.
filling_result CP_filling_for_quantity(CP_compartment_class& compartment, const filling_request& request,
                                       float aft_limit, float forward_limit);

/// How the given quantity of a contents record is read.
struct CP_compute_parameters_type {
  std::uint8_t use_defaults = 0;   ///< load those of the compute type
  std::uint8_t quantity_kind = 0;  ///< a `tank_quantity`
  std::uint8_t unit = 0;
  double value = 0;
};

/// The compute types: none, then the quantity that is given.
enum compute_type : std::uint8_t {
  not_defined = 0,
  from_percentage = 1,
  from_level = 2,
  from_volume = 3,
  from_weight = 4,
  from_pipe_reading_2 = 5,
  from_pipe_reading_1 = 6,
  from_point_value_14 = 7,
  from_point_value_12 = 8,
  user_defined = 9,
};
inline constexpr std::uint8_t highest_compute_type = user_defined;

/// The parameters of each compute type, by the type; the value is taken from the record.
extern const std::array<CP_compute_parameters_type, highest_compute_type + 1> CP_default_compute_parameters;

/// The result of a quantity that cannot be given.
inline constexpr double no_tank_value = -1000.0;

/// A point "not given": its w.
inline constexpr double point_not_given = std::numeric_limits<double>::max();

struct CP_tank_contents_type {
  std::uint8_t compute_type = not_defined;
  CP_compartment_class* compartment = nullptr;
  CP_compute_parameters_type parameters;
  double trim = 0;
  double heel = 0;     ///< degrees
  double density = 1;  ///< t/m³
  double level = 0;
  double filling_percentage = 0;
  double volume = 0;  ///< m³
  double weight = 0;  ///< t
  double pipe_reading_2 = 0;
  double pipe_reading_1 = 0;
  double point_value_14 = 0;
  double point_value_12 = 0;
  double capacity = 0;  ///< m³
  double centre_z = 0;
  double centre_x = 0;
  double centre_y = 0;
  double free_surface_moment_1 = 0;  ///< t·m
  double free_surface_moment_2 = 0;
  double free_surface_inertia_1 = 0;  ///< m⁴
  double free_surface_inertia_2 = 0;
  float aft_limit = 0;  ///< of the longitudinal extent of the contents, in and out
  float forward_limit = 0;
  std::uint32_t warning_flags = 0;  ///< `sounding_flag`s; never cleared here
  std::uint8_t use_geometry = 0;
  std::uint8_t temperature_correction = 0;
  std::int32_t filling_mode = 1;  ///< `filling_mode_kind`
  std::uint8_t use_first_pipe = 0;
  std::int32_t pipe_code = 0;  ///< `letter_active_bit` set: this pipe is chosen
  std::uint8_t pipe_selected = 0;
  std::uint8_t quantity_limited = 0;
  std::uint8_t use_default_point = 0;
  std::int32_t point_code = 0;  ///< `letter_active_bit` set: this point is chosen
  vector_type0 point = vector_make(0, 0, 0, point_not_given);
  std::uint8_t point_defined = 0;
  std::uint8_t density_at_temperature_given = 0;
  CP_temperature_density_type temperature_density;  ///< with the correction table
};

enum filling_mode_kind : std::int32_t { free_surface_range = 1, no_free_surface = 2, no_free_surface_when_full = 3 };

/// The passes of the temperature correction stop after this many, or when the shell factor is no number.
inline constexpr int maximum_correction_passes = 100;

/// Computes the contents of `record` from its given quantity. A record without a compartment, of compute type 0 or
/// above 9, or of type 9 with defaults asked for, is reported as an internal error and left as it was (the last with
/// its compute type 0 and the parameters of type 9).
void CP_compute_tank_contents(CP_tank_contents_type& record);

}  // namespace sombrelk
