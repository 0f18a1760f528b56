#pragma once

// The girders of the structural data in the structural-data file: their item records, the points of their boundary
// lines and flanges, and the texts by which the planes that bound them are named. Each problem of a girder's
// definition becomes a message, and the girder is still written.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/types/guid.hpp"

namespace sombrelk {

class POX_writer;
struct poseidon_web_group_type;

/// The girders of a group: one at its begin, and one at each spacing on while the end plus half a spacing is not
/// passed. A group with no positive spacing has none, and the user is told.
std::int32_t POX_girder_count(POX_writer& writer, poseidon_web_group_type& group);

/// "SHELL", "Tdeck", a plane's name, or the plane's position plus `offset` in millimetres (y counted to port), with
/// "x=", "y=" or "z=" in front when `with_axis`. `context` opens each message.
std::string POX_plane_reference_text(POX_writer& writer, const GUID_type& plane, double offset, bool with_axis,
                                     std::string_view context);

/// The position along the ship of a girder's aft or forward boundary, which must be a transverse plane; 0 otherwise.
double POX_girder_plane2_position(POX_writer& writer, const poseidon_web_group_type& group, const GUID_type& plane);

/// Two or four item records of "pmhfo_t" for each girder of each group. Sets the working values of the groups that
/// the points and plates of the girders use.
void POX_write_girder_items(POX_writer& writer);

/// The boundary lines and flanges of the girders in "pmfrko_t", numbered on after the `index_base` numbers of the
/// hull contours and the plane sections, so that each matches its item record.
void POX_write_girder_points(POX_writer& writer, std::int32_t index_base);

/// The plate lines of "pmqld1_t" of each girder: its web, and its flange when it has one.
void POX_write_girder_plate_lines(POX_writer& writer);

/// Whether the group has a flange: a breadth above 1 mm and a thickness.
bool POX_girder_has_flange(const poseidon_web_group_type& group);

}  // namespace sombrelk
