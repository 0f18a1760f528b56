#pragma once

// The piping of the current project, held by the module for the whole run, and what the other piping operations ask
// of it. Used from the main thread.

#include <cstdint>
#include <functional>
#include <string>

#include "layout/piping/records.hpp"

namespace sombrelk {

/// The piping of the current project.
piping_data& current_piping();

/// The display text of a kind, translated except for `WAPCD`.
std::string piping_component_kind_text(PipingComponent_kind kind);

/// A new waypoint named "#" and the next number of the run, without a position.
PipingComponent_type new_piping_component();
/// A new segment of the network, with a new GUID.
PipingNetworkSegment_type new_piping_segment(const GUID_type& network_GUID);
/// A new branch at distance 0 from the principal planes, with a GUID whose first part no other connection has.
PipingConnection_type new_piping_connection();
GUID_type new_connection_GUID();

/// These compare whole GUIDs, and give null when nothing has the GUID.
PipingSystem_type* find_piping_system(const GUID_type& guid);
PipingNetwork_type* find_piping_network(const GUID_type& guid);
PipingConnection_type* find_connection_in_network(PipingNetwork_type& network, const GUID_type& guid);
const PipingConnection_type* find_connection_in_network(const PipingNetwork_type& network, const GUID_type& guid);

struct located_connection {
  PipingNetwork_type* network = nullptr;
  PipingConnection_type* connection = nullptr;
};
/// The first network in list order that has it.
located_connection find_piping_connection(const GUID_type& guid);

/// π as the family's programs take it, so that areas agree with theirs.
inline constexpr double piping_pi = 3.1415926535;

/// m².
double shape_area(const CrossSectional_shape_type& shape);

/// A shape and whether it is defined. `shape` is null only when no record was found.
struct inherited_shape {
  bool defined = false;
  const CrossSectional_shape_type* shape = nullptr;
};
/// The component's own shape, else the network's, else that of the network's system. Either may be null.
inherited_shape shape_of_component(const PipingNetwork_type* network, const PipingComponent_type* component);
inherited_shape shape_of_connection(const PipingNetwork_type* network, const PipingConnection_type* connection);

/// The component's pipe resistance when defined, else the general default when that is; none otherwise.
std::optional<PipeResistance_coefficient_type> pipe_resistance_of(const PipingComponent_type& component);

/// The value when finite, else the general default resistance when that is; none otherwise.
std::optional<double> value_or_default(double value);
std::optional<double> resistance_of_component(const PipingComponent_type& component);
std::optional<double> resistance_of_connection(const PipingConnection_type& connection);

/// Removes all piping. The compartments lose their links to the networks that go: sounding pipes their network and
/// point tables the air-pipe openings of those networks.
void clear_piping_data();

/// Makes `data` the current piping, and leaves the compartments as they are: they come from the same project. The
/// positions are linked to the reference planes.
void install_piping_data(piping_data data);

}  // namespace sombrelk
