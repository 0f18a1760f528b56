#pragma once

#include "brep/model/solid.hpp"
#include "geom/sections.hpp"

namespace sombrelk {

enum class section_mode {
  cut,         ///< the contours in which the plane meets the solid, each with its first point again at the end
  projection,  ///< the outline of the solid's shadow on the plane, without that repetition
};

/// The contours, in no particular order; none for null or when the plane misses. Those of a cut run counter-clockwise
/// seen from the positive side, and holes the other way. A face that lies in the plane is part of the section.
///
/// The solid is only read, so any number of threads may section it at once.
doorsnedes_type section_solid_by_plane(const solid_type* solid, const vector_type0& plane,
                                       section_mode mode = section_mode::cut);

}  // namespace sombrelk
