#pragma once

// Everyday changes of a solid, each an Euler operator or two.

#include "brep/euler/operators.hpp"

namespace sombrelk {

/// A half-edge of the face that starts at the vertex (the last one met going round it), or null.
halfedge_type* find_halfedge_of_vertex_in_face(const vertex_type* vertex, const face_type* face);

/// The first face, deck faces apart, that has both vertices in one loop; or null.
face_type* find_common_face_of_vertices(const vertex_type* first, const vertex_type* second);

/// Adds a dangling edge within the face, from the vertex to a new one. In a line it runs on from
/// `orient_vertex_number`.
vertex_type* make_strut_at_vertex(face_type* face, vertex_type* vertex, const vector_type0& point,
                                  line_type* line = nullptr, line_keten_type* chain = nullptr,
                                  int32_t orient_vertex_number = no_number);

/// Puts a new vertex into the edge of `h`. `h` starts at the new vertex afterwards.
vertex_type* split_edge(halfedge_type* h, const vector_type0& point, const line_place& place = {});

/// The same, with both parts in the line and the chain of the edge.
vertex_type* split_edge_in_line(halfedge_type* h, const vector_type0& point);

/// The same for the edge that leaves the vertex within the face.
vertex_type* split_edge_at_vertex(face_type* face, vertex_type* vertex, const vector_type0& point,
                                  const line_place& place = {});

/// Splits the face by an edge between two vertices of one loop. The new face has the part from `first` to `second`.
face_type* join_vertices_in_face(face_type* face, vertex_type* first, vertex_type* second, intptr_t face_klasse = 0,
                                 const line_place& place = {});

/// After a face has been split: moves those of its inner loops that lie in the new face there.
void redistribute_inner_loops(face_type* old_face, face_type* split_off);

/// Kills any edge, with whichever operator fits: a dangling end goes with it, and of two faces that of `he2`.
void kill_edge(edge_type* edge);

/// Kills a loop of one vertex that is not the outer loop of its face, and the vertex.
void kill_lone_loop(loop_type* loop);

}  // namespace sombrelk
