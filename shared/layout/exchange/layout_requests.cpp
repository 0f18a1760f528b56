/*
 * Carries out one layout request against the shared layout model and writes the answer as XML to
 * the internal server connection. The request's type text is matched to a kind, the reply header
 * is written if it is not there yet, and the kind then selects the action. Reply values are
 * written from the inside out: first the values, then a close call for the element around them.
 * The exchange frame has its y axis opposite to the ship's, so y is negated once on the way in and
 * again in each point or plane that goes out. Field numbers used in the writing code must agree
 * with the table of reply fields.
 */
#include "layout/exchange/layout_requests.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/project/frame_positions.hpp"
#include "base/project/project_name.hpp"
#include "base/system/console.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "comm/connection/connection.hpp"
#include "comm/xml/base64.hpp"
#include "comm/xml/writer.hpp"
#include "geom/matrix.hpp"
#include "geom/polygon.hpp"
#include "geom/sections.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/detail/compartment_sections.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/exchange/change_log.hpp"
#include "layout/exchange/layout_xml.hpp"
#include "layout/files/detail/layout_file_state.hpp"
#include "layout/files/detail/layout_file_writer.hpp"
#include "layout/files/detail/open_layout.hpp"
#include "layout/older/detail/pre2012_import.hpp"
#include "layout/planes/detail/constraints.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/planes/reference_planes.hpp"
#include "layout/subdivision/derived_planes.hpp"
#include "layout/subdivision/detail/compartment_conversion.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "layout/subdivision/detail/tree.hpp"
#include "layout/subdivision/layout_start.hpp"
#include "layout/subdivision/regeneration.hpp"
#include "layout/tank_tables/detail/tank_contents.hpp"
#include "settings/store.hpp"
#include "tessovex/tessovex.h"

namespace sombrelk {
namespace {

namespace r = layout_reply_field;
using k = layout_request_kind;

constexpr int reply_decimals = 3;
/// What the library is first asked to write the change log into (UTF-16 units); a longer log is asked for again.
constexpr std::int32_t first_log_capacity = 1'000'000;
/// A section of no more than this area (m²) has no centroid worth the name.
constexpr double smallest_section_area = 0.001;

// Decides two things in process_layout_request: whether a request is refused in interactive server
// mode, and whether a change is broadcast afterwards. A new kind falls under default and counts as
// not changing the layout, so one that does alter the model must be listed here.
bool changes_layout(layout_request_kind kind) {
  switch (kind) {
    case k::import_pre2012_compartments:
    case k::convert_compartments_to_planes:
    case k::open_project:
    case k::close_project:
    case k::import_layout_file:
    case k::import_layout:
    case k::add_plane:
    case k::remove_plane:
    case k::rename_plane:
      return true;
    default:
      return false;
  }
}

void write_real(std::int32_t field, double value) { xml_write_field_value(field, real_to_text(value, reply_decimals)); }

/// A polygon of sections in ship coordinates: the polygon element base+1, a contour base+2 per section, a point
/// base+3 per point with its x, y (exchange frame) and z.
void write_polygon(std::int32_t base, const doorsnedes_type& sections) {
  // With base 700 the values go to fields 704, 705 and 706, after which 703 closes per point, 702
  // per section and 701 once at the end. Without sections only the last close call is made.
  for (const een_doorsnede_type& section : sections) {
    for (const vector_type0& point : section) {
      write_real(base + 4, point.x);
      // Subtracting from 0.0 turns y = 0 into plain zero, where a unary minus would give negative
      // zero, which can show up in text as a minus sign. The same form is used wherever y is
      // mirrored.
      write_real(base + 5, 0.0 - point.y);
      write_real(base + 6, point.z);
      xml_close_element(base + 3);
    }
    xml_close_element(base + 2);
  }
  xml_close_element(base + 1);
}

/// Empties the model: the planes with the subdivision, the reference planes and the compartments, and what the layout
/// project file keeps besides.
void empty_layout_model() {
  // The tree is released before the planes are removed. The last ID and the list of removed planes
  // are reset after that removal, so whatever it leaves in them is wiped too.
  BSP_release_tree(BSP_tree_root);
  FV_remove_all_physical_planes();
  FV_last_plane_ID = 0;
  FV_removed_physical_planes.clear();
  RV_init_reference_planes();
  CP_remove_all_compartments();
  layout_project_text.clear();
  layout_constraints.count = 0;
}

/// The layout model emptied and the ship's model closed, its openings table with it.
void close_ship() {
  empty_layout_model();
  LL_close_ship_model();
}

// Cuts at the last dot only if that dot comes after the last slash of either kind. So "a/hull.xml"
// becomes "a/hull" and "a.b.c" becomes "a.b", but "ship.v2/hull" stays whole because its dot
// belongs to the directory.
std::string without_extension(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  const std::size_t slash = name.find_last_of("/\\");
  return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? name.substr(0, dot) : name;
}

// Gives the plane in ship axes only after process_layout_request has negated the second
// coefficient, so it must not be called on a request before that.
vector_type0 requested_plane(const layout_request_record& request) {
  return {request.plane_vector[0], request.plane_vector[1], request.plane_vector[2], request.plane_vector[3]};
}

layout_import_callbacks console_messages() {
  return {.message = [](const std::string& m) { console_writeln(m); }};
}

// Writes the change log as base64 text spread over repeated elements. When the log cannot be read
// or written out as XML, nothing is added to the reply.
void reply_change_log() {
  change_log_reading reading = read_change_log_file();
  if (!reading.read) return;
  std::u16string buffer(static_cast<std::size_t>(first_log_capacity), u'\0');
  std::int32_t result = tessovex_write_XML_data(reading.log.get(), first_log_capacity, buffer.data());
  // A positive result is the capacity that was lacking. After a result of 1,500,000, for instance,
  // the buffer is made that long and the call is repeated once; any result other than success then
  // ends the reply.
  if (result > 0) {
    buffer.assign(static_cast<std::size_t>(result), u'\0');
    result = tessovex_write_XML_data(reading.log.get(), result, buffer.data());
  }
  if (result != TESSOVEX_SUCCESS) return;
  std::string bytes;
  for (const char16_t unit : buffer) {
    // The buffer is usually longer than the text and filled with zeros, so the first zero unit
    // marks the end.
    if (unit == 0) break;
    // Each unit goes out low byte first, whatever the byte order of the machine: 'A' (0x0041)
    // becomes the bytes 0x41 and 0x00.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  // One element a line, as the remote exchange joins them again.
  xml_base64_lines(xml_base64_encode_string(bytes),
                   [](std::string_view line) { xml_write_field_value(r::change_log, line); });
  xml_close_element(r::change_log);
}

// Looks by ID first and falls back on the name, ignoring case. An empty name finds nothing, so it
// cannot pick up a compartment without a name. Returns null when both fail.
CP_compartment_class* requested_compartment(const layout_request_record& request) {
  if (CP_compartment_class* found = CP_find_compartment_by_ID(request.compartment_ID)) return found;
  if (request.compartment_name.empty()) return nullptr;
  CP_compartment_class* named = nullptr;
  CP_for_each_compartment([&](CP_compartment_class& c) {
    // The visit runs on over the remaining compartments after a match, so the test on named keeps
    // the first of several with the same name.
    if (!named && equal_ignoring_case(c.name, request.compartment_name)) named = &c;
  });
  return named;
}

// Has the tank contents computed from a filling percentage and the compartment's geometry, then
// writes liquid surface, volume, weight, centre and one free surface inertia. Without a
// compartment only a console message results.
void reply_contents(const layout_request_record& request) {
  CP_compartment_class* compartment = requested_compartment(request);
  if (!compartment) {
    console_writeln(translate("No or invalid compartment specified"));
    return;
  }
  CP_tank_contents_type contents;
  contents.compute_type = from_percentage;
  contents.compartment = compartment;
  contents.parameters = CP_default_compute_parameters[from_percentage];
  contents.filling_percentage = request.filling;
  // A compartment without a design density is reckoned with density 1, which makes the weight
  // equal to the volume.
  contents.density = compartment->design_density.facultative_bool ? compartment->design_density.real_value : 1;
  contents.use_geometry = 1;
  CP_compute_tank_contents(contents);
  // The liquid surface as plane coefficients, with x, y, z and w standing for A, B, C and D. A
  // level of 2.5 gives 0, 0, 1, -2.5, which is the plane z - 2.5 = 0.
  const vector_type0 surface{0, 0, 1, -contents.level};
  write_real(100, surface.x);
  write_real(101, 0.0 - surface.y);
  write_real(102, surface.z);
  write_real(103, surface.w);
  xml_close_element(r::surface);
  write_real(r::volume, contents.volume);
  write_real(r::weight, contents.volume * contents.density);
  write_real(301, contents.centre_x);
  write_real(302, 0.0 - contents.centre_y);
  write_real(303, contents.centre_z);
  xml_close_element(r::centre);
  write_real(r::further_property, contents.free_surface_inertia_1);
}

/// The section in the plane's own (u, v); the centroid goes back to ship axes through the plane's frame.
void reply_section(const layout_request_record& request) {
  const vector_type0 plane = requested_plane(request);
  CP_compartment_class* compartment = nullptr;
  // The hull is cut when no name is given, and also when no compartment bears the name. Unlike
  // requested_compartment, this search does not look at the compartment ID.
  if (!request.compartment_name.empty()) {
    CP_for_each_compartment([&](CP_compartment_class& c) {
      if (!compartment && equal_ignoring_case(c.name, request.compartment_name)) compartment = &c;
    });
  }
  const Tpoly_polygon polygon =
      compartment ? CP_compartment_section(*compartment, plane, section_reporting::none, section_overlaps::skip).section
                  : LL_hull_section_polygon(plane);
  xml_open_element(4);
  // The section is known in the plane's own axes, while write_polygon expects ship coordinates,
  // hence the transformation. The area below is taken from the untransformed polygon.
  write_polygon(r::section_polygon, doorsnedes_transform_by(plane, polygon));
  const double area = poly_polygon_area(polygon);
  write_real(r::section_area, area);
  // The centroid formula divides by the area, so a tiny section would give a meaningless point. In
  // that case the area is still written and the centroid is left out.
  if (std::abs(area) > smallest_section_area) {
    const Tpoly_vertex centroid = poly_polygon_centroid(polygon);
    // The fourth coordinate 1 marks a point, so the matrix applies its shift as well as its
    // rotation; with 0 the plane's offset from the origin would be lost.
    const vector_type0 ship =
        matrix_times_vector(transformation_matrix(plane).to_ship, vector_make(centroid.x, centroid.y, 0, 1));
    write_real(401, ship.x);
    write_real(402, 0.0 - ship.y);
    write_real(403, ship.z);
    xml_close_element(r::centroid);
  }
  xml_close_element(4);
}

void reply_plane_contour(const layout_request_record& request) {
  FV_physical_plane_class* plane = FV_physical_plane_with_ID(request.physical_plane_ID);
  if (!plane) {
    console_writeln(translate("No or invalid physical plane ID specified"));
    return;
  }
  // The contour goes to write_polygon as it comes, without the transformation that reply_section
  // needs.
  write_polygon(r::plane_contour_polygon, FV_plane_contour_polygon(*plane, plane_contour_mode::separating));
}

// Converts either way between position and frame number, keeping the frame number within the
// ship's first and last frame. For position_of_frame the request's position field holds a frame
// number, and it is overwritten with the limited value.
void frames(layout_request_record& request, layout_request_kind kind) {
  const auto& particulars = Ruvoinstellingen.bouwspanten;
  const double first = particulars.achterste_bouwspant, last = particulars.voorste_bouwspant;
  // With frames -5 to 150, a request for 160 yields 150. If first is not below last, the number
  // passes unchanged; std::clamp may not be called with its limits reversed.
  const auto clamped = [&](double frame) { return first < last ? std::clamp(frame, first, last) : frame; };
  if (kind == k::frame_of_position) {
    write_real(r::position_frame, clamped(position_to_frame_number(request.position).value));
  } else {
    request.position = clamped(request.position);
    write_real(r::frame_position, frame_number_to_position(request.position).value);
  }
}

void write_integer(std::int32_t field, std::int32_t value) { xml_write_field_value(field, std::to_string(value)); }

/// A coordinate of a trial contour's vertex: "-INF" or "INF" on or beyond a face of the extent box.
std::string bounded_coordinate(double value, int axis) {
  // The limits themselves count as unbounded: with an extent from -10 to 200, both 200 and 250
  // give "INF", and 57.25 is written as a number.
  if (value <= ship_extents.minimum[axis]) return "-INF";
  if (value >= ship_extents.maximum[axis]) return "INF";
  return real_to_text(value, reply_decimals);
}

/// Points closer than this (m) to a side of a polygon lie on it.
constexpr double on_polygon_tolerance = 1e-3;

// Tells whether a point lies on the outline of a polygon; a point well inside gives false. Each
// side is taken in turn, and the modulo joins the last vertex to the first.
bool on_polygon(const Tpoly_polygon& polygon, double u, double v) {
  for (const Tpoly_vertex_list& contour : polygon.contours) {
    const auto& p = contour.vertices;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const Tpoly_vertex& a = p[i];
      const Tpoly_vertex& b = p[(i + 1) % p.size()];
      const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
      // The fraction along the side of the nearest point, held between 0 and 1 so that the side
      // does not extend past its ends. For the side (0,0)-(10,0), the point (12,0) gives 1.2,
      // limited to 1, and a distance of 2, so it is off. The point (4,0.0005) gives 0.4 and a
      // distance of 0.0005, so it is on. Coinciding vertices give 0, which avoids dividing by
      // zero.
      const double t = length2 > 0 ? std::clamp(((u - a.x) * dx + (v - a.y) * dy) / length2, 0.0, 1.0) : 0;
      if (std::hypot(a.x + t * dx - u, a.y + t * dy - v) <= on_polygon_tolerance) return true;
    }
  }
  return false;
}

/// The graph of a plane that is not added: its vertices, and its edges with the compartments along them.
void reply_trial_contour(const layout_request_record& request) {
  const vector_type0 equation = requested_plane(request);
  // The plane belongs to this function and is discarded on return. The graph below is a reference
  // into it, so the plane has to live until the last edge is written.
  std::unique_ptr<FV_physical_plane_class> plane = FV_new_plane_with_contour(RV_make_plane_equation(equation));
  const VE_graph_type& graph = plane->ve_graph;
  // Vertices are numbered from 1. Edges refer to them by the same numbers, so a reader can match
  // each Vertex_number to a Number in the vertex list.
  for (std::int32_t i = 1; i <= graph.vertex_count; ++i) {
    const intersection_vertex_type& vertex = *graph.vertices[static_cast<std::size_t>(i)];
    write_integer(18, i);
    write_integer(19, vertex.vertex_state);
    write_integer(20, vertex.plane_ID_1);
    write_integer(21, vertex.plane_ID_2);
    const vector_type0 p = vertex.point;
    xml_write_field_value(601, bounded_coordinate(p.x, 0));
    xml_write_field_value(602, bounded_coordinate(0.0 - p.y, 1));
    xml_write_field_value(603, bounded_coordinate(p.z, 2));
    xml_close_element(22);
    xml_close_element(17);
  }
  xml_close_element(r::vertex_list);
  // Brings the ship coordinates of the vertices into the plane's own axes, the ones in which the
  // leaf section polygons are compared.
  const matrix_4x4 to_plane = transformation_matrix(equation).to_plane;
  for (const VE_edge& edge : graph.edges) {
    write_integer(26, edge.from);
    write_integer(26, edge.to);
    xml_close_element(25);
    // Opened before the search, so that an edge with no compartment along it still has its
    // Compartments element.
    xml_open_element(27);
    const auto in_plane = [&](std::int32_t number) {
      return matrix_times_vector(to_plane, graph.vertices[static_cast<std::size_t>(number)]->point);
    };
    const vector_type0 a = in_plane(edge.from), b = in_plane(edge.to);
    for (const intersection_solid_type& space : plane->leaf_sections) {
      // Takes only spaces with a single contour that belong to a subcompartment; on_polygon would
      // otherwise accept one end on one contour and the other end on another.
      if (space.polygon.contours.size() != 1 || !space.leaf || !space.leaf->owner) continue;
      // A space lies along the edge when both ends are on its outline; points in between are not
      // tested.
      if (!on_polygon(space.polygon, a.x, a.y) || !on_polygon(space.polygon, b.x, b.y)) continue;
      const CP_subcompartment_class* owner = space.leaf->owner;
      const CP_compartment_class* compartment = CP_compartment_of_subcompartment(owner);
      // A subcompartment that belongs to no compartment is still listed, with an empty name and ID
      // 0, so the shape name remains available.
      xml_write_field_value(30, compartment ? std::string(compartment->name) : std::string());
      write_integer(31, compartment ? compartment->ID : 0);
      xml_write_field_value(33, owner->shape ? std::string(owner->shape->name) : std::string());
      xml_close_element(29);
    }
    xml_close_element(24);
  }
  xml_close_element(23);
}

// Expects the reply header to be written and the plane vector to be in ship axes already. The
// request is not constant because the frame conversions store the limited number in it.
void execute(layout_request_record& request, layout_request_kind kind) {
  switch (kind) {
    case k::import_pre2012_compartments:
      import_pre2012_compartments(project_name(), false, ship_extents.minimum, ship_extents.maximum,
                                  [](std::string_view) { return false; });
      break;
    case k::convert_compartments_to_planes:
      convert_compartments_to_physical_planes(
          BSP_tree_root, FV_physical_plane_list, [](std::string_view) { return false; }, [](std::string_view, int) {});
      break;
    case k::open_project:
      // Nothing of the ship that was open goes into the next: its layout starts from its own files.
      close_ship();
      // Must come before open_layout_project, which is given no file name of its own. With an
      // empty file name nothing is opened and the ship stays empty.
      set_project_name(without_extension(request.file_name));
      if (!request.file_name.empty() &&
          open_layout_project([](std::string_view, std::int32_t) {}) != layout_read_status::read) {
        console_writeln(translate("Layout project file not available: ") + request.file_name);
      }
      break;
    case k::close_project:
      close_ship();
      set_project_name("");
      break;
    case k::save_project:
      // A file name given with the request becomes the project's name from here on, not just for
      // this save; without one the present name is kept.
      if (!request.file_name.empty()) set_project_name(without_extension(request.file_name));
      write_layout_file(false);
      break;
    case k::import_layout_file:
      import_XML_data(request.file_name, nullptr, false, console_messages());
      break;
    // The same import as above, but with an empty file name and the server connection as the
    // source.
    case k::import_layout:
      import_XML_data("", &internal_server_connection(), false, console_messages());
      break;
    case k::export_layout:
      write_layout_XML(xml_form::xml, internal_server_connection());
      break;
    case k::export_change_log:
      reply_change_log();
      break;
    case k::compartment_contents:
      reply_contents(request);
      break;
    case k::section:
      reply_section(request);
      break;
    case k::trial_contour:
      reply_trial_contour(request);
      break;
    case k::plane_contour:
      reply_plane_contour(request);
      break;
    case k::add_plane:
      // A plane too close to an existing one is not added. The reason goes to the console, and the
      // reply carries ID 0 so that the client can tell.
      if (const std::optional<std::string> refusal = FV_plane_too_near_another(requested_plane(request))) {
        console_writeln(*refusal);
        write_integer(r::added_plane_ID, 0);
        break;
      }
      write_integer(r::added_plane_ID, add_physical_plane_with_contour_states(
                                           RV_make_plane_equation(requested_plane(request)), request.vertex_states)
                                           .ID);
      break;
    case k::remove_plane:
      // Indexes count from 1 here, and 0 means that there is nothing to remove.
      if (const std::int32_t index = FV_index_of_physical_plane(FV_physical_plane_with_ID(request.physical_plane_ID)))
        FV_remove_physical_plane(index, true, true, false, [](std::string_view, int) {});
      break;
    case k::rename_plane:
      if (FV_physical_plane_class* plane = FV_physical_plane_with_ID(request.physical_plane_ID))
        FV_rename_physical_plane(*plane, request.new_name);
      break;
    case k::frame_of_position:
    case k::position_of_frame:
      frames(request, kind);
      break;
  }
}

/// False when the reply cannot be written: a pair of files without an output file.
bool start_reply(layout_request_record& request) {
  // One header serves all replies written with the same request record; a caller that has written
  // the header itself can set the flag beforehand.
  if (request.reply_header_written) return true;
  ipc_connection_info_type& link = internal_server_connection();
  if (link.kind == ipc_connection_type::file_pair) {
    if (request.output_file_name.empty()) {
      console_writeln(translate("No XML output file specified"));
      return false;
    }
    // The request names the file without its extension: "out/reply" becomes "out/reply.xml". A
    // link that is already connected is not opened again, and a failure to open also ends in
    // false.
    link.output_file_name = request.output_file_name + ".xml";
    if (!link.connected && !ipc_open_server(link)) return false;
  }
  xml_write_header(link, xml_form::xml,
                   request.reply_dictionary ? *request.reply_dictionary : layout_reply_dictionary());
  // Set only after the header has gone out, so the early returns above leave it false.
  request.reply_header_written = true;
  return true;
}

// One row of the reply table. The number is what the writing code passes; it is independent of the
// row's place, so rows may stand in an order that follows the nesting.
struct reply_field {
  std::int32_t number;
  const char* tag;
  std::int32_t parent;  ///< by number; 0 for the top
  xml_occurs occurs = xml_occurs::once;
};

// The reply holds what 12 kinds of request give; its tags follow those of the other layout exchanges.
constexpr reply_field reply_fields[] = {
    {1, "XML_replies", 0},
    {2, "XML_reply", 1, xml_occurs::repeatedly},
    {3, "Request_type", 2},
    {6, "Physical_plane_ID", 2},
    {8, "Volume", 2},
    {9, "Weight", 2},
    {10, "Centre_of_contents", 2},
    {301, "X", 10},
    {302, "Y", 10},
    {303, "Z", 10},
    {11, "Liquid_surface", 2},
    {100, "Acomponent", 11},
    {101, "Bcomponent", 11},
    {102, "Ccomponent", 11},
    {103, "Dcomponent", 11},
    {12, "Further_property", 2},
    {4, "Section", 2},
    {701, "Polygon", 4},
    {702, "Contour", 701, xml_occurs::repeatedly},
    {703, "Point", 702, xml_occurs::repeatedly},
    {704, "X", 703},
    {705, "Y", 703},
    {706, "Z", 703},
    {14, "Area", 4},
    {15, "Centroid", 4},
    {401, "X", 15},
    {402, "Y", 15},
    {403, "Z", 15},
    {16, "Vertices", 2},
    {17, "Vertex", 16, xml_occurs::repeatedly},
    {18, "Number", 17},
    {19, "State", 17},
    {20, "ID_physical_plane_1", 17},
    {21, "ID_physical_plane_2", 17},
    {22, "Position", 17},
    {601, "X", 22},
    {602, "Y", 22},
    {603, "Z", 22},
    {23, "Edges", 2},
    {24, "Edge", 23, xml_occurs::repeatedly},
    {25, "Vertex_numbers", 24},
    {26, "Vertex_number", 25, xml_occurs::repeatedly},
    {27, "Compartments", 24},
    {29, "Compartment", 27, xml_occurs::repeatedly},
    {30, "Name", 29},
    {31, "Compartment_ID", 29},
    {33, "Shape_name", 29},
    {801, "Polygon", 2},
    {802, "Contour", 801, xml_occurs::repeatedly},
    {803, "Point", 802, xml_occurs::repeatedly},
    {804, "X", 803},
    {805, "Y", 803},
    {806, "Z", 803},
    {34, "Position", 2},
    {35, "Frame_number", 2},
    {36, "log_layout", 2, xml_occurs::repeatedly},
};

}  // namespace

// Turns the table into a schema on the first call and returns that same schema afterwards. The
// schema is indexed by place, counted from 1, while the rows name themselves and their parents by
// number, so both are kept.
xmlvelden_schema& layout_reply_dictionary() {
  static xmlvelden_schema dictionary = [] {
    const auto count = static_cast<std::int32_t>(std::size(reply_fields));
    xmlvelden_schema d = xmlvelden_schema_init(count);
    // Finds the place of a field by its number. The row {301, "X", 10} is eighth and its parent,
    // number 10, is seventh, so it is entered as place 8 under place 7. Number 0 matches no row
    // and gives 0, the top level; a parent number absent from the table would end there too.
    const auto place_of = [](std::int32_t number) {
      for (std::int32_t place = 1; place <= static_cast<std::int32_t>(std::size(reply_fields)); ++place)
        if (reply_fields[place - 1].number == number) return place;
      return 0;
    };
    for (std::int32_t place = 1; place <= count; ++place) {
      const reply_field& field = reply_fields[place - 1];
      xml_define_field(d, place, field.tag, place_of(field.parent), field.occurs).field_number = field.number;
    }
    return d;
  }();
  return dictionary;
}

// Makes a plane with its contour, applies the requested vertex states, then inserts it at the end
// of the list and regenerates the subdivision. An empty list of states leaves those of the new
// contour as they are.
FV_physical_plane_class& add_physical_plane_with_contour_states(const RV_reference_plane_equation_type& definition,
                                                                const std::vector<requested_vertex_state>& states) {
  std::unique_ptr<FV_physical_plane_class> made = FV_new_plane_with_contour(definition);
  if (!states.empty()) {
    const auto state_of = [&](std::int32_t a, std::int32_t b) {
      // Once any states are given, a vertex that is not listed gets state 1. The two plane IDs
      // match in either order: an entry for planes 3 and 7 also sets the vertex with 7 and 3. Of
      // several matching entries the last one counts.
      std::uint8_t state = 1;
      for (const requested_vertex_state& entry : states)
        if ((entry.plane_ID_1 == a && entry.plane_ID_2 == b) || (entry.plane_ID_1 == b && entry.plane_ID_2 == a))
          state = entry.state;
      return state;
    };
    for (const auto& vertex : made->ve_vertices)
      vertex->vertex_state = state_of(vertex->plane_ID_1, vertex->plane_ID_2);
    // The same states go to both vertex lists of the plane, so that they agree with each other.
    for (const auto& vertex : made->boundary_contour_vertices)
      vertex->vertex_state = state_of(vertex->plane_ID_1, vertex->plane_ID_2);
  }
  // The ID is assigned before the insertion and the regeneration, which both receive the plane
  // with its final number. After the move made is empty, so only the inserted reference may be
  // used.
  FV_assign_new_ID(*made);
  FV_physical_plane_class& inserted = FV_insert_physical_plane(std::move(made), FV_number_of_physical_planes() + 1);
  BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::and_assign, false, &inserted);
  return inserted;
}

// The index of a name is the numeric value of its layout_request_kind, so the order must follow
// that enumeration. Entry 0 is empty because 0 stands for an unknown request.
std::array<std::string, layout_request_kinds + 1> layout_request_record::default_layout_request_names() {
  return {"",
          "import_old_compartments",
          "convert_compartments_to_planes",
          "open_project",
          "close_project",
          "save_project",
          "import_ship_layout_from_file",
          "import_ship_layout",
          "export_ship_layout",
          "export_log_layout",
          "compartment_contents",
          "section",
          "trial_plane_contour",
          "plane_contour",
          "add_physical_plane",
          "remove_physical_plane",
          "rename_physical_plane",
          "frame_number_of_position",
          "position_of_frame_number"};
}

// One link for the whole program. It keeps its connected state between requests, which is how
// start_reply knows that the output is already open.
ipc_connection_info_type& internal_server_connection() {
  static ipc_connection_info_type link;
  return link;
}

// Runs a request from type text to reply: recognise the kind, start the reply, repeat the type in
// it, mirror the plane, execute and broadcast. An unknown type or a reply that cannot be started
// ends it before the layout is touched.
void process_layout_request(layout_request_record& request) {
  if (request.processed) return;
  // Set before anything can fail, so a request is tried once only. This also keeps the plane
  // vector below from being mirrored a second time.
  request.processed = true;
  std::int32_t kind_number = 0;
  for (std::int32_t k = 1; k <= layout_request_kinds; ++k)
    if (equal_ignoring_case(request.request_type, request.request_names[static_cast<std::size_t>(k)])) kind_number = k;
  if (kind_number == 0) {
    console_writeln("Unknown request type: " + request.request_type);
    return;
  }
  const auto kind = static_cast<layout_request_kind>(kind_number);
  console_writeln(translate("Verwerk request: " + request.request_type));
  if (!start_reply(request)) return;
  xml_write_field_value(r::request_type, request.request_type);
  // Turns the plane from the exchange frame to ship axes by negating its y coefficient: 0, 1, 0,
  // -5, the plane y = 5, becomes 0, -1, 0, -5, the plane y = -5.
  request.plane_vector[1] = 0.0 - request.plane_vector[1];
  // A refused request still has a reply, holding just the request type; the explanation goes to
  // the console.
  if (changes_layout(kind) && layout_interactive_server_mode) {
    console_writeln(translate("This command changes the ship layout, and can therefore not be"));
    console_writeln(translate("applied in interactive server mode."));
  } else {
    execute(request, kind);
  }
  console_writeln("Gereed met request: " + request.request_type);
  // Depends on the kind alone, not on the outcome, so listeners may be told of a change when the
  // layout is still the same, as after a plane that was turned down.
  if (changes_layout(kind)) Y_broadcast(layout_changed_broadcast);
}

}  // namespace sombrelk
