#pragma once

// Soundings and ullages at a sounding pipe, for a liquid surface inclined by trim and heel, and the quantities of a
// tank-table line. A level is the height of the surface at half the reference length L on the centre plane; trim is
// the rise of the surface from x = 0 to x = L (m), heel is in degrees.

#include <cstdint>

#include "layout/compartments/compartment.hpp"

namespace sombrelk {

/// Or-ed into a flags word: the value lies below the pipe, above it, or a pressure came out negative.
enum sounding_flag : std::int32_t { below_pipe = 1, above_pipe = 2, negative_pressure = 4 };

enum class sounding_kind : std::int32_t { ullage = 1, sounding = 2 };

/// z - (x/L - 0.5)·trim - y·tan(heel): the height above the surface through level 0.
double CP_height_above_waterline(double trim, double tan_heel, double x, double y, double z);

/// How far the surface of level 0 lies above the point; 0 when the point cannot be resolved.
double CP_waterline_height_at_point(RV_point& point, double trim, double tan_heel);

/// The length along the pipe from its lower end to each point; the total.
double CP_pipe_lengths(CP_soundingpipe_type& pipe, StaticArray<double, 1, maximum_pipe_points>& lengths);

struct pipe_value {
  bool on_pipe = false;  ///< the value lay on the pipe, or the surface crossed it
  double value = 0;
};

/// The level at which the liquid gives this sounding or ullage (m). With `clamp` a value off the pipe gives the
/// level at its nearer end.
pipe_value CP_level_from_sounding(double v, double trim, double heel, sounding_kind kind, CP_soundingpipe_type pipe,
                                  bool clamp, std::int32_t& flags);

/// The sounding or ullage at this level (m). With `clamp` a surface off the pipe gives its nearer end.
pipe_value CP_sounding_from_level(double level, double trim, double heel, sounding_kind kind, CP_soundingpipe_type pipe,
                                  bool clamp, std::int32_t& flags);

/// The factor from metric units to those of the unit code.
double CP_unit_factor(std::int32_t unit_code);

/// Quantity 0 to 14 of a tank-table line, in the unit. `CP_filling_result_value` in some places.
double CP_tank_table_quantity(const CP_tanktabel_element& line, double trim, double heel, double density,
                              CP_soundingpipe_type& pipe, point_table_entry& point, std::int32_t quantity,
                              std::int32_t unit_code, std::int32_t& flags);

}  // namespace sombrelk
