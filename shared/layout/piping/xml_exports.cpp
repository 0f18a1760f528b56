/*
 * Exports the current piping as XML in two separate forms. The first builds a tree of nodes, with
 * positions worked out to absolute values and shapes with their dimensions, and saves it in one
 * go. The second defines numbered fields with their tags and parents in a dictionary, opens an
 * output with it, and writes values by field number; positions and shapes are fixed placeholder
 * texts there. Both take names for kinds from lookup tables, and neither writes anything when
 * there is no project name. In the second form, the output must be open before the first value is
 * written and closed after the last.
 */
#include "layout/piping/xml_exports.hpp"

#include <cmath>
#include <utility>

#include "base/files/safe_save.hpp"
#include "base/project/project_name.hpp"
#include "base/text/number_conversions.hpp"
#include "comm/xml/writer.hpp"
#include "layout/piping/model.hpp"
#include "shipdata/exchange/xml.hpp"

namespace sombrelk {
namespace {

/// The name of a value in an export; null for a value that the export does not know.
template <class Value>
struct export_name {
  Value value;
  const char* name;
};

// Searches the table in order. A null result is no error: the callers then leave the element out,
// so a kind added to the model is silently absent until it gets a row.
template <class Value, std::size_t N>
const char* name_of(const export_name<Value> (&names)[N], Value value) {
  for (const auto& entry : names)
    if (entry.value == value) return entry.name;
  return nullptr;
}

using kind_name = export_name<PipingComponent_kind>;

// These spellings go into the file as they are, so changing one changes the export format. The
// tree form separates words with underscores; the field form below has its own tables without
// them.
constexpr kind_name tree_connection_names[] = {
    {PipingComponent_kind::branch, "Branch"},
    {PipingComponent_kind::unprotected_opening, "Unprotected_opening"},
    {PipingComponent_kind::opening_with_WAPCD, "WAPCD"},
    {PipingComponent_kind::terminator, "Terminator"},
    {PipingComponent_kind::compartment, "Compartment"},
    {PipingComponent_kind::equipment, "Equipment"},
};

// A pipe section is exported as Centerline. An undefined kind has no row, so it gets no name.
constexpr kind_name tree_component_names[] = {
    {PipingComponent_kind::waypoint, "Waypoint"},
    {PipingComponent_kind::elbow, "Elbow"},
    {PipingComponent_kind::valve, "Valve"},
    {PipingComponent_kind::pressure_relief_valve, "Pressure_relief_valve"},
    {PipingComponent_kind::reducer, "Reducer"},
    {PipingComponent_kind::check_valve, "Check_valve"},
    {PipingComponent_kind::WAPCD, "WAPCD"},
    {PipingComponent_kind::pipe_section, "Centerline"},
};

// The same kinds as in tree_connection_names, spelled for the field form: Unprotected_opening
// there is UnprotectedOpening here. A new connection kind needs a row in both tables.
constexpr kind_name field_connection_names[] = {
    {PipingComponent_kind::branch, "Branch"},
    {PipingComponent_kind::unprotected_opening, "UnprotectedOpening"},
    {PipingComponent_kind::opening_with_WAPCD, "WAPCD"},
    {PipingComponent_kind::terminator, "Terminator"},
    {PipingComponent_kind::compartment, "Compartment"},
    {PipingComponent_kind::equipment, "Equipment"},
};

constexpr kind_name field_component_names[] = {
    {PipingComponent_kind::waypoint, "Waypoint"}, {PipingComponent_kind::elbow, "Elbow"},
    {PipingComponent_kind::valve, "Valve"},       {PipingComponent_kind::pressure_relief_valve, "PressureReliefValve"},
    {PipingComponent_kind::reducer, "Reducer"},   {PipingComponent_kind::check_valve, "CheckValve"},
    {PipingComponent_kind::WAPCD, "WAPCD"},       {PipingComponent_kind::pipe_section, "Centerline"},
};

// Used by the tree form only; the field form writes no pipe resistance method.
constexpr export_name<PipeResistance_method> method_names[] = {
    {PipeResistance_method::IMO_MSC362, "According_IMO_MSC362"},
    {PipeResistance_method::Darcy_equation, "Darcy_equation"},
    {PipeResistance_method::per_meter_length, "Coefficient_per_meter_length"},
};

// Takes the result of name_of directly, so null gives no element rather than an empty one.
void add_text(IPCNode& parent, const char* name, const char* text) {
  if (text) createNode(&parent, name, std::string_view(text));
}

// A NaN or infinite value gives no element, so a reader of the file sees it as absent and not as a
// number.
void add_if_finite(IPCNode& parent, const char* name, double value) {
  if (std::isfinite(value)) createNode(&parent, name, value);
}

// An undefined shape leaves no trace. A defined one gets a block with its type and its single
// dimension, called Diameter for a circle and Edge_length for a square. For any other kind the
// block has no children.
void add_shape(IPCNode& parent, const CrossSectional_shape_type& shape) {
  if (!shape.defined) return;
  IPCNode& block = createNode(&parent, "Cross_sectional_shape");
  if (shape.kind == CrossSectional_shape_kind::circular) {
    createNode(&block, "Shape_type", std::string_view("Crosssection_circular"));
    createNode(&block, "Diameter", shape.dimension);
  } else if (shape.kind == CrossSectional_shape_kind::square) {
    createNode(&block, "Shape_type", std::string_view("Crosssection_square"));
    createNode(&block, "Edge_length", shape.dimension);
  }
}

// The coefficient is written only for the two methods tested here. With IMO_MSC362 the block holds
// just the method name.
void add_pipe_resistance(IPCNode& parent, const PipeResistance_coefficient_type& resistance) {
  if (!resistance.defined) return;
  IPCNode& block = createNode(&parent, "Pipe_resistance_coefficient");
  add_text(block, "Resistance_method", name_of(method_names, resistance.method));
  if (resistance.method == PipeResistance_method::Darcy_equation ||
      resistance.method == PipeResistance_method::per_meter_length)
    createNode(&block, "Resistance_coefficient", resistance.value);
}

// Gives the position twice: as absolute coordinates along the three axes, and as distances for the
// axes that are tied to a reference plane.
void add_position(IPCNode& parent, const char* name, const RV_point& position) {
  // A copy, so that the position in the piping data stays as it is while the absolute vector is
  // worked out.
  RV_point point = position;
  vector_type0 absolute = vector_zero();
  RV_point_of_3_planes(point, absolute);
  IPCNode& block = createNode(&parent, name);
  IPCNode& vector = createNode(&block, "Reference_vector");
  // The three values share one tag, so their order is the only thing that tells the axes apart: L,
  // B, H.
  for (int axis = 0; axis < 3; ++axis) createNode(&vector, "Shorthand_LBH", absolute[axis]);
  // The string literal is indexed for a one-letter tag: axis 1 gives an element B that holds the
  // derived value of that axis.
  for (int axis = 0; axis < 3; ++axis)
    createNode(&createNode(&vector, std::string(1, "LBH"[axis])), "Derived_absolute_value", absolute[axis]);
  // An axis without a positive reference is skipped. With references 0, 4 and 0, one
  // Reference_value comes out, with the distance of axis 1.
  for (int axis = 0; axis < 3; ++axis)
    if (point[axis].reference > 0) createNode(&createNode(&block, "Reference_value"), "Distance", point[axis].value);
}

void add_connection(IPCNode& parent, const PipingConnection_type& connection) {
  IPCNode& node = createNode(&parent, "Piping_connection");
  // The GUID belongs to the node itself and is no child element; the export asks toXML to write
  // GUIDs.
  node.guid = connection.GUID;
  createNode(&node, "Name", std::string_view(connection.name));
  add_text(node, "Connected_to", name_of(tree_connection_names, connection.kind));
  add_position(node, "Position", connection.position);
  add_if_finite(node, "ResistanceCoefficient", connection.resistance);
  add_shape(node, connection.shape);
}

// Which elements appear depends on the kind, so two components can have different children. Name
// is always written, and the shape whenever it is defined.
void add_component(IPCNode& parent, const PipingComponent_type& component) {
  IPCNode& node = createNode(&parent, "Piping_component");
  createNode(&node, "Name", std::string_view(component.name));
  const PipingComponent_kind kind = component.kind;
  if (kind != PipingComponent_kind::undefined) {
    add_text(node, "Piping_component_class", name_of(tree_component_names, kind));
    // A pipe section gets no position of its own. An undefined kind gets neither class nor
    // position.
    if (kind != PipingComponent_kind::pipe_section) add_position(node, "Position", component.position);
  }
  add_shape(node, component.shape);
  if (kind == PipingComponent_kind::check_valve || kind == PipingComponent_kind::WAPCD)
    createNode(&node, "FlowDirection", component.flow_direction);
  // Written as the integer 1 or 0, and only for a plain valve; the pressure relief and check
  // valves do not get it.
  if (kind == PipingComponent_kind::valve)
    createNode(&node, "Valve_normally_open", std::int32_t{component.valve_normally_open ? 1 : 0});
  // A pipe section has its resistance in a block with a method. All other kinds, undefined
  // included, have one plain coefficient, left out when it is not finite.
  if (kind == PipingComponent_kind::pipe_section)
    add_pipe_resistance(node, component.pipe_resistance);
  else
    add_if_finite(node, "ComponentResistanceCoefficient", component.resistance);
  if (kind == PipingComponent_kind::WAPCD)
    createNode(&node, "Safety_distance_for_WAPCD", component.safety_distance_for_WAPCD);
}

// Connections come before the segments, and each segment holds its components in the order of the
// data.
void add_network(IPCNode& parent, const PipingNetwork_type& network) {
  IPCNode& node = createNode(&parent, "Piping_network");
  node.guid = network.GUID;
  createNode(&node, "Name", std::string_view(network.name));
  add_shape(node, network.shape);
  for (const PipingConnection_type& connection : network.connections) add_connection(node, connection);
  for (const PipingNetworkSegment_type& segment : network.segments) {
    IPCNode& segment_node = createNode(&node, "Piping_segment");
    segment_node.guid = segment.GUID;
    createNode(&segment_node, "Name", std::string_view(segment.name));
    for (const PipingComponent_type& component : segment.components) add_component(segment_node, component);
  }
}

// The field dictionary

enum piping_field : std::int32_t {
  // Numbering starts at 1 and runs on without gaps, which keeps 0 free to mean no parent.
  piping_root = 1,
  system_field,
  network_field,
  system_name,
  system_GUID,
  network_name,
  network_GUID,
  network_system_GUID,
  connection_field,
  connection_name,
  connection_GUID_field,
  connection_connected_to,
  connection_connection_GUID,
  connection_position,
  connection_resistance,
  connection_shape,
  segment_field,
  segment_name,
  segment_GUID,
  segment_from_GUID,
  segment_to_GUID,
  component_field,
  component_name,
  component_class,
  component_position,
  component_flow_direction,
  component_valve_normally_open,
  component_resistance,
  component_safety_distance,
  // Equals the last field's number and so the number of fields. After adding a field at the end,
  // point this at the new one, or the assertion below the table fails.
  piping_field_count = component_safety_distance,
};

// One row of the dictionary: the number that values are written by, the tag in the file, the
// enclosing field, and whether it may repeat inside that field.
struct field_definition {
  piping_field number;
  const char* tag;
  piping_field parent;
  xml_occurs occurs;
};

constexpr auto once = xml_occurs::once;
constexpr auto repeatedly = xml_occurs::repeatedly;
// Value-initialised to 0, which is no field's number; only the root uses it.
constexpr piping_field no_parent{};

// Each parent stands above its children, so it is already defined when they refer to it. Tags such
// as Name and GUID recur under several parents, so only the number identifies a field: system_name
// and network_name both become Name.
constexpr field_definition field_definitions[] = {
    {piping_root, "Piping", no_parent, once},
    {system_field, "PipingSystem", piping_root, repeatedly},
    {network_field, "PipingNetwork", piping_root, repeatedly},
    {system_name, "Name", system_field, once},
    {system_GUID, "GUID", system_field, once},
    {network_name, "Name", network_field, once},
    {network_GUID, "GUID", network_field, once},
    {network_system_GUID, "PipingSystemGUID", network_field, once},
    {connection_field, "PipingConnection", network_field, repeatedly},
    {connection_name, "Name", connection_field, once},
    {connection_GUID_field, "GUID", connection_field, once},
    {connection_connected_to, "ConnectedTo", connection_field, once},
    {connection_connection_GUID, "GUIDConnection", connection_field, once},
    {connection_position, "Position", connection_field, once},
    {connection_resistance, "ResistanceCoefficient", connection_field, once},
    {connection_shape, "CrossSectionalShape", connection_field, once},
    {segment_field, "PipingSegment", network_field, repeatedly},
    {segment_name, "Name", segment_field, once},
    {segment_GUID, "GUID", segment_field, once},
    {segment_from_GUID, "ConnectionFromGUID", segment_field, once},
    {segment_to_GUID, "ConnectionToGUID", segment_field, once},
    {component_field, "PipingComponent", segment_field, repeatedly},
    {component_name, "Name", component_field, once},
    {component_class, "PipingComponentClass", component_field, once},
    {component_position, "Position", component_field, once},
    {component_flow_direction, "FlowDirection", component_field, once},
    {component_valve_normally_open, "ValveNormallyOpen", component_field, once},
    {component_resistance, "ComponentResistanceCoefficient", component_field, once},
    {component_safety_distance, "SafetyDistanceForWAPCD", component_field, once},
};
// Catches a field that was added to the enumeration or the table but not to both. It compares
// counts only, so a number listed twice in place of another would pass.
static_assert(std::size(field_definitions) == piping_field_count);

// The field form writes these two texts literally, in place of real positions and shapes.
constexpr std::string_view position_to_be_elaborated = "X,Y,Z (possibly from reference plane) to be elaborated";
constexpr std::string_view shape_to_be_elaborated = "CrossSectionalShape (type, dimension) to be elaborated";

// No output is passed along, so this may only be called while the one opened in
// write_piping_field_xml is open.
void write(piping_field field, std::string_view value) { xml_write_field_value(field, value); }

// Like add_if_finite for the tree, but the value goes out as text with a fixed number of decimals.
void write_if_finite(piping_field field, double value, int decimals) {
  if (std::isfinite(value)) write(field, real_to_text(value, decimals));
}

// Only the inner fields are written, by number; the dictionary says that they belong in a
// PipingConnection.
void write_connection(const PipingConnection_type& connection) {
  write(connection_name, connection.name);
  write(connection_GUID_field, GUID_to_text(connection.GUID));
  if (const char* name = name_of(field_connection_names, connection.kind)) write(connection_connected_to, name);
  // Only these two kinds refer to an object outside the network, so only they get the GUID of what
  // they are connected to.
  if (connection.kind == PipingComponent_kind::compartment || connection.kind == PipingComponent_kind::equipment)
    write(connection_connection_GUID, GUID_to_text(connection.connected_to_GUID));
  write(connection_position, position_to_be_elaborated);
  write_if_finite(connection_resistance, connection.resistance, 6);
  write(connection_shape, shape_to_be_elaborated);
  // Ends this connection, so that the next one, or the first segment, does not continue inside it.
  xml_close_element(connection_field);
}

// Unlike the tree form, this writes a position text for every component, whatever its kind, and
// its resistance is always the plain coefficient.
void write_component(const PipingComponent_type& component) {
  const PipingComponent_kind kind = component.kind;
  write(component_name, component.name);
  if (kind != PipingComponent_kind::undefined)
    if (const char* name = name_of(field_component_names, kind)) write(component_class, name);
  write(component_position, position_to_be_elaborated);
  if (kind == PipingComponent_kind::check_valve || kind == PipingComponent_kind::WAPCD)
    write(component_flow_direction, integer_to_text(component.flow_direction));
  if (kind == PipingComponent_kind::valve)
    write(component_valve_normally_open, component.valve_normally_open ? "1" : "0");
  write_if_finite(component_resistance, component.resistance, 6);
  // Written for every kind here, with three decimals, whereas the tree has it for WAPCD alone.
  write(component_safety_distance, real_to_text(component.safety_distance_for_WAPCD, 3));
}

// Values are written in the order of the field definitions: the network's own fields, then
// connections, then segments with their components.
void write_network(const PipingNetwork_type& network) {
  write(network_name, network.name);
  write(network_GUID, GUID_to_text(network.GUID));
  write(network_system_GUID, GUID_to_text(network.system_GUID));
  for (const PipingConnection_type& connection : network.connections) write_connection(connection);
  for (const PipingNetworkSegment_type& segment : network.segments) {
    write(segment_name, segment.name);
    write(segment_GUID, GUID_to_text(segment.GUID));
    // The two ends of a segment are given as GUIDs, to be matched with the connection GUIDs
    // written before them.
    write(segment_from_GUID, GUID_to_text(segment.from_connection_GUID));
    write(segment_to_GUID, GUID_to_text(segment.to_connection_GUID));
    for (const PipingComponent_type& component : segment.components) write_component(component);
  }
}

}  // namespace

// Builds a new tree from the current piping at each call. It does not need a project name; only
// saving the tree does.
IPCNode& piping_exchange_tree() {
  const piping_data& piping = current_piping();
  // A null parent makes this node the root, under which systems and networks are placed side by
  // side.
  IPCNode& root = createNode(nullptr, "Piping");
  createNode(&root, "Tulm_XML_dictionary_version", std::int32_t{3});
  for (const PipingSystem_type& system : piping.systems) {
    IPCNode& node = createNode(&root, "Piping_system");
    node.guid = system.GUID;
    createNode(&node, "Name", std::string_view(system.name));
    add_shape(node, system.shape);
  }
  for (const PipingNetwork_type& network : piping.networks) add_network(root, network);
  return root;
}

void export_piping_exchange_tree() {
  const std::string project = project_name();
  if (project.empty()) return;
  const std::string name = project + ".dipc.xml";
  try {
    // The whole text is made before the file is saved. A recoverable error in building or saving
    // is reported to the user and goes no further.
    save_file(name, toXML(piping_exchange_tree(), {.writeTypes = false, .writeGUIDs = true}));
  } catch (const recoverable_error& failure) {
    report_failed_save(name, failure);
  }
}

xmlvelden_schema piping_field_dictionary() {
  xmlvelden_schema dictionary = xml_field_dictionary_29();
  // Adds this export's fields to the dictionary obtained above; the rows are taken in table order,
  // so parents go in first.
  for (const field_definition& field : field_definitions)
    xml_define_field(dictionary, field.number, field.tag, field.parent, field.occurs);
  return dictionary;
}

// The dictionary must be complete before the output is opened, since opening takes it and the
// later writes give only field numbers.
void write_piping_field_xml() {
  const std::string project = project_name();
  if (project.empty()) return;
  xmlvelden_schema dictionary = piping_field_dictionary();
  // When opening fails, nothing has been written and there is nothing to close, so returning here
  // skips xml_close_output too.
  if (!xml_open_output_file(project + ".piping", xml_form::xml, dictionary)) return;
  const piping_data& piping = current_piping();
  for (const PipingSystem_type& system : piping.systems) {
    write(system_name, system.name);
    write(system_GUID, GUID_to_text(system.GUID));
    // Closes each system after its name and GUID, so that the next system's name starts a new
    // PipingSystem element.
    xml_close_element(system_field);
  }
  for (const PipingNetwork_type& network : piping.networks) write_network(network);
  xml_close_output();
}

}  // namespace sombrelk
