#pragma once

// Looking up a compartment's tank tables: the line at which a quantity takes a value, at any trim and heel, from the
// tables of the conditions nearest to it on each side.

#include <cstdint>

#include "layout/compartments/compartment.hpp"

namespace sombrelk {

/// When table 1 was computed; unset without tables.
FILETIME CP_tank_tables_time(const CP_compartment_class& compartment);
bool CP_has_tank_tables(const CP_compartment_class& compartment);

/// Each column of the line at x between lines a (at xa) and b (at xb), in single precision. The flag is not written.
void CP_interpolate_tank_table_lines(const CP_tanktabel_element& a, const CP_tanktabel_element& b, double xa, double xb,
                                     double x, CP_tanktabel_element& line);

/// What the quantity is, and where it is measured; as for `CP_tank_table_quantity`.
struct tank_table_query {
  double density = 1;
  CP_soundingpipe_type* pipe = nullptr;
  point_table_entry* point = nullptr;
  std::uint8_t quantity = 0;
  std::uint8_t unit_code = 0;
  float target = 0;
  bool extrema = false;  ///< columns 6 and 7 of the result are the table's maxima
};

struct tank_table_line {
  CP_tanktabel_element line;
  bool outside = false;  ///< the target lies beyond the table: the line is its last
  std::int32_t flags = 0;
};

/// The line of one table at which the quantity takes the target.
tank_table_line CP_find_tank_table_line(CP_tanktabel_type& table, const tank_table_query& query);

struct tank_table_result {
  tank_table_line found;           ///< of NaN columns without tables
  float fourth = undefined_float;  ///< those of the table searched last
  float fifth = undefined_float;
};

/// The line for the target at this trim and heel (degrees). `CP_general_filling` in some places.
tank_table_result CP_tank_table_lookup(CP_compartment_class& compartment, double trim, double heel,
                                       const tank_table_query& query);

}  // namespace sombrelk
