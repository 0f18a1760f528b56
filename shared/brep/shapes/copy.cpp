#include "brep/shapes/copy.hpp"

#include <algorithm>
#include <unordered_map>

#include "brep/model/records.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/cleanup.hpp"

namespace sombrelk {
namespace {

class solid_copier {
 public:
  explicit solid_copier(solid_type* copy) : copy_(copy) {}

  void copy_vertex(const vertex_type* vertex) { (vertices_[vertex] = new_vertex(copy_))->point = vertex->point; }

  void copy_face(const face_type* face) {
    face_type* made = new_face(copy_);
    made->face_klasse = face->face_klasse;
    made->solid_serial = face->solid_serial;
    copy_ring(face->outer_loop(), new_loop(made));
    for (const loop_type* loop : loops_of(face))
      if (loop != face->outer_loop()) copy_ring(loop, new_loop(made));
  }

 private:
  void copy_ring(const loop_type* source, loop_type* loop) {
    for (const halfedge_type* h : halfedges_of(source)) {
      auto* made = allocate_record<halfedge_type>();
      if (!loop->first_halfedge) loop->first_halfedge = made->prev = made;
      halfedge_type* first = loop->first_halfedge;
      *made = {.vertex = vertices_.at(h->vertex), .loop = loop, .next = first, .prev = first->prev};
      made->vertex->halfedge = made->prev->next = made;
      first->prev = made;
      if (h->edge) attach_to_edge(made, h->edge);
    }
  }

  void attach_to_edge(halfedge_type* made, const edge_type* source) {
    edge_type*& edge = edges_[source];
    if (!edge) edge = new_edge(copy_);
    (edge->he1 ? edge->he2 : edge->he1) = made;
    made->edge = edge;
  }

  solid_type* copy_;
  std::unordered_map<const vertex_type*, vertex_type*> vertices_;
  std::unordered_map<const edge_type*, edge_type*> edges_;
};

}  // namespace

owned_solid clone_solid(const solid_type* source) {
  owned_solid copy = create_solid(source->list);
  copy->serial = source->serial;
  copy->rounding_method = source->rounding_method;
  solid_copier copier(copy.get());
  for (const vertex_type* vertex : vertices_of(source)) copier.copy_vertex(vertex);
  for (const face_type* face : faces_of(source)) copier.copy_face(face);
  return copy;
}

owned_solid copy_solid(solid_type* source) {
  if (!source || !source->vertices) return nullptr;
  if (std::ranges::any_of(edges_of(source),
                          [](const edge_type* edge) { return edge->he1->vertex == edge->he2->vertex; }))
    check_coinciding_opposite_faces(source);
  for (int32_t number = 0; vertex_type * vertex : vertices_of(source)) vertex->number = ++number;
  for (int32_t number = 0; face_type * face : faces_of(source)) face->number = ++number;
  return clone_solid(source);
}

}  // namespace sombrelk
