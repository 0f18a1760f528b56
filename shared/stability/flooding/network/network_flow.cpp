/*
 * Runs one calculation on an enlarged copy of the network, and takes back only what belongs to the
 * caller's own vertices and pipes. The nodes are measured first, then the copy is completed and
 * its flows are iterated, or set to zero if none of the own pipes is passable. Carried volumes
 * follow last, from the flows taken back. A static run skips the flows and the volumes.
 */
#include "stability/flooding/network/detail/network_flow.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "base/program/internal_error.hpp"
#include "stability/flooding/network/detail/flow_iteration.hpp"
#include "stability/flooding/network/detail/network_graph.hpp"

namespace sombrelk {
namespace {

/// A flow within this factor of what seeps through an obstruction is that same seepage.
constexpr double seepage_margin = 1.01;

void report_too_many_reservoirs(const CF_network_type& network) {
  // The graph is kept in the network after a calculation, so an empty one marks the first and the
  // report is not repeated at every step.
  const bool first_calculation = network.graph.vertex_count == 0;
  if (first_calculation &&
      std::ranges::count_if(network.vertices, &CF_vertex_type::is_reservoir) > CF_max_aantal_reservoirs) {
    internal_error("Capaciteit van CF_max_aantal_reservoirs te klein");
  }
}

/// A copy with the vertices and pipes that only the calculation needs, and with its graph.
CF_network_type completed(const CF_network_type& network, const CF_parameters_type& parameters,
                          const CF_flow_options& options, const flooding_trace& trace) {
  CF_network_type whole = network;
  if (!options.statisch) submerge_dry_connections(whole, trace);
  tie_reservoirs(whole);
  // The count comes from the original, so the pipes added to the copy stay passable whatever their
  // area.
  build_graph(whole, network.aantal_edges(), options.alleen_onmiddellijk ? parameters.minimum_doorstroomoppervlak : 0);
  trace.line("#vertices, edges adjusted", whole.aantal_vertices(), whole.aantal_edges());
  trace_graph(whole, trace);
  return whole;
}

void take_results(CF_network_type& network, CF_network_type whole) {
  for (std::int32_t number = 1; number <= network.aantal_vertices(); ++number) {
    // Completing the copy can take this mark from a dry connection. The network keeps its own, so
    // the copy is corrected before the whole record is taken over.
    whole.vertex(number).is_reservoir = network.vertex(number).is_reservoir;
    network.vertex(number) = whole.vertex(number);
  }
  // The added pipes come after the caller's, so the first ones are exactly those to take back.
  std::copy_n(whole.edges.begin(), network.edges.size(), network.edges.begin());
  network.graph = std::move(whole.graph);
}

// An obstructed pipe still has a tiny flow in the solution, and open pipes in line with it have
// the same. If the largest such flow is 1e-10, an open pipe with 1.005e-10 is below 1.01e-10 and
// carries nothing. Without obstructed pipes the limit is 0 and every flow counts. The volume has
// the sign of the flow: -0.3 m³/s during 2 s gives -0.6 m³.
void set_carried_volumes(CF_network_type& network, double tijdstap, const flooding_trace& trace) {
  double seepage = 0;
  for (const CF_edge_type& pipe : network.edges) {
    if (pipe.geblokkeerd) seepage = std::max(seepage, std::abs(pipe.debiet));
  }
  for (std::int32_t number = 1; CF_edge_type & pipe : network.edges) {
    const bool stands_still = pipe.geblokkeerd || std::abs(pipe.debiet) < seepage_margin * seepage;
    pipe.overgebracht_volume = stands_still ? 0 : pipe.debiet * tijdstap;
    trace.line("Final flow: pipe,rate,quantity", trace_integer{number++, 2}, pipe.debiet, pipe.overgebracht_volume);
  }
}

void trace_added_volumes(const CF_network_type& network, const flooding_trace& trace) {
  for (std::int32_t number = 1; number <= network.aantal_edges(); ++number) {
    const CF_edge_type& pipe = network.edge(number);
    // The sea is tied in as well, but has no content whose volume could be written.
    if (!pipe.is_internal() || !network.vertex(pipe.reservoir_vertex).reservoir) continue;
    trace.line("Added_quantities_are_already_known", pipe.reservoir_vertex, number,
               network.vertex(pipe.reservoir_vertex).flow_data().cf_delta_volume);
  }
}

bool is_passable(const graph_edgeinfo_type& edge) { return edge.directions != edge_directions::none; }

}  // namespace

CF_flow_outcome CF_network_flow(CF_network_type& network, const waterplane& water, const CF_parameters_type& parameters,
                                const CF_flow_options& options, const flooding_trace& trace) {
  const vector_type0& plane = water.plane;
  trace.line("Waterplane ABCD", trace_fixed{plane.x, 10}, trace_fixed{plane.y, 10}, trace_fixed{plane.z, 10},
             trace_fixed{plane.w, 10});
  trace.line("#vertices, edges initial", network.aantal_vertices(), network.aantal_edges());
  measure_vertices(network, water, options.hoekindex, trace);
  report_too_many_reservoirs(network);
  CF_network_type whole = completed(network, parameters, options, trace);

  // Graph edges are in the order of the pipes, so these are the caller's. The added ones are
  // passable in any case, and would hide that no real pipe is.
  const auto own_edges = std::span(whole.graph.edges).first(network.edges.size());
  const bool signalled = std::ranges::any_of(own_edges, [&](const graph_edgeinfo_type& edge) {
    return is_passable(edge) && network.edge(edge.reference).signaal != 0;
  });
  if (options.statisch) {
    trace_added_volumes(whole, trace);
  } else if (std::ranges::any_of(own_edges, is_passable)) {
    iterate_flows(whole, parameters, options.tijdstap, trace);
  } else {
    trace.line("Aantal_unblocked_edges is nul, we stoppen nu met vulling door pijpen.");
    // The copy still has the flows of the last calculation, which would otherwise be carried once
    // more.
    for (CF_edge_type& pipe : whole.edges) pipe.debiet = 0;
  }

  take_results(network, std::move(whole));
  if (!options.statisch) set_carried_volumes(network, options.tijdstap, trace);
  return {.signaal_gevonden = options.alleen_onmiddellijk && signalled};
}

}  // namespace sombrelk
