/*
 * Hands parts of a boundary model from one solid to another by relinking their records, and labels
 * faces that hang together. Faces must move first, because edges and vertices then follow
 * according to the solid their faces belong to.
 */
#include "brep/cuts/detail/moving.hpp"

#include <algorithm>
#include <vector>

#include "brep/euler/edits.hpp"
#include "brep/model/detail/b_splines.hpp"
#include "brep/model/detail/linked_list.hpp"
#include "brep/model/validity.hpp"
#include "brep/model/walks.hpp"

namespace sombrelk {
namespace {

void move_face(face_type* face, solid_type* target) {
  unlink_record(face->solid->faces, face);
  link_record(target->faces, face);
  face->solid = target;
}

bool lies_in_faces_of(const vertex_type* vertex, const solid_type* solid) {
  if (vertex->halfedge) return solid_of(vertex->halfedge) == solid;
  return std::ranges::any_of(faces_of(solid),
                             [&](auto* face) { return find_halfedge_of_vertex_in_face(vertex, face); });
}

void move_line(line_type* line, solid_type* target) {
  solid_type* source = line->solid;
  // The line moves as a whole, so edges that are not in the target must let go of it first.
  for (edge_type* edge : edges_of(line))
    if (solid_of(edge->he1) != target) take_edge_out_of_line(edge);
  unlink_record(source->lines, line);
  insert_line(line, target);
  for (const line_keten_type* chain : chains_of(line)) {
    unlink_b_spline(source, chain->spline);
    link_b_spline(target, chain->spline);
  }
}

}  // namespace

void label_connected_faces(face_type* face) {
  if (!face) return;
  face->active = labelled_face;
  for (std::vector<const face_type*> waiting{face}; !waiting.empty();) {
    const face_type* current = waiting.back();
    waiting.pop_back();
    for (const loop_type* loop : loops_of(current)) {
      for (const halfedge_type* h : halfedges_of(loop)) {
        face_type* neighbour = neighbour_face(h);
        // Any label but 0 stops the walk, so the faces to be reached must start at 0. Labelling
        // before pushing keeps a face from waiting twice.
        if (neighbour->active != 0) continue;
        neighbour->active = labelled_face;
        waiting.push_back(neighbour);
      }
    }
  }
}

void move_face_with_neighbours(face_type* face, solid_type* target) {
  if (!face) return;
  // A face may have come along with an earlier one, as a second cap of the same shell does. Then
  // its neighbours need no second move.
  if (face->solid == target) return move_face(face, target);
  for (face_type* member : connected_faces(face)) move_face(member, target);
}

void move_elements_to_face_solid(solid_type* source, solid_type* target) {
  for (vertex_type* vertex : vertices_of(source)) {
    if (!lies_in_faces_of(vertex, target)) continue;
    unlink_record(source->vertices, vertex);
    link_record(target->vertices, vertex);
  }
  for (edge_type* edge : edges_of(source)) {
    if (solid_of(edge->he1) != target) continue;
    // Several edges may share a line; once it has left the source, the later ones pass it over.
    if (edge->line() && edge->line()->solid == source) move_line(edge->line(), target);
    unlink_record(source->edges, edge);
    link_record(target->edges, edge);
  }
}

}  // namespace sombrelk
