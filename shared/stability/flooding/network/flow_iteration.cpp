#include "stability/flooding/network/detail/flow_iteration.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/numbers/arithmetic.hpp"
#include "geom/lu.hpp"
#include "settings/store.hpp"
#include "stability/flooding/network/detail/densities.hpp"
#include "stability/flooding/network/detail/loops.hpp"
#include "stability/flooding/network/detail/node_pressures.hpp"

namespace sombrelk {
namespace {

constexpr double obstructed_resistance = 1e20;

/// Keeps a pipe without flow or resistance in its loop's equation.
constexpr double least_slope = 0.0001;

/// m³. Less than this tells nothing of a density.
constexpr double least_volume = 1e-30;

/// Near its present flow a pipe loses `slope`·Q - `offset` of pressure.
struct linear_loss {
  double slope;
  double offset;
};

linear_loss linearise(const CF_edge_type& pipe) {
  // On the tangent an obstructed flow would only halve each round, and keep its direction long after the pressures have
  // turned. The line from the origin to its flow under a metre of head stops it at once, and turns with them.
  if (pipe.geblokkeerd) return {std::sqrt(pipe.weerstand) * pipe.dichtheid, 0};
  const double loss_per_flow = pipe.weerstand * pipe.dichtheid * std::abs(pipe.debiet);
  return {std::max(2 * loss_per_flow, least_slope), loss_per_flow * pipe.debiet};
}

/// One row and one column for each pipe. The solution is the next set of flows.
class flow_equations {
 public:
  flow_equations(const CF_network_type& network, const loops_and_nodes& shape)
      : network_(network), matrix_(network.edges.size()) {
    for (const std::int32_t vertex : shape.balanced_vertices) add_balance(vertex);
    for (const CF_loop_type& loop : shape.loops) add_loop(loop);
    for (const graph_edgeinfo_type& edge : network.graph.edges) {
      if (edge.directions == edge_directions::none) add_standstill(edge.reference);
    }
  }

  /// All zeros when the equations are singular.
  std::vector<double> solve(const flooding_trace& trace) && {
    if (trace) trace_rows(trace);
    const auto size = static_cast<std::int32_t>(matrix_.size());
    const lu_factors factors = lu_decompose(std::move(matrix_));
    if (!factors.singular) return lu_back_substitute(factors, std::move(right_hand_side_));
    trace.line("Singular matrix aantal_vergelijkingen=", size);
    return std::vector<double>(size);
  }

 private:
  /// In the row that is being made.
  double& coefficient(std::int32_t pipe_number) { return matrix_(right_hand_side_.size(), pipe_number - 1); }

  void add_balance(std::int32_t vertex) {
    for (const graph_edgeinfo_type& edge : network_.graph.edges) {
      coefficient(edge.reference) = (edge.to == vertex) - (edge.from == vertex);
    }
    right_hand_side_.push_back(0);
  }

  void add_loop(const CF_loop_type& loop) {
    double pressure = 0;
    for (const auto [number, sign] : loop) {
      const CF_edge_type& pipe = network_.edge(number);
      if (pipe.is_internal()) {
        pressure += sign * network_.vertex(pipe.reservoir_vertex).potentiele_drukhoogte;
      } else {
        const linear_loss loss = linearise(pipe);
        coefficient(number) = sign * loss.slope;
        pressure += sign * loss.offset;
      }
    }
    right_hand_side_.push_back(pressure);
  }

  void add_standstill(std::int32_t pipe_number) {
    coefficient(pipe_number) = 1;
    right_hand_side_.push_back(0);
  }

  void trace_rows(const flooding_trace& trace) const {
    for (std::int32_t row = 0; row < std::ssize(right_hand_side_); ++row) {
      std::string coefficients;
      for (const double value : matrix_.row(row)) coefficients += trace_text(value);
      const trace_integer number{row + 1, 1};
      trace.line("a[", number, "] ,b[", number, "]=", coefficients, right_hand_side_[row]);
    }
  }

  const CF_network_type& network_;
  square_matrix matrix_;
  std::vector<double> right_hand_side_;
};

void update_densities(CF_network_type& network, double tijdstap, const flooding_trace& trace) {
  CF_propagate_densities(network, tijdstap, trace);
  for (CF_edge_type& pipe : network.edges) {
    const CF_vertex_type& source = network.vertex(pipe.upstream());
    pipe.dichtheid = source.inkomend_volume < least_volume ? current_specific_gravity()
                                                           : source.inkomend_gewicht / source.inkomend_volume;
  }
}

/// Returns by how much they changed, relative to all flow together.
double update_flows(CF_network_type& network, const std::vector<double>& flows, const flooding_trace& trace) {
  double change = 0;
  double total = 0;
  for (std::int32_t number = 1; const double flow : flows) {
    change += std::abs(flow - std::exchange(network.edge(number).debiet, flow));
    total += std::abs(flow);
    trace.line("i,Q", number++, flow);
  }
  trace.line("Delta_quantity,totaal_quantity ", change, total);
  return divide_or_zero(change, total);
}

void trace_pressures(const CF_network_type& network, const flooding_trace& trace) {
  constexpr int width = 15;
  trace.line("  Node", trace_word{"Pot.pressure", width}, trace_word{"Dynamic.press", width},
             trace_word{"Node level", width}, trace_word{"Res.level", width});
  for (std::int32_t number = 1; const CF_vertex_type& vertex : network.vertices) {
    trace.line(number++, trace_general{vertex.statische_druk, width}, trace_general{vertex.dynamische_druk, width},
               trace_general{vertex.hoogte, width}, trace_general{vertex.niveau, width});
  }
}

bool runs_against_its_direction(const CF_edge_type& pipe) {
  return pipe.richting == edge_directions::none || (pipe.richting == edge_directions::forward && pipe.debiet < 0) ||
         (pipe.richting == edge_directions::backward && pipe.debiet > 0);
}

double open_resistance(const CF_network_type& network, const CF_edge_type& pipe) {
  // A dry connection is no reservoir for the time being, but the liquid leaves the pipe there all the same.
  const CF_vertex_type& outlet = network.vertex(pipe.downstream());
  const bool discharges = outlet.is_reservoir || outlet.reservoir || outlet.is_zeewater;
  if (!network.tijdberekening || !discharges) return pipe.basisweerstand;
  const double coefficient = CF_coefficient_from_resistance(pipe.basisweerstand, pipe.oppervlak);
  return CF_resistance_from_coefficient(coefficient + 1, pipe.oppervlak);
}

/// Returns whether all resistances are still those with which the flows were found.
bool update_resistances(CF_network_type& network, const flooding_trace& trace) {
  bool unchanged = true;
  for (std::int32_t number = 1; number <= network.aantal_edges(); ++number) {
    CF_edge_type& pipe = network.edge(number);
    if (pipe.is_internal()) continue;
    pipe.geblokkeerd = runs_against_its_direction(pipe);
    for (const std::int32_t end : {pipe.start_vertex, pipe.eind_vertex}) {
      pipe.geblokkeerd = CF_check_node(network, end, number, pipe.geblokkeerd, trace);
    }
    const double resistance = pipe.geblokkeerd ? obstructed_resistance : open_resistance(network, pipe);
    unchanged = unchanged && resistance == pipe.weerstand;
    pipe.weerstand = resistance;
    trace.line("   So, pipe#, obstructed_in_this_time_step", trace_integer{number, 2}, pipe.geblokkeerd);
  }
  return unchanged;
}

}  // namespace

void iterate_flows(CF_network_type& network, const CF_parameters_type& parameters, double tijdstap,
                   const flooding_trace& trace) {
  const loops_and_nodes shape = find_independent_loops(network.graph, network.referentie_vertex);
  trace.line("Aantal_cycles=", static_cast<std::int32_t>(shape.loops.size()));
  if (shape.loops.empty()) {
    for (CF_edge_type& pipe : network.edges) pipe.debiet = 0;
    return;
  }

  // A first round through new pipes without their resistance would burst every relief valve.
  for (CF_edge_type& pipe : network.edges) {
    if (pipe.weerstand == 0) pipe.weerstand = pipe.basisweerstand;
  }

  for (std::int32_t round = 1;; ++round) {
    trace.line("Start iteration #", round);
    update_densities(network, tijdstap, trace);
    const double change = update_flows(network, flow_equations(network, shape).solve(trace), trace);
    CF_walk_pressures(network, trace);
    trace_pressures(network, trace);
    const bool settled = update_resistances(network, trace);
    trace.line("End iteration #", round);
    if ((settled && change < parameters.convergentie_tolerantie) || round >= parameters.max_aantal_iteraties) return;
  }
}

}  // namespace sombrelk
