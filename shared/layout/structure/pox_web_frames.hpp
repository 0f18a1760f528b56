#pragma once

// The web frames of the structural-data file: every transverse physical plane inside the ship that splits the space
// subdivision, once for each node that it splits. A web frame with a standard plate is cut into a grid of plates
// clipped to its contour, whose corners are told by coordinates or by the planes that bound them; any other is one
// plate bounded by its edges. The plates go to "hfwfr1_t" and their corners to "hfwfr1p_t", which point to their
// plate by its number in the plate section.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geom/vector.hpp"
#include "layout/structure/structural_data.hpp"

namespace sombrelk {

class FV_physical_plane_class;
class POX_writer;
struct BSP_node_type;

/// "40" for a position on a whole frame (to a hundredth), "40.25" between frames.
std::string POX_frame_number_text(double x);
/// "TP:" and the element number.
std::string POX_plate_name(std::int32_t element);

/// A plate record of the plate section.
void POX_web_plate_record(POX_writer& writer, std::int32_t element, std::string_view item, double thickness,
                          double first, double second, double spacing, std::uint8_t side, moulded_line_type line);
/// A corner record of the corner section; the breadth in metres.
void POX_flange_record(POX_writer& writer, std::int32_t index, std::string_view position, std::int32_t side,
                       double flange_breadth, double flange_thickness);

/// A plane that bounds a web frame along one of its edges.
struct POX_web_frame_edge {
  std::string name;
  bool skip = false;
  std::int32_t side = 0;
  FV_physical_plane_class* plane = nullptr;
  vector_type0 equation;
  int orientation = 0;
  std::uint8_t position_class = 1;  ///< 1 inside the ship, 2 at its largest coordinate, 3 at its smallest
};

/// A corner of a plate, and the edges (from 1; 0 none) that tell its y and its z.
struct POX_plate_corner {
  vector_type0 point;
  std::int32_t y_reference = 0;
  std::int32_t z_reference = 0;
  std::int32_t tag = 1;  ///< 1 a grid corner inside, 2 a crossing with the contour, 5 a grid corner on it
};

struct POX_web_frame {
  std::int32_t number = 0;
  const poseidon_plate_type* plate = nullptr;  ///< the standard plate of the plane, if it has one that can be laid
  std::vector<POX_web_frame_edge> edges;
  std::vector<std::vector<POX_plate_corner>> plates;
};

/// The web frames of one file, from the plate section to the corner section. The subdivision must not change between.
class POX_web_frames {
 public:
  explicit POX_web_frames(POX_writer& writer) : writer_(writer) {}

  /// The plate records of every web frame, in the pre-order of the subdivision.
  void write_plates();
  /// Their corner records; the plate numbers count on from those of earlier corner records of the section.
  void write_corners();

  /// The plate number of the last corner records written.
  std::int32_t plate_ordinal = 0;

 private:
  void web_frame_plates(const BSP_node_type& node);

  POX_writer& writer_;
  std::int32_t count_ = 0;
  std::vector<std::pair<const BSP_node_type*, POX_web_frame>> frames_;
};

}  // namespace sombrelk
