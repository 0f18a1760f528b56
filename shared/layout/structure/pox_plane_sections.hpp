#pragma once

// The lines where the decks and bulkheads of the layout cross the ship's sections, for the structural-data file. Each
// physical plane that is not transverse is cut just forward and just aft of every position where its shape changes:
// the corners of its faces in the subdivision and the ends of its parts within and outside the hull. A cut gives one
// plane-section entry: its points in order across the plane, each with the plane that bounds the section there.
// Sections that cross the centre line are split into a port and a starboard part.

#include <cstdint>
#include <string>
#include <vector>

#include "geom/vector.hpp"

namespace sombrelk {

class FV_physical_plane_class;
class POX_writer;

/// Orientation codes of a plane, as the item and contour tables know them.
inline constexpr std::uint8_t POX_longitudinal_plane = 1;
inline constexpr std::uint8_t POX_horizontal_plane = 2;

struct POX_section_point {
  vector_type0 point;
  FV_physical_plane_class* member_plane = nullptr;  ///< the plane that bounds the section here; none for the frame
  bool flag = false;  ///< the second of a pair of cut points, or the centre-line end of a port part
};

struct POX_plane_section {
  std::vector<POX_section_point> points;
  std::uint8_t kind = 0;  ///< the plane's orientation: 1 longitudinal, 2 horizontal, 3 angled
  std::uint8_t side = 0;  ///< 1 the port part, 0 the starboard part
  FV_physical_plane_class* plane = nullptr;
  std::int32_t fa = 0;  ///< +1 just forward of a position, -1 just aft of one

  /// The position of the cut: the x of the first point.
  double position() const { return points.front().point.x; }
};

/// The sections of every physical plane of the layout that has parts in the subdivision and is not transverse, split
/// at the centre line. The positions are clamped to the frame table of the file, when there is one.
std::vector<POX_plane_section> POX_scan_plane_sections(const POX_writer& writer);

/// The item record of each section in "pmhfo_t".
void POX_write_plane_section_items(POX_writer& writer, const std::vector<POX_plane_section>& sections);

/// The points of each section in "pmfrko_t", numbered on after the `hull_index_count` numbers of the hull contours.
void POX_write_plane_section_points(POX_writer& writer, const std::vector<POX_plane_section>& sections,
                                    std::int32_t hull_index_count);

/// The text of a "y" or "z" field: the plane's name for a plane inside the ship, "SHELL" or nothing at the ship's
/// boundary, or else the value in millimetres.
std::string POX_plane_point_text(double value, FV_physical_plane_class* plane, bool shell);

}  // namespace sombrelk
