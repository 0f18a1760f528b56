/*
 * Turns a polyhedron into a solid of linked half-edges, or returns null if that fails. Faces in
 * one plane are first pooled into a sheet, where edges that run both ways cancel and neighbours
 * merge. Edges are then divided where faces looking opposite ways touch, and what remains is
 * linked into cycles, each a face of one loop. Only when all half-edges have mates do vertices
 * follow, then holes, then the removal of needless vertices, and last a check of the whole.
 */
#include "hull/shapes/detail/solid_building.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "brep/euler/operators.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/point_in_face.hpp"
#include "brep/geometry/segments.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/records.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/model/validity.hpp"
#include "brep/model/walks.hpp"
#include "geom/plane.hpp"

namespace sombrelk {
namespace {

/// The edges of all the faces in one plane, whichever way they look.
struct sheet {
  edge_list edges;
  bool looks_along = false;
  bool looks_against = false;
};

/// Planes that round to the same numbers are one. Two that just fail to are merely left as separate faces.
std::vector<sheet> sheets_of(const polyhedron& shape) {
  // A normal component of 0.5 becomes 5000000000, and so does 0.50000000003, while 0.50000000007
  // becomes 5000000001 and starts another sheet. Zero and minus zero compare equal as keys.
  constexpr double normal_step = 1e-10;
  std::map<std::array<double, 4>, sheet> by_plane;
  for (const auto& [own_plane, edges] : shape.faces) {
    const bool against = vector_dominant_axis_negative(own_plane);
    const vector_type0 plane = against ? plane_reversed(own_plane) : own_plane;
    sheet& joined = by_plane[{std::round(plane.x / normal_step), std::round(plane.y / normal_step),
                              std::round(plane.z / normal_step), std::round(plane.w / on_plane_tolerance)}];
    // The edges keep their own direction even where the plane was reversed. Neighbours that look
    // the same way and faces back to back thus both run a common edge in opposite directions, and
    // it cancels.
    joined.edges.insert(joined.edges.end(), edges.begin(), edges.end());
    (against ? joined.looks_against : joined.looks_along) = true;
  }
  std::vector<sheet> sheets;
  for (auto& [plane, joined] : by_plane) {
    joined.edges = without_opposites(std::move(joined.edges));
    sheets.push_back(std::move(joined));
  }
  return sheets;
}

/// Where faces lie against each other, as at a step, their edges can cancel only once they have the same points.
void divide_where_touched(edge_list edges, const std::vector<vector_type0>& points, edge_divisions& divisions) {
  std::set<std::uint32_t> corners;
  for (const directed_edge& edge : edges) corners.insert(edge.from);
  // An edge also borders a face in another sheet, so it may have been divided there already.
  divisions.apply(edges);
  // Both pieces go back to be tested against all corners. An edge from 0 to 10 with corners at 4
  // and 7 ends as 0 to 4, 4 to 7 and 7 to 10.
  while (!edges.empty()) {
    const directed_edge edge = edges.back();
    edges.pop_back();
    const vector_type0& from = points[edge.from];
    const vector_type0& to = points[edge.to];
    const auto touching = std::ranges::find_if(corners, [&](std::uint32_t corner) {
      const vector_type0& point = points[corner];
      // On the edge this is the product of the distances to both ends, and it is 0 at an end.
      // Asking for more keeps an edge from being divided at its own ends, which would never
      // finish.
      const double between = vector_dot_product(vector_subtract(point, from), vector_subtract(to, point));
      return between > same_point_tolerance && point_on_segment(from, to, point, same_point_tolerance);
    });
    if (touching == corners.end()) continue;
    divisions.divide(edge, *touching);
    edges.insert(edges.end(), {{edge.from, *touching}, {*touching, edge.to}});
  }
}

/// Links half-edges directly, which unlike the Euler operators needs no order in which the shell grows.
class solid_builder {
 public:
  explicit solid_builder(const std::vector<vector_type0>& points) : points_(points) {}

  face_type* add_face(const point_cycle& cycle) {
    loop_type* loop = new_loop(new_face(solid_.get()));
    for (std::size_t i = 0; i < cycle.size(); ++i) {
      auto* side = allocate_record<halfedge_type>();
      // The first side is made its own predecessor, so that the assignment below can read the
      // ring's last side in every round. Later sides go in just before the first, which is the end
      // of the ring.
      if (i == 0) loop->first_halfedge = side->prev = side;
      *side = {.loop = loop, .next = loop->first_halfedge, .prev = loop->first_halfedge->prev};
      side->prev->next = side;
      side->next->prev = side;
      starts_.emplace_back(side, cycle[i]);
      join_to_mate(side, {cycle[i], cycle[(i + 1) % cycle.size()]});
    }
    return loop->face;
  }

  /// Null unless the faces have closed.
  owned_solid take() && {
    // The walk round a vertex below passes from mate to mate, so it must not start while a side
    // lacks one.
    if (starts_.empty() || !unmated_.empty()) return nullptr;
    // Where shells touch in a point, each fan of faces gets a vertex of its own.
    for (const auto& [first, point] : starts_) {
      // A side has its vertex already if an earlier start belonged to the same fan.
      if (first->vertex) continue;
      vertex_type* vertex = new_vertex(solid_.get());
      vertex->point = points_[point];
      vertex->halfedge = first;
      for (halfedge_type* side : halfedges_around(first)) side->vertex = vertex;
    }
    return std::move(solid_);
  }

 private:
  void join_to_mate(halfedge_type* side, const directed_edge& edge) {
    const auto mate = unmated_.find(edge.reversed());
    if (mate == unmated_.end()) {
      unmated_.emplace(edge, side);
      return;
    }
    edge_type* joined = side->edge = mate->second->edge = new_edge(solid_.get());
    joined->he1 = mate->second;
    joined->he2 = side;
    unmated_.erase(mate);
  }

  const std::vector<vector_type0>& points_;
  owned_solid solid_ = create_solid();
  std::vector<std::pair<halfedge_type*, std::uint32_t>> starts_;
  // Sides still waiting for one that runs the other way. Where more than two faces meet along an
  // edge, several may wait under the same key.
  std::multimap<directed_edge, halfedge_type*> unmated_;
};

/// Of faces of one loop in one plane, turns those that lie in another and run against it into its holes.
void sink_holes(const std::vector<face_type*>& faces) {
  // Holds the loop and not its face, since the face changes when the loop becomes a hole.
  struct ring {
    loop_type* loop;
    vector_type0 area;
  };
  std::vector<ring> rings;
  for (const face_type* face : faces) rings.push_back({face->outer_loop(), loop_area_vector(face->outer_loop())});
  std::ranges::sort(rings, {}, [](const ring& each) { return vector_length_squared(each.area); });
  std::erase_if(rings, [](const ring& each) { return vector_length(each.area) < same_point_tolerance; });

  // From the largest ring down, so that the fate of a surrounding ring is settled first. The
  // search starts at the next larger ring and so finds the closest one around. Of nested areas 9,
  // -4 and 1, the second becomes a hole in the first, and the third, whose surrounding ring is now
  // a hole, stays a face.
  for (auto inner = rings.rbegin(); inner != rings.rend(); ++inner) {
    const auto around = std::find_if(inner.base(), rings.end(), [&](const ring& larger) {
      return loop_lies_in_loop(inner->loop, larger.loop, larger.area);
    });
    if (around == rings.end() || around->loop != around->loop->face->outer_loop()) continue;
    if (vector_dot_product(inner->area, around->area) < 0) LKFMRH(around->loop->face, inner->loop->face);
  }
}

void remove_vertices_in_straight_edges(solid_type* solid) {
  const auto is_triangle = [](const halfedge_type* side) { return side->next->next == side->prev; };
  for (const vertex_type* vertex : vertices_of(solid)) {
    halfedge_type* one = vertex->halfedge;
    const halfedge_type* other = next_around_vertex(one);
    // Only a vertex with exactly two edges can go, and a triangle beside it would be left with two
    // sides. Such vertices remain, for example, where the common edge of two merged faces ended on
    // a straight side.
    if (other == one || next_around_vertex(other) != one || is_triangle(one) || is_triangle(other)) continue;
    if (point_on_segment(end_point(one), end_point(other), vertex->point, same_point_tolerance))
      LKEV(one, mate_halfedge(one));
  }
}

}  // namespace

owned_solid solid_from(const polyhedron& shape) {
  std::vector<sheet> sheets = sheets_of(shape);
  edge_divisions divisions;
  // Every sheet must be searched before any face is built. A division found in one sheet also
  // applies to the faces across the edge, and their half-edges find mates only if both sides are
  // divided alike.
  for (const sheet& each : sheets) {
    if (each.looks_along && each.looks_against) divide_where_touched(each.edges, shape.points, divisions);
  }

  solid_builder builder(shape.points);
  std::vector<std::vector<face_type*>> faces_by_sheet;
  for (sheet& each : sheets) {
    divisions.apply(each.edges);
    auto& faces = faces_by_sheet.emplace_back();
    // Edges that the divisions have made equal cancel only now, hence the second pass.
    for (const point_cycle& cycle : cycles_of(without_opposites(std::move(each.edges))))
      faces.push_back(builder.add_face(cycle));
  }
  owned_solid solid = std::move(builder).take();
  if (!solid) return nullptr;

  for (const auto& faces : faces_by_sheet) sink_holes(faces);
  remove_vertices_in_straight_edges(solid.get());
  return solid_defect(solid.get()) ? nullptr : std::move(solid);
}

}  // namespace sombrelk
