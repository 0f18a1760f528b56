#include "brep/boolean/set_operation.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/program/program_location.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "brep/boolean/detail/context.hpp"
#include "brep/boolean/finish/detail/boundary_lines.hpp"
#include "brep/boolean/finish/detail/verification.hpp"
#include "brep/boolean/prepare/detail/rounding.hpp"
#include "brep/boolean/prepare/detail/shells.hpp"
#include "brep/boolean/prepare/nonplanar_faces.hpp"
#include "brep/cuts/detail/moving.hpp"
#include "brep/geometry/detail/spheres.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/detail/diagnostics.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/cleanup.hpp"
#include "brep/shapes/copy.hpp"
#include "brep/shapes/transform.hpp"
#include "compat/errors.hpp"
#include "compat/files/text_file.hpp"
#include "geom/extent.hpp"

namespace sombrelk {
namespace {

using enum boolean_operatie_type;

/// Metres: how an operand that asks for it is rounded.
constexpr double rounding_step = 1e-4;
constexpr double rounding_planarity = 1e-7;

/// Cubic metres: a solid without thickness may come out this far below nothing.
constexpr double volume_noise = 1e-6;

/// While it lives the modeller traces to the file "F", if the command line asks for that.
class diagnosed_run {
 public:
  diagnosed_run() {
    std::string arguments = to_upper(command_line_text());
    std::erase(arguments, ' ');
    if (arguments.find("BOOLEANTEST") != std::string::npos && file_.rewrite("F")) set_trace_file(&file_);
  }

  ~diagnosed_run() {
    if (!file_.isOpen()) return;
    set_trace_file(nullptr);
    file_.close();
    Y_message("Eind boolean operatie", message_kind::informative);
  }

 private:
  text_file file_;
};

setop_result success(owned_solid solid) { return {solid->edges ? std::move(solid) : nullptr}; }
setop_result failure() { return {.ok = false}; }

std::string_view name_of(boolean_operatie_type op) {
  constexpr std::array names{"boolean_vereniging", "boolean_doorsnede", "boolean_verschil", "boolean_samenvoegen"};
  return names.at(static_cast<size_t>(op));
}

void trace_start(boolean_operatie_type op, const per_operand<solid_type*>& solids) {
  if (!diagnostics_on()) return;
  trace_line(translate("***************NIEUW************"));
  trace_operands(name_of(op), solids);
}

bool cut_operands(setop_context& context) {
  trace_line("PRE SETOPCLASSIFY");
  const bool classified = SETOPCLASSIFY(context);
  trace_operands(fmt::format("POST SETOPCLASSIFY, aantal_sone = {:6}{:6}", context.SONEA.size(), context.SONEB.size()),
                 context.solids);
  const bool connected = classified && SETOPCONNECT(context);
  trace_operands(fmt::format("POST SETOPCONNECT {:>6}", connected), context.solids);
  return connected;
}

setop_result run_phases(setop_context context) {
  SETOPGENERATE(context);
  const expected_result expected(context.solids, context.op);
  owned_solid result = create_solid();
  const bool finished = cut_operands(context) && SETOPFINISH(context, expected.interiors(), result.get());
  for (solid_type* solid : {context.solids.a, context.solids.b, result.get()}) {
    set_face_equation_mode(solid, gewenste_face_equation_type::recomputed_afresh);
    update_bounding_spheres(solid, sphere_action::drop, {.faces = true, .edges = true});
  }
  trace_line("POST SETOPFINISH");
  if (!finished) return failure();

  // Where faces cross at a small angle the cut may leave an edge shorter than 0.1 mm, though nothing of the operands
  // is as small. Taking that away would move large faces with it.
  const double finished_volume = solid_volume(result.get());
  if (context.small == small_features::removed) check_coinciding_opposite_faces(result.get());
  flatten_faces(result.get());
  context.unexplained_change += std::abs(solid_volume(result.get()) - finished_volume);
  if (context.unexplained_change > expected.rounding_slack()) return failure();
  finish_boundary_lines(result.get());
  trace_solid(result.get());
  return expected.is_met_by(result.get()) ? success(std::move(result)) : failure();
}

/// Whether some faces lie back to back, as those of a plate do that was thin enough to be cleaned away.
bool has_fold(const solid_type* solid) {
  constexpr double fold_cosine = -1 + 1e-6;
  const auto is_fold = [](const edge_type* edge) {
    return vector_dot_product(face_equation(face_of(edge->he1)), face_equation(face_of(edge->he2))) < fold_cosine;
  };
  return solid && std::ranges::any_of(edges_of(solid), is_fold);
}

/// Snapping and cleaning up can fold a surface whose details are about as small as their tolerance, or move it more
/// than its rounding explains. The operands may then still combine just as they are.
setop_result combine_in_place(solid_type* a, solid_type* b, boolean_operatie_type op, fixed_operands fixed) {
  const owned_solid spare_a = clone_solid(a);
  const owned_solid spare_b = clone_solid(b);
  setop_result snapped = run_phases({.solids = {a, b}, .op = op, .fixed = fixed});
  if (snapped.ok && !has_fold(snapped.solid.get())) return snapped;
  setop_result exact = run_phases({.solids = {spare_a.get(), spare_b.get()}, .op = op, .small = small_features::kept});
  return std::move(exact.ok ? exact : snapped);
}

/// Metres. Nearer the origin the rounding of a coordinate lies far below the finest tolerance.
constexpr double far_from_origin = 1000;

/// A point near the operands to which they can be moved without rounding, where they lie far from the origin; else the
/// origin. Along an axis on which all their coordinates lie between c and 2c, for some c, each differs exactly from
/// any of them.
vector_type0 local_origin(const solid_type* a, const solid_type* b) {
  extent around;
  for (const solid_type* solid : {a, b})
    for (const vertex_type* vertex : vertices_of(solid)) around.include(vertex->point);
  vector_type0 origin = vector_zero();
  for (int axis = 0; axis < 3; ++axis) {
    const double low = std::min(std::abs(around.low[axis]), std::abs(around.high[axis]));
    const double high = std::max(std::abs(around.low[axis]), std::abs(around.high[axis]));
    const bool one_side = (around.low[axis] > 0) == (around.high[axis] > 0);
    if (one_side && low >= far_from_origin && high <= 2 * low) origin[axis] = around.low[axis];
  }
  return origin;
}

/// Drops what a move would leave out of date.
void move_solid(solid_type* solid, const vector_type0& shift) {
  if (!solid) return;
  for (vertex_type* vertex : vertices_of(solid)) vertex->point = vector_add(vertex->point, shift);
  for (face_type* face : faces_of(solid)) face->forget_plane();
  update_bounding_spheres(solid, sphere_action::drop, {.faces = true, .edges = true});
  if (solid->sphere) solid->sphere->centre = vector_add(solid->sphere->centre, shift);
}

/// Far from the origin the operands are combined near it, where the tolerances keep their meaning. Lines stay where
/// they are, and so do operands that have them.
setop_result combine(solid_type* a, solid_type* b, boolean_operatie_type op, fixed_operands fixed) {
  if (a->lines || b->lines) return run_phases({.solids = {a, b}, .op = op, .fixed = fixed, .has_lines = true});
  const vector_type0 origin = local_origin(a, b);
  if (origin == vector_zero()) return combine_in_place(a, b, op, fixed);
  move_solid(a, vector_scale(origin, -1));
  move_solid(b, vector_scale(origin, -1));
  setop_result result = combine_in_place(a, b, op, fixed);
  move_solid(result.solid.get(), origin);
  return result;
}

/// The shells of a plain merge may overlap or lie face to face. This makes one sound solid of them.
bool fuse_shells(solid_type* solid, bool fixed) {
  if (!shells_may_overlap(solid)) return true;
  const expected_result expected({solid, solid}, boolean_vereniging);
  setop_result fused;
  for (owned_solid& shell : take_shells_apart(solid)) {
    const bool is_cavity = solid_volume(shell.get()) < 0;
    if (is_cavity) invert_solid(shell.get());
    const boolean_operatie_type op = is_cavity ? boolean_verschil : boolean_vereniging;
    if (fused.solid)
      fused = combine(fused.solid.get(), shell.get(), op, {fixed, fixed});
    else if (!is_cavity)
      fused.solid = std::move(shell);
    if (!fused.ok) return false;
  }
  move_all_faces(solid, fused.solid.get());
  return solid->faces && expected.is_filled_by(solid);
}

/// Gives false also for an operand that is inside out, or has a coordinate that is not a number.
bool prepare_operand(solid_type* solid, bool fixed) {
  const double volume = solid_volume(solid);
  if (!std::isfinite(volume) || volume < -volume_noise) return false;
  if (solid->rounding_method == BREP_geometrische_afrondmethode_type::requested)
    round_solid_geometry(solid, rounding_step, rounding_planarity);
  return fuse_shells(solid, fixed);
}

}  // namespace

int boolean_reclass(boolean_operatie_type op, operand owner, bool same_orientation) {
  return (owner == operand::A && same_orientation) == (op == boolean_vereniging) ? ABOVE : BELOW;
}

void trace_operands(std::string_view heading, const per_operand<solid_type*>& solids) {
  trace_line(heading);
  trace_solid(solids.a);
  trace_solid(solids.b);
}

void move_face_into(solid_type* target, face_type* face) {
  solid_type* source = face->solid;
  move_face_with_neighbours(face, target);
  move_elements_to_face_solid(source, target);
}

void move_all_faces(solid_type* target, solid_type* source) {
  if (!source) return;
  // All faces go first, so that a line which runs over several shells keeps its edges.
  while (source->faces) move_face_with_neighbours(source->faces, target);
  move_elements_to_face_solid(source, target);
}

setop_result SETOP(solid_type* a, solid_type* b, boolean_operatie_type op, fixed_operands fixed) {
  require(!a || a != b, "SETOP: the operands are one solid");
  if (a && a->faces && b && b->faces && op != boolean_samenvoegen) {
    const diagnosed_run diagnostics;
    trace_start(op, {a, b});
    return prepare_operand(a, fixed.fix_A) && prepare_operand(b, fixed.fix_B) ? combine(a, b, op, fixed) : failure();
  }
  owned_solid result = create_solid();
  if (op != boolean_doorsnede) move_all_faces(result.get(), a);
  if (op == boolean_vereniging || op == boolean_samenvoegen) move_all_faces(result.get(), b);
  return success(std::move(result));
}

setop_result boolean_of_solids(owned_solid a, owned_solid b, fixed_operands fixed) {
  if (!a || !b) return {std::move(a ? a : b)};
  const owned_solid spare_a = copy_solid(a.get());
  const owned_solid spare_b = copy_solid(b.get());
  if (setop_result united = SETOP(a.get(), b.get(), boolean_vereniging, fixed); united.ok) return united;

  check_coinciding_opposite_faces(spare_b.get());
  check_coinciding_opposite_faces(spare_a.get());
  return SETOP(spare_a.get(), spare_b.get(), boolean_samenvoegen, fixed);
}

}  // namespace sombrelk
