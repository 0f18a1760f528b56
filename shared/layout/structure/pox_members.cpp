/*
 * Turns the physical planes into member rows, by one of two routes. `write` has
 * `plane_member_rows` collect the plane's faces from the subdivision tree, find the layout planes
 * along their edges and write one or two rows for each. `write_plated_plane` looks at no faces: it
 * measures the plane's contour and lays standard plates over it. The `POX_plane_members` object
 * carries state between calls: side shells leave records that the bottom shell reads, so they must
 * be handled before the bottom, and a deck may fall back on the subcompartment chosen for an
 * earlier face. Both routes also name the stiffeners in the specification.
 */
#include "layout/structure/pox_members.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/text/translation.hpp"
#include "brep/model/walks.hpp"
#include "geom/line.hpp"
#include "geom/matrix.hpp"
#include "geom/polygon_clip.hpp"
#include "geom/ring.hpp"
#include "geom/sections.hpp"
#include "hull/bodies/facet_mesh.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/structure/pox_writer.hpp"
#include "layout/structure/structural_conversions.hpp"
#include "layout/structure/structural_data.hpp"
#include "layout/subdivision/detail/tree.hpp"
#include "layout/subdivision/layout_start.hpp"

namespace sombrelk {
namespace {

/// The compartment whose subcompartment list holds `part`, or none.
const CP_compartment_class* owning_compartment(const CP_subcompartment_class& part) {
  // The match is on the address of the held object, not on its GUID. The walk has no early exit,
  // so the last match would win.
  const CP_compartment_class* owner = nullptr;
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    for (const auto& held : compartment.subcompartments)
      if (held.get() == &part) owner = &compartment;
  });
  return owner;
}

/// Points and planes this near each other (m) coincide.
constexpr double same_place = 0.001;
/// A polyline point further than this (m) from the centre plane reaches that side.
constexpr double side_margin = 0.0005;
// The measuring lines in `write_plated_plane` run to this coordinate, far past any contour, so
// that their own ends never limit what is measured.
constexpr double beyond_the_ship = 1e10;
/// The thickness of a strip without a standard plate (mm).
constexpr double strip_thickness = 7.0;

/// Low and high ends are those nearest to and farthest from a point far below and to port.
const vector_type0 far_reference_point = vector_make(0, -10000, -10000);

// Enough for comparing distances; a caller that needs metres takes the root itself.
double squared_distance(const vector_type0& a, const vector_type0& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
}

// The equation need not have a unit normal, as the result is divided by its length. A zero normal
// gives the absolute constant term instead of a division by zero.
double distance_to_plane(const vector_type0& p, const vector_type0& plane) {
  const double n = std::hypot(plane.x, plane.y, plane.z);
  return n == 0 ? std::abs(plane.w) : std::abs(plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w) / n;
}

/// A face of a physical plane in the subdivision: its outline, and the subcompartments on its two sides.
struct plane_face {
  een_doorsnede_type outline;
  // Either side is null where the leaf there is missing or is not an owned leaf.
  const CP_subcompartment_class* subcompartment = nullptr;
  const CP_subcompartment_class* other_subcompartment = nullptr;
};

const CP_subcompartment_class* owner_of(const BSP_node_type* leaf) {
  return leaf && leaf->soort == BSP_soort_node::owned_leaf ? leaf->owner : nullptr;
}

/// The tolerance (m) of the clipper where a face is cut by the hull.
constexpr double hull_clip_tolerance = 1e-5;

/// The outlines of a face of a deck or bulkhead where the hull bounds it: the subdivision's spaces fill the box round
/// the ship, and the strip of a member is plate only within the hull. The face and the hull's section are both taken
/// in the plane's own (u, v), so that a plane along no axis is cut as one along an axis is. Each piece that the hull
/// leaves is a strip of its own; none where the face lies outside the hull.
std::vector<een_doorsnede_type> outlines_within_hull(const een_doorsnede_type& outline, const vector_type0& equation,
                                                     const Tpoly_polygon& hull) {
  // The fourth coordinate of 1 below makes the matrix shift the points as well as turn them. The
  // clipper then works on plain (u, v) pairs.
  const matrix_4x4 to_plane = transformation_matrix(equation).to_plane;
  Tpoly_vertex_list contour;
  for (const vector_type0& p : outline) {
    const vector_type0 in_plane = matrix_times_vector(to_plane, vector_make(p.x, p.y, p.z, 1));
    contour.vertices.push_back({in_plane.x, in_plane.y});
  }
  const Tpoly_polygon within =
      poly_polygon_clip_eps(clip_operation::intersection, Tpoly_polygon{{contour}}, hull, hull_clip_tolerance);
  std::vector<een_doorsnede_type> pieces;
  for (const Tpoly_vertex_list& piece : within.contours) {
    // A hole gives no strip of its own, and the piece round it keeps its outer outline. Fewer than
    // three vertices enclose no area.
    if (piece.hole || piece.vertices.size() < 3) continue;
    // One contour goes in, so the first outline that comes back is the piece, now in ship
    // coordinates again.
    pieces.push_back(doorsnedes_transform_by(equation, Tpoly_polygon{{piece}}).front());
  }
  return pieces;
}

/// The faces of the plane: those of the spaces on one side of each node that it splits (the ship's side for a plane
/// that bounds the ship), each with the subcompartment across it. A deck or bulkhead of the layout is cut by the hull.
std::vector<plane_face> faces_of_plane(FV_physical_plane_class& plane) {
  std::vector<plane_face> faces;
  const vector_type0 equation = FV_absolute_plane_equation(plane);
  const double length = std::hypot(equation.x, equation.y, equation.z);
  // Written as a negation so that a length that is not a number also stops here, before the
  // division by it below.
  if (!(length > 0)) return faces;
  const vector_type0 normal = vector_make(equation.x / length, equation.y / length, equation.z / length, 0);
  const bool bounds_ship = FV_is_extreme(plane);
  // The planes before `POX_first_layout_plane` bound the ship and are not cut. Without a layout
  // hull nothing is cut, and the faces keep their full outline.
  const bool within_hull = FV_index_of_physical_plane(&plane) >= POX_first_layout_plane && layout_hull();
  const Tpoly_polygon hull = within_hull ? LL_hull_section_polygon(equation) : Tpoly_polygon{};
  for (BSP_node_type* node : plane.leaf_nodes) {
    // Taking the spaces on one side means that a face between two spaces is found once; walking
    // both children would give each strip twice.
    BSP_node_type* side = bounds_ship ? node->positive_child.get() : node->negative_child.get();
    // The step goes to the side that was not walked: along the normal for an inner plane, whose
    // negative child is walked, and against it for a plane that bounds the ship. One centimetre is
    // ten times `same_place`, so the probe clearly leaves the plane.
    const double across = bounds_ship ? -0.01 : 0.01;
    BSP_for_each_node(side, [&](BSP_node_type& leaf) {
      if (!leaf.is_leaf() || leaf.soort == BSP_soort_node::outside_leaf || !leaf.space_solid.solid) return;
      for (const face_type* face : faces_of(leaf.space_solid.solid.get())) {
        if (!face->outer_loop()) continue;
        plane_face found;
        vector_type0 centre = vector_zero();
        bool on = true;
        for (const halfedge_type* h : halfedges_of(face->outer_loop())) {
          const vector_type0& p = h->vertex->point;
          // One vertex more than 1 mm off the plane rules the face out, so the other walls of the
          // space, which merely touch the plane along an edge, are dropped.
          on = on && distance_to_plane(p, equation) < same_place;
          found.outline.push_back(p);
          centre = vector_make(centre.x + p.x, centre.y + p.y, centre.z + p.z);
        }
        if (!on || found.outline.size() < 3) continue;
        // The probe point starts from the mean of the vertices, not from the centroid of the area.
        const double n = static_cast<double>(found.outline.size());
        const vector_type0 beyond = vector_make(centre.x / n + across * normal.x, centre.y / n + across * normal.y,
                                                centre.z / n + across * normal.z);
        found.subcompartment = owner_of(&leaf);
        // The search starts at the root of the whole tree, because the space across the plane can
        // lie under quite another branch than this node.
        found.other_subcompartment = owner_of(BSP_descend_to_leaf(BSP_tree_root.get(), beyond));
        if (!within_hull) {
          faces.push_back(std::move(found));
          continue;
        }
        for (een_doorsnede_type& piece : outlines_within_hull(found.outline, equation, hull)) {
          // The pieces of one face share its two subcompartments, so each starts as a copy and
          // differs in the outline alone.
          plane_face strip = found;
          strip.outline = std::move(piece);
          faces.push_back(std::move(strip));
        }
      }
    });
  }
  return faces;
}

/// The subcompartment above a deck face: the one whose centre lies higher, or the one there is.
const CP_subcompartment_class* upper_subcompartment(const plane_face& face, const CP_subcompartment_class* previous) {
  // `previous` comes back when neither side has an owner, or when both have one but a shape is
  // missing. With heights of 4.5 and 9 the second wins; equal heights also give the second.
  const CP_subcompartment_class* a = face.subcompartment;
  const CP_subcompartment_class* b = face.other_subcompartment;
  if (!a) return b ? b : previous;
  if (!b) return a;
  if (!a->shape || !b->shape) return previous;
  // The height is the vertical moment over the volume. No solid or no volume counts as height 0,
  // which avoids a division by zero.
  const auto height = [](const CP_subcompartment_class& s) {
    if (!s.net_solid.solid) return 0.0;
    const volume_moments m = solid_volume_and_centroid(*s.net_solid.solid);
    return m.volume == 0 ? 0.0 : m.vertical / m.volume;
  };
  return height(*a) > height(*b) ? a : b;
}

// The four corners of a strip. "Low" and "high" follow the distance from `far_reference_point`, so
// on a flat deck the low ends are those to port.
struct face_ends {
  vector_type0 low_aft;
  vector_type0 high_aft;
  vector_type0 low_fore;
  vector_type0 high_fore;
};

}  // namespace

/// The rows of one plane's faces.
class plane_member_rows {
 public:
  // The index is dereferenced at once, so it must be a valid place in the list;
  // `POX_plane_members::write` checks that first.
  plane_member_rows(POX_plane_members& members, std::int32_t index, bool write)
      : members_(members), writer_(members.writer_), index_(index), write_(write), plane_(*FV_physical_plane(index)) {}

  // For each face this finds the corners at its aftmost and foremost x, looks up the layout planes
  // along the low edge (`a`) and the high edge (`b`), and then decides how many rows the face
  // needs and for which side.
  void run() {
    const std::vector<plane_face> faces = faces_of_plane(plane_);
    for (const plane_face& face : faces) {
      face_ = &face;
      const een_doorsnede_type& line = face.outline;
      // Starting values beyond any ship position, so that the first vertex replaces both.
      double xmin = 10000;
      double xmax = -10000;
      for (const vector_type0& p : line) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
      }
      face_ends ends;
      std::tie(ends.low_aft, ends.high_aft) = end_points(line, xmin);
      std::tie(ends.low_fore, ends.high_fore) = end_points(line, xmax);
      FV_physical_plane_class* a = edge_plane(ends.low_fore, ends.low_aft);
      FV_physical_plane_class* b = edge_plane(ends.high_fore, ends.high_aft);
      // A side shell that no layout plane bounds below gets no row. Its stretch and upper plane
      // are kept for the bottom shell, also when `write` is false, so a pass without output still
      // prepares the bottom.
      if ((index_ == POX_port_shell || index_ == POX_starboard_shell) && !a) {
        members_.side_shells_.push_back({xmin, xmax, index_, b});
        continue;
      }
      if (index_ == POX_bottom_shell) {
        // Where the bottom meets a side shell that no inner plane bounds, the bottom's edge is the side shell's.
        for (const auto& record : members_.side_shells_) {
          // The record counts when both its ends agree with this face within 1 mm. It fills an
          // edge that has no plane yet: the port shell serves the low edge, the starboard shell
          // the high edge.
          if (std::abs(record.aft - xmin) >= same_place || std::abs(record.fore - xmax) >= same_place) continue;
          if (!a && record.plane_index == POX_port_shell) a = record.high_edge_plane;
          if (!b && record.plane_index == POX_starboard_shell) b = record.high_edge_plane;
        }
      }
      xmin_ = xmin;
      xmax_ = xmax;
      // The low ends lie to port, where y is negative. A strip from y = -8 to 8 passes the test
      // and gives two rows; one from -8 to 0 gives a single row.
      const bool both_sides = std::min(ends.low_aft.y, ends.low_fore.y) < -same_place &&
                              std::max(ends.high_aft.y, ends.high_fore.y) > same_place;
      if (both_sides && index_ == POX_bottom_shell) {
        // Each half of the bottom keeps the plane on its own outer edge and none at the other end.
        // `reference_text` then writes "begin" for the end at or across the centre plane. For y =
        // -8 to 8 the port row is turned round, starts with "begin" and ends at `a`.
        row(ends, a, nullptr, false);
        row(ends, nullptr, b, true);
      } else if (both_sides) {
        row(ends, a, b, false);
        row(ends, a, b, true);
      } else {
        // The sign of the summed y picks the side: -8 and -2 give -10, so port. A strip on the
        // centre plane sums to 0 and counts as starboard.
        row(ends, a, b, ends.low_aft.y + ends.high_aft.y >= 0);
      }
    }
  }

 private:
  // The start values are reversed, `low` far from the reference point and `high` close to it, so
  // the first vertex at this x replaces both. Where the outline comes to a tip at this x, both
  // ends are that one vertex.
  static std::pair<vector_type0, vector_type0> end_points(const een_doorsnede_type& line, double x) {
    vector_type0 low = vector_make(x, 10000, 10000);
    vector_type0 high = vector_make(x, -10000, -10000);
    for (const vector_type0& p : line) {
      if (std::abs(p.x - x) >= same_place) continue;
      if (squared_distance(p, far_reference_point) < squared_distance(low, far_reference_point)) low = p;
      if (squared_distance(high, far_reference_point) < squared_distance(p, far_reference_point)) high = p;
    }
    return {low, high};
  }

  /// The plane of the layout along which the face's edge from `a` to `b` runs: one that holds both and bounds the
  /// face there, the last of the list.
  FV_physical_plane_class* edge_plane(const vector_type0& a, const vector_type0& b) const {
    // The shell and the main deck stand before the layout planes and are never returned, so null
    // means that no layout plane bounds this edge.
    FV_physical_plane_class* found = nullptr;
    for (std::int32_t i = POX_first_layout_plane; i <= FV_number_of_physical_planes(); ++i) {
      FV_physical_plane_class& other = *FV_physical_plane(i);
      if (&other == &plane_) continue;
      const vector_type0 equation = FV_absolute_plane_equation(other);
      // Both ends must be within 1 mm of the plane's unbounded equation. That alone would also
      // accept a plane whose plate lies elsewhere in the ship, which `reaches` rules out.
      if (distance_to_plane(a, equation) < same_place && distance_to_plane(b, equation) < same_place &&
          reaches(other, a, b))
        found = &other;
    }
    return found;
  }

  /// Whether the plane's contour holds the edge's middle, so that the plane is there to bound the face.
  static bool reaches(FV_physical_plane_class& plane, const vector_type0& a, const vector_type0& b) {
    const vector_type0 middle = point_between(a, b, 0.5);
    const vector_type0 equation = FV_absolute_plane_equation(plane);
    // A middle on the boundary of a ring counts as held, since a plane often ends exactly at the
    // edge it bounds.
    for (const een_doorsnede_type& ring : FV_plane_contour_polygon(plane, plane_contour_mode::whole_extent))
      if (point_in_polygon(middle, ring, equation, point_projection::onto_plane) != ring_location::outside) return true;
    return false;
  }

  // How one end of a strip is written: by coordinates for a layout plane, by the name of the
  // bounding plane for the shell where there is one, and otherwise by "begin", "end" or a
  // coordinate. Coordinates are in whole millimetres with y positive to port, so y = -4.5 and z =
  // 9 become "P=4500;9000".
  std::string reference_text(FV_physical_plane_class* plane, const vector_type0& point, bool side,
                             bool no_edges) const {
    const double yy = std::round(-(point.y * 1000));
    const std::string y_text = POX_whole_text(yy);
    const std::string z_text = POX_whole_text(point.z * 1000);
    // True for a point on the centre plane or across it from the side being written. `yy` has its
    // sign turned, so for starboard this means y at or below 0.
    const bool on_side = (side && yy >= 0) || (!side && yy <= 0);
    if (index_ >= POX_first_layout_plane) return "P=" + y_text + ";" + z_text;
    // This comparison leans on the numerical order of the plane constants: indices up to
    // `POX_bottom_shell` may name their bounding plane.
    if (index_ <= POX_bottom_shell && plane) return poseidon_plane_section_name(*plane);
    const vector_type0& low = ship_extents.minimum;
    const vector_type0& high = ship_extents.maximum;
    switch (index_) {
      case POX_port_shell:
      case POX_starboard_shell:
        if (std::abs(point.z - low.z) < same_place) return "begin";
        if (std::abs(point.z - high.z) < same_place) return "end";
        return "Z=" + z_text;
      case POX_bottom_shell:
        if (on_side) return "begin";
        // A bottom that no plane bounds runs on to its own end, so no coordinate is written.
        if (no_edges) return "end";
        return "Y=" + y_text;
      case POX_main_deck:
        // The outer edge is tested before the centre: ship's maximum y for starboard, minimum y
        // for port.
        if (std::abs(point.y - (side ? high.y : low.y)) < same_place) return "end";
        if (on_side) return "begin";
        return "Y=" + y_text;
      default:
        return "";
    }
  }

  std::string deck_load_reference(const std::string& member) {
    if (RV_plane_orientation(FV_absolute_plane_equation(plane_)) != 2) return "";
    // The choice is stored, so that a later face without a clear upper subcompartment can reuse
    // it.
    members_.deck_load_subcompartment_ = upper_subcompartment(*face_, members_.deck_load_subcompartment_);
    const CP_subcompartment_class* chosen = members_.deck_load_subcompartment_;
    if (!chosen) return "";
    std::string reference;
    const poseidon_specification_type& data = *writer_.specification;
    for (std::int32_t l = 1; l <= data.deckload_count; ++l) {
      const poseidon_deckload_type& load = data.deckloads[l];
      if (load.subcompartment != chosen->GUID) continue;
      // A load that names a deck must name this one. A load that names none applies where `member`
      // is empty, as `row` leaves it for the main deck. When several loads fit, the last in the
      // list is written.
      if (load.deck_plane == plane_.GUID || (GUID_is_null(load.deck_plane) && member.empty()))
        reference = "C" + std::to_string(load.poseidon_ID);
    }
    if (reference.empty()) {
      // Otherwise the liquid of a compartment that the structural program fills rests on the deck.
      const CP_compartment_class* owner = owning_compartment(*chosen);
      if (owner && owner->filled_in_Poseidon) reference = "C" + std::to_string(CP_index_of_compartment(*owner));
    }
    return reference;
  }

  // `ends` comes by value because it is trimmed and swapped here, while `run` may pass the same
  // corners a second time for the other side. The plane's index settles the member name, the
  // letter and the direction; the fields then follow in fixed order.
  void row(face_ends ends, FV_physical_plane_class* a, FV_physical_plane_class* b, bool side) {
    // Nothing below happens without `write`: no record, no stiffener names and no change of the
    // remembered subcompartment.
    if (!write_ || RV_reference_plane_orientation(plane_.plane_definition) == 0) return;
    std::string member;
    std::string item;
    bool letter = side;
    bool swap = false;
    switch (index_) {
      case POX_port_shell:
      case POX_starboard_shell:
        member = "SHELL";
        // A side shell strip is to start at its lower end, whichever end is nearer the reference
        // point.
        swap = ends.low_aft.z > ends.high_aft.z;
        letter = index_ == POX_starboard_shell;
        break;
      case POX_bottom_shell:
        member = "SHELL";
        // The strip is to run outward from the centre. To port, y = -8 to -2 has its low end
        // outside, so it is swapped and starts at -2; the same strip to starboard stays as it is.
        swap = (side && ends.low_aft.y > ends.high_aft.y) || (!side && ends.low_aft.y < ends.high_aft.y);
        break;
      case POX_main_deck:
        // On the main deck the letter is the opposite of that on the bottom: "L" for port. The
        // port strip is always turned so that it starts at the centre.
        letter = !side;
        swap = !side;
        break;
      default:
        member = poseidon_plane_section_name(plane_);
        item = plane_.name;
        // Trimming must come before the swap, because it relies on the low end being the one to
        // port.
        trim_at_centre_plane(ends, side);
        // The 1 mm margin keeps a longitudinal bulkhead, whose ends share one y, from being turned
        // by rounding.
        if (!side) swap = ends.high_aft.y - same_place > ends.low_aft.y;
        members_.assign_member_names(plane_, member);
        break;
    }
    // The planes change places together with the corners, so that `a` still belongs to the start
    // of the strip and `b` to its end.
    if (swap) {
      std::swap(a, b);
      std::swap(ends.low_aft, ends.high_aft);
      std::swap(ends.low_fore, ends.high_fore);
    }
    const bool no_edges = !a && !b;
    writer_.begin_record();
    writer_.add_frame_field("pframeno", xmin_);
    writer_.add_text_field("pfunele", 6, member);
    writer_.add_text_field("pitem", 20, item);
    writer_.add_text_field("pstart", 24, reference_text(a, ends.low_aft, side, no_edges));
    writer_.add_text_field("pml", 8, letter ? "L" : "R");
    writer_.add_text_field("psym", 4, side ? "S" : "P");
    writer_.add_text_field("pdc", 14, deck_load_reference(member));
    writer_.add_text_field("pattr", 20, "");
    writer_.add_text_field("pend", 24, reference_text(b, ends.high_aft, side, no_edges));
    writer_.add_real_field("ptmin", strip_thickness);
    writer_.add_integer_field("ptmat", 1);
    writer_.add_frame_field("pendframeno", xmax_);
    writer_.add_text_field("pattr2", 12, "");
    writer_.add_text_field("pattr3", 12, "");
    writer_.add_real_field("tvoladd", 0);
    writer_.add_real_field("trenewable", 0);
    // The same two planes are paired with the forward corners here, so a strip whose edges are
    // given by coordinates can taper between its frames.
    writer_.add_text_field("pstarte", 24, reference_text(a, ends.low_fore, side, no_edges));
    writer_.add_text_field("pende", 24, reference_text(b, ends.high_fore, side, no_edges));
    writer_.add_text_field("pitem2", 64, "");
    writer_.add_integer_field("pdescrid", 0);
  }

  /// A strip across the centre plane starts there on the side it is written for.
  static void trim_at_centre_plane(face_ends& ends, bool side) {
    // The crossing is sought on the diagonal from the low aft to the high fore corner. Its x lies
    // somewhere along the strip, which does no harm, as `reference_text` reads y and z alone. A
    // starboard row gets a new low end, a port row a new high end.
    const auto crossing = intersect_segment_plane(ends.low_aft, ends.high_fore, vector_make(0, 1, 0, 0));
    if (!crossing) return;
    (side ? ends.low_aft : ends.high_aft) = crossing->point;
  }

  POX_plane_members& members_;
  POX_writer& writer_;
  std::int32_t index_;
  bool write_;
  FV_physical_plane_class& plane_;
  // Points into the list that `run` holds, so it is valid while that loop is running.
  const plane_face* face_ = nullptr;
  double xmin_ = 0;
  double xmax_ = 0;
};

// Places count from 1, and a place outside the list is ignored without a message.
void POX_plane_members::write(std::int32_t plane_index, bool write) {
  if (plane_index < 1 || plane_index > FV_number_of_physical_planes()) return;
  plane_member_rows(*this, plane_index, write).run();
}

// Changes the stiffeners in the specification itself. A stiffener on the shell or the main deck
// gets its name whichever plane is passed; one on another plane is left untouched. Repeating the
// call with the same plane and name gives the same result.
void POX_plane_members::assign_member_names(const FV_physical_plane_class& plane, const std::string& name) {
  const int orientation = RV_reference_plane_orientation(plane.plane_definition);
  poseidon_specification_type& data = *writer_.specification;
  const auto assign = [&](poseidon_member_stiffeners_type& stiffener) {
    if (stiffener.stiffened_member == plane.GUID) {
      stiffener.member_name = name;
      if (orientation == 1) stiffener.member_kind = 3;
      if (orientation == 2) stiffener.member_kind = 2;
    } else if (stiffener.stiffened_member == shell_plane_GUID) {
      stiffener.member_name = "SHELL";
      stiffener.member_kind = 0;
    } else if (stiffener.stiffened_member == main_deck_plane_GUID) {
      stiffener.member_name = "Tdeck";
      stiffener.member_kind = 1;
    }
  };
  for (std::int32_t s = 1; s <= data.longitudinal_stiffener_count; ++s) assign(data.longitudinal_stiffeners[s]);
  for (std::int32_t s = 1; s <= data.transverse_stiffener_count; ++s) assign(data.transverse_stiffeners[s]);
}

// Divides the plane lengthwise into stretches of one plate length, and each stretch into plates of
// one breadth. Everything that can stop the work is checked before the first line is written, so a
// plane is never left half plated.
void POX_plane_members::write_plated_plane(const poseidon_plate_type& plate) {
  FV_physical_plane_class* plane = FV_find_physical_plane_by_GUID(FV_physical_plane_list, plate.plate_id, false);
  if (!plane) return;
  const int orientation = RV_reference_plane_orientation(plane->plane_definition);
  // Planes of another orientation are passed over silently, unlike a plate without dimensions,
  // which gives a message.
  if (orientation != 1 && orientation != 2) return;
  const double length = plate.standard_plate_dimensions.x;
  const double breadth = plate.standard_plate_dimensions.y;
  if (!(length > 0 && breadth > 0)) {
    writer_.add_message(translate_sentence(
        "The standard plate \"$s\" has no length or no breadth, so no plates are laid on it.", {plate.name}));
    return;
  }
  const std::string name = poseidon_plane_section_name(*plane);
  const doorsnedes_type contour = FV_plane_contour_polygon(*plane, plane_contour_mode::whole_extent);
  const bounding_box extent = polygon_bounding_box(contour);
  bool port = false;
  bool starboard = false;
  // Vertices within 0.5 mm of the centre plane set neither flag, so a bulkhead on the centre plane
  // belongs to no side here.
  for (const een_doorsnede_type& ring : contour) {
    for (const vector_type0& p : ring) {
      port = port || p.y < -side_margin;
      starboard = starboard || p.y > side_margin;
    }
  }
  // Measures from the start of the first piece to the end of the last, so gaps in between are
  // included. A line that misses the contour gives 0.
  const auto extent_along = [&](const vector_type0& from, const vector_type0& to) {
    const doorsnedes_type pieces = polygon_line_sections(from, to, contour);
    if (pieces.empty() || pieces.front().empty() || pieces.back().size() < 2) return 0.0;
    return std::sqrt(squared_distance(pieces.front().front(), pieces.back()[1]));
  };
  const auto letter = [&](std::uint8_t side) {
    // Being on the port side reverses the letter: a moulded line at the right or top gives "L" to
    // starboard and "R" to port, and any other gives the reverse.
    const bool marked = plate.moulded_line == moulded_line_type::right || plate.moulded_line == moulded_line_type::top;
    return marked != (side == 1) ? 'L' : 'R';
  };
  const auto rows = [&](double a, double b, double measure, std::uint8_t side) {
    // The first plate is open below and the last open above, so the outer plates need not match
    // the contour exactly. With a breadth of 2 and a count of 3 the limits are open to 2, 2 to 4,
    // and 4 to open. A count of 0 or 1 still gives one plate, open at both ends.
    const std::int32_t count = POX_piece_count(measure, breadth).value_or(0);
    double low = -POX_open_plate_end;
    double high = 0;
    for (std::int32_t k = 1; k < count; ++k) {
      high += breadth;
      writer_.write_plate_line(name, a, b, low, high, side, letter(side));
      low = high;
    }
    writer_.write_plate_line(name, a, b, low, POX_open_plate_end, side, letter(side));
  };
  // Both counts are tried on the full extent first. A missing count stops the whole plane here,
  // where a message can still be given instead of a partial plating.
  const std::optional<std::int32_t> along = POX_piece_count(extent.maximum.x - extent.minimum.x, length);
  const std::optional<std::int32_t> across =
      POX_piece_count(std::max(extent.maximum.y - extent.minimum.y, extent.maximum.z - extent.minimum.z), breadth);
  if (!along || !across) {
    writer_.add_message(translate_sentence(
        "The plane \"$s\" would take more standard plates than the file can take, so none are laid on it.",
        {plane->name}));
    return;
  }
  const std::int32_t stretches = *along;
  double a = extent.minimum.x;
  if (orientation == 1) {
    // A plane wholly to port gets 1; one to starboard or on the centre plane gets 0.
    const std::uint8_t side = port && !starboard ? 1 : 0;
    const auto height_at = [&](double x) {
      return extent_along(vector_make(x, extent.maximum.y, -beyond_the_ship),
                          vector_make(x, extent.maximum.y, beyond_the_ship));
    };
    // Heights are taken 1 mm inside each stretch, because a line exactly along the contour's end
    // edge is a doubtful crossing. The height at one stretch's end serves as the start height of
    // the next.
    double h_a = height_at(a + same_place);
    for (std::int32_t s = 1; s <= stretches; ++s) {
      // The last stretch is cut off at the plane's end: from 0 to 25 with plates of 10 the
      // stretches end at 10, 20 and 25.
      const double b = std::min(a + length, extent.maximum.x);
      const double h_b = height_at(b - same_place);
      // The greater height sets the count, so that the plates also cover the taller end of a
      // sloping stretch.
      rows(a, b, std::max(h_a, h_b), side);
      h_a = h_b;
      a = b;
    }
  } else {
    // The value 2 means both sides and is used within this branch alone; the loop below splits it
    // into 1 and then 0.
    const std::uint8_t side = port && starboard ? 2 : port ? 1 : 0;
    // The half width is measured from the centre plane outward at the plane's greatest height, so
    // each side gets its own plate count.
    const auto half_width_at = [&](double x, std::uint8_t s) {
      const double z = extent.maximum.z;
      return s == 0 ? extent_along(vector_make(x, 0, z), vector_make(x, beyond_the_ship, z))
                    : extent_along(vector_make(x, -beyond_the_ship, z), vector_make(x, 0, z));
    };
    for (std::int32_t s = 1; s <= stretches; ++s) {
      const double b = std::min(a + length, extent.maximum.x);
      for (const std::uint8_t each : side == 2 ? std::vector<std::uint8_t>{1, 0} : std::vector<std::uint8_t>{side})
        rows(a, b, std::max(half_width_at(a, each), half_width_at(b, each)), each);
      a = b;
    }
  }
  // Reached once the plates are laid; a plane given up earlier leaves the stiffener names as they
  // were.
  assign_member_names(*plane, name);
}

}  // namespace sombrelk
