#pragma once

// A hull form as a row of frames. A frame is the starboard half of a section: its vertices hold the half breadth in x
// and the height in y, in metres.

#include <cstdint>
#include <vector>

#include "compat/program/file_time.hpp"
#include "compat/records/stored.hpp"
#include "geom/polygon.hpp"

namespace sombrelk {

/// Metres. Two frames that are nearer to each other form a step in the hull.
inline constexpr double frame_step_distance = 0.001;

/// Metres. How far rounding may have put a point of a half hull beyond the centre plane.
inline constexpr double centre_plane_margin = 1e-4;

/// A frame of closed contours, which may run either way. One without area, such as a stem, is a line or a point.
struct polyline_spant_type {
  float position = 0;  ///< x
  Tpoly_polygon polygon;
};

struct bspline_spantvertex_type {
  float breadth = 0;
  float height = 0;
  Filler<20> spare_numbers;
  bool knuckle = false;  ///< the curve passes through this vertex, and may turn there
  Filler<1> spare_byte;
  STORED(breadth, height, spare_numbers, knuckle, spare_byte)
};
static_assert(binarySize<bspline_spantvertex_type> == 30);

/// A frame that is one curve from the keel to the deck, with both ends joined to the centre plane on the level. From
/// one knuckle or end to the next it is the clamped uniform B-spline of its vertices.
struct bspline_spant_type {
  static constexpr int highest_degree = 5;

  float position = 0;       ///< x
  std::uint8_t degree = 3;  ///< from 1; a stretch with too few vertices gets the highest that they allow
  std::vector<bspline_spantvertex_type> vertices;
};

/// The frames of a hull form, from aft to fore.
struct hydfile_spanten_type {
  std::vector<polyline_spant_type> frames;
  /// The curves that `frames` were drawn from, one for each; none for a form that was given as polylines.
  std::vector<bspline_spant_type> spline_frames;
  bool for_loading_computer = false;
  FILETIME created;
  FILETIME modified;
};

/// A curved frame as one contour of short straight lines, from the keel outwards and upwards.
polyline_spant_type frame_section_polyline(const bspline_spant_type& frame);

/// The form that has these curves.
hydfile_spanten_type hull_form_of_splines(std::vector<bspline_spant_type> curves);

}  // namespace sombrelk
