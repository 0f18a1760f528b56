/*
 * Turns the faces of each compartment's net solid into numbered panels while writing them to a
 * text report. A face on a plane that is not interior becomes a panel as it stands. For an
 * interior plane the subdivision tree is searched beyond that plane, and the overlap of the face
 * with a space found there gives the outline. The panel set owns the panels and is consulted while
 * they are made, so that two neighbours share one. The prepare step must have linked the faces to
 * tree nodes first, because unlinked faces are passed over.
 */
#include "layout/exports/detail/compartment_panels.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "brep/geometry/face_planes.hpp"
#include "brep/model/walks.hpp"
#include "geom/matrix.hpp"
#include "geom/plane.hpp"
#include "geom/polygon_clip.hpp"
#include "layout/compartments/detail/compartment_solids.hpp"
#include "layout/subdivision/detail/tree.hpp"
#include "layout/subdivision/layout_start.hpp"

namespace sombrelk {
namespace {

/// m²: facets that share less than this give no panel.
constexpr double overlap_area_threshold = 0.001;
/// m: the clipper's tolerance in the plane.
constexpr double polygon_tolerance = 1e-5;
/// m²: a crossing of the centre plane this close (squared) to a vertex of a facet is a corner of the panel.
constexpr double vertex_coincidence = 1e-6;
/// m²: points of an outline this close (squared) to their predecessor are one.
constexpr double duplicate_point = 1e-8;
/// m: a vertex farther than this from a plane lies on one side of it.
constexpr double side_tolerance = 0.001;
/// Of a crossing at a fraction this close to 0 or 1 of its side, the corner is there already.
constexpr double fraction_tolerance = 1e-5;
/// Parallel to one of the extreme planes.
constexpr double parallel_cosine = 0.999999;
constexpr std::int32_t extreme_planes = 6;

// Returned by reference for a plane or compartment without panels, so that a lookup need not add
// an empty entry to a map.
const std::vector<compartment_panel*> no_panels;

/// The plane with its normal of unit length.
vector_type0 unit_plane(const vector_type0& plane) {
  // The fourth coefficient is divided too, so that plane_value gives metres and can be held
  // against the side tolerance: (0, 2, 0, -6) becomes (0, 1, 0, -3). A plane without a normal
  // comes back unchanged, which avoids dividing by zero.
  const double length = std::sqrt(plane.x * plane.x + plane.y * plane.y + plane.z * plane.z);
  if (length == 0) return plane;
  vector_type0 unit = plane;
  for (int i = 0; i < 4; ++i) unit[i] /= length;
  return unit;
}

// The cast is unchecked: the face's first auxiliary reference must hold a tree node or null, as
// the linking in prepare_compartment_for_panels leaves it.
BSP_node_type* node_of(const face_type& face) { return static_cast<BSP_node_type*>(face.aux_ref_1()); }

/// Whether every vertex of the face's outer loop lies within the side tolerance of the plane.
bool face_lies_on(const face_type& face, const vector_type0& plane) {
  // A face without an outer loop never lies on a plane, so overlap can use the loop of a face that
  // passed this test.
  if (!face.outer_loop()) return false;
  for (const halfedge_type* h : halfedges_of(face.outer_loop()))
    if (std::abs(plane_value(plane, h->vertex->point)) > side_tolerance) return false;
  return true;
}

/// On which side of the plane the solid lies: the last vertex off the plane decides; 0 when none is.
int side_of_solid(const solid_type& solid, const vector_type0& plane) {
  int side = 0;
  for (const vertex_type* v : vertices_of(&solid)) {
    const double d = plane_value(plane, v->point);
    if (d > side_tolerance) side = 1;
    if (d < -side_tolerance) side = -1;
  }
  return side;
}

/// The number of steps from `from` up to `to`; none when `to` is no ancestor of it.
std::optional<int> steps_up(const BSP_node_type* from, const BSP_node_type* to) {
  // A node is 0 steps from itself and its grandparent is 2 away. A null `from` gives no value, so
  // a point without a leaf needs no separate test.
  int steps = 0;
  for (const BSP_node_type* n = from; n; n = n->parent, ++steps)
    if (n == to) return steps;
  return std::nullopt;
}

CP_compartment_class* compartment_of_space(const BSP_node_type& node) {
  return node.soort == BSP_soort_node::owned_leaf ? CP_compartment_of_subcompartment(node.owner) : nullptr;
}

// The pair matches in either order, because both compartments come past the same plane: after A
// has made the panel (A, B), the report of B finds it and makes no second one. A null `b` matches
// a panel of `a` with no compartment on the other side.
bool has_panel_between(const panel_set& panels, const FV_physical_plane_class& plane, const CP_compartment_class* a,
                       const CP_compartment_class* b) {
  return std::ranges::any_of(panels.of_plane(plane), [&](const compartment_panel* p) {
    return (p->compartment == a && p->other_compartment == b) || (p->compartment == b && p->other_compartment == a);
  });
}

/// Puts the points where each polyline crosses the centre plane into it, where they are corners of either facet.
void insert_centre_plane_crossings(doorsnedes_type& sections, const face_type& f, const face_type& g) {
  std::vector<vector_type0> corners;
  for (const face_type* face : {&f, &g})
    if (face->outer_loop())
      for (const halfedge_type* h : halfedges_of(face->outer_loop())) corners.push_back(h->vertex->point);
  for (een_doorsnede_type& polyline : sections) {
    een_doorsnede_type rebuilt;
    for (std::size_t i = 0; i < polyline.size(); ++i) {
      // The last point is paired with the first, since the outline is closed. Both references stay
      // valid because the new points go into a separate list.
      const vector_type0& a = polyline[i];
      const vector_type0& b = polyline[(i + 1) % polyline.size()];
      rebuilt.push_back(a);
      if ((a.y < 0) == (b.y < 0) || a.y == b.y) continue;
      // The fraction of the side at which y is zero: from y = -2 to y = 6 it is -2 / -8 = 0.25.
      // The test above has ruled out equal y, so the divisor is not zero.
      const double t = a.y / (a.y - b.y);
      if (t <= fraction_tolerance || t >= 1 - fraction_tolerance) continue;
      vector_type0 crossing = vector_add(a, vector_scale(vector_subtract(b, a), t));
      // Set to exactly zero, so that no rounding residue puts the point beside the centre plane.
      crossing.y = 0;
      if (std::ranges::any_of(corners,
                              [&](const auto& c) { return point_distance_squared(c, crossing) < vertex_coincidence; }))
        rebuilt.push_back(crossing);
    }
    polyline = std::move(rebuilt);
  }
}

/// Drops every point that lies on its predecessor, the first compared with the last.
void remove_repeated_points(doorsnedes_type& sections) {
  for (een_doorsnede_type& polyline : sections) {
    een_doorsnede_type kept;
    for (std::size_t i = 0; i < polyline.size(); ++i) {
      // The comparison is with the predecessor in the old outline, even if that point was dropped.
      // In P0 P1 P2 P0 the first P0 goes and the last stays, which leaves P1 P2 P0.
      const vector_type0& previous = polyline[(i + polyline.size() - 1) % polyline.size()];
      if (polyline.size() > 1 && point_distance_squared(polyline[i], previous) < duplicate_point) continue;
      kept.push_back(polyline[i]);
    }
    polyline = std::move(kept);
  }
}

/// The facet report of one compartment, and its panels.
class facet_reporter {
 public:
  facet_reporter(panel_set& panels, bool with_subcompartments, const report_sink& report,
                 const point_record_lookup& point_records)
      : panels_(panels), with_subcompartments_(with_subcompartments), report_(report), point_records_(point_records) {}

  void report(CP_compartment_class& c) {
    line("");
    line("Compartiment : " + std::string(c.name));
    const solid_type* solid = c.net_solid.solid.get();
    if (!solid) return;
    line("    Begrenzende facetten");
    for (const face_type* f : faces_of(solid)) {
      BSP_node_type* node = node_of(*f);
      if (!node) continue;
      line("        Facet");
      FV_physical_plane_class* p = node->physical_plane;
      if (!p) continue;
      line("            Onderdeel van vlak " + p->name);
      // Only an interior plane can have another compartment beyond it; a facet on any other plane
      // is an outer boundary and takes its own loop as outline.
      if (FV_plane_position_kind(*p) == plane_position::interior) {
        report_other_side(c, *f, *node, *p);
      } else {
        CP_subcompartment_class* s = with_subcompartments_ ? nearest_subcompartment(c, *node) : nullptr;
        compartment_panel& panel = panels_.new_panel(*p, c, nullptr, s, nullptr, f);
        if (f->outer_loop()) panel.sections = LL_loop_to_sections(f->outer_loop());
      }
      report_vertices(*f);
    }
  }

 private:
  void line(const std::string& text) const {
    if (report_) report_(text);
  }

  /// The subcompartment of `c` whose space lies the fewest steps below `node`; the first of equals.
  static CP_subcompartment_class* nearest_subcompartment(CP_compartment_class& c, const BSP_node_type& node) {
    CP_subcompartment_class* nearest = nullptr;
    int fewest = std::numeric_limits<int>::max();
    for (const auto& s : c.subcompartments) {
      // Counts from the leaf that holds the subcompartment's point up to the facet's node. A
      // subcompartment elsewhere in the tree gives no value and is skipped.
      const std::optional<int> steps = steps_up(BSP_leaf_containing_point(BSP_tree_root.get(), *s), &node);
      if (steps && *steps < fewest) {
        fewest = *steps;
        nearest = s.get();
      }
    }
    return nearest;
  }

  void report_vertices(const face_type& f) const {
    line("            Vertexnummer (in volgorde)");
    if (!point_records_ || !f.outer_loop()) return;
    for (const halfedge_type* h : halfedges_of(f.outer_loop())) {
      const panel_point_record* record = point_records_(*h->vertex);
      if (!record) continue;
      const vector_type0& v = h->vertex->point;
      std::string text = fmt::format("{:16}{:10.3f}{:10.3f}{:10.3f}", "", v.x, v.y, v.z);
      if (record->global_number == 0)
        text += "  Noglobal";
      else
        text += fmt::format("{:10d}{:10.4f}{:10.4f}{:10.4f}", record->global_number, record->x, record->y, record->z);
      line(text);
    }
  }

  void report_other_side(CP_compartment_class& c, const face_type& f, BSP_node_type& node, FV_physical_plane_class& p) {
    // The climb does not stop at the first match: the same plane may divide the tree at several
    // nodes of the path, and the highest has the most of the far side under its child.
    BSP_node_type* ancestor = &node;
    for (BSP_node_type* n = &node; n; n = n->parent)
      if (n->physical_plane == &p) ancestor = n;
    const vector_type0 plane = unit_plane(BSP_node_equation(*ancestor));
    std::vector<CP_compartment_class*> others;
    for (const auto& s : c.subcompartments) {
      BSP_node_type* space = BSP_leaf_containing_point(BSP_tree_root.get(), *s);
      if (!space || !space->space_solid.solid) continue;
      const int side = side_of_solid(*space->space_solid.solid, plane);
      // A space on the positive side looks for neighbours under the negative child and the other
      // way round. A solid with no vertex off the plane has no side and is skipped.
      BSP_node_type* opposite = side > 0   ? ancestor->negative_child.get()
                                : side < 0 ? ancestor->positive_child.get()
                                           : nullptr;
      if (!opposite) continue;
      // A face on the plane only shows that this space touches it; the clipping uses the net
      // solid's facet `f`. Several such faces repeat the search without harm, since neighbours and
      // panels already found are not entered again.
      for (const face_type* own : faces_of(space->space_solid.solid.get())) {
        if (!face_lies_on(*own, plane)) continue;
        BSP_for_each_node(opposite, [&](BSP_node_type& n) { overlap(c, *s, f, p, plane, n, others); });
      }
    }
    for (const CP_compartment_class* other : others)
      line("Compartiment aan de andere kant van dit facet: " + std::string(other->name));
  }

  void overlap(CP_compartment_class& c, CP_subcompartment_class& s, const face_type& f, FV_physical_plane_class& p,
               const vector_type0& plane, BSP_node_type& n, std::vector<CP_compartment_class*>& others) {
    // Only leaves carry spaces to compare. A neighbour in the same compartment is passed over
    // below, because the plane between them bounds nothing.
    if (!n.is_leaf() || n.owner == &s || !n.space_solid.solid) return;
    CP_compartment_class* other = compartment_of_space(n);
    if (other == &c) return;
    // Both facets are brought into the plane's own coordinates for clipping, and the result is
    // mapped back to the ship with the same frame.
    const plane_frame frame = transformation_matrix(plane);
    const Tpoly_polygon own = LL_loop_to_polygon(f.outer_loop(), frame.to_plane);
    for (const face_type* g : faces_of(n.space_solid.solid.get())) {
      if (!face_lies_on(*g, plane)) continue;
      const Tpoly_polygon common = poly_polygon_clip_eps(
          clip_operation::intersection, own, LL_loop_to_polygon(g->outer_loop(), frame.to_plane), polygon_tolerance);
      // The sign of the area depends on the direction of the contours, hence the absolute value. A
      // strip of 50 by 10 mm is 0.0005 m² and is dropped.
      if (std::abs(poly_polygon_area(common)) <= overlap_area_threshold) continue;
      // Noted before the test for an existing panel, so that the report also names a neighbour
      // whose own turn already made the panel.
      if (other && std::ranges::find(others, other) == others.end()) others.push_back(other);
      if (has_panel_between(panels_, p, &c, other)) continue;
      compartment_panel& panel = panels_.new_panel(p, c, other, &s, n.owner, nullptr);
      panel.sections = doorsnedes_transform(frame.to_ship, common);
      insert_centre_plane_crossings(panel.sections, f, *g);
    }
  }

  panel_set& panels_;
  bool with_subcompartments_;
  // Held by reference, like the panel set, so the caller's objects must outlive the reporter.
  const report_sink& report_;
  const point_record_lookup& point_records_;
};

}  // namespace

// Each panel has its own allocation, so the raw pointers in the lists stay valid while the owning
// vector grows. The two compartments must differ, or the panel would be entered twice in one list.
compartment_panel& panel_set::new_panel(FV_physical_plane_class& plane, CP_compartment_class& compartment,
                                        CP_compartment_class* other_compartment,
                                        CP_subcompartment_class* subcompartment,
                                        CP_subcompartment_class* other_subcompartment, const face_type* face) {
  auto made = std::make_unique<compartment_panel>();
  made->number = ++counter;
  made->compartment = &compartment;
  made->other_compartment = other_compartment;
  made->subcompartment = subcompartment;
  made->other_subcompartment = other_subcompartment;
  made->face = face;
  made->plane = &plane;
  compartment_panel& panel = *made;
  panels_.push_back(std::move(made));
  by_plane_[&plane].push_back(&panel);
  by_compartment_[&compartment].push_back(&panel);
  if (other_compartment) by_compartment_[other_compartment].push_back(&panel);
  return panel;
}

const std::vector<compartment_panel*>& panel_set::of_plane(const FV_physical_plane_class& plane) const {
  const auto found = by_plane_.find(&plane);
  return found == by_plane_.end() ? no_panels : found->second;
}

const std::vector<compartment_panel*>& panel_set::of_compartment(const CP_compartment_class& compartment) const {
  const auto found = by_compartment_.find(&compartment);
  return found == by_compartment_.end() ? no_panels : found->second;
}

compartment_panel* panel_set::find(std::int32_t number) const {
  for (std::int32_t i = 1; i <= FV_number_of_physical_planes(); ++i)
    for (compartment_panel* panel : of_plane(*FV_physical_plane(i)))
      if (panel->number == number) return panel;
  return nullptr;
}

void panel_set::clear() {
  // The lists go before the panels they point to. Numbering goes on afterwards: if 12 panels were
  // made, the next is 13.
  by_plane_.clear();
  by_compartment_.clear();
  panels_.clear();
}

void prepare_compartment_for_panels(CP_compartment_class& compartment) {
  CP_update_compartment_solid(compartment, compartment_stage::net_solid, update_mode::body);
  CP_update_compartment_solid(compartment, compartment_stage::parts, update_mode::body);
  // Linking comes last because it works on the faces of the net solid that the first call brings
  // up to date.
  LL_link_faces_to_planes(compartment.net_solid.solid.get());
}

void report_compartment_facets_and_panels(panel_set& panels, bool with_subcompartments, const report_sink& report,
                                          const point_record_lookup& point_records) {
  facet_reporter reporter(panels, with_subcompartments, report, point_records);
  CP_for_each_compartment([&](CP_compartment_class& c) { reporter.report(c); });
  // Done after all crossings are in, since one can land almost on a corner: at fraction 0.000015
  // of a 5 m side it is 0.075 mm away, inside the 0.1 mm limit.
  for (const auto& panel : panels.all()) remove_repeated_points(panel->sections);
}

FV_physical_plane_class* physical_plane_of_face(const face_type& face) {
  if (const BSP_node_type* node = node_of(face); node && node->physical_plane) return node->physical_plane;
  const vector_type0 normal = unit_plane(face_equation(&face));
  FV_physical_plane_class* found = nullptr;
  for (std::int32_t i = 1; i <= std::min(extreme_planes, FV_number_of_physical_planes()); ++i) {
    FV_physical_plane_class& plane = *FV_physical_plane(i);
    const vector_type0 n = unit_plane(FV_absolute_plane_equation(plane));
    // The cosine keeps its sign, so a plane facing the opposite way (-1) does not match; the limit
    // allows about 0.08 degrees. Position is not compared.
    if (n.x * normal.x + n.y * normal.y + n.z * normal.z > parallel_cosine) found = &plane;
  }
  return found;
}

}  // namespace sombrelk
