// Whether a plane's contour runs round its whole section of the extent box, and that ring in its graph.

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "layout/subdivision/detail/box_faces.hpp"
#include "layout/subdivision/detail/contour_tracing.hpp"

namespace sombrelk {

bool FV_contour_round_the_box(const FV_physical_plane_class& plane) {
  const auto& vertices = plane.boundary_contour_vertices;
  faces_of_the_box box;
  const auto on_a_face = [&box](const FV_boundary_contour_vertex_class& v) {
    return box.face(v.plane_ID_1) || box.face(v.plane_ID_2);
  };
  // Two corners lie on one face when they name it, when the graph joins them along it, or when both lie on it: a
  // plane within a hair of a face may name the side that the face's edge beside it also gives, and a plane through a
  // corner of the box comes to it along one face and leaves along another, where the record may name neither.
  std::set<std::pair<std::int32_t, std::int32_t>> along_faces;
  bool along_faces_read = false;
  const auto joined_along_a_face = [&](std::int32_t a, std::int32_t b) {
    if (!along_faces_read) {
      along_faces_read = true;
      for (const VE_edge& edge : plane.ve_graph.edges) {
        if (edge.info.inside_model_box && box.face(edge.info.plane)) {
          along_faces.emplace(std::min(edge.from, edge.to), std::max(edge.from, edge.to));
        }
      }
    }
    return along_faces.contains({std::min(a, b), std::max(a, b)});
  };
  // The corners on the faces, in contour order. A corner of two planes in the box counts only where the contour
  // holds it beside one on a face at the same vertex of the graph: the record of a plane through that very point.
  std::vector<const FV_boundary_contour_vertex_class*> corners;
  const auto n = static_cast<std::ptrdiff_t>(vertices.size());
  const auto at = [&vertices, n](std::ptrdiff_t j) -> const FV_boundary_contour_vertex_class& {
    return *vertices[static_cast<std::size_t>((j % n + n) % n)];
  };
  for (std::ptrdiff_t j = 0; j < n; ++j) {
    const FV_boundary_contour_vertex_class& v = at(j);
    if (on_a_face(v)) {
      corners.push_back(&v);
      continue;
    }
    if (!v.ve_vertex) return false;
    // The vertices on either side of it at the same vertex of the graph, the nearest first.
    bool beside_one = false;
    for (const std::ptrdiff_t step : {std::ptrdiff_t{1}, std::ptrdiff_t{-1}}) {
      for (std::ptrdiff_t k = 1; k < n && !beside_one; ++k) {
        const FV_boundary_contour_vertex_class& other = at(j + step * k);
        if (!other.ve_vertex || other.ve_vertex->number != v.ve_vertex->number) break;
        beside_one = on_a_face(other);
      }
    }
    // A corner of two planes within a hair of a face, which the graph joins along the face to the contour's vertices
    // on either side of it, lies on the face as the contour runs.
    const FV_boundary_contour_vertex_class& before = at(j - 1);
    const FV_boundary_contour_vertex_class& after = at(j + 1);
    if (!beside_one && before.ve_vertex && after.ve_vertex &&
        joined_along_a_face(before.ve_vertex->number, v.ve_vertex->number) &&
        joined_along_a_face(v.ve_vertex->number, after.ve_vertex->number)) {
      corners.push_back(&v);
      continue;
    }
    if (!beside_one) return false;
  }
  if (corners.size() < 3) return false;
  const auto share_a_face = [&](const FV_boundary_contour_vertex_class& a, const FV_boundary_contour_vertex_class& b) {
    for (const std::int32_t ID : {a.plane_ID_1, a.plane_ID_2}) {
      if ((ID == b.plane_ID_1 || ID == b.plane_ID_2) && box.face(ID)) return true;
    }
    // Two corners at one vertex of the graph lie where it lies: the one beside the other on a face was let in so.
    return a.ve_vertex && b.ve_vertex &&
           (a.ve_vertex->number == b.ve_vertex->number ||
            joined_along_a_face(a.ve_vertex->number, b.ve_vertex->number) ||
            box.on_one_face(a.ve_vertex->point, b.ve_vertex->point));
  };
  for (std::size_t j = 0; j < corners.size(); ++j) {
    if (!share_a_face(*corners[j], *corners[(j + 1) % corners.size()])) return false;
  }
  return true;
}

std::vector<contour_path_entry> FV_path_round_the_box(const VE_graph_type& graph,
                                                      std::vector<contour_path_entry> traced) {
  // The neighbours of each vertex along the faces, each once.
  faces_of_the_box box;
  std::unordered_map<std::int32_t, std::vector<std::int32_t>> along;
  for (const VE_edge& edge : graph.edges) {
    if (!edge.info.inside_model_box || !box.face(edge.info.plane) || edge.from == edge.to) continue;
    for (const auto& [a, b] : {std::pair{edge.from, edge.to}, std::pair{edge.to, edge.from}}) {
      std::vector<std::int32_t>& next = along[a];
      if (std::find(next.begin(), next.end(), b) == next.end()) next.push_back(b);
    }
  }
  const auto joined = [&along](std::int32_t a, std::int32_t b) {
    const auto at = along.find(a);
    return at != along.end() && std::find(at->second.begin(), at->second.end(), b) != at->second.end();
  };
  if (traced.size() < 2) return traced;
  bool on_faces = true;
  for (std::size_t i = 1; i < traced.size() && on_faces; ++i) {
    on_faces = joined(traced[i - 1].record->number, traced[i].record->number);
  }
  if (on_faces) return traced;
  // A plane that passes a hair beside an edge of the box meets that edge just outside the box, and the graph may hold
  // that point with one edge along a face to the ring: such spurs go, until each end left is on the ring or none is.
  for (bool pruned = true; pruned;) {
    pruned = false;
    for (auto at = along.begin(); at != along.end();) {
      if (at->second.size() > 1) {
        ++at;
        continue;
      }
      for (const std::int32_t other : at->second) {
        std::vector<std::int32_t>& next = along[other];
        next.erase(std::remove(next.begin(), next.end(), at->first), next.end());
      }
      at = along.erase(at);
      pruned = true;
    }
  }
  // The faces' edges must make one ring, each vertex on it between two others.
  if (along.size() < 3 || std::any_of(along.begin(), along.end(), [](const auto& v) { return v.second.size() != 2; })) {
    return traced;
  }
  std::int32_t start = traced.front().record->number;
  if (!along.contains(start)) {
    const auto first = std::find_if(traced.begin(), traced.end(),
                                    [&along](const contour_path_entry& e) { return along.contains(e.record->number); });
    if (first == traced.end()) return traced;
    start = first->record->number;
  }
  const std::vector<std::int32_t>& beside = along.at(start);
  std::int32_t next = beside[0];
  for (const contour_path_entry& entry : traced) {
    if (entry.record->number == beside[1]) {
      next = beside[1];
      break;
    }
    if (entry.record->number == beside[0]) break;
  }
  std::vector<std::int32_t> numbers{start};
  for (std::int32_t before = start, here = next; numbers.size() <= along.size();) {
    numbers.push_back(here);
    if (here == start) break;
    const std::vector<std::int32_t>& two = along.at(here);
    const std::int32_t ahead = two[0] == before ? two[1] : two[0];
    before = here;
    here = ahead;
  }
  if (numbers.back() != start || numbers.size() != along.size() + 1) return traced;
  return FV_contour_path_entries(graph, numbers);
}

}  // namespace sombrelk
