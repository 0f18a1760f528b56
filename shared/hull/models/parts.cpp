/*
 * Answers what a model looks like: its parts, extent, frames, sections and solids. Composed models
 * are walked down to their simple parts, whose descriptions supply polyhedra, and sections come
 * from cutting these by planes. At a step, where a face lies in the cutting plane, the section
 * differs between the two sides, and the code picks one or both. Frames hold half sections, so
 * port parts are mirrored before they are cut.
 */
#include "hull/models/parts.hpp"

#include <algorithm>
#include <cmath>

#include "base/time/time_stamps.hpp"
#include "geom/polygon_clip.hpp"
#include "hull/bodies/detail/composed_body.hpp"
#include "hull/models/detail/part_descriptions.hpp"
#include "hull/shapes/detail/plane_section.hpp"
#include "hull/shapes/detail/solid_building.hpp"

namespace sombrelk {
namespace {

bool is_composed(const integ_model& model) { return dynamic_cast<const composed_body*>(model.shape().get()); }

plane_section section_of(const polyhedron& shape, const vector_type0& plane) {
  plane_section section(plane);
  section.add(shape);
  return section;
}

// A box from 0 to 10 with one more station at 5 gives the section just above 0, the one at 5 and
// the one just below 10. An empty shape has no stations, so `visit` is not called.
void visit_sections(const polyhedron& shape, const described_parts& parts,
                    const std::function<void(double, const Tpoly_polygon&)>& visit) {
  const std::vector<double> stations = stations_within(bounds_of(shape), parts);
  for (const double x : stations) {
    const plane_section section = section_of(shape, vector_make(1, 0, 0, -x));
    // The nothing beyond a flat end is no section, but that in a gap is: without it the gap would seem filled.
    if (!section.is_step() || x != stations.front()) visit(x, section.just_below());
    if (section.is_step() && x != stations.back()) visit(x, section.just_above());
  }
}

}  // namespace

void integ_for_each_part(const integ_model& model, const std::function<void(zijde_type, const integ_model&)>& visit) {
  if (is_composed(model)) {
    for (const integ_model& part : model.parts()) integ_for_each_part(part, visit);
    return;
  }
  const auto part = std::dynamic_pointer_cast<const part_body>(model.shape());
  // A body of another kind than `part_body` has no recorded side and counts as lying on both.
  visit(part ? part->description().side : zijde_type::sb_and_ps, model);
}

extent integ_model_extent(const integ_model& model) {
  const extent bounds = model ? model.shape()->bounds() : extent();
  return bounds.empty() ? extent{vector_zero(), vector_zero()} : bounds;
}

std::optional<hydfile_spanten_type> integ_get_part_data(const integ_model& part) {
  if (!part || is_composed(part)) return std::nullopt;
  const described_parts parts = parts_of(part);
  const part_description& only = *parts.front();
  if (only.frames) return only.frames;

  hydfile_spanten_type form;
  const auto add_half = [&](double x, const Tpoly_polygon& section) {
    form.frames.push_back({static_cast<float>(x), *poly_clip_to_half_plane(section, 1, 0, 0)});
  };
  // The unmirrored `parts` still serve here, because `visit_sections` takes just their x stations,
  // which mirroring leaves alone.
  visit_sections(only.side == zijde_type::ps_only ? mirrored(only.shape) : only.shape, parts, add_half);
  return form;
}

bool integ_part_cut_anywhere(const integ_model& part) {
  if (!part || is_composed(part)) return false;
  return !parts_of(part).front()->frames.has_value();
}

std::optional<hydfile_spanten_type> integ_cut_part_at(const integ_model& part, const std::vector<double>& stations,
                                                      double end_reach) {
  if (!integ_part_cut_anywhere(part)) return std::nullopt;
  const described_parts parts = parts_of(part);
  const part_description& only = *parts.front();
  const polyhedron shape = only.side == zijde_type::ps_only ? mirrored(only.shape) : only.shape;
  const extent bounds = bounds_of(shape);
  hydfile_spanten_type form;
  if (bounds.empty()) return form;
  for (const double station : stations) {
    const bool at_aft_end = station < bounds.low.x && bounds.low.x - station <= end_reach;
    const bool at_fore_end = station > bounds.high.x && station - bounds.high.x <= end_reach;
    // With ends at 0 and 10 and a reach of 0.5, a station at -0.3 is cut at 0 and stays -0.3 in
    // the frame, while one at 10.8 is skipped.
    const double x = at_aft_end ? bounds.low.x : at_fore_end ? bounds.high.x : station;
    if (x < bounds.low.x || x > bounds.high.x) continue;
    const plane_section section = section_of(shape, vector_make(1, 0, 0, -x));
    // At a flat end the section is what lies within the hull; a step inside it gives both sides, the aft one first.
    std::vector<Tpoly_polygon> sides;
    if (!section.is_step() || x > bounds.low.x) sides.push_back(section.just_below());
    if (section.is_step() && x < bounds.high.x) sides.push_back(section.just_above());
    bool outlined = false;
    for (const Tpoly_polygon& side : sides) {
      Tpoly_polygon half = *poly_clip_to_half_plane(side, 1, 0, 0);
      // Where a gap begins or ends inside the part, one side is empty, so the step gives one frame
      // instead of two.
      if (half.contours.empty()) continue;
      form.frames.push_back({static_cast<float>(station), std::move(half)});
      outlined = true;
    }
    // An end that is a point or a line has no outline, but the part is there: the station is its first or last frame.
    const bool at_an_end =
        std::abs(station - bounds.low.x) <= end_reach || std::abs(station - bounds.high.x) <= end_reach;
    // The test is on the station and not on `x`, so one that lies 0.2 inside an end also qualifies
    // with a reach of 0.5. A station further in without an outline gives no frame.
    if (!outlined && at_an_end) form.frames.push_back({static_cast<float>(station), Tpoly_polygon()});
  }
  return form;
}

bool integ_body_usable(const integ_model& model) {
  bool usable = false;
  if (model) {
    integ_for_each_part(model, [&](zijde_type, const integ_model& part) {
      // The absolute value lets a subtracted part count, and testing part by part keeps opposite
      // volumes from cancelling out. Once one has volume, the rest are not integrated.
      usable = usable || std::abs(part.shape()->whole().volume) > 0;
    });
  }
  return usable;
}

bool integ_body_has_sections(const integ_model& model) {
  return std::ranges::any_of(parts_of(model),
                             [](const auto& part) { return part->gives_sections && !part->shape.faces.empty(); });
}

bool integ_body_has_solids(const integ_model& model) {
  if (!model) return false;
  // One part with a solid is enough here, whereas `integ_body_solid` needs them all to have one.
  if (is_composed(model)) return std::ranges::any_of(model.parts(), integ_body_has_solids);
  const auto part = std::dynamic_pointer_cast<const part_body>(model.shape());
  // A `part_body` is simply asked; for another kind of body a solid is built and thrown away to
  // find out, which costs more.
  return part ? part->has_solid() : integ_part_solid(model) != nullptr;
}

FILETIME integ_body_time(const integ_model& model) {
  FILETIME latest;
  for (const auto& part : parts_of(model)) latest = later_time_stamp(latest, part->time);
  return latest;
}

owned_solid integ_part_solid(const integ_model& part) {
  return part && !is_composed(part) ? integ_body_solid(part) : nullptr;
}

owned_solid integ_body_solid(const integ_model& model) {
  const described_parts parts = parts_of(model);
  if (!std::ranges::all_of(parts, [](const auto& part) { return part->gives_solid; })) return nullptr;
  // A sole part gives its shape whatever its factor, whereas `joined_shape` would turn a negative
  // one inside out.
  return solid_from(parts.size() == 1 ? parts.front()->shape : joined_shape(parts));
}

void integ_for_each_section(const integ_model& model, const std::function<void(double, const Tpoly_polygon&)>& visit) {
  described_parts parts = parts_of(model);
  // Removed before joining, so that such parts add neither outlines nor stations.
  std::erase_if(parts, [](const auto& part) { return !part->gives_sections; });
  visit_sections(joined_shape(parts), parts, visit);
}

Tpoly_polygon integ_plane_section(const integ_model& model, const vector_type0& plane) {
  plane_section section(plane);
  for (const auto& part : parts_of(model)) {
    if (part->factor > 0) section.add(part->shape);
    if (part->factor < 0) section.add(inside_out(part->shape));
  }
  if (!section.is_step()) return section.just_below();
  // A face in the plane shows on one side of it, so uniting both sides keeps it: a box cut exactly
  // at its top has nothing above and its full outline below.
  return poly_polygon_clip_eps(clip_operation::unite, section.just_below(), section.just_above(), 0);
}

}  // namespace sombrelk
