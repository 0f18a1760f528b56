#pragma once

// The Euler operators: the only way in which the topology of a solid changes. Their names spell what they Make and
// Kill: Vertex, Edge, Face, Solid, Ring (inner loop) and Hole (tunnel); L stands for "low level", on pointers.
// Each leaves the links of the solid valid, provided that its arguments are as described. That is not tested.

#include <cstdint>
#include <string_view>

#include "brep/euler/detail/lines.hpp"
#include "brep/model/records.hpp"
#include "brep/model/solid.hpp"

namespace sombrelk {

struct solid_seed {
  std::string_view name;  ///< when empty, the solid is named for its kind
  solid_kind kind = solid_kind::hull;
  bool properties_flag = false;  ///< sets the two lowest property bits of a hull
  intptr_t face_klasse = 0;
  int32_t solid_number = no_number;
  int32_t face_number = no_number;
  int32_t vertex_number = no_number;
  solid_list list = solid_list::main;
};

/// A solid of one face, whose loop is the lone half-edge of one vertex.
owned_solid MVFS(const vector_type0& point, const solid_seed& seed = {});

/// Kills a solid that is as `MVFS` makes it, or empty, and clears the pointer.
void KVFS(solid_type*& solid);

/// Splits the vertex at which `he1` and `he2` start. The half-edges from `he1` round to, but not including, `he2` move
/// to the new vertex; with `he1 == he2` none does and the new edge is a strut. That edge's `he1` runs from the new
/// vertex and stands before `he2`; its `he2` runs to the new vertex and stands before `he1`.
vertex_type* LMEV(halfedge_type* he1, halfedge_type* he2, const vector_type0& point, const line_place& place = {},
                  int32_t vertex_number = no_number);

/// Kills the edge of `h1` and `h2`, and merges the start of `h1` into that of `h2`, which is another vertex.
void LKEV(halfedge_type* h1, halfedge_type* h2);

/// Splits a loop by an edge whose `he1` runs from the start of `he1` to that of `he2` and stays in the old loop. The
/// half-edges from `he1` up to `he2` go to the new face. Inner loops stay where they are.
face_type* LMEF(halfedge_type* he1, halfedge_type* he2, intptr_t face_klasse = 0, const line_place& place = {},
                int32_t face_number = no_number);

/// Kills the edge of `a` and `b`, and merges the face of `b` into that of `a`. An edge with both sides in one loop goes
/// with one of its vertices instead: the end of `a` if that dangles, else its start. In a solid of one face it is
/// `LKEV`.
void LKEF(halfedge_type* a, halfedge_type* b);

/// Kills an edge with both sides in one loop. The part of the loop at the start of `h2` becomes the new inner loop.
loop_type* LKEMR(halfedge_type* h1, halfedge_type* h2);

/// Joins the loop of `hb` to that of `ha`, in the same face, by an edge from the start of `ha` to that of `hb`.
edge_type* LMEKR(halfedge_type* ha, halfedge_type* hb, const line_place& place = {});

/// Kills `face`, whose only loop becomes an inner loop of `target`.
void LKFMRH(face_type* target, face_type* face);

/// Makes a loop the outer loop of a new face.
face_type* LMFKRH(loop_type* loop, intptr_t face_klasse = 0);

void move_loop_to_face(loop_type* loop, face_type* face, loop_role role);

inline void reset_face_state(face_type* face) { face->state_code = fresh_face_state; }

}  // namespace sombrelk
