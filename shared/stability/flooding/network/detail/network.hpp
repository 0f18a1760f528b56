#pragma once

// A piping network as cross-flooding sees it. Heights are metres above the waterplane, and a pressure is such a height
// times a specific gravity. The caller gives the first fields of each record; the calculation fills in the rest.

#include <cstdint>
#include <optional>
#include <vector>

#include "geom/shortest_paths.hpp"
#include "geom/vector.hpp"
#include "stability/contents/detail/content.hpp"

namespace sombrelk {

/// m/s².
inline constexpr double standard_gravity = 9.80665;

/// m². An opening so wide that it is no restriction.
inline constexpr double unrestricted_area = 100000;

/// The kinds of component that the calculation tells apart.
enum class CF_component_class : std::uint8_t {
  other = 0,
  pressure_relief_valve = 4,
  reducer = 5,
  WAPCD = 7,  ///< a weathertight air-pipe closing device
};

/// The valve or other fitting at a node.
struct CF_component_type {
  CF_component_class kind = CF_component_class::other;
  double WAPCD_distance = 0;         ///< it is shut when it stands higher than this above the water; 0 for no limit
  double set_pressure_forward = 0;   ///< that opens a relief valve to flow from the start of a pipe to its end
  double set_pressure_backward = 0;  ///< and the other way
  bool closes_again = false;
  bool opened = false;  ///< set once the relief valve has opened
};

/// A node.
struct CF_vertex_type {
  vector_type0 position = vector_zero();  ///< in ship axes
  bool geen_geometrie = false;            ///< it has no position, and counts as deep under water
  double doorstroomoppervlak = unrestricted_area;
  /// The content that it opens into, which has `cf_data` with its volume and specific gravity.
  HYDLIB_VO_type* reservoir = nullptr;
  bool is_zeewater = false;       ///< it opens into the sea
  std::int32_t zeekoppeling = 0;  ///< unless 0, what passes this sea node counts in the volumes of the contents
  bool is_afgesloten = false;
  std::optional<CF_component_type> component;

  bool is_reservoir = false;  ///< it opens into a content or the sea
  double hoogte = 0;
  double niveau = 0;  ///< of the reservoir's surface
  double potentiele_drukhoogte = 0;
  double statische_druk = 0;
  double dynamische_druk = 0;   ///< less the losses on the way
  double inkomend_volume = 0;   ///< m³ that arrive during the step
  double inkomend_gewicht = 0;  ///< and their tonnes

  /// The working data of its content.
  CF_internal_flow_data_type& flow_data() const;

  /// That of its content, or else of the sea.
  double specific_gravity() const;
};

/// A pipe. Flow is positive from its start to its end.
struct CF_edge_type {
  std::int32_t start_vertex = 0;
  std::int32_t eind_vertex = 0;
  double oppervlak = unrestricted_area;
  double basisweerstand = 0;  ///< its resistance, as `CF_resistance_from_coefficient` gives it
  /// Its loss coefficients, for the pressures at its nodes: of friction, and at either end.
  double weerstandscoefficient = 0;
  double weerstand_begin = 0;
  double weerstand_eind = 0;
  edge_directions richting = edge_directions::both;  ///< the flow that it allows
  std::int32_t signaal = 0;  ///< unless 0, the caller wants to hear that liquid passes here at once

  std::int32_t reservoir_vertex = 0;  ///< unless 0 this is no real pipe, but ties that vertex to the reference vertex
  double debiet = 1;                  ///< m³/s; one calculation starts from the flows of the last
  double overgebracht_volume = 0;     ///< m³ in this step
  double weerstand = 0;               ///< its resistance as it stands now
  bool geblokkeerd = false;
  double dichtheid = 0;  ///< of the liquid in it
  double statische_druk_begin = 0;
  double statische_druk_eind = 0;
  double dynamische_druk_begin = 0;
  double dynamische_druk_eind = 0;
  bool bezocht = false;  ///< by the walk in progress

  bool is_internal() const { return reservoir_vertex != 0; }
  bool touches(std::int32_t vertex) const { return start_vertex == vertex || eind_vertex == vertex; }
  std::int32_t other_end(std::int32_t vertex) const { return vertex == start_vertex ? eind_vertex : start_vertex; }
  std::int32_t upstream() const { return debiet > 0 ? start_vertex : eind_vertex; }
  std::int32_t downstream() const { return debiet > 0 ? eind_vertex : start_vertex; }
};

/// Vertices and edges are numbered from 1. It may be of any size, and need not hang together.
struct CF_network_type {
  std::vector<CF_vertex_type> vertices;
  std::vector<CF_edge_type> edges;
  bool tijdberekening = false;  ///< liquid that leaves a pipe for a reservoir loses its velocity head
  /// A vertex without pipes or liquid, to which the calculation ties all reservoirs. It adds one if this is not such.
  std::int32_t referentie_vertex = 0;

  graph_type graph;  ///< of the last calculation, with the vertices and edges that it added
  bool in_groep = false;

  std::int32_t aantal_vertices() const { return static_cast<std::int32_t>(vertices.size()); }
  std::int32_t aantal_edges() const { return static_cast<std::int32_t>(edges.size()); }

  CF_vertex_type& vertex(std::int32_t number) { return vertices[checked_offset(number - 1, vertices.size())]; }
  CF_edge_type& edge(std::int32_t number) { return edges[checked_offset(number - 1, edges.size())]; }
  const CF_vertex_type& vertex(std::int32_t number) const {
    return vertices[checked_offset(number - 1, vertices.size())];
  }
  const CF_edge_type& edge(std::int32_t number) const { return edges[checked_offset(number - 1, edges.size())]; }
};

/// The resistance R of a pipe with loss coefficient K: a flow Q loses R·Q² metres of head. 0 without an area.
double CF_resistance_from_coefficient(double coefficient, double area);

/// The converse.
double CF_coefficient_from_resistance(double resistance, double area);

}  // namespace sombrelk
