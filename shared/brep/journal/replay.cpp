/*
 * Carries out one journal record on the model by decoding its generic fields and calling the
 * operator that the opcode names. The fields mean something different for each opcode and must
 * match what the functions of undo_records.cpp put there. Records of the model are named by
 * number, not by pointer, since a killed solid, face or vertex is made anew under its old number.
 */
#include <cmath>

#include "base/user_port.hpp"
#include "brep/journal/detail/by_number.hpp"
#include "brep/journal/detail/journal.hpp"
#include "brep/model/solid_lists.hpp"

namespace sombrelk {
namespace {

void remake_solid(const kind_tagged_record_type& r) {
  const solid_seed seed{.kind = static_cast<solid_kind>(r.b3),
                        .properties_flag = r.b3 == 0,
                        .face_klasse = r.a3,
                        .solid_number = r.a1,
                        .face_number = r.a2,
                        .vertex_number = r.b1};
  solid_type* solid = MVFS_by_number(r.point, seed, r.b9 == 1).release();
  move_solid_before(solid, solid_at_position(r.b2, solid));
  // The tag was recorded as an unsigned char, so a char of -56 arrives as 200 and passes this
  // test; 0 leaves the tag as the making set it.
  if (r.b4 > 0) solid->tag_char = static_cast<char>(r.b4);
}

// The solid must exist by now, so its `MVFS` record has to be replayed before this one.
void restore_attributes(const kind_tagged_record_type& r) {
  solid_type* solid = FIND_SOLID(r.a1);
  solid->name = r.name;
  // A recorded 1 becomes 3 and 5 becomes 7, while 4 stays 4.
  solid->properties = r.a2 | (r.a2 & 1) << 1;  // the lowest bit implies the next
  if (r.a3 == attribute_in_point && (std::llround(r.point.x) & attribute_mask) == attribute_pattern)
    solid->attribute_flag = true;
  if (r.a3 == attribute_in_b1) solid->attribute_flag = r.b1 == 1;
}

}  // namespace

void replay_journal_record(const kind_tagged_record_type& r) {
  // These are filled whatever the opcode, and mean something only in the cases that pass them on.
  // `MEV` builds its own pairs because its b1 holds a face number.
  const numbered_halfedge first{r.b1, r.b2};
  const numbered_halfedge second{r.b3, r.b4};
  const numbered_place place{r.b6, r.b7, r.b8, r.b9};
  switch (r.opcode) {
    case journal_opcode::MVFS:
      return remake_solid(r);
    case journal_opcode::KVFS:
      return KVFS_by_number(r.a1);
    case journal_opcode::MEV:
      return MEV_by_number(r.a1, r.a2, {r.b2, r.b3}, r.b1, {r.b2, r.b4}, r.b5, r.point, place);
    case journal_opcode::KEV:
      return KEV(r.a1, r.a2, first);
    case journal_opcode::MEF:
      return MEF_by_number(r.a1, r.a2, first, second, r.b5, r.a3, place);
    case journal_opcode::KEF:
      return KEF(r.a1, r.a2, first);
    case journal_opcode::KEMR:
      return MKEMR_by_number(r.a1, r.a2, first);
    case journal_opcode::MEKR:
      return MEKR_by_number(r.a1, r.a2, first, second, {r.b5, r.b6, r.b8, r.b9});
    case journal_opcode::KFMRH:
      return KFMRH_by_number(r.a1, r.a2, r.b1);
    case journal_opcode::MFKRH:
      return MFKRH_by_number(r.a1, r.a2, first, r.b3, r.a3);
    case journal_opcode::move_loop:
      return move_loop_back_by_number(r.a1, r.a2, r.b1, {r.b2, r.b3}, r.b4 ? loop_role::outer : loop_role::inner);
    case journal_opcode::restore_attributes:
      return restore_attributes(r);
    case journal_opcode::reverse_edge:
      return reverse_edge_by_number(r.a1, r.a2, first);
    default:
      Y_message("Eulerop not implemented, ord(opcode)=" + std::to_string(static_cast<int>(r.opcode)),
                message_kind::error);
  }
}

}  // namespace sombrelk
