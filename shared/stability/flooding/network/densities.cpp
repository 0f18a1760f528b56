/*
 * Spreads liquid through the network by recursion over its pipes. A pipe adds its volume and
 * weight to the running sums of the node downstream, and the last one to arrive there sends the
 * mixture on into the pipes that leave it.
 */
#include "stability/flooding/network/detail/densities.hpp"

#include <algorithm>
#include <cmath>

#include "base/numbers/arithmetic.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

/// m³/s. The rounding errors in a dead end come from no source, so a node would wait for them forever.
constexpr double least_flow = 1e-9;

bool is_yet_to_deliver(const CF_edge_type& pipe) {
  return !pipe.bezocht && !pipe.is_internal() && std::abs(pipe.debiet) > least_flow;
}

// A content mixes what it holds into what arrives: 10 m³ at 1.0 that receive 5 m³ weighing 5.125 t
// pass on 15.125 / 15 ≈ 1.0083. Without a content only the arrivals count.
double mixture_at(const CF_vertex_type& vertex) {
  const double held = vertex.is_reservoir && vertex.reservoir ? vertex.flow_data().cf_volume : 0;
  return divide_or_zero(vertex.inkomend_gewicht + held * vertex.specific_gravity(), vertex.inkomend_volume + held);
}

struct downstream_walk {
  CF_network_type& network;
  double tijdstap;
  const flooding_trace& trace;

  /// Takes liquid of `density` through a pipe, and on from its far end if that waits for nothing more.
  void follow(std::int32_t pipe_number, double density) const {
    CF_edge_type& pipe = network.edge(pipe_number);
    // Marked before going on, so that the test below leaves this pipe out and a ring of flows
    // cannot recurse without end.
    pipe.bezocht = true;
    const std::int32_t number = pipe.downstream();
    CF_vertex_type& vertex = network.vertex(number);
    const double volume = std::abs(pipe.debiet) * tijdstap;
    vertex.inkomend_volume += volume;
    vertex.inkomend_gewicht += volume * density;
    trace.line("Node,pipe,incoming weight,incoming volume", number, pipe_number, vertex.inkomend_gewicht,
               vertex.inkomend_volume);

    // If 2 m³ at 1.0 are in and 1 m³ at 1.03 is still to come, the first pipe stops here. The
    // second finds 3.03 t in 3 m³ and goes on at 1.01.
    const auto feeds = [&](const CF_edge_type& other) {
      return is_yet_to_deliver(other) && other.downstream() == number;
    };
    if (std::ranges::none_of(network.edges, feeds)) leave(number, mixture_at(vertex));
  }

  void leave(std::int32_t vertex_number, double density) const {
    for (std::int32_t number = 1; number <= network.aantal_edges(); ++number) {
      const CF_edge_type& pipe = network.edge(number);
      if (is_yet_to_deliver(pipe) && pipe.upstream() == vertex_number) follow(number, density);
    }
  }

  void start_at_each(bool CF_vertex_type::*is_source) const {
    for (std::int32_t number = 1; number <= network.aantal_edges(); ++number) {
      const CF_edge_type& pipe = network.edge(number);
      const CF_vertex_type& source = network.vertex(pipe.upstream());
      // Pipes that an earlier walk took on through this source are marked by now, and do not start
      // again.
      if (!is_yet_to_deliver(pipe) || !(source.*is_source)) continue;
      follow(number, source.is_zeewater ? current_specific_gravity() : source.specific_gravity());
    }
  }
};

}  // namespace

void CF_propagate_densities(CF_network_type& network, double tijdstap, const flooding_trace& trace) {
  for (CF_edge_type& pipe : network.edges) pipe.bezocht = false;
  for (CF_vertex_type& vertex : network.vertices) vertex.inkomend_volume = vertex.inkomend_gewicht = 0;

  const downstream_walk walk{network, tijdstap, trace};
  walk.start_at_each(&CF_vertex_type::is_zeewater);
  walk.start_at_each(&CF_vertex_type::is_reservoir);
}

}  // namespace sombrelk
