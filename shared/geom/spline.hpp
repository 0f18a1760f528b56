#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace sombrelk {

struct spline2D_point {
  double x = 0;
  double y = 0;
};

constexpr std::size_t spline2D_max_points = 240;

enum class spline2D_kind {
  smooth = 0,  ///< cubic pieces with continuous curvature and not-a-knot ends
  straight_lines = 2,
};

enum class spline2D_parameters {
  chord_length,      ///< the distance along the chords from the first point
  first_coordinate,  ///< each point's x
};

enum class spline2D_order { point = 0, first_derivative = 1 };

/// The curve from one knot to the next: c0 + c1·s + c2·s² + c3·s³, where s is the parameter less the first knot.
struct spline2D_piece {
  spline2D_point c0, c1, c2, c3;
};

/// A plane curve through given points. Make one with `spline2D_fit`, or step by step to reuse its storage. A finished
/// spline may be read from any number of threads.
struct spline2D_type {
  std::vector<spline2D_point> points;
  spline2D_kind kind = spline2D_kind::smooth;
  std::vector<double> knots;  ///< the parameter of each point, increasing
  std::vector<spline2D_piece> pieces;
};

/// The finished curve through 1 to `spline2D_max_points` points.
spline2D_type spline2D_fit(std::span<const spline2D_point> points, spline2D_kind kind, spline2D_parameters parameters);

/// Gives the spline new points, at most `spline2D_max_points`, and forgets its knots and pieces.
void spline2D_set_points(spline2D_type& spline, std::span<const spline2D_point> points);

/// Gives each point its parameter and returns the last one. A point whose parameter does not exceed that of the point
/// before it is dropped.
double spline2D_vul_knoopvector(spline2D_type& spline, spline2D_kind kind, spline2D_parameters parameters);

/// Computes the pieces from the points and their knots.
void spline2D_converteer_punten_naar_vertices(spline2D_type& spline);

/// Does whichever of the two steps above is still due; missing knots become chord lengths.
void spline2D_evaluate_prepared(spline2D_type& spline);

/// The point of a finished curve at a parameter, or its derivative to the parameter. At a knot the piece that starts
/// there counts, and beyond the ends the first and last piece go on.
spline2D_point spline2D_splinewaarde(const spline2D_type& spline, double parameter,
                                     spline2D_order order = spline2D_order::point);

/// The first `max_count` parameters at which a finished curve has y = 0, in increasing order. The first and the last
/// point count as zeros when their y is within `tolerance` of it, since rounding may put such a zero just off the
/// curve.
std::vector<double> spline2D_interpol(const spline2D_type& spline, double tolerance, std::size_t max_count);

}  // namespace sombrelk
