#include <algorithm>
#include <unordered_map>

#include "brep/boolean/detail/chords.hpp"
#include "brep/boolean/detail/context.hpp"
#include "brep/boolean/detail/trace_text.hpp"
#include "brep/boolean/finish/detail/face_pieces.hpp"
#include "brep/boolean/finish/detail/interior.hpp"
#include "brep/cuts/detail/moving.hpp"
#include "brep/euler/operators.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/detail/diagnostics.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/cleanup.hpp"
#include "brep/shapes/transform.hpp"

namespace sombrelk {
namespace {

using enum boolean_operatie_type;

/// One operand, to be divided into what lies outside the other (`ABOVE`) and what lies inside it (`BELOW`).
class operand_parts {
 public:
  operand_parts(const setop_context& context, operand own, const solid_interior& other)
      : solid_(context.solids[own]), null_faces_(context.null_faces[own]), op_(context.op), own_(own), other_(other) {}

  /// Gives every loop its side, and false if some loop seems to lie on both.
  bool find_sides() {
    for (const face_type* face : null_faces_)
      if (!spread(face->loops, ABOVE) || !spread(face->loops->next, BELOW)) return false;
    separate_untouched_shells();
    return true;
  }

  /// Moves the loops that are kept to the result, in their faces; those of the null faces are the caps.
  void move_kept_part(solid_type* result) {
    for (face_type* face : null_faces_) {
      face_type* inner = LMFKRH(face->loops->next);
      caps_.push_back(kept_side() == ABOVE ? face : inner);
    }
    std::vector<face_type*> kept;
    for (face_type* face : faces_of(solid_))
      if (shed_other_side(face)) kept.push_back(face);
    if (is_inverted()) invert_solid(solid_);
    trace_solid(solid_);

    for (face_type* face : kept) {
      if (face->solid != result) move_face_with_neighbours(face, result);
      if (std::ranges::find(caps_, face) == caps_.end()) faces_.emplace_back(face, face_equation(face));
    }
    move_elements_to_face_solid(solid_, result);
  }

  const std::vector<face_type*>& caps() const { return caps_; }

  bool finish_faces() const {
    return std::ranges::all_of(faces_, [](const auto& kept) { return sort_out_pieces(kept.first, kept.second); });
  }

 private:
  bool is_inverted() const { return op_ == boolean_verschil && own_ == operand::B; }
  int kept_side() const { return op_ == boolean_doorsnede || is_inverted() ? BELOW : ABOVE; }

  /// The side of the face beside a loop, going by what lies just in front of it and just behind.
  int measured_side(const loop_type* loop) const {
    const vector_type0 normal = face_equation(loop->face);
    const vector_type0 point = point_beside(loop, normal);
    const vector_type0 step = vector_scale(normal, on_plane_tolerance);
    const bool in_front = other_.contains(vector_add(point, step));
    const bool behind = other_.contains(vector_subtract(point, step));
    return in_front != behind ? boolean_reclass(op_, own_, behind) : behind ? BELOW : ABOVE;
  }

  /// Gives a side to a loop and to all that can be reached from it across edges; false if one has the other side.
  bool spread(const loop_type* first, int side) {
    for (std::vector<const loop_type*> waiting{first}; !waiting.empty();) {
      const loop_type* loop = waiting.back();
      waiting.pop_back();
      const auto [entry, is_new] = sides_.emplace(loop, side);
      if (entry->second != side) return false;
      if (is_new)
        for (const halfedge_type* h : halfedges_of(loop)) waiting.push_back(mate_halfedge(h)->loop);
    }
    return true;
  }

  /// What no cut touches lies on one side as a whole. That may also be the rest of a shell that is cut within a face.
  void separate_untouched_shells() {
    // The larger the face, the less likely that it all but lies on the other operand.
    std::vector<std::pair<double, const loop_type*>> untouched;
    for (const face_type* face : faces_of(solid_))
      for (const loop_type* loop : loops_of(face))
        if (!sides_.contains(loop)) untouched.emplace_back(vector_length(loop_area_vector(loop)), loop);
    std::ranges::stable_sort(untouched, std::greater{}, [](const auto& entry) { return entry.first; });
    for (const auto& [area, loop] : untouched)
      if (!sides_.contains(loop)) spread(loop, measured_side(loop));
  }

  /// Leaves a face that has loops of both sides with those that are kept. Gives whether it has any.
  bool shed_other_side(face_type* face) const {
    const auto is_kept = [&](const loop_type* loop) { return sides_.at(loop) == kept_side(); };
    if (std::ranges::none_of(loops_of(face), is_kept)) return false;
    for (loop_type* loop : loops_of(face))
      if (!is_kept(loop)) LMFKRH(loop);
    return true;
  }

  solid_type* solid_;
  const std::vector<face_type*>& null_faces_;
  boolean_operatie_type op_;
  operand own_;
  const solid_interior& other_;
  std::unordered_map<const loop_type*, int> sides_;
  std::vector<face_type*> caps_;
  std::vector<std::pair<face_type*, vector_type0>> faces_;  ///< those that are kept, each with its plane
};

/// Where the cut follows a line of the operand, that line becomes part of the boundary.
void tag_lines_round(const face_type* cap) {
  for (const halfedge_type* h : halfedges_of(cap->outer_loop()))
    if (line_type* line = h->edge->line(); line && !is_tag_line(line)) line->name = tag_line_name;
}

bool glue(const std::vector<face_type*>& caps_a, const std::vector<face_type*>& caps_b) {
  for (size_t i = 0; i < caps_a.size(); ++i) {
    if (diagnostics_on()) {
      trace_line("Movefac A" + numbers_text(caps_a[i]->number));
      trace_line("Movefac B" + numbers_text(caps_b[i]->number));
    }
    tag_lines_round(caps_a[i]);
    tag_lines_round(caps_b[i]);
    LKFMRH(caps_a[i], caps_b[i]);
    if (!join_coincident_loops(caps_a[i])) return false;
  }
  return true;
}

void finish_inner_loops(solid_type* result) {
  set_face_equation_mode(result, gewenste_face_equation_type::recomputed);
  std::ranges::for_each(faces_of(result), remove_inner_loops);
}

}  // namespace

bool SETOPFINISH(setop_context& context, const per_operand<solid_interior>& interiors, solid_type* result) {
  operand_parts a(context, operand::A, interiors.b);
  operand_parts b(context, operand::B, interiors.a);
  if (!a.find_sides() || !b.find_sides()) return false;
  a.move_kept_part(result);
  b.move_kept_part(result);
  if (!glue(a.caps(), b.caps()) || !a.finish_faces() || !b.finish_faces()) return false;
  finish_inner_loops(result);
  return true;
}

}  // namespace sombrelk
