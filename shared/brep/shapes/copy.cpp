#include "brep/shapes/copy.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "brep/model/records.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/cleanup.hpp"

namespace sombrelk {
namespace {

class solid_copier {
 public:
  explicit solid_copier(solid_type* copy) : copy_(copy) {}

  void copy_vertex(vertex_type* vertex) {
    vertices_.push_back(new_vertex(copy_));
    vertices_.back()->point = vertex->point;
    vertex->number = static_cast<int32_t>(vertices_.size());
  }

  void copy_face(face_type* face) {
    face->number = ++face_count_;
    face_type* made = new_face(copy_);
    made->face_klasse = face->face_klasse;
    made->solid_serial = face->solid_serial;
    copy_ring(face->outer_loop, new_loop(made));
    for (const loop_type* loop : loops_of(face))
      if (loop != face->outer_loop) copy_ring(loop, new_loop(made));
  }

 private:
  void copy_ring(const loop_type* source, loop_type* loop) {
    for (const halfedge_type* h : halfedges_of(source)) {
      auto* made = allocate_record<halfedge_type>();
      if (!loop->first_halfedge) loop->first_halfedge = made->prev = made;
      halfedge_type* first = loop->first_halfedge;
      *made = {.vertex = vertices_[h->vertex->number - 1], .loop = loop, .next = first, .prev = first->prev};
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
  std::vector<vertex_type*> vertices_;
  std::unordered_map<const edge_type*, edge_type*> edges_;
  int32_t face_count_ = 0;
};

}  // namespace

owned_solid copy_solid(solid_type* source) {
  if (!source || !source->vertices) return nullptr;
  if (std::ranges::any_of(edges_of(source),
                          [](const edge_type* edge) { return edge->he1->vertex == edge->he2->vertex; }))
    check_coinciding_opposite_faces(source);

  owned_solid copy = create_solid(source->list);
  copy->serial = source->serial;
  copy->rounding_method = source->rounding_method;
  solid_copier copier(copy.get());
  for (vertex_type* vertex : vertices_of(source)) copier.copy_vertex(vertex);
  for (face_type* face : faces_of(source)) copier.copy_face(face);
  return copy;
}

}  // namespace sombrelk
