/*
 * Turns the layout model in memory into one XML document, field by field, through the writer of
 * `comm/xml`. Small helpers turn a number, GUID, time, vector or plane equation into field texts,
 * and the functions above them walk planes, compartments, shapes, reference planes and categories,
 * closing an element once its fields are out. The helpers take no output argument: they write on
 * the active output, so a header or an opened file must come before the body and the finish or
 * close after it. Subcompartments name their shape by GUID only, and the shapes themselves follow
 * after the compartments.
 */
#include <fmt/format.h>

#include <cmath>
#include <set>

#include "base/text/number_conversions.hpp"
#include "base/text/text_editing.hpp"
#include "base/time/date_texts.hpp"
#include "base/time/time_stamps.hpp"
#include "compat/errors.hpp"
#include "geom/plane.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/exchange/detail/layout_fields.hpp"
#include "layout/exchange/detail/plane_geometry.hpp"
#include "layout/exchange/layout_xml.hpp"
#include "layout/exports/detail/structural_fields.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/planes/reference_planes.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

namespace f = layout_field;

/// Decimals of the values of a plane equation: more for an angled plane, whose coefficients are not 0 or 1.
constexpr int principal_decimals = 3;
constexpr int angled_decimals = 5;
// The value of `RV_plane_orientation` for a normal along none of the three axes; 0, 1 and 2 are
// the axes themselves.
constexpr int angled_orientation = 3;

void write_integer(std::int32_t field, std::int32_t value) { xml_write_field_value(field, integer_to_text(value)); }
void write_real(std::int32_t field, double value, int decimals) {
  xml_write_field_value(field, real_to_text(value, decimals));
}
void write_GUID(std::int32_t field, const GUID_type& guid) { xml_write_field_value(field, GUID_to_text(guid)); }

// An unset time gives no field at all. A set one is held in local time and converted, so the
// document carries UTC.
void write_time(std::int32_t field, const FILETIME& local) {
  if (!time_stamp_is_unset(local)) xml_write_field_value(field, time_stamp_to_iso_text(local_to_utc_time_stamp(local)));
}

// Each coordinate is resolved before its fields are written, which is why the point is not const.
// The three component elements are closed one by one inside `base`, which is closed last. A
// coordinate has no plane equation to go with it, hence the null pointer.
void write_vector(std::int32_t base, RV_point& point) {
  for (int axis = 0; axis < 3; ++axis) {
    RV_resolve_extended_real(point[axis], -1);
    write_extended_real_fields(f::component_position(base, axis), principal_decimals, point[axis], nullptr);
    xml_close_element(f::component(base, axis));
  }
  xml_close_element(base);
}

/// Writes the equation at `base` and returns it as written, in the exchange frame.
vector_type0 write_plane_equation(RV_reference_plane_equation_type& definition, std::int32_t base) {
  const vector_type0 model = RV_plane_equation(definition);
  const vector_type0 mirrored = exchange_frame(model);
  // The decimals follow from the model's equation, before mirroring. A normal (0, 0, 1) goes out
  // with 3 decimals; a normal (0.6, 0.8, 0) is angled and goes out with 5, its B as -0.8.
  const int decimals = RV_plane_orientation(model) == angled_orientation ? angled_decimals : principal_decimals;
  write_real(f::coefficient(base, 0), mirrored.x, decimals);
  write_real(f::coefficient(base, 1), mirrored.y, decimals);
  write_real(f::coefficient(base, 2), mirrored.z, decimals);
  write_extended_real_fields(f::d_position(base), decimals, definition.distance, &mirrored);
  xml_close_element(base);
  // The coefficients returned are mirrored but not rounded; `write_contour` needs them in this
  // frame to find the sense of the contour.
  return mirrored;
}

void write_contour(FV_physical_plane_class& plane, const vector_type0& written_equation) {
  auto& vertices = plane.boundary_contour_vertices;
  const double area = mirrored_contour_area(plane, written_equation);
  const auto n = static_cast<std::int32_t>(vertices.size());
  for (std::int32_t k = 0; k < n; ++k) {
    // Mirroring an axis reverses the sense in which a contour runs, so the sense is judged by the
    // area in the exchange frame. With a positive area the corners go out in stored order, else
    // from last to first: with 4 corners and an area of -12, places 3, 2, 1, 0. The two planes
    // within a corner keep their order.
    const FV_boundary_contour_vertex_class& v = *vertices[static_cast<std::size_t>(area > 0 ? k : n - 1 - k)];
    write_integer(f::vertex_plane_ID_1, v.plane_ID_1);
    write_integer(f::vertex_plane_ID_2, v.plane_ID_2);
    for (std::size_t k = 0; k < 2; ++k) {
      const FV_physical_plane_class* other = FV_physical_plane_with_ID(k == 0 ? v.plane_ID_1 : v.plane_ID_2);
      // The GUID comes from the plane that has this ID now. When no plane has it, the GUID kept in
      // the corner itself is written, so the reference is not lost.
      write_GUID(k == 0 ? f::vertex_plane_GUID_1 : f::vertex_plane_GUID_2, other ? other->GUID : v.plane_GUIDs[k]);
    }
    write_integer(f::xcluded, v.vertex_state);
  }
  xml_close_element(f::boundary_contour_vertices);
}

void write_physical_planes() {
  for (std::int32_t i = 1; i <= FV_number_of_physical_planes(); ++i) {
    FV_physical_plane_class& plane = *FV_physical_plane(i);
    write_integer(f::physical_plane_ID, plane.ID);
    xml_write_field_value(f::physical_plane_name, plane.name);
    write_time(f::last_modification_time, plane.last_modification_time);
    write_time(f::last_synchronization_time, plane.last_synchronization_time);
    write_GUID(f::physical_plane_GUID, plane.GUID);
    const vector_type0 written = write_plane_equation(plane.plane_definition, f::physical_plane_equation);
    // A plane with fewer than two corners is written without a contour. The equation must be
    // written first, since its mirrored form decides the order of the corners.
    if (plane.boundary_contour_vertices.size() >= 2) write_contour(plane, written);
  }
  xml_close_element(f::physical_planes);
}

void write_deleted_planes() {
  bool any = false;
  for (const FV_removed_physical_plane_type& removed : FV_removed_physical_planes) {
    // An entry whose time is set is passed over; just the ones with an unset time are reported as
    // deleted.
    if (!time_stamp_is_unset(removed.time)) continue;
    write_GUID(f::deleted_physical_plane, removed.GUID);
    any = true;
  }
  // The list is closed only after at least one entry, so when none qualifies nothing of it is
  // written.
  if (any) xml_close_element(f::deleted_physical_planes);
}

bool blank(std::string_view text) { return strip_right(text).empty(); }

// Optional properties are left out rather than written empty: a blank second name or abbreviation,
// a content number 0, and a density that is not switched on. A reader must therefore take a
// missing field as "not set".
void write_compartment(CP_compartment_class& c) {
  write_integer(f::compartment_ID, c.ID);
  write_GUID(f::compartment_GUID, c.GUID);
  xml_write_field_value(f::compartment_name, c.name);
  xml_write_field_value(f::selected, c.selected_for_output_and_calculations ? "True" : "False");
  if (!blank(c.second_name)) xml_write_field_value(f::second_name, c.second_name);
  if (!blank(c.abbreviation)) xml_write_field_value(f::compartment_abbreviation, c.abbreviation);
  if (c.design_content_IDnumber != 0) write_integer(f::compartment_content_ID, c.design_content_IDnumber);
  if (c.design_density.facultative_bool) write_real(f::design_density, c.design_density.real_value, 3);
  for (const auto& s : c.subcompartments) {
    // Just a reference: several subcompartments may hold the same shape, whose data `write_shapes`
    // writes once. A subcompartment without a shape has no such field.
    if (s->shape) write_GUID(f::shape_GUID, s->shape->GUID);
    write_GUID(f::subcompartment_GUID, s->GUID);
    write_integer(f::sign, s->sign);
    write_real(f::permeability_for_tank_volume, s->permeability_for_tank_volume, 3);
    write_real(f::permeability_for_damage_stability, s->permeability_for_damage_stability, 3);
    xml_close_element(f::subcompartment);
  }
  xml_close_element(f::subcompartments);
  // The count is held within the table before it is used; places run from 1.
  const std::int32_t points = std::clamp(c.number_of_special_points, 0, maximum_special_points);
  for (std::int32_t k = 1; k <= points; ++k) {
    point_table_entry& point = c.special_points[k];
    const auto kind = static_cast<std::size_t>(point.kind);
    require(kind <= static_cast<std::size_t>(point_soort::last_point_type));
    xml_write_field_value(f::point_name, point.name);
    xml_write_field_value(f::type_of_point, point_kind_text(point.kind));
    write_vector(f::point_vector, point.coordinates);
  }
  xml_close_element(f::special_points);
}

// Indexed by the numeric value of the shape type, so the order must stay that of the enumeration,
// and a new type needs its name here. These texts are what the document holds, so changing one
// changes the exchange format.
constexpr const char* shape_type_names[] = {"shapetype_derived_from_physical_planes", "shapetype_frustum",
                                            "shapetype_external_file", "shapetype_solidmodel"};

void write_shape(CP_subcompartment_shape_type& shape) {
  const auto kind = static_cast<std::size_t>(shape.shape_type);
  require(kind < std::size(shape_type_names));
  write_GUID(f::subcompartment_shape_GUID, shape.GUID);
  xml_write_field_value(f::shape_name, shape.name);
  xml_write_field_value(f::side, side_name(static_cast<std::uint8_t>(shape.side)));
  xml_write_field_value(f::shape_type, shape_type_names[kind]);
  using enum CP_subcompartment_shape_types;
  // Each kind adds its own geometry after the common fields. A solid model has no branch here:
  // only its GUID, name, side and type go out.
  if (shape.is(shapetype_derived_from_physical_planes)) {
    write_vector(f::identification_vector, shape.identification_point);
    xml_close_element(f::identification_point);
  } else if (shape.is(shapetype_frustum)) {
    const std::int32_t sections = std::clamp(shape.number_of_point_pairs, 0, maximum_point_pairs);
    for (std::int32_t i = 1; i <= sections; ++i) {
      for (const int end : {aft_end, forward_end}) {
        // The label carries the end and the pair number, so two pairs come out as Aft1, Fwd1,
        // Aft2, Fwd2.
        xml_write_field_value(f::aft_fwd_and_number, fmt::format("{}{}", end == aft_end ? "Aft" : "Fwd", i));
        write_vector(f::frustum_vector, shape.point(i, end));
      }
    }
    xml_close_element(f::frustum_points);
  } else if (shape.is(shapetype_external_file)) {
    xml_write_field_value(f::external_filename, shape.external_file_name);
    write_vector(f::shift_vector, shape.shift_vector.held());
  }
}

/// Each shape once, at its first use in the order of the compartments and their subcompartments.
void write_shapes() {
  std::set<const CP_subcompartment_shape_type*> written;
  CP_for_each_subcompartment_of_all([&](CP_subcompartment_class& s) {
    // Shapes are told apart by address, not by GUID or name. If subcompartments 1 and 3 share a
    // shape, the insertion succeeds at 1 and fails at 3, so it is written once. A shape that no
    // subcompartment holds is not reached.
    if (s.shape && written.insert(s.shape.get()).second) write_shape(*s.shape);
  });
  xml_close_element(f::subcompartment_shapes);
}

void write_reference_planes() {
  for (std::int32_t i = 1; i <= RV_number_of_user_reference_planes(); ++i) {
    RV_reference_plane_class& plane = *RV_reference_plane(i);
    write_integer(f::reference_plane_ID, plane.ID);
    write_GUID(f::reference_plane_GUID, plane.GUID);
    xml_write_field_value(f::reference_plane_name, plane.name);
    // The mirrored equation returned is not needed here, as a reference plane has no contour.
    write_plane_equation(plane.equation, f::reference_plane_equation);
    xml_write_field_value(f::reference_plane_abbreviation, plane.abbreviation);
  }
  xml_close_element(f::reference_planes);
}

void write_content_categories() {
  // Opened explicitly, unlike the other lists here, and before the loop, so this happens with a
  // count of 0 too.
  xml_open_element(f::content_categories);
  const gewichtsgroepgegevens_type& groups = Ruvoinstellingen.gewichtsgroepgegevens;
  // At most 40 categories are written, from places 1 to 40, whatever count the settings hold.
  const std::int32_t count = std::clamp(groups.aantal_gewichtsgroepen, 0, 40);
  for (std::int32_t i = 1; i <= count; ++i) {
    write_integer(f::category_content_ID, groups.gewichtsgroepen[i].nummer);
    xml_write_field_value(f::category_name, groups.gewichtsgroepen[i].naam);
    xml_close_element(f::content_category);
  }
  xml_close_element(f::content_categories);
}

}  // namespace

// Compartments come before the shapes they refer to, so a reader can resolve the shape GUIDs only
// once the shapes have been read too.
void write_layout_XML_body(bool include_deleted_planes) {
  write_physical_planes();
  if (include_deleted_planes) write_deleted_planes();
  CP_for_each_compartment(write_compartment);
  xml_close_element(f::compartments);
  write_shapes();
  write_reference_planes();
  write_content_categories();
}

void write_layout_XML(xml_form form, ipc_connection_info_type& link) {
  xml_write_header(link, form, layout_XML_dictionary());
  write_layout_XML_body(true);
  xml_finish_output();
}

bool write_layout_XML_file(const std::string& name) {
  // When the file cannot be opened, nothing is written and there is no output to close. After
  // that, success is what closing the output reports.
  if (!xml_open_output_file(name, xml_form::xml, layout_XML_dictionary())) return false;
  write_layout_XML_body(true);
  return xml_close_output();
}

}  // namespace sombrelk
