#include <algorithm>
#include <array>
#include <cmath>

#include "compat/errors.hpp"
#include "geom/spline.hpp"

namespace sombrelk {
namespace {

/// Enough for halving alone to reach the precision of a double.
constexpr int max_root_steps = 60;
/// A step smaller than this part of the interval searched ends the search.
constexpr double root_precision = 1e-14;

struct cubic {
  double c0, c1, c2, c3;

  double operator()(double s) const { return c0 + s * (c1 + s * (c2 + s * c3)); }
  double slope(double s) const { return c1 + s * (2 * c2 + 3 * s * c3); }
};

/// Where the slope changes sign, in increasing order; infinite or NaN for those that do not exist.
std::array<double, 2> turning_points(const cubic& y) {
  // This form of the quadratic formula stays accurate as the cubic term vanishes.
  const double q = -(y.c2 + std::copysign(std::sqrt(y.c2 * y.c2 - 3 * y.c3 * y.c1), y.c2));
  const double a = q / (3 * y.c3);
  const double b = y.c1 / q;
  return {std::min(a, b), std::max(a, b)};
}

/// The zero of a cubic that rises or falls all the way from `low` to `high`: Newton steps, kept in bounds by halving.
double zero_between(const cubic& y, double low, double high, bool rising) {
  const double precision = root_precision * (high - low);
  double s = (low + high) / 2;
  for (int step = 0; step < max_root_steps; ++step) {
    const double value = y(s);
    if (value == 0) break;
    ((value < 0) == rising ? low : high) = s;
    const double next = s - value / y.slope(s);
    if (std::abs(next - s) <= precision) break;
    s = next > low && next < high ? next : (low + high) / 2;
  }
  return s;
}

/// Adds the zeros of a piece from its first knot up to, but without, its second, where it has the value `end_value`.
void add_zeros(std::vector<double>& zeros, const cubic& y, double knot, double span, double end_value) {
  double from = 0;
  double from_value = y.c0;
  const auto search_up_to = [&](double to, double to_value) {
    if (from_value == 0) {
      zeros.push_back(knot + from);
    } else if ((from_value < 0 && to_value > 0) || (from_value > 0 && to_value < 0)) {
      zeros.push_back(knot + zero_between(y, from, to, to_value > 0));
    }
    from = to;
    from_value = to_value;
  };
  for (const double turn : turning_points(y)) {
    if (turn > from && turn < span) search_up_to(turn, y(turn));
  }
  search_up_to(span, end_value);
}

}  // namespace

std::vector<double> spline2D_interpol(const spline2D_type& spline, double tolerance, std::size_t max_count) {
  require(!spline.pieces.empty(), "the spline is not prepared");
  const std::size_t last = spline.points.size() - 1;
  // Both pieces at a knot take its ordinate from here, so a zero there is neither missed nor found twice.
  const auto ordinate = [&](std::size_t i) {
    const double y = spline.points[i].y;
    return (i == 0 || i == last) && std::abs(y) <= tolerance ? 0 : y;
  };

  std::vector<double> zeros;
  for (std::size_t i = 0; i < last && zeros.size() < max_count; ++i) {
    const spline2D_piece& piece = spline.pieces[i];
    const cubic y{ordinate(i), piece.c1.y, piece.c2.y, piece.c3.y};
    add_zeros(zeros, y, spline.knots[i], spline.knots[i + 1] - spline.knots[i], ordinate(i + 1));
  }
  if (ordinate(last) == 0) zeros.push_back(spline.knots[last]);
  zeros.resize(std::min(zeros.size(), max_count));
  return zeros;
}

}  // namespace sombrelk
