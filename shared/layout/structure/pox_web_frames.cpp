/*
 * Writes the transverse web frames inside the ship as plates, in two passes. write_plates walks
 * the subdivision tree, numbers each web frame, collects its edges, cuts it into standard plates
 * where it has a usable one, and writes the plate records. write_corners then writes flange
 * records that give the positions of the kept corners, or of the edges of an undivided frame. The
 * passes share frames_, and the flange records refer to plates by a running number, so both must
 * go through the plates in the same order, with write_plates first.
 */
#include "layout/structure/pox_web_frames.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/project/frame_positions.hpp"
#include "base/text/translation.hpp"
#include "geom/plane.hpp"
#include "geom/ring.hpp"
#include "geom/sections.hpp"
#include "hull/models/current_ship.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/structure/pox_writer.hpp"
#include "layout/structure/structural_conversions.hpp"
#include "layout/subdivision/detail/tree.hpp"
#include "layout/subdivision/layout_start.hpp"

namespace sombrelk {
namespace {

/// A frame this near a whole frame number (in frames) is written as that number.
constexpr double whole_frame = 0.01;
/// A point further from the centre plane than this (m) lies on one side of it.
constexpr double side_margin = 0.0005;
/// Corners, crossings and planes this near each other (m) coincide.
constexpr double same_corner = 0.001;
/// Two corners whose y or z differ less than this (m) share it.
constexpr double same_coordinate = 1e-6;
/// Far enough beyond the ship to be on no contour (m).
constexpr double beyond_the_ship = 1e10;
/// The thickness of a web frame without a standard plate (mm).
constexpr double default_thickness = 7.0;

// How a corner of a plate stands to the contour of the web frame. The order of the values matters:
// assign_corner_planes looks for a boundary plane only for tags greater than inside_corner.
constexpr std::int32_t inside_corner = 1;
constexpr std::int32_t crossing_corner = 2;
constexpr std::int32_t outside_corner = 3;
constexpr std::int32_t contour_corner = 5;
// Marks corners that clip_to_contour erases at its end. Corners that get this tag later, in
// assign_corner_planes, stay.
constexpr std::int32_t dropped_corner = 0;

// The negated y of a corner on the centre line is a negative zero; adding 0.0 makes it "0.0"
// instead of "-0.0".
std::string millimetres(double metres) { return fmt::format("{:2.1f}", metres * 1000 + 0.0); }

double distance(const vector_type0& a, const vector_type0& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// Dividing by the length of the normal lets the equation be of any scale. Without a normal the
// result is |w|, which avoids a division by zero.
double distance_to_plane(const vector_type0& p, const vector_type0& plane) {
  const double n = std::hypot(plane.x, plane.y, plane.z);
  return n == 0 ? std::abs(plane.w) : std::abs(plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w) / n;
}

// The box starts inside out, so the first point added sets both bounds.
struct box {
  vector_type0 low{1e10, 1e10, 1e10, 1};
  vector_type0 high{-1e10, -1e10, -1e10, 1};
};

/// The cut of one plated web frame into plates.
class plate_grid {
 public:
  // The frame must already have its plate, which run reads without a test.
  plate_grid(POX_writer& writer, POX_web_frame& frame, std::int32_t element, FV_physical_plane_class& plane, double x)
      : writer_(writer), frame_(frame), element_(element), plane_(plane), x_(x) {}

  /// False, with nothing written, when the contour is too large for plates of that size.
  bool run() {
    // Of the plate's dimensions, x is the size across the ship, y the height and z the thickness.
    width_ = frame_.plate->standard_plate_dimensions.x;
    height_ = frame_.plate->standard_plate_dimensions.y;
    contour_ = FV_plane_contour_polygon(plane_, plane_contour_mode::whole_extent);
    equation_ = FV_absolute_plane_equation(plane_);
    for (const een_doorsnede_type& ring : contour_) {
      for (const vector_type0& p : ring) {
        negative_ = negative_ || p.y < -side_margin;
        positive_ = positive_ || p.y > side_margin;
        extent_.low = {std::min(extent_.low.x, p.x), std::min(extent_.low.y, p.y), std::min(extent_.low.z, p.z), 1};
        extent_.high = {std::max(extent_.high.x, p.x), std::max(extent_.high.y, p.y), std::max(extent_.high.z, p.z), 1};
      }
    }
    // A plane without a contour counts as done: no plate record is written for it, and the caller
    // does not fall back on a single plate.
    if (contour_.empty() || contour_.front().empty()) return true;
    frame_x_ = contour_.front().front().x;
    // 2 means the contour reaches both sides of the centre plane, 1 that it lies at negative y,
    // and 0 is the rest.
    const std::uint8_t side = negative_ && positive_ ? 2 : negative_ ? 1 : 0;
    const std::optional<std::int32_t> up = POX_piece_count(extent_.high.z - extent_.low.z, height_);
    // Both counts are tested before the first record is written. A refusal further on would leave
    // plates in the file beside the single plate that the caller then writes.
    if (!up || !POX_piece_count(extent_.high.y - extent_.low.y, width_)) return false;
    const std::int32_t strips = *up;
    // The strips are stacked from the lowest point and the last is cut off at the highest: with
    // plates 2 m high, a contour from 0 to 5 m is covered by strips 0 to 2, 2 to 4 and 4 to 5.
    double top = extent_.low.z;
    for (std::int32_t s = 1; s <= strips; ++s) {
      bottom_ = top;
      top_ = std::min(bottom_ + height_, extent_.high.z);
      // Each half is cut up from the centre line outwards, so no plate crosses it.
      if (side == 2) {
        strip(1);
        strip(0);
      } else {
        strip(side);
      }
      top = top_;
    }
    return true;
  }

 private:
  // Lays a level line from the centre plane to far outside the ship and measures from where it
  // first enters the contour to where it last leaves it, so gaps in between count as breadth. A
  // line that misses the contour gives 0.
  double breadth_at(double z, std::uint8_t side) const {
    const vector_type0 a = vector_make(frame_x_, side == 0 ? 0 : -beyond_the_ship, z);
    const vector_type0 b = vector_make(frame_x_, side == 0 ? beyond_the_ship : 0, z);
    const doorsnedes_type pieces = polygon_line_sections(a, b, contour_);
    if (pieces.empty() || pieces.front().empty() || pieces.back().size() < 2) return 0;
    return distance(pieces.front().front(), pieces.back()[1]);
  }

  void strip(std::uint8_t side) {
    // Measured 1 mm inside the strip's lower and upper edges, so that the line does not run
    // exactly along a level edge of the contour there. The wider of the two sets the number of
    // plates.
    const double breadth = std::max(breadth_at(bottom_ + same_corner, side), breadth_at(top_ - same_corner, side));
    const std::int32_t plates = POX_piece_count(breadth, width_).value_or(1);
    // The plates start at the centre line or, for a contour on one side, at its end nearest the
    // centre line, and proceed outwards from there.
    double y0 = negative_ && positive_ ? 0 : negative_ ? extent_.high.y : extent_.low.y;
    for (std::int32_t p = 1; p <= plates; ++p) {
      // Each record written here has its corners added to the frame's plates in the same turn.
      // write_corners depends on that equal order.
      POX_web_plate_record(writer_, element_, plane_.name, frame_.plate->standard_plate_dimensions.z, x_, x_, 0, side,
                           frame_.plate->moulded_line);
      const double z_low = std::min(bottom_, extent_.high.z);
      const double z_high = std::min(bottom_ + height_, extent_.high.z);
      std::vector<POX_plate_corner> corners;
      const auto corner = [&](double y, double z) {
        corners.push_back({vector_make(frame_x_, y, z), 0, 0, inside_corner});
      };
      // On both sides the corners run round in the same direction, starting at the lowest y and z.
      // Plates are cut off at the extent of the contour: from 0 to 5 m with plates 2 m wide, the
      // third runs from 4 to 5.
      if (side == 0) {
        const double y1 = std::min(y0, extent_.high.y);
        const double y2 = std::min(y0 + width_, extent_.high.y);
        corner(y1, z_low);
        corner(y2, z_low);
        corner(y2, z_high);
        corner(y1, z_high);
        y0 += width_;
      } else {
        const double y1 = std::max(y0 - width_, extent_.low.y);
        const double y2 = std::max(y0, extent_.low.y);
        corner(y1, z_low);
        corner(y2, z_low);
        corner(y2, z_high);
        corner(y1, z_high);
        y0 -= width_;
      }
      clip_to_contour(corners);
      assign_corner_planes(corners);
      frame_.plates.push_back(std::move(corners));
    }
  }

  // Reduces the rectangle to its part within the contour: corners are tagged, crossings with the
  // contour are inserted between them, and outside and coinciding corners are removed. Corners of
  // the contour that lie within the rectangle are not added.
  void clip_to_contour(std::vector<POX_plate_corner>& corners) const {
    for (const een_doorsnede_type& ring : contour_) {
      for (POX_plate_corner& c : corners) {
        const ring_location where = point_in_polygon(c.point, ring, equation_);
        if (where == ring_location::outside)
          c.tag = outside_corner;
        else if (where == ring_location::on_boundary)
          c.tag = contour_corner;
      }
    }
    // The rectangle is copied before anything is inserted, because the side numbers of the
    // crossings refer to its four original corners.
    std::vector<vector_type0> rectangle;
    for (const POX_plate_corner& c : corners) rectangle.push_back(c.point);
    std::size_t inserted = 0;
    for (const een_doorsnede_type& ring : contour_) {
      for (const side_crossing& crossing : polygon_crossings(ring, rectangle)) {
        // A crossing goes after the corner that begins its side, moved on by the insertions so
        // far; this relies on crossings coming in order of side. With crossings on sides 1 and 2,
        // the first goes to index 1+1+0 = 2 and the second to 2+1+1 = 4, just before the last
        // corner.
        const auto at = static_cast<std::ptrdiff_t>(std::min(crossing.side + 1 + inserted, corners.size()));
        corners.insert(corners.begin() + at, {crossing.point, 0, 0, crossing_corner});
        ++inserted;
      }
    }
    const auto near = [](const POX_plate_corner& a, const POX_plate_corner& b) {
      return distance(a.point, b.point) < same_corner;
    };
    // A corner outside goes, together with any crossing that coincides with it.
    for (POX_plate_corner& c : corners) {
      if (c.tag != outside_corner) continue;
      for (POX_plate_corner& other : corners)
        if (other.tag == crossing_corner && near(other, c)) other.tag = dropped_corner;
      c.tag = dropped_corner;
    }
    // Where a crossing coincides with a corner that stays, the corner is kept, so that no point
    // appears twice.
    for (const std::int32_t kept : {inside_corner, contour_corner}) {
      for (POX_plate_corner& crossing : corners) {
        if (crossing.tag != crossing_corner) continue;
        if (std::any_of(corners.begin(), corners.end(),
                        [&](const POX_plate_corner& c) { return c.tag == kept && near(c, crossing); }))
          crossing.tag = dropped_corner;
      }
    }
    // Of crossings that coincide with each other, the first stays.
    for (std::size_t i = 0; i < corners.size(); ++i) {
      if (corners[i].tag != crossing_corner) continue;
      for (std::size_t j = 0; j < i; ++j)
        if (corners[j].tag == crossing_corner && near(corners[j], corners[i])) corners[i].tag = dropped_corner;
    }
    // Corners are erased only now, so the loops above can mark them without shifting the indices.
    std::erase_if(corners, [](const POX_plate_corner& c) { return c.tag == dropped_corner; });
  }

  // The number of the shell edge that the corner refers to, with the z reference tried first, or
  // 0. References count the frame's edges from 1, which leaves 0 free for none.
  std::int32_t shell_reference(const POX_plate_corner& c) const {
    const auto named_shell = [&](std::int32_t e) {
      return e > 0 && frame_.edges[static_cast<std::size_t>(e - 1)].name == "SHELL";
    };
    if (named_shell(c.z_reference)) return c.z_reference;
    if (named_shell(c.y_reference)) return c.y_reference;
    return 0;
  }

  // Gives corners the edges that can stand for their y or z in the position text. Planes inside
  // the ship go first, because the boundary planes are placed by comparison with corners that the
  // first round has marked as inside.
  void assign_corner_planes(std::vector<POX_plate_corner>& corners) const {
    for (std::size_t e = 0; e < frame_.edges.size(); ++e) {
      const POX_web_frame_edge& edge = frame_.edges[e];
      if (edge.skip || edge.position_class != 1) continue;
      for (POX_plate_corner& c : corners) {
        if (distance_to_plane(c.point, edge.equation) >= same_corner) continue;
        // A corner on an inner plane now counts as inside, even when an angled plane gives it no
        // reference. That keeps it out of the second round and makes it a corner to compare with
        // there.
        c.tag = inside_corner;
        if (edge.orientation == 1) c.y_reference = static_cast<std::int32_t>(e + 1);
        if (edge.orientation == 2) c.z_reference = static_cast<std::int32_t>(e + 1);
      }
    }
    for (std::size_t e = 0; e < frame_.edges.size(); ++e) {
      const POX_web_frame_edge& edge = frame_.edges[e];
      if (edge.skip || edge.position_class == 1) continue;
      const auto number = static_cast<std::int32_t>(e + 1);
      for (POX_plate_corner& c : corners) {
        // Only a corner on the edge's own plane can take that plane for one of its coordinates.
        if (c.tag <= inside_corner || distance_to_plane(c.point, edge.equation) >= same_corner) continue;
        // A corner at the very top of the contour takes the deck as its z without any comparison.
        if (edge.orientation == 2 && edge.position_class == 2 && std::abs(c.point.z - extent_.high.z) < same_corner) {
          c.z_reference = number;
          continue;
        }
        // The first inside corner that shares a coordinate decides. If it has the same y, the two
        // lie on one vertical line and the boundary supplies the z; if it has the same z, the
        // boundary supplies the y. A reference already set is kept, so the first fitting edge
        // wins.
        for (const POX_plate_corner& other : corners) {
          if (&other == &c || other.tag != inside_corner) continue;
          if (std::abs(other.point.y - c.point.y) < same_coordinate) {
            if (c.z_reference == 0) c.z_reference = number;
            break;
          }
          if (std::abs(other.point.z - c.point.z) < same_coordinate) {
            if (c.y_reference == 0) c.y_reference = number;
            break;
          }
        }
      }
    }
    // Between two corners on the shell the plate follows it: a corner of the shell alone goes between them.
    if (corners.empty()) return;
    // The corners form a closed ring, so the last one is the predecessor of the first.
    std::int32_t p = shell_reference(corners.back());
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
      const std::int32_t c = shell_reference(corners[i]);
      if (p && c) {
        // The new corner is a copy that refers to the shell for both coordinates, which the
        // position text gives as "SHELL; SHELL". With A and B both on the shell, the ring A, B
        // becomes A, new, B.
        POX_plate_corner between = corners[i];
        between.y_reference = between.z_reference = p;
        between.tag = dropped_corner;
        corners.insert(corners.begin() + static_cast<std::ptrdiff_t>(i), between);
        // Steps past the inserted corner, so that the corner just handled is not taken again.
        ++i;
      }
      p = c;
    }
    // Here p stays two corners behind i. When corners i-2 and i are both on the shell, the one
    // between them is made a corner of the shell alone as well.
    p = shell_reference(corners.back());
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
      const std::int32_t c = shell_reference(corners[i]);
      if (p && c) corners[i - 1].y_reference = corners[i - 1].z_reference = p;
      p = shell_reference(corners[i - 1]);
    }
  }

  POX_writer& writer_;
  POX_web_frame& frame_;
  std::int32_t element_;
  FV_physical_plane_class& plane_;
  double x_;
  double width_ = 0;
  double height_ = 0;
  doorsnedes_type contour_;
  vector_type0 equation_;
  box extent_;
  bool negative_ = false;
  bool positive_ = false;
  // The x of the contour itself, used for the corners and cutting lines; x_ goes into the frame
  // numbers of the plate records.
  double frame_x_ = 0;
  double bottom_ = 0;
  double top_ = 0;
};

// A coordinate with a reference is given by the name of that edge, otherwise in millimetres, with
// the sign of y turned round: a corner at y = 4.2 and z = 1 without references gives "Y=-4200.0;
// Z=1000.0".
std::string corner_position_text(const POX_web_frame& frame, const POX_plate_corner& c) {
  const std::string y = millimetres(-c.point.y);
  const std::string z = millimetres(c.point.z);
  const auto name = [&](std::int32_t e) { return frame.edges[static_cast<std::size_t>(e - 1)].name; };
  if (c.y_reference == 0 && c.z_reference == 0) return "Y=" + y + "; Z=" + z;
  if (c.y_reference == 0) return "Y=" + y + "; " + name(c.z_reference);
  if (c.z_reference == 0) return name(c.y_reference) + "; Z=" + z;
  return name(c.y_reference) + "; " + name(c.z_reference);
}

}  // namespace

// A position at frame 12.004 gives "12", one at 12.25 gives "12.25".
std::string POX_frame_number_text(double x) {
  const double fn = position_to_frame_number(x).value;
  const double n = std::round(fn);
  if (std::abs(fn - n) < whole_frame) return POX_whole_text(n);
  return fmt::format("{:3.2f}", fn);
}

std::string POX_plate_name(std::int32_t element) { return "TP:" + std::to_string(element); }

void POX_web_plate_record(POX_writer& writer, std::int32_t element, std::string_view item, double thickness,
                          double first, double second, double spacing, std::uint8_t side, moulded_line_type line) {
  writer.begin_record();
  writer.add_text_field("pfunele", 6, "FE" + std::to_string(element));
  writer.add_text_field("pname", 20, POX_plate_name(element));
  writer.add_real_field("pt", thickness);
  // Without an explicit fore or aft, the middle of the plate's range decides: on a reference
  // length of 100 m, a plate at x = 60 gets "F" and one at x = 40 gets "A".
  const bool fore = line == moulded_line_type::fore  ? true
                    : line == moulded_line_type::aft ? false
                                                     : (first + second) / 2 > integ_reference_length() / 2;
  writer.add_text_field("pml", 1, fore ? "F" : "A");
  writer.add_integer_field("pmat", 1);
  writer.add_text_field("ps", 4, POX_side_text(side));
  // A spacing of 0 stands for a single plate and is written as "a"; a spacing of 0.8 m as "800".
  writer.add_text_field("painxdir", 80, spacing == 0 ? "a" : POX_whole_text(spacing * 1000));
  writer.add_text_field("pfiframeno", 12, POX_frame_number_text(first));
  writer.add_text_field("pfaframeno", 12, POX_frame_number_text(second));
  writer.add_text_field("pdc", 14, " ");
  writer.add_text_field("pitem", 20, item);
  writer.add_text_field("pattr", 40, " ");
  writer.add_real_field("tvoladd", 0);
  writer.add_real_field("trenewable", 0);
}

// The breadth is taken in metres and written in millimetres, while the thickness is written as
// given. The calls from write_corners pass 0 for both, so there the record serves to give a
// position on the plate.
void POX_flange_record(POX_writer& writer, std::int32_t index, std::string_view position, std::int32_t side,
                       double flange_breadth, double flange_thickness) {
  writer.begin_record();
  writer.add_integer_field("index", index);
  writer.add_text_field("position", 30, position);
  writer.add_integer_field("sym", side);
  writer.add_real_field("radius", 0);
  writer.add_real_field("flangeb", flange_breadth * 1000);
  writer.add_real_field("flanget", flange_thickness);
  writer.add_real_field("flangevoladd", 0);
  writer.add_real_field("flangetrenewable", 0);
  writer.add_integer_field("flangemat", 1);
  writer.add_integer_field("flangetoe", 0);
  writer.add_text_field("flangeml", 1, "B");
}

// Starting afresh keeps a second run from adding to the first. plate_ordinal is not reset here.
void POX_web_frames::write_plates() {
  count_ = 0;
  frames_.clear();
  BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& node) { web_frame_plates(node); });
}

void POX_web_frames::web_frame_plates(const BSP_node_type& node) {
  if (node.is_leaf() || !node.physical_plane) return;
  FV_physical_plane_class& plane = *node.physical_plane;
  const vector_type0 equation = FV_absolute_plane_equation(plane);
  // Planes on the boundary of the ship, and planes whose orientation is not transverse, get no web
  // frame and no number.
  if (FV_plane_position_kind(plane) != plane_position::interior || RV_plane_orientation(equation) != 0) return;
  POX_web_frame frame;
  frame.number = ++count_;
  const double x = plane_signed_offset(equation);
  // The first web frame is element 1001, which gives the names "FE1001" and "TP:1001".
  const std::int32_t element = frame.number + 1000;
  const bool positive = std::any_of(node.face_vertices.begin(), node.face_vertices.end(),
                                    [](const grens_vertex_type& v) { return v.ship_point.y > side_margin; });
  const auto n = static_cast<std::int32_t>(node.face_vertices.size());
  for (const grens_edge_type& side : node.face_edges) {
    // Vertex numbers count from 1. An edge without a plane, or with a number outside the list, is
    // passed over, so the lookups below stay within range.
    if (!side.ancestor() || !side.ancestor()->physical_plane || side.from < 1 || side.from > n || side.to < 1 ||
        side.to > n)
      continue;
    POX_web_frame_edge edge;
    edge.plane = side.ancestor()->physical_plane;
    edge.equation = FV_absolute_plane_equation(*edge.plane);
    edge.orientation = RV_plane_orientation(edge.equation);
    const plane_position kind = FV_plane_position_kind(*edge.plane);
    edge.position_class = kind == plane_position::at_maximum ? 2 : kind == plane_position::at_minimum ? 3 : 1;
    const double ya = node.face_vertices[static_cast<std::size_t>(side.from - 1)].ship_point.y;
    const double yb = node.face_vertices[static_cast<std::size_t>(side.to - 1)].ship_point.y;
    // An edge from y = -3 to 4 gets 2, one from 4 to -3 gets 3, and one wholly at negative y gets
    // 0. The rest get 1 if the frame has a corner at positive y, else 0.
    edge.side = ya < -side_margin && yb > side_margin    ? 2
                : ya > side_margin && yb < -side_margin  ? 3
                : ya < -side_margin && yb < -side_margin ? 0
                : positive                               ? 1
                                                         : 0;
    if (edge.position_class == 1) {
      edge.name = poseidon_plane_section_name(*edge.plane);
    } else {
      // On the ship's boundary, a longitudinal plane is the shell, with its side set by whether it
      // lies at the maximum. Of the others, one at the maximum is the top deck, and one at the
      // minimum is skipped in the corner references and flange records.
      edge.name = "SHELL";
      if (edge.orientation == 1)
        edge.side = edge.position_class == 2 ? 1 : 0;
      else if (edge.position_class == 2)
        edge.name = "Tdeck";
      else
        edge.skip = true;
    }
    frame.edges.push_back(std::move(edge));
  }
  frame.plate = writer_.find_plate_by_GUID(plane.GUID);
  // Both sizes must be positive before plate_grid can divide the contour by them.
  if (frame.plate && !(frame.plate->standard_plate_dimensions.x > 0 && frame.plate->standard_plate_dimensions.y > 0)) {
    writer_.add_message(translate_sentence(
        "The standard plate \"$s\" has no length or no breadth, so the web frame is written as one plate.",
        {frame.plate->name}));
    frame.plate = nullptr;
  }
  if (frame.plate && !plate_grid(writer_, frame, element, plane, x).run()) {
    writer_.add_message(translate_sentence(
        "The standard plate \"$s\" is so small that the file cannot take its plates, so the web frame is written as "
        "one plate.",
        {frame.plate->name}));
    // A null plate marks the frame as undivided, both for the record below and for write_corners.
    // The message has to come first, as it still reads the plate's name.
    frame.plate = nullptr;
  }
  if (!frame.plate)
    POX_web_plate_record(writer_, element, plane.name, default_thickness, x, x, 0, positive ? 0 : 1, {});
  poseidon_specification_type& data = *writer_.specification;
  // The stiffeners on this plane take the plate's name, which the record of a web-plate stiffener
  // then writes as its item.
  for (std::int32_t s = 1; s <= data.web_plate_stiffener_count; ++s)
    if (data.web_plate_stiffeners[s].web_plate == plane.GUID)
      data.web_plate_stiffeners[s].section_name = POX_plate_name(element);
  frames_.emplace_back(&node, std::move(frame));
}

// plate_ordinal goes up once per plate, in the order in which write_plates wrote the records. An
// undivided frame counts as one plate and gets a flange record for each edge that is not skipped.
void POX_web_frames::write_corners() {
  for (auto& [node, frame] : frames_) {
    if (!frame.plate) {
      ++plate_ordinal;
      for (const POX_web_frame_edge& edge : frame.edges)
        if (!edge.skip) POX_flange_record(writer_, plate_ordinal, edge.name, edge.side, 0, 0);
      continue;
    }
    for (const std::vector<POX_plate_corner>& plate : frame.plates) {
      ++plate_ordinal;
      // The sum of the negated y values tells the side: corners at 0, 2, 2 and 0 give -4, so side
      // 1; the mirrored plate gives 4, so side 0. As with the edges, 1 is positive y here, whereas
      // the plate records use 0 for that side.
      double sum = 0;
      for (const POX_plate_corner& c : plate) sum += -c.point.y;
      const std::int32_t side = sum <= -0.005 ? 1 : 0;
      for (const POX_plate_corner& c : plate)
        POX_flange_record(writer_, plate_ordinal, corner_position_text(frame, c), side, 0, 0);
    }
  }
  // Emptied so that a second call does not write the same corners again.
  frames_.clear();
}

}  // namespace sombrelk
