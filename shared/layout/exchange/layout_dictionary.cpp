/*
 * Builds, once per run, the table that ties the layout's field numbers to XML tags, parent
 * elements and how often each may occur. Four functions each fill one branch under the root
 * element, leaning on small helpers for the groups that recur: positions, vectors and plane
 * equations. A parent is entered before its children, and the planes come first because they also
 * enter the root that the other branches hang from. The finished table sits in a single slot,
 * which is filled on first use and shared by later callers.
 */
#include <memory>

#include "layout/exchange/detail/layout_fields.hpp"
#include "layout/exchange/layout_xml.hpp"

namespace sombrelk {
namespace {

namespace f = layout_field;
using enum xml_occurs;

// Enters four fields for one position: the reference value at base itself and three children whose
// numbers are worked out from base. A caller must therefore hand over a base whose derived numbers
// clash with no other field.
void define_position(xmlvelden_schema& d, std::int32_t base, std::int32_t parent) {
  xml_define_field(d, base, "Reference_value", parent, once);
  xml_define_field(d, f::distance(base), "Distance", base, once);
  xml_define_field(d, f::referenced_plane_GUID(base), "Referenced_plane_GUID", base, once);
  xml_define_field(d, f::derived_absolute_value(base), "Derived_absolute_value", base, once);
}

// Enters 16 fields: the vector element, and for each of three axes a component with the four
// fields of a position below it. The tag is a parameter because the same structure serves both
// Reference_vector and Shift_vector.
void define_vector(xmlvelden_schema& d, std::int32_t base, const char* tag, std::int32_t parent) {
  xml_define_field(d, base, tag, parent, once);
  static constexpr const char* components[] = {"L", "B", "H"};
  for (int axis = 0; axis < 3; ++axis) {
    xml_define_field(d, f::component(base, axis), components[axis], base, once);
    define_position(d, f::component_position(base, axis), f::component(base, axis));
  }
}

// Enters nine fields. The A, B and C coefficients are plain elements without children, while
// Dcomponent carries a full position, so a plane's distance can be given relative to a reference
// plane.
void define_equation(xmlvelden_schema& d, std::int32_t base, std::int32_t parent) {
  xml_define_field(d, base, "Plane_equation", parent, once);
  static constexpr const char* coefficients[] = {"Acomponent", "Bcomponent", "Ccomponent"};
  for (int i = 0; i < 3; ++i) xml_define_field(d, f::coefficient(base, i), coefficients[i], base, once);
  xml_define_field(d, f::d_component(base), "Dcomponent", base, once);
  define_position(d, f::d_position(base), f::d_component(base));
}

void define_planes(xmlvelden_schema& d) {
  // Parent 0 makes this the root. The alternative tag is kept with the same field, so Ship_design
  // and Ship_layout share one field number.
  xml_define_field(d, f::ship_design, "Ship_design", 0, once).alternative_tag = "Ship_layout";
  xml_define_field(d, f::physical_planes, "Physical_planes", f::ship_design, once);
  xml_define_field(d, f::physical_plane, "Physical_plane", f::physical_planes, repeatedly);
  xml_define_field(d, f::physical_plane_ID, "Physical_plane_ID", f::physical_plane, once);
  define_equation(d, f::physical_plane_equation, f::physical_plane);
  xml_define_field(d, f::physical_plane_name, "Name", f::physical_plane, once);
  xml_define_field(d, f::last_modification_time, "Last_modification_time", f::physical_plane, once);
  xml_define_field(d, f::last_synchronization_time, "Last_synchronization_time", f::physical_plane, once);
  xml_define_field(d, f::physical_plane_GUID, "Physical_plane_GUID", f::physical_plane, once);
  xml_define_field(d, f::boundary_contour_vertices, "Boundary_contour_vertices", f::physical_plane, once);
  // A vertex is recorded by the two other planes that meet there, each given both by ID and by
  // GUID.
  xml_define_field(d, f::boundary_contour_vertex, "Boundary_contour_vertex", f::boundary_contour_vertices, repeatedly);
  xml_define_field(d, f::vertex_plane_ID_1, "ID_physical_plane_1", f::boundary_contour_vertex, once);
  xml_define_field(d, f::vertex_plane_ID_2, "ID_physical_plane_2", f::boundary_contour_vertex, once);
  xml_define_field(d, f::vertex_plane_GUID_1, "GUID_physical_plane_1", f::boundary_contour_vertex, once);
  xml_define_field(d, f::vertex_plane_GUID_2, "GUID_physical_plane_2", f::boundary_contour_vertex, once);
  xml_define_field(d, f::xcluded, "Xcluded", f::boundary_contour_vertex, once);
  xml_define_field(d, f::deleted_physical_planes, "Deleted_physical_planes", f::ship_design, once);
  xml_define_field(d, f::deleted_physical_plane, "Deleted_physical_plane", f::deleted_physical_planes, repeatedly);
}

// Needs the root that define_planes enters. Tags such as Name and Design_content_IDnumber come
// back under other parents with numbers of their own, so a tag identifies a field only together
// with its parent.
void define_compartments(xmlvelden_schema& d) {
  xml_define_field(d, f::compartments, "Compartments", f::ship_design, once);
  xml_define_field(d, f::compartment, "Compartment", f::compartments, repeatedly);
  xml_define_field(d, f::compartment_ID, "Compartment_ID", f::compartment, once);
  xml_define_field(d, f::compartment_name, "Name", f::compartment, once);
  xml_define_field(d, f::second_name, "Second_name", f::compartment, once);
  xml_define_field(d, f::compartment_content_ID, "Design_content_IDnumber", f::compartment, once);
  xml_define_field(d, f::design_density, "Design_density", f::compartment, once);
  xml_define_field(d, f::subcompartments, "Subcompartments", f::compartment, once);
  xml_define_field(d, f::subcompartment, "Subcompartment", f::subcompartments, repeatedly);
  // Shape, sign and both permeabilities may repeat within one subcompartment, whereas its own GUID
  // occurs once. Code that handles these fields has to allow for several values of each.
  xml_define_field(d, f::shape_GUID, "Shape_GUID", f::subcompartment, repeatedly).alternative_tag = "Shape_ID";
  xml_define_field(d, f::sign, "Sign", f::subcompartment, repeatedly);
  xml_define_field(d, f::permeability_for_tank_volume, "Permeability_for_tank_volume", f::subcompartment, repeatedly);
  xml_define_field(d, f::permeability_for_damage_stability, "Permeability_for_damage_stability", f::subcompartment,
                   repeatedly);
  xml_define_field(d, f::subcompartment_GUID, "Subcompartment_GUID", f::subcompartment, once);
  xml_define_field(d, f::compartment_GUID, "Compartment_GUID", f::compartment, once);
  xml_define_field(d, f::compartment_abbreviation, "Abbreviation", f::compartment, repeatedly);
  xml_define_field(d, f::selected, "Selected_for_output_and_calculations", f::compartment, repeatedly);
  xml_define_field(d, f::special_points, "Special_points", f::compartment, once);
  xml_define_field(d, f::point, "Point", f::special_points, repeatedly);
  xml_define_field(d, f::point_name, "Name", f::point, once);
  xml_define_field(d, f::type_of_point, "Type_of_point", f::point, once);
  define_vector(d, f::point_vector, "Reference_vector", f::point);
}

// A shape holds its vectors in two ways: the identification and frustum vectors sit inside a point
// element of their own, the shift vector directly under the shape. Each define_vector call gets a
// separate base, since all three repeat the same L, B and H tags.
void define_shapes(xmlvelden_schema& d) {
  xml_define_field(d, f::subcompartment_shapes, "Subcompartment_shapes", f::ship_design, once);
  xml_define_field(d, f::subcompartment_shape, "Subcompartment_shape", f::subcompartment_shapes, repeatedly);
  xml_define_field(d, f::subcompartment_shape_GUID, "Subcompartment_shape_GUID", f::subcompartment_shape, once)
      .alternative_tag = "Subcompartment_shape_ID";
  xml_define_field(d, f::shape_name, "Name", f::subcompartment_shape, once);
  xml_define_field(d, f::side, "Side", f::subcompartment_shape, once);
  xml_define_field(d, f::shape_type, "Subcompartment_shape_type", f::subcompartment_shape, once);
  xml_define_field(d, f::identification_point, "Geometrical_bsp_identification_point", f::subcompartment_shape, once);
  define_vector(d, f::identification_vector, "Reference_vector", f::identification_point);
  xml_define_field(d, f::frustum_points, "Frustum_points", f::subcompartment_shape, once);
  xml_define_field(d, f::frustum_point, "Frustum_point", f::frustum_points, repeatedly);
  xml_define_field(d, f::aft_fwd_and_number, "AftFwd_and_number", f::frustum_point, once);
  define_vector(d, f::frustum_vector, "Reference_vector", f::frustum_point);
  xml_define_field(d, f::external_filename, "external_filename", f::subcompartment_shape, once);
  define_vector(d, f::shift_vector, "Shift_vector", f::subcompartment_shape);
}

void define_reference_planes_and_categories(xmlvelden_schema& d) {
  xml_define_field(d, f::reference_planes, "Reference_planes", f::ship_design, once);
  xml_define_field(d, f::reference_plane, "Reference_plane", f::reference_planes, repeatedly);
  // The tag is spelled so by every program that exchanges the layout.
  xml_define_field(d, f::reference_plane_ID, "Rreference_plane_ID", f::reference_plane, once);
  // Same structure as for a physical plane, under another base, so the two equations keep separate
  // field numbers.
  define_equation(d, f::reference_plane_equation, f::reference_plane);
  xml_define_field(d, f::reference_plane_name, "Name", f::reference_plane, once);
  xml_define_field(d, f::reference_plane_modification_time, "Last_modification_time", f::reference_plane, once);
  xml_define_field(d, f::reference_plane_synchronization_time, "Last_synchronization_time", f::reference_plane, once);
  xml_define_field(d, f::reference_plane_GUID, "Reference_plane_GUID", f::reference_plane, once);
  xml_define_field(d, f::reference_plane_abbreviation, "Abbreviation", f::reference_plane, once);
  xml_define_field(d, f::content_categories, "Content_categories", f::ship_design, once);
  xml_define_field(d, f::content_category, "Content_category", f::content_categories, repeatedly);
  xml_define_field(d, f::category_content_ID, "Design_content_IDnumber", f::content_category, once);
  xml_define_field(d, f::category_name, "Name", f::content_category, once);
}

// The static lives inside the function and so exists from the first call on, whatever the order in
// which other globals are set up. An empty pointer means that the table has not been built yet.
std::unique_ptr<xmlvelden_schema>& dictionary_slot() {
  static std::unique_ptr<xmlvelden_schema> dictionary;
  return dictionary;
}

}  // namespace

void define_layout_XML_dictionary() {
  std::unique_ptr<xmlvelden_schema>& slot = dictionary_slot();
  // Makes a second call harmless: a table already handed out by reference is neither rebuilt nor
  // replaced.
  if (slot) return;
  // The schema is set up for layout_field::count fields, so a field number added to the layout
  // must be covered by that count.
  auto dictionary = std::make_unique<xmlvelden_schema>(xmlvelden_schema_init(layout_field::count));
  define_planes(*dictionary);
  define_compartments(*dictionary);
  define_shapes(*dictionary);
  define_reference_planes_and_categories(*dictionary);
  // Stored only when all four branches are in. Should one of them throw, the slot stays empty and
  // the next call starts afresh.
  slot = std::move(dictionary);
}

// Builds the table when needed, so callers need not call define_layout_XML_dictionary first. The
// reference is to the one shared table and stays valid until the program ends; a change made
// through it is seen by all other users.
xmlvelden_schema& layout_XML_dictionary() {
  define_layout_XML_dictionary();
  return *dictionary_slot();
}

}  // namespace sombrelk
