/*
 * Builds a plane curve as cubic pieces and reads points or derivatives from it. The steps run in
 * order: points are stored, each gets a knot, and the pieces are computed from both; redoing a
 * step clears what depends on it. For a smooth curve the unknowns are the derivatives at the
 * knots, found from one tridiagonal system that x and y share. The divisions by spans rely on the
 * knot step, which keeps the knots strictly increasing.
 */
#include "geom/spline.hpp"

#include <algorithm>
#include <cmath>

#include "compat/errors.hpp"

namespace sombrelk {
namespace {

using point = spline2D_point;

point operator+(point a, point b) { return {a.x + b.x, a.y + b.y}; }
point operator-(point a, point b) { return {a.x - b.x, a.y - b.y}; }
point operator*(double factor, point a) { return {factor * a.x, factor * a.y}; }
point operator/(point a, double divisor) { return {a.x / divisor, a.y / divisor}; }

/// The straight line from a point to the next.
struct chord {
  double span;  ///< in the parameter
  point slope;
};

// Needs a point and a knot at `i + 1`; the span is above zero because the knots increase strictly.
chord chord_after(const spline2D_type& spline, std::size_t i) {
  const double span = spline.knots[i + 1] - spline.knots[i];
  return {span, (spline.points[i + 1] - spline.points[i]) / span};
}

/// before·m[i - 1] + own·m[i] + after·m[i + 1] = value, for the derivatives m at the knots.
struct tangent_equation {
  double before;
  double own;
  double after;
  point value;
};

/// The curvature is the same on both sides of the knot between two chords.
tangent_equation continuous_curvature(const chord& left, const chord& right) {
  // Equating the second derivatives and multiplying by both spans puts each span on the opposite
  // side. Spans 1 and 3 give 3·m[i - 1] + 8·m[i] + 1·m[i + 1].
  return {right.span, 2 * (left.span + right.span), left.span, 3 * (right.span * left.slope + left.span * right.slope)};
}

/// The first two pieces are one cubic.
tangent_equation not_a_knot(const chord& first, const chord& second) {
  // Equal third derivatives at the second knot would bring in a third unknown; the curvature
  // equation there has been used to eliminate it, so the system stays tridiagonal.
  const double both = first.span + second.span;
  const point sum = (first.span + 2 * both) * second.span * first.slope + first.span * first.span * second.slope;
  return {0, second.span, both, sum / both};
}

/// The first piece has no cubic term: through three points the curve is a parabola.
tangent_equation parabolic_end(const chord& first) { return {0, 1, 1, 2 * first.slope}; }

/// What holds at the first knot, for the last.
tangent_equation mirrored(const tangent_equation& equation) {
  // Running the curve backwards negates derivatives and slopes alike, so only the neighbours
  // change places.
  return {equation.after, equation.own, equation.before, equation.value};
}

std::vector<tangent_equation> tangent_equations(const spline2D_type& spline) {
  const std::size_t last = spline.points.size() - 1;
  const auto end_condition = [&](std::size_t outer, std::size_t inner) {
    // With three points both not-a-knot conditions would say the same thing and leave the system
    // without a unique solution.
    return last == 2 ? parabolic_end(chord_after(spline, outer))
                     : not_a_knot(chord_after(spline, outer), chord_after(spline, inner));
  };
  std::vector<tangent_equation> equations;
  equations.reserve(last + 1);
  equations.push_back(end_condition(0, 1));
  for (std::size_t i = 1; i < last; ++i) {
    equations.push_back(continuous_curvature(chord_after(spline, i - 1), chord_after(spline, i)));
  }
  equations.push_back(mirrored(end_condition(last - 1, last - 2)));
  return equations;
}

/// Leaves each unknown in the `value` of its equation.
void solve_tridiagonal(std::span<tangent_equation> equations) {
  for (std::size_t i = 1; i < equations.size(); ++i) {
    // Rows are not exchanged. A not-a-knot first row has the small pivot `second.span`, but the
    // next pivot comes to the sum of the first two spans, still above zero.
    const double factor = equations[i].before / equations[i - 1].own;
    equations[i].own -= factor * equations[i - 1].after;
    equations[i].value = equations[i].value - factor * equations[i - 1].value;
  }
  point next;
  for (std::size_t i = equations.size(); i-- > 0;) {
    // The last equation has `after` 0, so the initial `next` has no effect.
    next = equations[i].value = (equations[i].value - equations[i].after * next) / equations[i].own;
  }
}

void add_smooth_pieces(spline2D_type& spline) {
  std::vector<tangent_equation> tangents = tangent_equations(spline);
  solve_tridiagonal(tangents);
  for (std::size_t i = 0; i + 1 < spline.points.size(); ++i) {
    const auto [span, slope] = chord_after(spline, i);
    const point start = tangents[i].value;
    // How far the end derivatives depart from those of a parabola over this chord; it yields the
    // cubic term. For s³ over a span of 1 the derivatives are 0 and 3 and the slope 1, so excess
    // is 1, c2 is 0 and c3 is 1.
    const point excess = (start + tangents[i + 1].value - 2 * slope) / span;
    spline.pieces.push_back({spline.points[i], start, (slope - start) / span - excess, excess / span});
  }
}

void add_straight_pieces(spline2D_type& spline) {
  for (std::size_t i = 0; i + 1 < spline.points.size(); ++i) {
    spline.pieces.push_back({spline.points[i], chord_after(spline, i).slope});
  }
}

std::size_t piece_at(const spline2D_type& spline, double parameter) {
  // Leaving out the outer knots keeps the index valid for any number. With knots 0, 1 and 3,
  // parameter -5 gives piece 0, while 1 and 9 give piece 1.
  const auto inner_knots = std::span(spline.knots).subspan(1, spline.pieces.size() - 1);
  return std::ranges::upper_bound(inner_knots, parameter) - inner_knots.begin();
}

}  // namespace

spline2D_type spline2D_fit(std::span<const spline2D_point> points, spline2D_kind kind, spline2D_parameters parameters) {
  spline2D_type spline;
  spline2D_set_points(spline, points);
  spline2D_vul_knoopvector(spline, kind, parameters);
  spline2D_converteer_punten_naar_vertices(spline);
  return spline;
}

void spline2D_set_points(spline2D_type& spline, std::span<const spline2D_point> points) {
  require(points.size() <= spline2D_max_points, "too many points for a spline");
  spline.points.assign(points.begin(), points.end());
  spline.knots.clear();
  spline.pieces.clear();
}

double spline2D_vul_knoopvector(spline2D_type& spline, spline2D_kind kind, spline2D_parameters parameters) {
  require(!spline.points.empty(), "the spline has no points");
  const bool given = parameters == spline2D_parameters::first_coordinate;
  std::vector<point>& points = spline.points;
  std::vector<double>& knots = spline.knots;
  spline.kind = kind;
  spline.pieces.clear();
  knots.reserve(points.size());
  knots.assign(1, given ? points.front().x : 0);
  for (std::size_t i = 1; i < points.size(); ++i) {
    // `knots.size()` counts the points kept so far, so the step starts at the last one kept.
    // Points are compacted in place: (0, 0), (3, 4), (3, 4), (3, 10) become three points with
    // knots 0, 5 and 11.
    const point step = points[i] - points[knots.size() - 1];
    const double knot = given ? points[i].x : knots.back() + std::sqrt(step.x * step.x + step.y * step.y);
    if (knot <= knots.back()) continue;
    points[knots.size()] = points[i];
    knots.push_back(knot);
  }
  points.resize(knots.size());
  return knots.back();
}

void spline2D_converteer_punten_naar_vertices(spline2D_type& spline) {
  const std::size_t count = spline.points.size();
  require(count > 0 && spline.knots.size() == count, "the spline has no knots");
  spline.pieces.clear();
  spline.pieces.reserve(count);
  if (count == 1) {
    // The other coefficients stay zero, so a single point is a constant curve.
    spline.pieces.push_back({spline.points.front()});
  } else if (count == 2 || spline.kind == spline2D_kind::straight_lines) {
    add_straight_pieces(spline);
  } else {
    add_smooth_pieces(spline);
  }
}

void spline2D_evaluate_prepared(spline2D_type& spline) {
  // Empty tables are the only sign that a step is due: points or a kind changed directly leave the
  // old pieces in use.
  if (spline.knots.empty()) spline2D_vul_knoopvector(spline, spline.kind, spline2D_parameters::chord_length);
  if (spline.pieces.empty()) spline2D_converteer_punten_naar_vertices(spline);
}

spline2D_point spline2D_splinewaarde(const spline2D_type& spline, double parameter, spline2D_order order) {
  require(!spline.pieces.empty(), "the spline is not prepared");
  const std::size_t index = piece_at(spline, parameter);
  const auto& [c0, c1, c2, c3] = spline.pieces[index];
  const double s = parameter - spline.knots[index];
  if (order == spline2D_order::first_derivative) return c1 + s * (2 * c2 + 3 * s * c3);
  return c0 + s * (c1 + s * (c2 + s * c3));
}

}  // namespace sombrelk
