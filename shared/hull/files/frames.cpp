/*
 * Turns curved frames into closed polylines. A frame is split at its knuckles, each stretch is
 * sampled as a B-spline of its own, and the ends are joined to the centre plane. The stretches
 * share their end points, so each one adds its points without the first, which must be in the list
 * already.
 */
#include "hull/files/frames.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "compat/errors.hpp"

namespace sombrelk {
namespace {

// The chords of a parabola in 64 pieces miss 0.006% of the section under it.
constexpr int least_chords_per_stretch = 64;
constexpr int least_chords_per_span = 4;

/// De Boor's algorithm. The knots are the whole numbers from 0 to the number of spans, with the ends repeated.
Tpoly_vertex spline_point(std::span<const bspline_spantvertex_type> vertices, int degree, double parameter) {
  // Six vertices of degree 3 give 3 spans and the knots 0 0 0 0 1 2 3 3 3 3.
  const int spans = static_cast<int>(vertices.size()) - degree;
  // The parameter at the very end would fall in a span past the last, and read beyond the
  // vertices.
  const int span = std::min(static_cast<int>(parameter), spans - 1);
  const auto knot = [&](int index) { return std::clamp(index - degree, 0, spans); };

  std::array<Tpoly_vertex, bspline_spant_type::highest_degree + 1> points;
  for (int i = 0; i <= degree; ++i) points[i] = {vertices[span + i].breadth, vertices[span + i].height};
  for (int round = 1; round <= degree; ++round) {
    // Downwards, because points[i - 1] must still hold its value of the previous round.
    for (int i = degree; i >= round; --i) {
      const int from = knot(span + i);
      // Never a division by zero: `from` is at most `span`, and the other knot at least `span` +
      // 1.
      const double share = (parameter - from) / (knot(span + i + degree + 1 - round) - from);
      points[i] = {std::lerp(points[i - 1].x, points[i].x, share), std::lerp(points[i - 1].y, points[i].y, share)};
    }
  }
  return points[degree];
}

/// Appends all but the first point of the curve from one knuckle to the next.
void add_stretch(std::span<const bspline_spantvertex_type> vertices, int wanted_degree,
                 std::vector<Tpoly_vertex>& points) {
  // A stretch has at least two vertices, so the degree stays 1 or higher.
  const int degree = std::min(wanted_degree, static_cast<int>(vertices.size()) - 1);
  const int spans = static_cast<int>(vertices.size()) - degree;
  // Degree 1 is exact with one chord per span. A cubic of 20 vertices has 17 spans and gets 68
  // chords; one of 4 vertices gets 64.
  const int chords = degree == 1 ? spans : std::max(least_chords_per_stretch, least_chords_per_span * spans);
  for (int i = 1; i <= chords; ++i) points.push_back(spline_point(vertices, degree, 1.0 * i * spans / chords));
}

}  // namespace

polyline_spant_type frame_section_polyline(const bspline_spant_type& frame) {
  // `spline_point` has room for `highest_degree` + 1 points, and divides the curve into spans by
  // this degree.
  require(frame.degree >= 1 && frame.degree <= bspline_spant_type::highest_degree);
  const std::span vertices(frame.vertices);
  if (vertices.empty()) return {frame.position};

  std::vector<Tpoly_vertex> points{{0, vertices.front().height}};
  if (vertices.front().breadth != 0) points.push_back({vertices.front().breadth, vertices.front().height});
  for (std::size_t start = 0, end = 1; end < vertices.size(); ++end) {
    // A knuckle ends one stretch and starts the next, so it belongs to both. The last vertex ends
    // a stretch with or without a knuckle.
    if (!vertices[end].knuckle && end + 1 < vertices.size()) continue;
    add_stretch(vertices.subspan(start, end - start + 1), frame.degree, points);
    start = end;
  }
  if (vertices.back().breadth != 0) points.push_back({0, vertices.back().height});
  return {frame.position, {{{std::move(points)}}}};
}

hydfile_spanten_type hull_form_of_splines(std::vector<bspline_spant_type> curves) {
  hydfile_spanten_type form{.spline_frames = std::move(curves)};
  // Runs over the moved curves, as `curves` has been given away, and keeps both lists in the same
  // order.
  for (const bspline_spant_type& curve : form.spline_frames) form.frames.push_back(frame_section_polyline(curve));
  return form;
}

}  // namespace sombrelk
