/*
 * Cuts each interior plane across the ship just inside every break in its shape, and writes the
 * cuts as items and points. `POX_scan_plane_sections` lets a `plane_scan` per plane append to one
 * shared list, then splits sections that span the centre plane. The two writing functions take
 * that finished list. A section's place in it gives the index of its points, so both must receive
 * the same list in the same order.
 */
#include "layout/structure/pox_plane_sections.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/project/frame_positions.hpp"
#include "geom/line.hpp"
#include "geom/polygon_clip.hpp"
#include "geom/ring.hpp"
#include "geom/sections.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/structure/pox_writer.hpp"
#include "layout/structure/structural_conversions.hpp"
#include "layout/subdivision/detail/tree.hpp"
#include "layout/subdivision/layout_start.hpp"

namespace sombrelk {
namespace {

/// Positions nearer each other than this (m) are one break in a plane's shape.
constexpr double same_break = 0.0001;
/// The cuts lie this far forward and aft of each break (m), inside the stretch between two breaks.
constexpr double cut_distance = 0.01;
/// Clipping the plane's parts against the hull section counts coordinates this close as equal (m).
constexpr double hull_clip_tolerance = 1e-5;
/// A point nearer the centre plane than this (m) lies on neither side.
constexpr double centre_plane_margin = 0.0001;
/// The squared distance at which two segments count as meeting.
constexpr double meeting_segments = 1e-20;

/// Section points are ordered by their distance from a point far below, aft and to port of the ship.
double order_key(const vector_type0& p) {
  // The distance stays squared, as it serves for ordering alone. Within one cut x is constant, so
  // the order runs from low and port to high and starboard.
  constexpr double far = -10000;
  return (p.x - far) * (p.x - far) + (p.y - far) * (p.y - far) + (p.z - far) * (p.z - far);
}

struct cut_point {
  vector_type0 point;
  const BSP_node_type* neighbour = nullptr;  ///< the node across the face's side; its plane bounds the side

  // Null when there is no neighbour or when the neighbour carries no plane.
  FV_physical_plane_class* member_plane() const { return neighbour ? neighbour->physical_plane : nullptr; }
};

/// The scan of one physical plane.
class plane_scan {
 public:
  plane_scan(FV_physical_plane_class& plane, const POX_writer& writer, std::vector<POX_plane_section>& sections)
      : plane_(plane), sections_(sections), equation_(FV_absolute_plane_equation(plane)) {
    // Without a proper frame range, lowest below highest, the breaks are left where they are.
    if (writer.lowest_frame_number < writer.highest_frame_number) {
      limits_ = {frame_number_to_position(writer.lowest_frame_number).value,
                 frame_number_to_position(writer.highest_frame_number).value};
      clamped_ = true;
    }
    kind_ = static_cast<std::uint8_t>(RV_plane_orientation(equation_));
  }

  // Gathers the break positions first, then makes two cuts per stretch: one just forward of its
  // aft break and one just aft of its forward break. Breaks at 10, 20 and 30 give cuts at 10.01,
  // 19.99, 20.01 and 29.99.
  void run() {
    const Tpoly_polygon hull = LL_hull_section_polygon(equation_);
    for (const BSP_node_type* node : plane_.leaf_nodes) {
      for (const grens_vertex_type& corner : node->face_vertices) add_break_position(corner.ship_point.x);
      const Tpoly_polygon face = BSP_face_polygon(*node);
      // The parts outside and inside the hull both add their ends, so a break also arises where
      // the hull's edge enters or leaves a face between its corners.
      add_contour_break_positions(poly_polygon_clip_eps(clip_operation::difference, face, hull, hull_clip_tolerance));
      add_contour_break_positions(poly_polygon_clip_eps(clip_operation::intersection, face, hull, hull_clip_tolerance));
    }
    std::sort(positions_.begin(), positions_.end());
    // `section_at` tests its points against this contour, so it must be set before the first cut.
    contour_ = FV_plane_contour_polygon(plane_, plane_contour_mode::whole_extent);
    bool previous_made = false;
    for (std::size_t i = 1; i < positions_.size(); ++i) {
      const bool made = section_at(positions_[i - 1], cut_distance, POX_fore);
      // The last two entries are then the cuts on either side of one break. `previous_made` starts
      // false for each plane, so entries of an earlier plane are never compared or removed.
      if (made && previous_made && same_members(sections_[sections_.size() - 2], sections_.back())) {
        // The plane runs on unchanged past the break: neither cut tells the structural program anything.
        sections_.resize(sections_.size() - 2);
      }
      previous_made = section_at(positions_[i], -cut_distance, POX_aft);
    }
  }

 private:
  void add_break_position(double v) {
    // A break beyond the frame range moves to the limit, where the test below keeps just one of
    // those that land there.
    if (clamped_) v = std::clamp(v, limits_[0], limits_[1]);
    if (std::none_of(positions_.begin(), positions_.end(), [&](double p) { return std::abs(p - v) < same_break; }))
      positions_.push_back(v);
  }

  void add_contour_break_positions(const Tpoly_polygon& polygon) {
    for (const een_doorsnede_type& contour : doorsnedes_transform_by(equation_, polygon)) {
      // A contour adds its aftmost and foremost x; its vertices in between are no breaks.
      double smallest = 100000;
      double largest = -100000;
      for (const vector_type0& p : contour) {
        smallest = std::min(smallest, p.x);
        largest = std::max(largest, p.x);
      }
      add_break_position(smallest);
      add_break_position(largest);
    }
  }

  // Compares the bounding planes and flags in order, not the coordinates, so a plane that merely
  // widens or slopes still counts as unchanged.
  static bool same_members(const POX_plane_section& a, const POX_plane_section& b) {
    if (a.points.size() != b.points.size()) return false;
    for (std::size_t k = 0; k < a.points.size(); ++k)
      if (a.points[k].member_plane != b.points[k].member_plane || a.points[k].flag != b.points[k].flag) return false;
    return true;
  }

  bool segment_meets_contour(const vector_type0& p, const vector_type0& q) const {
    for (const een_doorsnede_type& line : contour_) {
      for (std::size_t s = 0; s < line.size(); ++s) {
        const vector_type0& a = line[s];
        // The remainder joins the last vertex to the first, which closes the ring.
        const vector_type0& b = line[(s + 1) % line.size()];
        const auto closest = lines_closest_points(p, vector_subtract(q, p), a, vector_subtract(b, a),
                                                  line_extent::segment, meeting_segments);
        if (closest && closest->meet) return true;
      }
    }
    return false;
  }

  bool inside_contour(const vector_type0& p) const {
    return std::any_of(contour_.begin(), contour_.end(), [&](const een_doorsnede_type& line) {
      // A point on the boundary counts as inside.
      return point_in_polygon(p, line, equation_) != ring_location::outside;
    });
  }

  /// One entry for the cut at `pos` + `delta`, whose points carry the position `pos`.
  bool section_at(double pos, double delta, std::int32_t fa) {
    // The plane x = `pos` + `delta`, with its normal pointing aft.
    const vector_type0 cutting_plane = vector_make(-1, 0, 0, pos + delta);
    std::vector<cut_point> cuts;
    for (const BSP_node_type* node : plane_.leaf_nodes) {
      for (const grens_edge_type& edge : node->face_edges) {
        const auto n = static_cast<std::int32_t>(node->face_vertices.size());
        // Edges number their vertices from 1; an edge that refers to a vertex outside the list is
        // skipped before it is used as an index.
        if (edge.from < 1 || edge.from > n || edge.to < 1 || edge.to > n) continue;
        const vector_type0& a = node->face_vertices[static_cast<std::size_t>(edge.from - 1)].ship_point;
        const vector_type0& b = node->face_vertices[static_cast<std::size_t>(edge.to - 1)].ship_point;
        if (const auto crossing = intersect_segment_plane(a, b, cutting_plane))
          cuts.push_back({crossing->point, edge.ancestor()});
      }
    }
    if (cuts.empty()) return false;
    std::stable_sort(cuts.begin(), cuts.end(),
                     [](const cut_point& a, const cut_point& b) { return order_key(a.point) < order_key(b.point); });
    // Copies, not references, because the loop below erases cuts and overwrites neighbours.
    const cut_point first = cuts.front();
    const cut_point last = cuts.back();
    // The sorted cuts are taken in pairs, each the start and end of a possible piece of plate. A
    // pair that meets the contour or starts inside it stays; another pair is erased. After an
    // erasure `k` stands still, since the next pair has moved to that place.
    for (std::size_t k = 0; k + 1 < cuts.size();) {
      cut_point& p = cuts[k];
      cut_point& q = cuts[k + 1];
      const bool crossing = segment_meets_contour(p.point, q.point);
      const bool p_inside = inside_contour(p.point);
      const bool q_inside = inside_contour(q.point);
      if (crossing) {
        // An end that sticks out past the contour takes the neighbour of the outermost cut on its
        // side, so the plate is bounded by what closes the whole section.
        if (!p_inside) p.neighbour = first.neighbour;
        if (!q_inside) q.neighbour = last.neighbour;
        k += 2;
      } else if (p_inside) {
        k += 2;
      } else {
        cuts.erase(cuts.begin() + static_cast<std::ptrdiff_t>(k), cuts.begin() + static_cast<std::ptrdiff_t>(k + 2));
      }
    }
    if (cuts.size() <= 1) return false;
    POX_plane_section section;
    section.kind = kind_;
    section.plane = &plane_;
    section.fa = fa;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
      // Successive cuts against the same node count as one point. The flag follows the place among
      // the cuts, not among the points kept, so a skipped cut does not shift the flags after it.
      if (i > 0 && cuts[i].neighbour == cuts[i - 1].neighbour) continue;
      vector_type0 point = cuts[i].point;
      // The point moves from the cut to the break itself: a cut at 19.99 is recorded at 20.
      point.x = pos;
      section.points.push_back({point, cuts[i].member_plane(), (i + 1) % 2 == 0});
    }
    sections_.push_back(std::move(section));
    return true;
  }

  FV_physical_plane_class& plane_;
  std::vector<POX_plane_section>& sections_;
  vector_type0 equation_;
  std::uint8_t kind_ = 0;
  std::array<double, 2> limits_{};
  bool clamped_ = false;
  std::vector<double> positions_;
  doorsnedes_type contour_;
};

/// A section that lies on both sides of the centre plane becomes a port part and a starboard part after it.
void split_at_centre_line(std::vector<POX_plane_section>& sections) {
  // Going backwards keeps the places still to visit fixed while copies are inserted, and a new
  // starboard part is not visited again.
  for (std::size_t e = sections.size(); e-- > 0;) {
    POX_plane_section& entry = sections[e];
    std::stable_sort(
        entry.points.begin(), entry.points.end(),
        [](const POX_section_point& a, const POX_section_point& b) { return order_key(a.point) < order_key(b.point); });
    const auto port = std::any_of(entry.points.begin(), entry.points.end(),
                                  [](const POX_section_point& p) { return p.point.y < -centre_plane_margin; });
    const auto starboard = std::any_of(entry.points.begin(), entry.points.end(),
                                       [](const POX_section_point& p) { return p.point.y > centre_plane_margin; });
    // A section that touches port is marked port for now. If it also reaches starboard, this entry
    // remains the port part and the copy becomes side 0.
    entry.side = port ? 1 : 0;
    if (!port || !starboard) continue;
    const vector_type0 centre_plane = vector_make(0, 1, 0, 0);
    for (std::size_t j = 1; j < entry.points.size(); ++j) {
      const auto crossing = intersect_segment_plane(entry.points[j - 1].point, entry.points[j].point, centre_plane);
      if (!crossing) continue;
      POX_plane_section copy = entry;
      copy.side = 0;
      // The flag of the later point tells whether plate or a gap lies between the two. In a gap
      // neither part gets a point on the centre plane.
      const bool inside = entry.points[j].flag;
      copy.points.assign(entry.points.begin() + static_cast<std::ptrdiff_t>(j), entry.points.end());
      entry.points.resize(j);
      if (inside) {
        // The plane runs on across the centre line: both parts end at the crossing.
        copy.points.insert(copy.points.begin(), POX_section_point{crossing->point, nullptr, false});
        entry.points.push_back({crossing->point, nullptr, true});
      }
      sections.insert(sections.begin() + static_cast<std::ptrdiff_t>(e + 1), std::move(copy));
      break;
    }
  }
}

}  // namespace

// Planes with orientation 0, planes that are not interior and planes that split no node are left
// out.
std::vector<POX_plane_section> POX_scan_plane_sections(const POX_writer& writer) {
  std::vector<POX_plane_section> sections;
  for (std::int32_t i = 1; i <= FV_number_of_physical_planes(); ++i) {
    FV_physical_plane_class& plane = *FV_physical_plane(i);
    const vector_type0 equation = FV_absolute_plane_equation(plane);
    if (RV_plane_orientation(equation) == 0) continue;
    if (FV_plane_position_kind(plane) != plane_position::interior || plane.leaf_nodes.empty()) continue;
    plane_scan(plane, writer, sections).run();
  }
  // Splitting waits until the scans are done, because `run` compares and removes whole sections at
  // the end of the list.
  split_at_centre_line(sections);
  return sections;
}

void POX_write_plane_section_items(POX_writer& writer, const std::vector<POX_plane_section>& sections) {
  for (const POX_plane_section& section : sections)
    writer.write_item_line(section.plane->name, poseidon_plane_section_name(*section.plane), section.position(),
                           section.fa, section.side);
}

// A bounding plane is given by name when it is interior, and otherwise as "SHELL" or left blank.
// Without a plane the value is written in millimetres with two decimals, so 4.5 becomes "4500.00".
std::string POX_plane_point_text(double value, FV_physical_plane_class* plane, bool shell) {
  if (!plane) return fmt::format("{:3.2f}", value * 1000 + 0.0);  // a point on the centre plane has no sign
  if (FV_plane_position_kind(*plane) == plane_position::interior) return poseidon_plane_section_name(*plane);
  return shell ? "SHELL" : "";
}

void POX_write_plane_section_points(POX_writer& writer, const std::vector<POX_plane_section>& sections,
                                    std::int32_t hull_index_count) {
  for (std::size_t m = 0; m < sections.size(); ++m) {
    const POX_plane_section& section = sections[m];
    // The numbering continues after the hull's own entries: with 12 of those the first section
    // here is 13.
    const auto index = static_cast<std::int32_t>(m + 1) + hull_index_count;
    const auto point_record = [&](const POX_section_point& p, FV_physical_plane_class* z_plane,
                                  FV_physical_plane_class* y_plane, bool shell) {
      writer.begin_record();
      writer.add_integer_field("index", index);
      // The structural program counts y to port.
      writer.add_text_field("y", 12, POX_plane_point_text(-p.point.y, y_plane, shell));
      writer.add_text_field("z", 12, POX_plane_point_text(p.point.z, z_plane, shell));
      writer.add_integer_field("kontt", 1);
    };
    // The points are sorted from port to starboard, so a port part is written in reverse to run
    // from the centre outward like a starboard part.
    if (section.kind == POX_horizontal_plane && section.side == 1) {
      for (auto p = section.points.rbegin(); p != section.points.rend(); ++p)
        point_record(*p, nullptr, p->member_plane, true);
      continue;
    }
    // A horizontal plane is bounded sideways, so its member plane stands in y and z is a number; a
    // longitudinal plane has it the other way round. There "SHELL" is possible at the first,
    // lowest point alone, and a higher end at a plane that is not interior stays blank. Other
    // planes get plain coordinates.
    for (std::size_t k = 0; k < section.points.size(); ++k) {
      const POX_section_point& p = section.points[k];
      if (section.kind == POX_horizontal_plane)
        point_record(p, nullptr, p.member_plane, true);
      else if (section.kind == POX_longitudinal_plane)
        point_record(p, p.member_plane, nullptr, k == 0);
      else
        point_record(p, nullptr, nullptr, true);
    }
  }
}

}  // namespace sombrelk
