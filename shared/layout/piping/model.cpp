/*
 * Keeps the current piping in one file-level record and answers questions about it: lookups by
 * GUID, new records with fresh names and GUIDs, and the shape or resistance that holds once
 * inheritance and defaults are applied. The lookups, the clash test for GUIDs and the default
 * resistances read that shared record directly, so their answers change when `install_piping_data`
 * replaces it or `clear_piping_data` empties it. Nothing here takes a lock.
 */
#include "layout/piping/model.hpp"

#include <cmath>
#include <utility>

#include "base/text/translation.hpp"
#include "layout/piping/compartment_links.hpp"

namespace sombrelk {
namespace {

piping_data piping;
// Clearing or installing piping does not reset this, and names that arrive with installed data are
// not looked at.
std::int32_t component_counter = 0;

struct kind_text {
  PipingComponent_kind kind;
  const char* text;
};

constexpr kind_text kind_texts[] = {
    {PipingComponent_kind::undefined, "Undefined"},
    {PipingComponent_kind::waypoint, "Waypoint"},
    {PipingComponent_kind::elbow, "Elbow"},
    {PipingComponent_kind::valve, "Valve"},
    {PipingComponent_kind::pressure_relief_valve, "Pressure relief valve"},
    {PipingComponent_kind::reducer, "Reducer"},
    {PipingComponent_kind::check_valve, "Check valve"},
    {PipingComponent_kind::pipe_section, "Pipe section"},
    {PipingComponent_kind::branch, "Branch"},
    {PipingComponent_kind::unprotected_opening, "Opening, unprotected"},
    {PipingComponent_kind::terminator, "Terminator"},
    {PipingComponent_kind::compartment, "Compartment"},
};

// Works in place on the positions of equipment, connections and segment components. A further
// record with a position needs its own loop here, or its position stays unresolved after an
// install.
void resolve_positions(piping_data& data) {
  for (Equipment_type& item : data.equipment) RV_resolve_extended_reals(item.position);
  for (PipingNetwork_type& network : data.networks) {
    for (PipingConnection_type& connection : network.connections) RV_resolve_extended_reals(connection.position);
    for (PipingNetworkSegment_type& segment : network.segments)
      for (PipingComponent_type& component : segment.components) RV_resolve_extended_reals(component.position);
  }
}

}  // namespace

piping_data& current_piping() { return piping; }

std::string piping_component_kind_text(PipingComponent_kind kind) {
  switch (kind) {
    case PipingComponent_kind::WAPCD:
      return "WAPCD (Weathertight Air Pipe Closing Device)";
    case PipingComponent_kind::opening_with_WAPCD:
      return translate("Opening+") + translate("WAPCD") + " (" + translate("Weathertight Air Pipe Closing Device") +
             ")";
    case PipingComponent_kind::equipment:
      return translate("Equipment", "piping");
    default:
      break;
  }
  // The kinds with composed or specially translated texts have returned by now; the others are
  // looked up in the table.
  for (const kind_text& entry : kind_texts)
    if (entry.kind == kind) return translate(entry.text);
  // A kind that the table lacks is shown as its number.
  return std::to_string(static_cast<std::int32_t>(kind));
}

PipingComponent_type new_piping_component() {
  PipingComponent_type component;
  component.name = "#" + std::to_string(++component_counter);
  component.kind = PipingComponent_kind::waypoint;
  component.position = RV_point_as_absolute_constraints(0, 0, 0);
  // Overwrites the kind of the first of the three zero constraints, so that the point counts as
  // not given instead of lying at the origin.
  component.position[0].kind = RV_oneindig_type::not_set;
  return component;
}

PipingNetworkSegment_type new_piping_segment(const GUID_type& network_GUID) {
  PipingNetworkSegment_type segment;
  segment.GUID = create_GUID();
  segment.network_GUID = network_GUID;
  return segment;
}

GUID_type new_connection_GUID() {
  // Compares `data1` alone, so two GUIDs that differ elsewhere still clash. The networks of the
  // current piping are searched; a connection that has not been added to one of them is not seen.
  const auto clashes = [](const GUID_type& guid) {
    for (const PipingNetwork_type& network : piping.networks)
      for (const PipingConnection_type& connection : network.connections)
        if (connection.GUID.data1 == guid.data1) return true;
    return false;
  };
  GUID_type guid = create_GUID();
  while (clashes(guid)) guid = create_GUID();
  return guid;
}

PipingConnection_type new_piping_connection() {
  PipingConnection_type connection;
  connection.GUID = new_connection_GUID();
  connection.real_1 = 0;
  RV_init_point(connection.position, true);
  return connection;
}

PipingSystem_type* find_piping_system(const GUID_type& guid) {
  for (PipingSystem_type& system : piping.systems)
    if (system.GUID == guid) return &system;
  return nullptr;
}

PipingNetwork_type* find_piping_network(const GUID_type& guid) {
  for (PipingNetwork_type& network : piping.networks)
    if (network.GUID == guid) return &network;
  return nullptr;
}

const PipingConnection_type* find_connection_in_network(const PipingNetwork_type& network, const GUID_type& guid) {
  for (const PipingConnection_type& connection : network.connections)
    if (connection.GUID == guid) return &connection;
  return nullptr;
}

PipingConnection_type* find_connection_in_network(PipingNetwork_type& network, const GUID_type& guid) {
  // The cast gives back the access the caller already had: the record belongs to a network that
  // was passed in as non-const.
  return const_cast<PipingConnection_type*>(find_connection_in_network(std::as_const(network), guid));
}

located_connection find_piping_connection(const GUID_type& guid) {
  for (PipingNetwork_type& network : piping.networks)
    if (PipingConnection_type* connection = find_connection_in_network(network, guid)) return {&network, connection};
  return {};
}

double shape_area(const CrossSectional_shape_type& shape) {
  const double d = shape.dimension;
  // Any kind but circular is taken as a square with side `dimension`. For a dimension of 0.2 a
  // circle gives 0.04 * π / 4, about 0.0314, and a square 0.04.
  return shape.kind == CrossSectional_shape_kind::circular ? d * d * piping_pi / 4.0 : d * d;
}

namespace {

inherited_shape shape_from_network(const PipingNetwork_type* network) {
  if (!network) return {};
  if (network->shape.defined) return {true, &network->shape};
  const PipingSystem_type* system = find_piping_system(network->system_GUID);
  if (!system) return {};
  // The pointer is set even when the system's shape is undefined, so callers must test `defined`,
  // not `shape`, before they use the dimension.
  return {system->shape.defined, &system->shape};
}

}  // namespace

inherited_shape shape_of_component(const PipingNetwork_type* network, const PipingComponent_type* component) {
  if (component && component->shape.defined) return {true, &component->shape};
  return shape_from_network(network);
}

inherited_shape shape_of_connection(const PipingNetwork_type* network, const PipingConnection_type* connection) {
  if (connection && connection->shape.defined) return {true, &connection->shape};
  return shape_from_network(network);
}

std::optional<PipeResistance_coefficient_type> pipe_resistance_of(const PipingComponent_type& component) {
  if (component.pipe_resistance.defined) return component.pipe_resistance;
  if (piping.general.default_pipe_resistance.defined) return piping.general.default_pipe_resistance;
  return std::nullopt;
}

std::optional<double> value_or_default(double value) {
  // NaN and infinity both mean that no value was given. A value of 0 is finite and therefore keeps
  // the default from being used.
  if (std::isfinite(value)) return value;
  if (std::isfinite(piping.general.default_resistance)) return piping.general.default_resistance;
  return std::nullopt;
}

std::optional<double> resistance_of_component(const PipingComponent_type& component) {
  return value_or_default(component.resistance);
}

std::optional<double> resistance_of_connection(const PipingConnection_type& connection) {
  return value_or_default(connection.resistance);
}

void clear_piping_data() {
  // The networks go last first, each taking its sounding-pipe links along; then no air-pipe point has its opening.
  while (!piping.networks.empty()) {
    // Has to precede `pop_back`, because the GUID is read from the network that is about to go.
    unlink_sounding_pipes_of(piping.networks.back().GUID);
    piping.networks.pop_back();
  }
  remove_stale_air_pipe_points(nullptr);
  piping.equipment.clear();
  // `piping.general` is not cleared, so the default resistances and the default geometry mode stay
  // in force.
  piping.systems.clear();
}

void install_piping_data(piping_data data) {
  piping = std::move(data);
  // Done on the stored record after the move, so whoever calls this need not resolve the positions
  // beforehand.
  resolve_positions(piping);
}

}  // namespace sombrelk
