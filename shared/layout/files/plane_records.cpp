/*
 * Copies a physical plane field by field into its file record and back, so a field added to one
 * direction must be added to the other or it is lost on a save and reload. The boundary contour
 * vertices travel outside the record: writing leaves them out, and reading takes them as a
 * separate span.
 */
#include "layout/files/detail/plane_records.hpp"

#include <algorithm>

namespace sombrelk {
namespace {

// Copies by position between array types that differ between model and record. The length comes
// from `from` alone, so `to` must already hold at least as many elements; nothing is resized.
template <class To, class From>
void copy_elements(To& to, const From& from) {
  std::copy(from.begin(), from.end(), to.begin());
}

}  // namespace

// The caller has to store the plane's vertices itself, since the record returned here has no trace
// of them.
FV_physical_plane_IOtype_v2 plane_record_of(const FV_physical_plane_class& plane) {
  FV_physical_plane_IOtype_v2 r;
  r.ID = plane.ID;
  r.GUID = plane.GUID;
  r.remote_time_stamp = plane.remote_time_stamp;
  r.last_modification_time = plane.last_modification_time;
  r.last_synchronization_time = plane.last_synchronization_time;
  r.first_flag = plane.flag;
  r.name = plane.name;
  r.second_name = plane.second_name;
  r.abbreviation = plane.abbreviation;
  copy_elements(r.two_integers, plane.integers);
  copy_elements(r.three_reals, plane.reals);
  r.plane_definition = plane.plane_definition;
  copy_elements(r.definition_points, plane.definition_points);
  r.byte_14 = plane.byte;
  copy_elements(r.colour, plane.colour);
  r.constraints = plane.constraints;
  r.integer_17 = plane.integer;
  r.excluded_from_optimisation = plane.excluded_from_optimisation;
  copy_elements(r.flags_19, plane.flags);
  copy_elements(r.integers_20, plane.values);
  copy_elements(r.reals_20, plane.doubles);
  return r;
}

// The caller owns the new plane and must pass just the vertices that belong to `r`, as nothing
// here checks that they match.
std::unique_ptr<FV_physical_plane_class> plane_from_record(
    const FV_physical_plane_IOtype_v2& r, std::span<const FV_boundary_contour_vertex_IOtype> vertices) {
  auto plane = FV_new_physical_plane(false);
  plane->ID = r.ID;
  plane->GUID = r.GUID;
  plane->remote_time_stamp = r.remote_time_stamp;
  plane->last_modification_time = r.last_modification_time;
  plane->last_synchronization_time = r.last_synchronization_time;
  plane->flag = r.first_flag;
  plane->name = r.name;
  plane->second_name = r.second_name;
  plane->abbreviation = r.abbreviation;
  copy_elements(plane->integers, r.two_integers);
  copy_elements(plane->reals, r.three_reals);
  plane->plane_definition = r.plane_definition;
  // A file of another program, or of an older one, may hold a normal of another length.
  RV_normalise_plane_equation(plane->plane_definition);
  copy_elements(plane->definition_points, r.definition_points);
  plane->byte = r.byte_14;
  copy_elements(plane->colour, r.colour);
  plane->constraints = r.constraints;
  plane->integer = r.integer_17;
  plane->excluded_from_optimisation = r.excluded_from_optimisation;
  copy_elements(plane->flags, r.flags_19);
  copy_elements(plane->values, r.integers_20);
  copy_elements(plane->doubles, r.reals_20);
  // Vertices are appended in the order of the span, which becomes the order of the contour; an
  // empty span adds none.
  for (const FV_boundary_contour_vertex_IOtype& v : vertices) {
    auto vertex = std::make_unique<FV_boundary_contour_vertex_class>();
    vertex->plane_ID_1 = v.plane_ID_1;
    vertex->plane_ID_2 = v.plane_ID_2;
    vertex->fixed = v.fixed;
    vertex->vertex_state = v.vertex_state;
    plane->boundary_contour_vertices.push_back(std::move(vertex));
  }
  return plane;
}

}  // namespace sombrelk
