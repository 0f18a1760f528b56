#pragma once

// The last step of the killing operators: each of these unlinks one record and releases it. A face, loop or edge that
// is still in use is fatal. `DEL_SOLID` is declared with the solid itself.

#include "brep/model/solid.hpp"

namespace sombrelk {

/// Takes a half-edge out of its ring and gives the one before it. The last of a ring stays as its lone half-edge, and a
/// lone one goes and gives null.
halfedge_type* DEL_HALFEDGE(halfedge_type* h);

void DEL_FACE(face_type* face, solid_type* solid);
void DEL_LOOP(loop_type* loop);
void DEL_VERTEX(vertex_type* vertex, solid_type* solid);

/// The last edge of a chain takes the chain along; the last of a line leaves the line standing at `vertex_kept`.
void DEL_EDGE(edge_type* edge, solid_type* solid, vertex_type* vertex_kept);

/// Whether no outer loop passes a vertex twice. With diagnostics on, each place where one does is traced.
bool check_outer_loop_vertices(const solid_type* solid);

}  // namespace sombrelk
