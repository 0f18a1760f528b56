/*
 * Reads a line out of a compartment's tank tables for a wanted quantity, trim and heel. The lookup
 * picks up to four tables around the wanted trim and heel, searches each for the line where the
 * quantity meets the target, and blends those lines first along trim, then along heel. The flags
 * and the outside mark of the searches are joined on the way, so a doubt about one table shows in
 * the result.
 */
#include "layout/compartments/detail/tank_tables.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "layout/compartments/detail/soundings.hpp"
#include "layout/planes/detail/change_stamps.hpp"

namespace sombrelk {

namespace {

constexpr std::uint8_t share_of_full = 13;
constexpr std::uint8_t volume_quantity = 3;
constexpr std::uint8_t cubic_metres = 2;
constexpr int coarse_step = 10;
constexpr int correction_passes = 5;
constexpr double target_tolerance = 0.0001;
/// A cached maximum below this has not been computed.
constexpr float maxima_not_computed = -0.1F;
/// Where nothing has been found yet.
constexpr double no_distance = 1e10;

// Works in single precision and returns `a` when both abscissas round to the same float, which
// avoids a division by zero. Nothing is clamped: an `x` beyond the two abscissas extrapolates.
float interpolate_single(double xa, float a, double xb, float b, double x) {
  const auto fa = static_cast<float>(xa);
  const auto fb = static_cast<float>(xb);
  const auto fx = static_cast<float>(x);
  if (fa == fb) return a;
  return a + (fx - fa) * (b - a) / (fb - fa);
}

/// One table's evaluations of the quantity, at the table's own trim and heel.
class table_quantity {
 public:
  // Keeps references to the table, query and flags, so it must not outlive them. A pipe or point
  // missing from the query stays at its default.
  table_quantity(const CP_tanktabel_type& table, const tank_table_query& query, std::int32_t& flags)
      : table_(table), query_(query), flags_(flags) {
    if (query.pipe) pipe_ = *query.pipe;
    if (query.point) point_ = *query.point;
  }

  double operator()(const CP_tanktabel_element& line, std::uint8_t quantity, std::uint8_t unit) {
    return CP_tank_table_quantity(line, table_.trim(), table_.heel(), query_.density, pipe_, point_, quantity, unit,
                                  flags_);
  }

 private:
  const CP_tanktabel_type& table_;
  const tank_table_query& query_;
  std::int32_t& flags_;
  CP_soundingpipe_type pipe_;
  point_table_entry point_;
};

struct side_result {
  bool present = false;
  tank_table_line found;
  double abscissa = undefined_double;
};

struct quadrant {
  double best = no_distance;
  CP_tanktabel_type* table = nullptr;
};

tank_table_line nan_line() { return {}; }

}  // namespace

// The first table's stamp stands for the whole set; no tables gives a zero time.
FILETIME CP_tank_tables_time(const CP_compartment_class& compartment) {
  const auto& tables = compartment.tank_tables();
  return tables.empty() ? FILETIME{} : tables.front()->time;
}

bool CP_has_tank_tables(const CP_compartment_class& compartment) {
  return stamp_is_set(CP_tank_tables_time(compartment));
}

void CP_interpolate_tank_table_lines(const CP_tanktabel_element& a, const CP_tanktabel_element& b, double xa, double xb,
                                     double x, CP_tanktabel_element& line) {
  for (int column = 1; column <= 7; ++column) line.c(column) = interpolate_single(xa, a.c(column), xb, b.c(column), x);
}

tank_table_line CP_find_tank_table_line(CP_tanktabel_type& table, const tank_table_query& query) {
  tank_table_line result;
  // The stored count is limited to the capacity, so that no line index below can leave the table.
  const int n = std::clamp(table.number_of_lines, 0, table.capacity());
  if (n < 1) return result;
  table_quantity q(table, query, result.flags);
  std::uint8_t quantity = query.quantity;
  std::uint8_t unit = query.unit_code;
  double target = query.target;
  if (quantity == share_of_full) {
    // A share is turned into a volume by means of column 2 of the last line: with 200 there, a
    // target of 50 and a unit factor of 100, the search is for 100.
    target = table.line(n).c(2) * target / CP_unit_factor(unit);
    quantity = volume_quantity;
    unit = cubic_metres;
  }
  double x = target;
  // Columns are blended linearly but the quantity need not be linear in them, so each pass shifts
  // the aimed value by the error left. With a target of 50 and a check of 50.2, the next pass aims
  // at 49.8.
  for (int pass = 1; pass <= correction_passes; ++pass) {
    int i = 1;
    int step = coarse_step;
    int prev = 1;
    double r1 = 0;
    double r2 = 0;
    // First strides of 10 lines, then single lines from the start of the stride that brackets the
    // target. With 25 lines the strides visit 1, 11, 21 and 25; a target between 11 and 21
    // restarts at 11 and tries 12, 13 and so on.
    for (;;) {
      r1 = q(table.line(i), quantity, unit) - x;
      result.outside = true;
      while (i < n && result.outside) {
        prev = i;
        i = std::min(i + step, n);
        r2 = q(table.line(i), quantity, unit) - x;
        // Residuals of opposite sign, or a zero, enclose the target. Written as a negation so that
        // a NaN product counts as not enclosing.
        if (!(r1 * r2 <= 0)) {
          r1 = r2;
          continue;
        }
        result.outside = false;
        if (result.flags & above_pipe) {
          // Above the pipe the quantity stands still: go on as the level rises.
          const double d = (table.line(i).c(1) - table.line(prev).c(1)) * CP_unit_factor(unit);
          r2 = r2 > r1 ? r1 + d : r1 - d;
        }
      }
      if (result.outside || step == 1) break;
      i = prev;
      step = 1;
    }
    if (result.outside) {
      result.line = table.line(n <= 1 ? 1 : i);
    } else {
      // The residuals serve as abscissas and 0 is the target: with -2 and 6 the line lies a
      // quarter of the way from `prev` to `i`.
      CP_interpolate_tank_table_lines(table.line(prev), table.line(i), r1, r2, 0, result.line);
    }
    const double check = q(result.line, quantity, unit);
    x -= check - target;
    if (std::abs(check - target) < target_tolerance) break;
  }
  if (query.extrema) {
    // The maxima are computed at the first request and kept in the table, which is why it is not
    // const. The negation also catches NaN, and a NaN start is replaced by the column's first
    // value.
    if (!(table.maximum_c6 >= maxima_not_computed)) {
      for (int k = 1; k <= n; ++k) {
        table.maximum_c6 =
            std::isnan(table.maximum_c6) ? table.line(k).c(6) : std::max(table.maximum_c6, table.line(k).c(6));
        table.maximum_c7 =
            std::isnan(table.maximum_c7) ? table.line(k).c(7) : std::max(table.maximum_c7, table.line(k).c(7));
      }
    }
    result.line.c(6) = table.maximum_c6;
    result.line.c(7) = table.maximum_c7;
  }
  return result;
}

tank_table_result CP_tank_table_lookup(CP_compartment_class& compartment, double trim, double heel,
                                       const tank_table_query& query) {
  quadrant a;
  quadrant b;
  quadrant c;
  quadrant d;
  for (const auto& table : compartment.tank_tables()) {
    const double table_heel = table->heel();
    const double table_trim = table->trim();
    const double distance = (table_heel - heel) * (table_heel - heel) + (table_trim - trim) * (table_trim - trim);
    auto consider = [&](quadrant& q, bool inside) {
      if (inside && distance < q.best) {
        q.best = distance;
        q.table = table.get();
      }
    };
    // The comparisons include equality, so a table exactly at the wanted trim and heel lands in
    // all four quadrants and is used unblended.
    consider(a, table_heel <= heel && table_trim <= trim);
    consider(b, table_heel <= heel && table_trim >= trim);
    consider(c, table_heel >= heel && table_trim <= trim);
    consider(d, table_heel >= heel && table_trim >= trim);
  }
  tank_table_result result;
  auto search = [&](CP_tanktabel_type& table) {
    tank_table_line found = CP_find_tank_table_line(table, query);
    // Each search overwrites these two, so they come from the last table searched.
    result.fourth = table.floats[4];
    result.fifth = table.floats[5];
    return found;
  };
  auto combine_along_trim = [&](const quadrant& p, const quadrant& q) {
    side_result side;
    if (!p.table || p.table == q.table) {
      if (!q.table) return side;
      side = {true, search(*q.table), q.table->heel()};
    } else if (!q.table) {
      side = {true, search(*p.table), p.table->heel()};
    } else {
      const tank_table_line from_p = search(*p.table);
      const tank_table_line from_q = search(*q.table);
      side.present = true;
      CP_interpolate_tank_table_lines(from_p.line, from_q.line, p.table->trim(), q.table->trim(),
                                      static_cast<float>(trim), side.found.line);
      side.found.flags = from_p.flags | from_q.flags;
      side.found.outside = from_p.outside || from_q.outside;
      // The pair may differ in heel, so the blended line is placed at their mean: heels of 0 and 2
      // give 1.
      side.abscissa = (p.table->heel() + q.table->heel()) / 2;
    }
    return side;
  };
  const side_result low = combine_along_trim(a, b);
  const side_result high = combine_along_trim(c, d);
  // A side without tables leaves the other side's line as it is, with no extrapolation in heel.
  // With no tables at all, the result is a default line.
  if (!low.present) {
    result.found = high.present ? high.found : nan_line();
  } else if (!high.present) {
    result.found = low.found;
  } else {
    CP_interpolate_tank_table_lines(low.found.line, high.found.line, low.abscissa, high.abscissa, heel,
                                    result.found.line);
    result.found.flags = low.found.flags | high.found.flags;
    result.found.outside = low.found.outside || high.found.outside;
  }
  return result;
}

}  // namespace sombrelk
