/*
 * Runs a fixed series of rules over one network, each of which appends its findings to a shared
 * message list, and reduces that list to a single result code. The rules are not independent: the
 * one for unused connections sets the `used` flag that the rules for separated parts and large
 * sections read, so it has to run before them. Most findings gather their cases in one message,
 * with a limited listing. After the rules, the network's air-pipe openings and sounding pipe are
 * carried over to the compartments.
 */
#include "layout/piping/network_check.hpp"

#include <fmt/format.h>
#include <algorithm>

#include "base/text/translation.hpp"
#include "layout/piping/compartment_links.hpp"
#include "layout/piping/model.hpp"
#include "layout/piping/network_graph.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

/// The parts rule looks at no more vertices than this.
constexpr std::int32_t most_vertices_for_parts = 1000;
/// Listings name so many cases, and then say "Etc.".
constexpr int listed_cases = 5;
/// A coefficient above this counts as a resistance.
constexpr double positive_resistance = 1e-15;

std::string etc_line() { return "- " + translate("Etc") + "." + std::string(crlf); }
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Each reducer gets a message of its own, unlike the rules below that collect their cases in one.
void unsupported_components(const PipingNetwork_type& network, piping_messages& messages) {
  for (const PipingNetworkSegment_type& segment : network.segments)
    for (const PipingComponent_type& component : segment.components)
      if (component.kind == PipingComponent_kind::reducer)
        add_piping_message(messages, PIP_error_class::error, PIP_error_applicability::all,
                           translate("Unsupported component type"))
            .explanation = piping_component_kind_text(component.kind) +
                           translate(" (support will follow in due time)") + std::string(crlf);
}

void relief_valves_without_geometry(const PipingNetwork_type& network, piping_messages& messages) {
  // Geometry is settled for the network as a whole, so one test up front spares the search through
  // the components.
  if (network_has_geometry(network)) return;
  for (const PipingNetworkSegment_type& segment : network.segments)
    for (const PipingComponent_type& component : segment.components)
      if (component.kind == PipingComponent_kind::pressure_relief_valve)
        add_piping_message(messages, PIP_error_class::error, PIP_error_applicability::time_domain,
                           translate("A geometry-free network may not contain a pressure relief valve"))
            .explanation = translate("Still, here is one: ") + component.name;
}

void unused_connections(PipingNetwork_type& network, piping_messages& messages) {
  // Created at the first unused connection and then extended. The pointer holds because nothing
  // else is appended to `messages` during this loop.
  PIP_definitiefoutmeldingen_type* message = nullptr;
  for (PipingConnection_type& connection : network.connections) {
    // Recomputed for every connection on each check, so a flag left from an earlier check has no
    // effect. Being named at either end of one segment is enough.
    connection.used = std::ranges::any_of(network.segments, [&](const PipingNetworkSegment_type& segment) {
      return segment.from_connection_GUID == connection.GUID || segment.to_connection_GUID == connection.GUID;
    });
    if (connection.used) continue;
    if (!message) {
      message = &add_piping_message(messages, PIP_error_class::error, PIP_error_applicability::all,
                                    translate("Unused connections exist"));
      message->explanation = translate("These include:") + std::string(crlf);
    }
    message->explanation += "- " + connection.name + std::string(crlf);
  }
}

/// A segment whose end names no connection has no place in the graph.
void loose_segments(const piping_graph& graph, piping_messages& messages) {
  if (graph.loose_segments.empty()) return;
  auto& message = add_piping_message(messages, PIP_error_class::error, PIP_error_applicability::all,
                                     translate("Segments end at no connection of their network"));
  message.explanation = translate("These include:") + std::string(crlf);
  // With seven loose segments the first five are named, the sixth adds "Etc." and the seventh adds
  // nothing.
  int listed = 0;
  for (const PipingNetworkSegment_type* segment : graph.loose_segments) {
    if (++listed <= listed_cases) message.explanation += "- " + quoted(segment->name) + std::string(crlf);
    if (listed == listed_cases + 1) message.explanation += etc_line();
  }
}

void separated_parts(const PipingNetwork_type& network, piping_messages& messages) {
  // Valve states are ignored, so a closed valve or a check valve does not split the network into
  // parts.
  const piping_graph graph = build_graph_of_network(network, valve_states::ignored);
  loose_segments(graph, messages);
  // Limits the work, as a shortest-path search is run for each part found. Vertices beyond the
  // limit are neither numbered nor reported.
  const std::int32_t n = std::min(graph.graph.vertex_count, most_vertices_for_parts);
  // Indexed by vertex, which starts at 1, hence the extra element. The value 0 means not yet
  // assigned.
  std::vector<std::int32_t> part(static_cast<std::size_t>(n) + 1, 0);
  std::int32_t counter = 1;
  std::int32_t parts = 0;
  // Each vertex without a part starts a search that gives its part number to what it reaches. With
  // five vertices and edges 1-2 and 3-4, vertex 1 marks 1 and 2 as part 1, vertex 3 marks 3 and 4
  // as part 2, and vertex 5 becomes part 3.
  for (std::int32_t i = 1; i <= n; ++i) {
    if (part[i] != 0) continue;
    const shortest_paths paths = dijkstra_shortest_paths(graph.graph, i);
    part[i] = parts = counter;
    bool some_unreached = false;
    // Looking at later vertices is enough: an earlier one in the same part would already have
    // given vertex i its number.
    for (std::int32_t j = i + 1; j <= n; ++j) {
      if (paths.distance[j] < unreachable_distance)
        part[j] = counter;
      else
        some_unreached = true;
    }
    // Vertices of parts already numbered count as unreached too, so the counter can end one above
    // the last number used. That is why `parts` is kept separately.
    if (some_unreached) ++counter;
  }
  if (parts <= 1) return;
  auto& message = add_piping_message(
      messages, PIP_error_class::error, PIP_error_applicability::all,
      translate("This network consists of ") + std::to_string(parts) + translate(" separated parts"));
  int lines = 0;
  for (std::int32_t i = 1; i <= std::min(listed_cases, n); ++i) {
    for (std::int32_t j = i + 1; j <= n && lines < listed_cases; ++j) {
      const PipingConnection_type& a = *graph.connections[i];
      const PipingConnection_type& b = *graph.connections[j];
      // Unused connections are passed over, since they have their own message. They do count in
      // the number of parts, as each is a vertex without a segment.
      if (!a.used || !b.used || part[i] == part[j]) continue;
      const std::string line = "- " + translate("Connection ") + quoted(a.name) +
                               translate(" is not connected to connection ") + quoted(b.name) + "." + std::string(crlf);
      // The first line replaces the standard explanation set by `add_piping_message`; later lines
      // are added to it. When no pair qualifies, the standard text remains.
      message.explanation = lines++ == 0 ? line : message.explanation + line;
    }
  }
  if (lines == listed_cases) message.explanation += etc_line();
}

void adjacent_pipe_sections(const PipingNetwork_type& network, piping_messages& messages) {
  PIP_definitiefoutmeldingen_type* message = nullptr;
  int occurrences = 0;
  for (const PipingNetworkSegment_type& segment : network.segments) {
    // Starts at the second component to compare each with its predecessor. Segments with no
    // component or just one are skipped by the loop condition. Three pipe sections in a row count
    // as two occurrences.
    for (std::size_t k = 1; k < segment.components.size(); ++k) {
      const PipingComponent_type& before = segment.components[k - 1];
      const PipingComponent_type& component = segment.components[k];
      if (before.kind != PipingComponent_kind::pipe_section || component.kind != PipingComponent_kind::pipe_section)
        continue;
      if (!message) {
        message = &add_piping_message(messages, PIP_error_class::error, PIP_error_applicability::all,
                                      translate("Pipe sections are adjacent to each other"));
        message->explanation =
            translate("While a point component (such as a waypoint) should be present inbetween, such as at:") +
            std::string(crlf);
      }
      ++occurrences;
      if (occurrences <= listed_cases)
        message->explanation +=
            "- " + quoted(before.name) + translate(" and ") + quoted(component.name) + "." + std::string(crlf);
      else if (occurrences == listed_cases + 1)
        message->explanation += etc_line();
    }
  }
}

// A pipe section takes its pipe resistance, its own or the general default. If neither is defined
// it falls back on the ordinary resistance, as other components do, and 0 stands for no resistance
// at all.
double coefficient_of(const PipingComponent_type& component) {
  if (component.kind == PipingComponent_kind::pipe_section)
    if (const auto pipe = pipe_resistance_of(component)) return pipe->value;
  return resistance_of_component(component).value_or(0);
}

// An undefined shape gives area 0, which cannot exceed a minimum of 0 or more, so such an item
// raises no conflict.
double area_of(const inherited_shape& shape) { return shape.defined ? shape_area(*shape.shape) : 0; }

void large_sections_with_resistance(const PipingNetwork_type& network, piping_messages& messages) {
  const double minimum_area =
      Ruvoinstellingen.lekberekeningen.CF_minimaal_doorsnedeoppervlak_voor_onmiddellijke_doorstroming;
  // Both comparisons are strict: an area exactly equal to the minimum is no conflict. The result
  // is a bool that adds 0 or 1 to the count.
  const auto conflicts = [&](double coefficient, double area) {
    return coefficient > positive_resistance && area > minimum_area;
  };
  int count = 0;
  for (const PipingNetworkSegment_type& segment : network.segments)
    for (const PipingComponent_type& component : segment.components)
      count += conflicts(coefficient_of(component), area_of(shape_of_component(&network, &component)));
  // Connections are counted along with the components, so the number in the message covers both.
  // Unused ones are left out.
  for (const PipingConnection_type& connection : network.connections)
    if (connection.used)
      count += conflicts(resistance_of_connection(connection).value_or(0),
                         area_of(shape_of_connection(&network, &connection)));
  if (count == 0) return;
  auto& message = add_piping_message(messages, PIP_error_class::warning, PIP_error_applicability::time_domain,
                                     translate("Conflict large cross-sectional area vs. resistance coefficient > 0"));
  message.explanation =
      (count == 1 ? translate("There is 1 component")
                  : translate("There are ") + std::to_string(count) + translate(" components")) +
      translate(" where the cross-sectional area is larger than the (specified at the general settings) ") +
      std::string(crlf) + translate("minimum sectional area for instantaneous fluid passage") + translate(" (being ") +
      fmt::format("{:4.2f}", minimum_area) + " m" + "²" +
      translate("), while its resistance coefficient is still larger than zero.") + std::string(crlf) +
      translate("That is contradictory.") + std::string(crlf);
}

}  // namespace

// Appends a message with a standard explanation, which the caller may overwrite through the
// returned reference. A later append can move the messages, so finish with the reference before
// adding another.
PIP_definitiefoutmeldingen_type& add_piping_message(piping_messages& messages, PIP_error_class error_class,
                                                    PIP_error_applicability applicability, std::string title) {
  return messages.emplace_back(PIP_definitiefoutmeldingen_type{
      std::move(title), translate("That will require no explanation"), error_class, applicability});
}

std::int32_t check_piping_network(std::int32_t purpose, PipingNetwork_type& network, piping_messages& messages) {
  messages.clear();
  const bool time_domain = purpose == 2 || purpose == 3;
  unsupported_components(network, messages);
  relief_valves_without_geometry(network, messages);
  unused_connections(network, messages);
  separated_parts(network, messages);
  adjacent_pipe_sections(network, messages);
  if (time_domain) {
    large_sections_with_resistance(network, messages);
    if (!network_has_geometry(network))
      add_piping_message(messages, PIP_error_class::error, PIP_error_applicability::time_domain,
                         translate("A geometry-free network cannot be used for time domain calculations"));
  }
  // Both calls are given `messages`, so the result below is worked out after them and takes in
  // what they may add. They run even when the rules found errors.
  copy_air_pipe_openings(network, messages, message_box::none);
  make_sounding_pipe(network, messages);
  const auto has = [&](PIP_error_class wanted) {
    return std::ranges::any_of(messages, [&](const auto& message) { return message.error_class == wanted; });
  };
  // Errors outrank warnings: one error among several warnings still gives 1.
  return has(PIP_error_class::error) ? 1 : has(PIP_error_class::warning) ? 2 : 0;
}

}  // namespace sombrelk
