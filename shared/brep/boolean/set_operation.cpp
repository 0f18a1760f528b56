#include "brep/boolean/set_operation.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/program/program_location.hpp"
#include "base/text/letter_case.hpp"
#include "base/user_port.hpp"
#include "brep/boolean/context.hpp"
#include "brep/boolean/finish/boundary_lines.hpp"
#include "brep/boolean/finish/interior.hpp"
#include "brep/boolean/prepare/nonplanar_faces.hpp"
#include "brep/boolean/prepare/rounding.hpp"
#include "brep/cuts/moving.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/spheres.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/diagnostics.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/model/validity.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/cleanup.hpp"
#include "brep/shapes/copy.hpp"
#include "compat/errors.hpp"
#include "compat/files/text_file.hpp"

namespace sombrelk {
namespace {

using enum boolean_operatie_type;

/// Metres: how an operand that asks for it is rounded.
constexpr double rounding_step = 1e-4;
constexpr double rounding_planarity = 1e-7;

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
    Y_message("Eind boolean operatie", message_kind::informative);
  }

 private:
  text_file file_;
};

void trace_operands(std::string_view heading, const setop_context& context) {
  trace_line(heading);
  trace_solid(context.solids.a);
  trace_solid(context.solids.b);
}

std::string_view name_of(boolean_operatie_type op) {
  constexpr std::array names{"boolean_vereniging", "boolean_doorsnede", "boolean_verschil", "boolean_samenvoegen"};
  return names.at(static_cast<size_t>(op));
}

/// How much snapping and cleaning up can change the volume of a solid.
double volume_slack(const solid_type* solid) {
  double area = 0;
  for (const face_type* face : faces_of(solid)) area += vector_length(face_area_vector(face));
  return area * std::sqrt(small_feature_tolerance);
}

struct volume_range {
  double least;
  double most;

  bool contains(double volume, double slack) const { return volume >= least - slack && volume <= most + slack; }
};

volume_range possible_volumes(boolean_operatie_type op, double a, double b) {
  if (op == boolean_vereniging) return {std::max(a, b), a + b};
  if (op == boolean_doorsnede) return {0, std::min(a, b)};
  return {std::max(a - b, 0.0), a};
}

bool run_phases(setop_context& context, solid_type* result) {
  SETOPGENERATE(context);
  const per_operand<solid_interior> interiors{solid_interior(context.solids.a), solid_interior(context.solids.b)};
  trace_line("PRE SETOPCLASSIFY");
  bool ok = SETOPCLASSIFY(context);
  trace_operands(fmt::format("POST SETOPCLASSIFY, aantal_sone = {:6}{:6}", context.SONEA.size(), context.SONEB.size()),
                 context);
  ok = ok && SETOPCONNECT(context);
  trace_operands(fmt::format("POST SETOPCONNECT {:>6}", ok), context);
  return ok && SETOPFINISH(context, interiors, result);
}

/// Gives whether the solid has come through with its volume.
bool clean_up(solid_type* result) {
  set_face_equation_mode(result, gewenste_face_equation_type::recomputed);
  const double volume = solid_volume(result);
  const double slack = volume_slack(result);
  check_coinciding_opposite_faces(result);
  flatten_faces(result);
  finish_boundary_lines(result);
  return std::abs(solid_volume(result) - volume) <= slack;
}

bool intersect_and_combine(setop_context& context, solid_type* result) {
  const auto [a, b] = context.solids;
  const double volume_a = solid_volume(a);
  const double volume_b = solid_volume(b);
  const double slack = volume_slack(a) + volume_slack(b);
  // Inside out, or with a coordinate that is not a number.
  if (!std::isfinite(slack) || !(std::min(volume_a, volume_b) >= -slack)) return false;

  for (solid_type* solid : {a, b})
    if (solid->rounding_method == BREP_geometrische_afrondmethode_type::requested)
      round_solid_geometry(solid, rounding_step, rounding_planarity);
  return run_phases(context, result) && clean_up(result) && !solid_defect(result) &&
         possible_volumes(context.op, volume_a, volume_b).contains(solid_volume(result), slack);
}

bool combine(solid_type* a, solid_type* b, boolean_operatie_type op, fixed_operands fixed, solid_type* result) {
  const diagnosed_run diagnostics;
  setop_context context{.solids = {a, b}, .op = op, .fixed = fixed, .has_lines = a->lines || b->lines};
  trace_line("***************NIEUW************");
  trace_operands(name_of(op), context);
  const bool ok = intersect_and_combine(context, result);
  trace_line("POST SETOPFINISH");
  if (ok) trace_solid(result);

  for (solid_type* solid : {a, b, result}) {
    set_face_equation_mode(solid, gewenste_face_equation_type::recomputed_afresh);
    update_bounding_spheres(solid, sphere_action::drop, {.faces = true, .edges = true});
  }
  return ok;
}

}  // namespace

int boolean_reclass(boolean_operatie_type op, operand owner, bool same_orientation) {
  return (owner == operand::A && same_orientation) == (op == boolean_vereniging) ? ABOVE : BELOW;
}

void move_all_faces(solid_type* target, solid_type* source) {
  if (!source) return;
  while (source->faces) move_face_with_neighbours(source->faces, target);
  move_elements_to_face_solid(source, target);
}

setop_result SETOP(solid_type* a, solid_type* b, boolean_operatie_type op, fixed_operands fixed) {
  require(!a || a != b, "SETOP: the operands are one solid");
  setop_result result{create_solid()};
  if (a && b && op != boolean_samenvoegen) {
    result.ok = combine(a, b, op, fixed, result.solid.get());
  } else if (op != boolean_doorsnede) {
    move_all_faces(result.solid.get(), a);
    if (op != boolean_verschil) move_all_faces(result.solid.get(), b);
  }
  if (!result.ok || !result.solid->edges) result.solid.reset();
  return result;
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
