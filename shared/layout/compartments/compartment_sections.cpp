/*
 * Cuts a compartment with a plane and returns the section as a polygon: the sections of
 * subcompartments with a positive sign are united, then those with a negative sign are subtracted.
 * On request it also finds where adding subcompartments overlap, which needs the taking sections
 * beforehand, so the subcompartments are walked up to three times in a fixed order. Two smaller
 * functions stand apart: one finds a number below 65536 for a compartment, the other updates its
 * solids without cutting them.
 */
#include "layout/compartments/detail/compartment_sections.hpp"

#include <cmath>
#include <vector>

#include "geom/polygon_clip.hpp"
#include "hull/models/parts.hpp"
#include "layout/compartments/detail/solid_update.hpp"

namespace sombrelk {
namespace {

constexpr std::int32_t short_number_range = 0x10000;
/// A normal within this of the y axis is along it.
constexpr double axis_tolerance = 1e-6;
/// How far (m) a section that would lie on the centre line plane is moved off it.
constexpr double centre_line_offset = 0.001;
/// Coordinates closer than this (m) are one in the clips of sections.
constexpr double section_tolerance = 1e-5;
/// The adding and taking sections that are kept for the overlaps.
constexpr std::size_t maximum_kept_sections = 500;

vector_type0 off_the_centre_line(vector_type0 plane) {
  const bool along_y = std::abs(plane.x) <= axis_tolerance && std::abs(plane.y) <= 1 + axis_tolerance &&
                       std::abs(plane.z) <= axis_tolerance;
  // A distance of exactly 0 goes to the positive side and the others keep their side: -0.0004
  // becomes -0.001, while 0.002 is left as it is.
  if (along_y && std::abs(plane.w) < centre_line_offset)
    plane.w = plane.w >= 0 ? centre_line_offset : -centre_line_offset;
  return plane;
}

bool takes_part(const CP_subcompartment_class& s) {
  return s.shape && !s.shape->is(CP_subcompartment_shape_types::shapetype_solidmodel) && s.shape->has_body;
}

void keep(std::vector<Tpoly_polygon>& kept, Tpoly_polygon polygon) {
  if (kept.size() < maximum_kept_sections)
    kept.push_back(std::move(polygon));
  else
    kept.back() = std::move(polygon);
}

Tpoly_polygon flagged(Tpoly_polygon polygon, bool hole) {
  for (Tpoly_vertex_list& contour : polygon.contours) contour.hole = hole;
  return polygon;
}

}  // namespace

std::int32_t CP_short_number(const CP_compartment_class& compartment) {
  if (compartment.ID >= 0 && compartment.ID < short_number_range) return compartment.ID;
  std::vector<bool> used(short_number_range, false);
  // The ID of every compartment counts by its low 16 bits, this one's too: 65539 (0x10003)
  // occupies 3, and -1 occupies 65535. The search below starts at 1, so a 0 from there means that
  // no number is free.
  CP_for_each_compartment([&](CP_compartment_class& c) { used[static_cast<std::uint32_t>(c.ID) & 0xFFFF] = true; });
  for (std::int32_t n = 1; n < short_number_range; ++n)
    if (!used[n]) return n;
  return 0;
}

void CP_update_compartment_solids(CP_compartment_class& compartment) {
  CP_for_each_subcompartment(compartment, [](CP_subcompartment_class& s) {
    CP_update_subcompartment_solid(s, update_stage::integrated, update_mode::body);
  });
}

compartment_section CP_compartment_section(
    CP_compartment_class& compartment, const vector_type0& given_plane, section_reporting reporting,
    section_overlaps overlaps, const std::function<void(const Tpoly_polygon&, CP_subcompartment_class&)>& report) {
  const vector_type0 plane = off_the_centre_line(given_plane);
  const bool find_overlaps = overlaps == section_overlaps::find;
  compartment_section result;
  std::vector<Tpoly_polygon> taken_off;
  std::vector<Tpoly_polygon> added;
  const auto pass = [&](int pass_sign) {
    CP_for_each_subcompartment(compartment, [&](CP_subcompartment_class& s) {
      // The product is positive just when both signs agree: sign -1 takes part in passes -2 and
      // -1, sign 1 in pass 1, and sign 0 in none.
      if (!takes_part(s) || s.sign * pass_sign <= 0) return;
      CP_update_subcompartment_solid(s, update_stage::integrated, update_mode::body);
      if (!s.shape->body().integration_model.get()) return;
      Tpoly_polygon polygon = integ_plane_section(s.shape->body().integration_model, plane);
      if (s.shape->is(CP_subcompartment_shape_types::shapetype_external_file))
        polygon = poly_polygon_clip_eps(clip_operation::unite, polygon, polygon, 0);
      if (polygon.contours.empty()) return;
      if (pass_sign == -2) return keep(taken_off, std::move(polygon));
      if (reporting == section_reporting::each_subcompartment && report) report(flagged(polygon, pass_sign == -1), s);
      if (find_overlaps && pass_sign == 1) {
        // Works on a copy, as the polygon itself is still needed for the united section. Cutting
        // the taking sections off first keeps the space they remove out of the overlap.
        Tpoly_polygon own = polygon;
        for (const Tpoly_polygon& negative : taken_off)
          own = poly_polygon_clip_eps(clip_operation::difference, own, negative, section_tolerance);
        keep(added, std::move(own));
      }
      // With no section so far, an adding one is taken over unclipped; a taking one is dropped, as
      // there is nothing to cut.
      if (result.section.contours.empty()) {
        if (pass_sign == 1) result.section = std::move(polygon);
        return;
      }
      result.section = poly_polygon_clip_eps(pass_sign == 1 ? clip_operation::unite : clip_operation::difference,
                                             result.section, polygon, section_tolerance);
    });
  };
  // The order matters: pass 1 cuts with what pass -2 collected, and pass -1 must follow all the
  // unions, or an adding section that came later would fill the cut again.
  if (find_overlaps) pass(-2);
  pass(1);
  pass(-1);
  if (!find_overlaps) return result;
  // The overlap starts empty: only what two adding subcompartments share belongs to it.
  for (std::size_t i = 0; i < added.size(); ++i) {
    for (std::size_t j = i + 1; j < added.size(); ++j) {
      const Tpoly_polygon common =
          poly_polygon_clip_eps(clip_operation::intersection, added[i], added[j], section_tolerance);
      if (poly_polygon_area(common) <= smallest_overlap) continue;
      result.overlap = result.overlap.contours.empty()
                           ? common
                           : poly_polygon_clip_eps(clip_operation::unite, result.overlap, common, section_tolerance);
    }
  }
  return result;
}

}  // namespace sombrelk
