#pragma once

// The Euler operators with their records named by identity numbers, which outlast the records themselves. A solid, face
// or half-edge that cannot be found is fatal; a line or chain that cannot be found is none.

#include <cstdint>

#include "brep/euler/operators.hpp"

namespace sombrelk {

/// A half-edge of a face, by the numbers of the vertices at which it starts and ends.
struct numbered_halfedge {
  int32_t from;
  int32_t to;
};

/// The bits of `numbered_place::flags`.
enum numbered_flag : int32_t { flag_marked_vertex = 1, flag_as_first = 2, flag_as_last = 4 };

/// A `line_place` in numbers.
struct numbered_place {
  int32_t line = no_number;
  int32_t chain = no_number;
  int32_t flags = 0;
  int32_t orient_vertex_number = no_number;
};

solid_type* FIND_SOLID(int32_t number);
face_type* FIND_FACE(const solid_type* solid, int32_t number);
/// Null for 0, too.
line_type* find_line_by_number(const solid_type* solid, int32_t number);
line_keten_type* find_line_chain_by_number(const line_type* line, int32_t number);
/// It is fatal, too, when the face has more than one such half-edge.
halfedge_type* find_halfedge_between_2_vertices(const face_type* face, numbered_halfedge numbers);

/// `LKEMR`, after which the ring at the end of the half-edge is the new loop.
void MKEMR(face_type* face, numbered_halfedge h);
void MEKR(face_type* face, numbered_halfedge ha, numbered_halfedge hb, const line_place& place = {});
/// `LMFKRH` of the loop of the half-edge, which must be the outer loop.
face_type* MFKRH(face_type* face, numbered_halfedge h, intptr_t face_klasse);

owned_solid MVFS_by_number(const vector_type0& point, const solid_seed& seed, bool marked_vertex);
void KVFS_by_number(int32_t solid);
void MEV_by_number(int32_t solid, int32_t face1, numbered_halfedge he1, int32_t face2, numbered_halfedge he2,
                   int32_t vertex_number, const vector_type0& point, const numbered_place& place = {});
/// Kills the half-edge's edge and the vertex at its end.
void KEV(int32_t solid, int32_t face, numbered_halfedge h);
void MEF_by_number(int32_t solid, int32_t face, numbered_halfedge he1, numbered_halfedge he2, int32_t face_number,
                   intptr_t face_klasse, const numbered_place& place = {});
/// Kills the half-edge's edge and this face.
void KEF(int32_t solid, int32_t face, numbered_halfedge h);
void MKEMR_by_number(int32_t solid, int32_t face, numbered_halfedge h);
void MEKR_by_number(int32_t solid, int32_t face, numbered_halfedge ha, numbered_halfedge hb,
                    const numbered_place& place = {});
void KFMRH_by_number(int32_t solid, int32_t target, int32_t face);
void MFKRH_by_number(int32_t solid, int32_t face, numbered_halfedge h, int32_t face_number, intptr_t face_klasse);
void move_loop_back_by_number(int32_t solid, int32_t from, int32_t to, numbered_halfedge h, loop_role role);
void reverse_edge_by_number(int32_t solid, int32_t face, numbered_halfedge h);

}  // namespace sombrelk
