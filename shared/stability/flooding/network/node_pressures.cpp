/*
 * Works out the pressures along the pipes of a network from its reservoirs, and decides from them
 * whether a node blocks its pipe. `CF_walk_pressures` starts at each reservoir and follows the
 * pipes recursively, leaving pressures in the vertices and at the pipe ends. `CF_check_node` reads
 * those, so it needs a walk made with the current flows. Its only lasting effect is on the
 * `opened` mark of a relief valve.
 */
#include "stability/flooding/network/detail/node_pressures.hpp"

#include <algorithm>
#include <cmath>

namespace sombrelk {
namespace {

/// Metres. A closing device with a smaller distance has none.
constexpr double least_WAPCD_distance = 0.0001;

// Multiplying the flow by its absolute value keeps the sign, so a flow from end to start gives a
// negative loss.
double loss_in(const CF_edge_type& pipe, double coefficient) {
  const double resistance = CF_resistance_from_coefficient(coefficient, pipe.oppervlak);
  return resistance * pipe.dichtheid * pipe.debiet * std::abs(pipe.debiet) / standard_gravity;
}

/// Carries the pressures of vertex `from` to the other end of the pipe.
void carry_pressures(CF_network_type& network, std::int32_t pipe_number, std::int32_t from,
                     const flooding_trace& trace) {
  CF_edge_type& pipe = network.edge(pipe_number);
  CF_vertex_type& start = network.vertex(pipe.start_vertex);
  CF_vertex_type& end = network.vertex(pipe.eind_vertex);
  const double loss = loss_in(pipe, pipe.weerstandscoefficient + pipe.weerstand_begin + pipe.weerstand_eind);
  // Climbing costs pressure: from height -2 to 1 at density 1 the rise is 3, and a static pressure
  // of 2 at the start becomes -1 at the end.
  const double rise = (end.hoogte - start.hoogte) * pipe.dichtheid;

  // Loss and rise are counted from start to end. Walking the other way therefore adds what walking
  // forward subtracts, and both give the same difference between the ends.
  const bool forward = from == pipe.start_vertex;
  if (forward) {
    end.dynamische_druk = start.dynamische_druk - (loss + rise);
    pipe.statische_druk_eind = end.statische_druk = start.statische_druk - rise;
  } else {
    start.dynamische_druk = end.dynamische_druk + (loss + rise);
    pipe.statische_druk_begin = start.statische_druk = end.statische_druk + rise;
  }
  // These are the pressures just inside the pipe, past the losses at its ends. On a level pipe
  // with losses of 1, 3 and 1, ends at 10 and 5 give 9 and 6 inside.
  pipe.dynamische_druk_begin = start.dynamische_druk - loss_in(pipe, pipe.weerstand_begin);
  pipe.dynamische_druk_eind = end.dynamische_druk + loss_in(pipe, pipe.weerstand_eind);
  trace.line(forward ? "PresdifA " : "PresdifB ", pipe_number, loss, rise, start.dynamische_druk, end.dynamische_druk,
             start.statische_druk, end.statische_druk);
}

// The pipe is marked before the recursion, so a loop in the network ends and each pipe is passed
// once. The vertices are not marked: one that is reached through two pipes keeps the pressures of
// the last.
void walk_from(CF_network_type& network, std::int32_t vertex_number, const flooding_trace& trace) {
  for (std::int32_t number = 1; number <= network.aantal_edges(); ++number) {
    CF_edge_type& pipe = network.edge(number);
    if (pipe.bezocht || pipe.is_internal() || !pipe.touches(vertex_number)) continue;
    pipe.bezocht = true;
    carry_pressures(network, number, vertex_number, trace);
    walk_from(network, pipe.other_end(vertex_number), trace);
  }
}

// A usable distance replaces the pressure test: at 0.5 the device is shut at height 0.8 and not at
// 0.3. Other nodes that are not closed explicitly are shut by a negative static pressure.
bool is_shut(const CF_vertex_type& vertex) {
  const auto& component = vertex.component;
  const bool has_distance = component && component->kind == CF_component_class::WAPCD &&
                            std::abs(component->WAPCD_distance) > least_WAPCD_distance;
  return vertex.is_afgesloten || (has_distance ? component->WAPCD_distance < vertex.hoogte : vertex.statische_druk < 0);
}

/// From the pipe that ends at a node to the one that starts there.
struct pressure_drop {
  double dynamic = 0;
  double statical = 0;
};

pressure_drop drop_between(const CF_edge_type& arriving, const CF_edge_type& leaving) {
  return {arriving.dynamische_druk_eind - leaving.dynamische_druk_begin,
          arriving.statische_druk_eind - leaving.statische_druk_begin};
}

// Pairs the pipe with another that continues it through the node, by the pipes' own direction and
// not that of the flow. Both drops stay 0 if none does, and with several the last one counts.
pressure_drop drop_over(const CF_network_type& network, std::int32_t vertex, const CF_edge_type& pipe) {
  pressure_drop drop;
  for (const CF_edge_type& other : network.edges) {
    if (&other == &pipe || other.is_internal()) continue;
    if (pipe.start_vertex == vertex && other.eind_vertex == vertex) drop = drop_between(other, pipe);
    if (pipe.eind_vertex == vertex && other.start_vertex == vertex) drop = drop_between(pipe, other);
  }
  return drop;
}

bool relief_valve_opens(const CF_component_type& valve, const pressure_drop& drop, double flow) {
  if (valve.opened && !valve.closes_again) return true;
  return flow > 0 ? std::max(drop.dynamic, drop.statical) > valve.set_pressure_forward
                  : std::max(-drop.dynamic, -drop.statical) > valve.set_pressure_backward;
}

}  // namespace

// A pipe already passed from an earlier reservoir is not walked again, so connected pipes take
// their pressures from the reservoir with the lowest number.
void CF_walk_pressures(CF_network_type& network, const flooding_trace& trace) {
  for (CF_edge_type& pipe : network.edges) pipe.bezocht = false;
  for (std::int32_t number = 1; number <= network.aantal_vertices(); ++number) {
    CF_vertex_type& vertex = network.vertex(number);
    if (!vertex.is_reservoir) continue;
    // This also replaces what an earlier walk carried to this reservoir. Height -3 at density
    // 1.025 gives 3.075.
    vertex.statische_druk = vertex.dynamische_druk = -vertex.hoogte * vertex.specific_gravity();
    walk_from(network, number, trace);
  }
}

// Returns true if the node blocks the pipe. Being shut outranks everything else. After that only a
// relief valve overrules `obstructed`, and for other nodes the caller's value comes back
// unchanged.
bool CF_check_node(CF_network_type& network, std::int32_t vertex_number, std::int32_t pipe_number, bool obstructed,
                   const flooding_trace& trace) {
  CF_vertex_type& vertex = network.vertex(vertex_number);
  trace.line("Node", trace_integer{vertex_number, 2}, " Potential_static_pressurehead", vertex.statische_druk);
  if (is_shut(vertex)) return true;
  if (!vertex.component) return obstructed;

  CF_component_type& component = *vertex.component;
  trace.line("This is component ", vertex_number, pipe_number, static_cast<std::int32_t>(component.kind));
  const bool is_relief_valve = component.kind == CF_component_class::pressure_relief_valve;
  if (!is_relief_valve && component.kind != CF_component_class::reducer) return obstructed;

  const CF_edge_type& pipe = network.edge(pipe_number);
  const pressure_drop drop = drop_over(network, vertex_number, pipe);
  trace.line("Pressuredifferences_over_node (node#, dynamic,static)", trace_integer{vertex_number, 2}, drop.dynamic,
             drop.statical);
  if (!is_relief_valve) return obstructed;

  const bool open = relief_valve_opens(component, drop, pipe.debiet);
  // The mark is never cleared here, so a valve that closes again still shows that it has been
  // open.
  component.opened = component.opened || open;
  return !open;
}

}  // namespace sombrelk
