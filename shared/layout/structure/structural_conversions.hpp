#pragma once

// Conversions that the structural writer makes from the layout and the settings: the name under which a section of a
// physical plane is written, the frame range of the ship, and a draught at a position read from the draught marks.

#include <cstdint>
#include <string>

namespace sombrelk {

class FV_physical_plane_class;
struct BSP_node_type;

/// "O" for a plane whose normal has an x of more than 0.001, else "D" when its z is at least its y (or either is not
/// a number), else "L"; then the plane's ID. With a node of the subdivision that the plane splits, also ":" and the
/// number of that node among the plane's nodes in pre-order, the positive side first. Without a node, or for a node
/// that the plane does not split, the letter and the ID alone.
std::string poseidon_plane_section_name(FV_physical_plane_class& plane, const BSP_node_type* node = nullptr);

/// The aftmost and foremost frames of the frame spacing. When the aftmost is not below the foremost they were never
/// given: the range then runs from a tenth of the ship's frames aft of frame 0 to as far forward of its reference
/// length, and `message` is told so.
struct frame_range {
  std::int32_t aftmost = 0;
  std::int32_t foremost = 0;
};
frame_range poseidon_frame_range(std::string& message);

/// The level of the draught marks that check the `check_kind` (3 the minimum draught, others the maximum) at the
/// position `x`: the marks' lines cross the level of their draught limit at samples, through which a straight line is
/// fitted. One sample gives its height everywhere; none gives 0.
float draught_from_scales(float x, std::uint8_t check_kind);

}  // namespace sombrelk
