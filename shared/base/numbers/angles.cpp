#include "base/numbers/angles.hpp"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace sombrelk {
namespace {

/// Degrees. Angles that were summed in steps miss the whole degree by less than this.
constexpr double whole_degree_tolerance = 1e-10;

struct degree_row {
  double sine;
  double cosine;
  double tangent;
};

using degree_rows = std::array<degree_row, 181>;

degree_rows compute_degree_table() {
  degree_rows rows;
  for (size_t degrees = 0; degrees < rows.size(); ++degrees) {
    const auto [sine, cosine] = avx_sincos(static_cast<double>(degrees) * degree_factor);
    rows[degrees] = {sine, cosine, sine / cosine};
  }
  rows[90].tangent = std::numeric_limits<double>::max();
  return rows;
}

const degree_rows& degree_table() {
  static const degree_rows table = compute_degree_table();
  return table;
}

/// The whole degree in -180..180 that the angle stands for, if it is one.
std::optional<int> whole_degree(double degrees) {
  const double nearest = std::round(degrees);
  if (!(std::abs(degrees - nearest) < whole_degree_tolerance)) return std::nullopt;
  if (std::abs(nearest) <= 180) return static_cast<int>(nearest);
  const int within_turn = static_cast<int>(std::fmod(std::abs(nearest), 360));
  const int reduced = within_turn > 180 ? within_turn - 360 : within_turn;
  return nearest < 0 ? -reduced : reduced;
}

}  // namespace

sine_cosine avx_sincos(double radians) { return {std::sin(radians), std::cos(radians)}; }

sine_cosine sin_cos_degrees(double degrees) {
  const auto whole = whole_degree(degrees);
  if (!whole) return avx_sincos(degrees * degree_factor);
  const auto& row = degree_table()[std::abs(*whole)];
  return {*whole < 0 ? -row.sine : row.sine, row.cosine};
}

double tan_degrees(double degrees) {
  const auto whole = whole_degree(degrees);
  if (!whole) return std::tan(degrees * degree_factor);
  const double tangent = degree_table()[std::abs(*whole)].tangent;
  return *whole < 0 ? -tangent : tangent;
}

void init_degree_table() { degree_table(); }

}  // namespace sombrelk
