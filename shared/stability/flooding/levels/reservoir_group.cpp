/*
 * Gathers networks that share contents into one group, and prepares that group for the search for
 * levels. Every network and content is listed once, with the volumes that the pipes carry added up
 * per content and for the sea. compare_densities must come before sum_exchange_with_sea, which may
 * withdraw the openness to the sea found there, and before find_lowest_connection, which uses its
 * verdict on the densities. The sums add to what the group already has, so they are to be made
 * once per group.
 */
#include "stability/flooding/levels/detail/reservoir_group.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/numbers/arithmetic.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

constexpr double least_liquid = 0.001;   // m³: a content with less has no density of its own
constexpr double same_density = 0.0001;  // t/m³
constexpr double least_inflow = 0.0001;  // m³
constexpr double least_exchange = 1e-9;  // m³: less is the rounding error of a dead end

/// In one liquid pressures may be compared at any depth below all surfaces.
constexpr double level_below_all = -1000;

bool opens_into_content(const CF_vertex_type& vertex) { return vertex.is_reservoir && vertex.reservoir; }

bool holds(const CF_group_type& group, const HYDLIB_VO_type* content) {
  return std::ranges::find(group.reservoirs, content, &group_reservoir::content) != group.reservoirs.end();
}

bool can_join(const CF_group_type& group, const CF_network_type& network) {
  // A network that is already in a group is passed over, which also lets the gathering come to an
  // end.
  return !network.in_groep && std::ranges::any_of(network.vertices, [&](const CF_vertex_type& vertex) {
    return opens_into_content(vertex) && holds(group, vertex.reservoir);
  });
}

bool reaches_sea(const CF_network_type* network) {
  return std::ranges::any_of(network->vertices,
                             [](const CF_vertex_type& vertex) { return vertex.is_reservoir && vertex.is_zeewater; });
}

bool has_breach(const CF_group_type& group) {
  return std::ranges::any_of(group.reservoirs, [](const group_reservoir& one) { return one.content->is_lek; });
}

bool opens_into_breach(const CF_vertex_type& vertex) { return vertex.reservoir && vertex.reservoir->is_lek; }

bool is_outside(const CF_vertex_type& vertex) { return vertex.is_zeewater || opens_into_breach(vertex); }

// Flow from or to a sea vertex without a zeekoppeling or a breach stays out of a content's Delta,
// though sum_exchange_with_sea does count it.
bool counts_in_balance(const CF_vertex_type& far_end) {
  return !far_end.is_zeewater || far_end.zeekoppeling != 0 || opens_into_breach(far_end);
}

// A positive volume runs from the start of the pipe to its end. With 3 m³ carried from one content
// to another, the second gets 3 and the first -3.
double volume_brought(const CF_network_type& network, const CF_edge_type& pipe, const HYDLIB_VO_type* content) {
  const CF_vertex_type& start = network.vertex(pipe.start_vertex);
  const CF_vertex_type& end = network.vertex(pipe.eind_vertex);
  if (end.reservoir == content) return counts_in_balance(start) ? pipe.overgebracht_volume : 0;
  if (start.reservoir == content) return counts_in_balance(end) ? -pipe.overgebracht_volume : 0;
  return 0;
}

std::optional<double> connection_level(const CF_group_type& group, const CF_vertex_type& vertex) {
  if (!vertex.geen_geometrie) return LevelFromWL(group.drijfstand.water, vertex.position);
  // Lowering the point of comparison adds the same pressure to all contents of one liquid, and so
  // leaves their differences alone: levels of 2 and 1 differ by one metre of liquid over -1000 as
  // they do over -3. With several liquids the depth matters, and the bottom of the content is
  // taken instead.
  if (group.all_densities_are_equal) return level_below_all;
  if (vertex.reservoir) return lowest_level_of(*vertex.reservoir, group.drijfstand.water);
  return std::nullopt;
}

void trace_connection(std::int32_t number, const CF_vertex_type& vertex, double level, const flooding_trace& trace) {
  const trace_integer node{number, 5};
  if (vertex.geen_geometrie) return trace.line(node, trace_general{level, 15}, trace_word{"Undefined", 12});
  trace.line(node, trace_general{level, 15}, trace_fixed{vertex.position.x, 12}, trace_fixed{vertex.position.y, 12},
             trace_fixed{vertex.position.z, 12});
}

}  // namespace

void CF_group_add_network(CF_group_type& group, CF_network_type& network) {
  network.in_groep = true;
  group.netwerken.push_back(&network);
  for (const CF_vertex_type& vertex : network.vertices) {
    // A content can be met at several vertices and in several networks, but may have one entry, or
    // its volume would count twice.
    if (!opens_into_content(vertex) || holds(group, vertex.reservoir)) continue;
    // An infinite level matches no real one, so that an answer kept from an earlier position is
    // not used again.
    set_infinity(vertex.flow_data().niveau_cache);
    group.reservoirs.push_back({vertex.reservoir});
  }
}

CF_group_type gather_group(std::span<CF_network_type* const> networks, const CF_floating_position_type& position) {
  CF_group_type group{position};
  const auto joins = [&](const CF_network_type* network) { return can_join(group, *network); };
  // The first network joins without a test. After each addition the search starts again at the
  // front, since an earlier network may now connect. If the networks link contents A-B, C-D and
  // B-C, the third joins first, and the second after it through C.
  for (auto next = networks.begin(); next != networks.end(); next = std::ranges::find_if(networks, joins)) {
    CF_group_add_network(group, **next);
  }
  return group;
}

void compare_densities(CF_group_type& group) {
  group.open_naar_zee = std::ranges::any_of(group.netwerken, reaches_sea) || has_breach(group);

  std::optional<double> first;
  // A group open to the sea is measured against sea water, any other against its first content
  // with enough liquid.
  if (group.open_naar_zee) first = current_specific_gravity();
  for (const group_reservoir& reservoir : group.reservoirs) {
    // The gravity of a nearly empty content says little, and should not make the group count as
    // mixed.
    if (reservoir.data().cf_volume <= least_liquid) continue;
    const double density = reservoir.data().cf_soortelijk_gewicht;
    if (!first) first = density;
    if (std::abs(density - *first) > same_density) group.all_densities_are_equal = false;
  }
  if (!group.all_densities_are_equal) return;
  for (const group_reservoir& reservoir : group.reservoirs) {
    // Nearly empty contents get a usable value this way, and differences below the tolerance
    // vanish. A group without liquid gets that of sea water.
    reservoir.data().cf_soortelijk_gewicht = first.value_or(current_specific_gravity());
  }
}

void sum_carried_volumes(CF_group_type& group, const flooding_trace& trace) {
  for (std::int32_t number = 1; group_reservoir & reservoir : group.reservoirs) {
    reservoir.data().ontvangt_instroom = false;
    for (const CF_network_type* network : group.netwerken) {
      for (const CF_edge_type& pipe : network->edges) {
        const double volume = volume_brought(*network, pipe, reservoir.content);
        reservoir.Delta += volume;
        // Judged pipe by pipe and not by the sum: with one pipe bringing 2 m³ and another taking
        // 5, Delta is -3 and the content still receives inflow.
        if (volume > least_inflow) reservoir.data().ontvangt_instroom = true;
      }
    }
    trace.line("Delta vol for reservoir#", trace_integer{number++, 1}, reservoir.Delta);
  }
}

void sum_exchange_with_sea(CF_group_type& group) {
  for (const CF_network_type* network : group.netwerken) {
    for (const CF_edge_type& pipe : network->edges) {
      // The direction is already in upstream() and downstream(), so the size alone is added. A
      // pipe with both ends outside counts on both sides.
      const double volume = std::abs(pipe.overgebracht_volume);
      if (is_outside(network->vertex(pipe.upstream()))) group.from_sea += volume;
      if (is_outside(network->vertex(pipe.downstream()))) group.to_sea += volume;
    }
  }
  // From here on such a group is treated as closed, and must keep its volume. With a breach it
  // stays open even when nothing flows.
  if (group.from_sea + group.to_sea < least_exchange && !has_breach(group)) group.open_naar_zee = false;
}

void find_lowest_connection(CF_group_type& group, const flooding_trace& trace) {
  trace.line(" Node", trace_word{"LevelFromWL", 15}, trace_word{"L", 12}, trace_word{"B", 12}, trace_word{"H", 12});
  for (const CF_network_type* network : group.netwerken) {
    // Vertices are numbered from 1.
    for (std::int32_t number = 1; number <= network->aantal_vertices(); ++number) {
      const CF_vertex_type& vertex = network->vertex(number);
      // Other vertices are skipped, as no content or sea stands over them to be compared. If no
      // level is found at all, the group keeps its start value of 1e10.
      const std::optional<double> level = vertex.is_reservoir ? connection_level(group, vertex) : std::nullopt;
      if (!level) continue;
      group.laagste_knoop_niveau = std::min(group.laagste_knoop_niveau, *level);
      trace_connection(number, vertex, *level, trace);
    }
  }
  trace.line("LevelFW_of_lowest_node=", group.laagste_knoop_niveau);
}

}  // namespace sombrelk
