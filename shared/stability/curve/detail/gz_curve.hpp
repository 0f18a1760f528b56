#pragma once

#include <functional>
#include <span>
#include <vector>

#include "geom/spline.hpp"
#include "stability/model/detail/loading_condition.hpp"

namespace sombrelk {

/// The (angle, arm) of both sides in still water, by increasing angle, with `positive_side` counted positive.
std::vector<spline2D_point> gz_points(const HYDLIB_MVO_type& model, heel_side positive_side);

/// The place, as `HYDLIB_resultaat_in_lijst` counts, of one of those points.
std::int32_t place_of_point(const HYDLIB_MVO_type& model, heel_side positive_side, std::size_t point);

/// The curve through such points, with the angle for its parameter.
spline2D_type HYDLIB_fit_gz_curve(std::span<const spline2D_point> points, bool rechte_lijnen);

/// The slope of a fitted curve, in metres per radian.
double slope_at(const spline2D_type& curve, double angle);

enum class area_kind {
  below_reference = -1,  ///< where the curve runs below the reference
  under_reference = 0,   ///< between the reference and zero, whatever the curve does
  above_reference = 1,   ///< where the curve runs above it
};

/// An area between two angles, in m·rad, by the trapezoidal rule in steps of about a tenth of a degree.
double HYDLIB_dynamische_arm(const std::function<double(double angle)>& referentie, double van, double tot,
                             area_kind modus, const spline2D_type& curve);

/// The number of those steps.
std::int32_t area_steps(double van, double tot);

}  // namespace sombrelk
