/*
 * Turns a pipe network into a graph and lists both in the trace. Vertices first get a height, a
 * level and a potential. Reservoirs with a dry connection then get a submerged twin, the vertices
 * marked as reservoirs are tied to one reference vertex, and the graph is built from the pipes
 * that result. The steps share the network and need that order: the dry test reads the measured
 * heights and levels, the tying reads the reservoir marks that the dry test moves, and the graph
 * copies the final pipe list. Vertices and pipes are numbered from 1.
 */
#include "stability/flooding/network/detail/network_graph.hpp"

#include <algorithm>

#include "settings/store.hpp"

namespace sombrelk {
namespace {

// Stands in where a vertex has no position to measure, as with the reference vertex that
// `tie_reservoirs` adds.
constexpr double height_without_geometry = -12.3456;

/// Metres below the surface at which a dry connection is taken to draw.
constexpr double suction_depth = 1;

/// A content that holds nothing has no level, and then its floor stands in.
double liquid_level(const HYDLIB_VO_type& content, const waterplane& water, std::int32_t hoekindex,
                    const flooding_trace& trace) {
  const double z = content.details(hoekindex).niveau;
  const double level = z > empty_level ? HYDLIB_level_of_z(water, z) : lowest_level_of(content, water);
  trace.line("Initial reservoir vloeistofhoogte & level ", trace_fixed{z, 11}, trace_fixed{level, 11});
  return level;
}

/// Only differences of potential drive a flow. Without the sea to fix the zero, it is laid among the reservoirs.
void centre_potentials(CF_network_type& network) {
  int count = 0, positive = 0, negative = 0;
  double sum = 0;
  for (const CF_vertex_type& vertex : network.vertices) {
    if (!vertex.is_reservoir) continue;
    // Nothing has been shifted yet, so leaving here keeps the potentials as they were measured.
    if (vertex.is_zeewater) return;
    ++count;
    positive += vertex.potentiele_drukhoogte > 0;
    negative += vertex.potentiele_drukhoogte < 0;
    sum += vertex.potentiele_drukhoogte;
  }
  // A shift is needed only if all potentials lie strictly on the same side of zero. With 2 and 4
  // the mean of 3 comes off, which leaves -1 and 1, while -1 and 4 stay as they are. The test on
  // `count` also keeps the division below from dividing by zero.
  if (count == 0 || (positive < count && negative < count)) return;
  // The other vertices shift along, so that no difference of potential changes.
  for (CF_vertex_type& vertex : network.vertices) vertex.potentiele_drukhoogte -= sum / count;
}

/// Tied to a vertex that has pipes or liquid of its own, the reservoirs would feed it.
bool can_be_reference(const CF_network_type& network, std::int32_t number) {
  // The range is tested first because the number may name no vertex at all. Internal pipes do not
  // disqualify a vertex, as they are not pipes through which it would be fed.
  return number >= 1 && number <= network.aantal_vertices() && !network.vertex(number).is_reservoir &&
         std::ranges::none_of(network.edges,
                              [&](const CF_edge_type& pipe) { return !pipe.is_internal() && pipe.touches(number); });
}

// The tightest spot decides: a pipe of 0.5 between openings of 0.2 and 0.4 counts as 0.2.
double narrowest_area(const CF_network_type& network, const CF_edge_type& pipe) {
  return std::min({pipe.oppervlak, network.vertex(pipe.start_vertex).doorstroomoppervlak,
                   network.vertex(pipe.eind_vertex).doorstroomoppervlak});
}

void trace_vertex(std::int32_t number, const CF_vertex_type& vertex, const flooding_trace& trace) {
  const auto coordinate = [&](double value) {
    return vertex.geen_geometrie ? trace_text(trace_word{"Undef", 10}) : trace_text(trace_general{value, 10});
  };
  const double added = vertex.reservoir ? vertex.flow_data().cf_delta_volume : 0;
  trace.line(number, trace_general{vertex.hoogte, 12}, coordinate(vertex.position.x), coordinate(vertex.position.y),
             coordinate(vertex.position.z), trace_general{vertex.niveau, 15},
             trace_general{vertex.potentiele_drukhoogte, 15}, trace_general{added, 15},
             trace_word{vertex.reservoir ? "true" : "false", 13},
             trace_word{vertex.is_zeewater ? "true" : "false", 23});
}

}  // namespace

// Works on every vertex before centring, because the mean needs the potentials of all reservoirs.
// Marks are only added here: a vertex that the caller marked as a reservoir stays one, even
// without contents, and then has level 0.
void measure_vertices(CF_network_type& network, const waterplane& water, std::int32_t hoekindex,
                      const flooding_trace& trace) {
  const double sea = current_specific_gravity();
  for (CF_vertex_type& vertex : network.vertices) {
    vertex.hoogte = vertex.geen_geometrie ? height_without_geometry : LevelFromWL(water, vertex.position);
    vertex.is_reservoir = vertex.is_reservoir || vertex.reservoir || vertex.is_zeewater;
    vertex.niveau = vertex.reservoir ? liquid_level(*vertex.reservoir, water, hoekindex, trace) : 0;
    const double own = vertex.specific_gravity();
    // With the density of the sea the height drops out and the level times the density remains.
    // Otherwise the height corrects for the difference: level 2, height -3, density 1 and sea
    // 1.025 give 2 - 0.075 = 1.925.
    vertex.potentiele_drukhoogte = vertex.niveau * own - vertex.hoogte * (own - sea);
  }
  centre_potentials(network);
}

// Moves the reservoir mark from a connection above its liquid to a new vertex below the surface,
// and joins the two with a pipe. A connection at height 5 above a level of 3 gets a twin at height
// 2.
void submerge_dry_connections(CF_network_type& network, const flooding_trace& trace) {
  // The count is taken beforehand, so that the twins appended in the loop are not examined
  // themselves.
  const std::int32_t own_vertices = network.aantal_vertices();
  for (std::int32_t number = 1; number <= own_vertices; ++number) {
    // This must be a copy: appending to the vertices may move them and would leave a reference
    // dangling. It also still carries the reservoir mark that the original loses below, and so
    // passes it to the twin.
    const CF_vertex_type dry = network.vertex(number);
    if (!dry.is_reservoir || dry.hoogte <= dry.niveau) continue;
    network.vertex(number).is_reservoir = false;
    network.vertices.emplace_back(dry).hoogte = dry.niveau - suction_depth;
    network.edges.push_back({.start_vertex = network.aantal_vertices(), .eind_vertex = number});
    trace.line("Extra tiny pijp n=", network.aantal_vertices(), number, dry.hoogte, dry.niveau);
  }
}

// A reference vertex that the caller chose is kept if it is fit for it, otherwise a new one is
// appended. This is tested before the tying pipes exist. Since a reference is never a reservoir,
// it is not tied to itself.
void tie_reservoirs(CF_network_type& network) {
  if (!can_be_reference(network, network.referentie_vertex)) {
    network.vertices.push_back({.geen_geometrie = true, .hoogte = height_without_geometry});
    network.referentie_vertex = network.aantal_vertices();
  }
  for (std::int32_t number = 1; number <= network.aantal_vertices(); ++number) {
    if (!network.vertex(number).is_reservoir) continue;
    network.edges.push_back(
        {.start_vertex = network.referentie_vertex, .eind_vertex = number, .reservoir_vertex = number});
  }
}

// Gives each pipe one edge at the same place in the list, closed ones included, so that edge and
// pipe numbers keep matching. Pipes numbered above `own_pipes` were added to the network and stay
// open whatever their area, as none is set when they are made.
void build_graph(CF_network_type& network, std::int32_t own_pipes, double least_area) {
  network.graph.vertex_count = network.aantal_vertices();
  network.graph.edges.clear();
  for (std::int32_t number = 1; number <= network.aantal_edges(); ++number) {
    const CF_edge_type& pipe = network.edge(number);
    // An internal pipe of the caller's own would double the one that `tie_reservoirs` made.
    const bool impassable = number <= own_pipes && (pipe.is_internal() || narrowest_area(network, pipe) < least_area);
    network.graph.edges.push_back({.reference = number,
                                   .weight = 1,
                                   .from = pipe.start_vertex,
                                   .to = pipe.eind_vertex,
                                   .directions = impassable ? edge_directions::none : edge_directions::both});
  }
}

void trace_graph(const CF_network_type& network, const flooding_trace& trace) {
  if (!trace) return;
  trace.line("Vertex", trace_word{"Level", 12}, trace_word{"L", 10}, trace_word{"B", 10}, trace_word{"H", 10},
             trace_word{"Res.level", 15}, trace_word{"Res.press", 15}, trace_word{"Added vol", 15}, "  Compartment",
             trace_word{"Reservoir_is_Seawater", 23});
  for (std::int32_t number = 1; number <= network.aantal_vertices(); ++number) {
    trace_vertex(number, network.vertex(number), trace);
  }

  trace.line("  Edge", trace_word{"StartV", 10}, trace_word{"EndV", 10},
             trace_word{"internal_pipe_linked_to_reservoir", 35}, trace_word{"CFpipe", 10}, trace_word{"CFstartV", 10},
             trace_word{"CFendV", 10}, trace_word{"Direction", 20});
  // `build_graph` copies the ends of each pipe, so the two pairs of vertex columns differ only if
  // one side was changed since.
  for (std::int32_t number = 1; const graph_edgeinfo_type& edge : network.graph.edges) {
    const CF_edge_type& pipe = network.edge(edge.reference);
    trace.line(number++, trace_integer{edge.from, 10}, trace_integer{edge.to, 10},
               trace_integer{pipe.reservoir_vertex, 35}, trace_integer{edge.reference, 10},
               trace_integer{pipe.start_vertex, 10}, trace_integer{pipe.eind_vertex, 10},
               trace_integer{static_cast<std::int32_t>(edge.directions), 20});
  }
}

}  // namespace sombrelk
