/*
 * Lets a test add tanks, vertices and pipes one by one and then run the flow solver over them.
 * Tanks and networks live in deques, so references to them stay valid as more are added. Building
 * calls work on the last network, while a time step runs through all of them. The solver and the
 * level calculation share one angle index, so a tank's level must be found after its volume
 * changes and before the flow is calculated.
 */
#pragma once

// The barge with tanks and pipes, held at its draught of 6 m in fresh water.

#include <sstream>

#include "hull/models/integration.hpp"
#include "stability/contents/detail/single_content.hpp"
#include "stability/flooding/detail/quantity_limitation.hpp"
#include "stability/flooding/network/detail/network_flow.hpp"
#include "tests/shared/stability/barge.hpp"

namespace sombrelk {

// Twice the standard gravity of 9.80665 m/s².
inline constexpr double two_g = 19.6133;

/// Through the usual pipe here, of 0.1 m² with a loss coefficient of 2.
inline double flow_under(double head, double coefficient = 2) { return 0.1 * std::sqrt(two_g * head / coefficient); }

class PipedBarge : public Barge {
 protected:
  static constexpr std::int32_t angle = 1;

  PipedBarge() { CF_trace_file = &traced; }

  ~PipedBarge() override {
    // The global pointer refers to a member of this object and must be cleared before that member
    // is gone.
    CF_trace_file = nullptr;
    CF_trace_niveau = 0;
  }

  HYDLIB_VO_type& add_tank(const box_bounds& bounds, double volume, float density = 1) {
    HYDLIB_VO_type& tank = tanks.emplace_back(content_of({space(bounds)}));
    tank.MVO = &model;
    tank.soortelijk_gewicht = density;
    tank.cf_data = {.cf_volume = volume, .cf_soortelijk_gewicht = density};
    find_level(tank);
    return tank;
  }

  /// 100 m² and 10 m high, on the bottom.
  HYDLIB_VO_type& add_tank(double depth, float density = 1) {
    return add_tank({45, 55, -5, 5, 0, 10}, 100 * depth, density);
  }

  void find_level(HYDLIB_VO_type& tank) const {
    EXPECT_TRUE(HYDLIB_bereken_volume_van_1_VO(tank, angle, content_query::volume, volume_in(tank), position.trim,
                                               position.heel));
  }

  static double volume_in(const HYDLIB_VO_type& tank) { return tank.cf_data->cf_volume; }

  CF_network_type& network() { return networks.back(); }

  /// These add to the last network. Nodes give their number.
  std::int32_t node(double z = 0, HYDLIB_VO_type* content = nullptr) {
    network().vertices.push_back({.position = vector_make(50, 0, z), .reservoir = content});
    // The count after adding is the number of the new vertex, so the first is 1.
    return network().aantal_vertices();
  }

  std::int32_t into(HYDLIB_VO_type& tank, double z = 0) { return node(z, &tank); }

  std::int32_t sea(double z = 0) {
    network().vertices.push_back({.position = vector_make(50, 0, z), .is_zeewater = true, .zeekoppeling = 1});
    return network().aantal_vertices();
  }

  CF_edge_type& pipe(std::int32_t start, std::int32_t end, double coefficient = 2, double area = 0.1) {
    return network().edges.emplace_back(
        CF_edge_type{.start_vertex = start,
                     .eind_vertex = end,
                     .oppervlak = area,
                     .basisweerstand = CF_resistance_from_coefficient(coefficient, area),
                     .weerstandscoefficient = coefficient});
  }

  CF_flow_outcome flow(CF_network_type& piping, CF_flow_options options = {}) {
    // Overrides whatever the caller passed, so that the solver reads the levels that `find_level`
    // stored.
    options.hoekindex = angle;
    return CF_network_flow(piping, {integ_heel_transform(position)}, model.MVO_CF_parameters, options, trace);
  }

  /// In a second, by the pipes of the last network.
  std::vector<double> carried(const CF_flow_options& options = {}) {
    flow(network(), options);
    std::vector<double> volumes;
    for (const CF_edge_type& edge : network().edges) volumes.push_back(edge.overgebracht_volume);
    return volumes;
  }

  void step(double seconds) {
    std::vector<CF_network_type*> all;
    for (CF_network_type& piping : networks) {
      // All networks flow from the levels at the start of the step. The limitation then sees them
      // together, and the new levels come last.
      flow(piping, {.tijdstap = seconds});
      all.push_back(&piping);
    }
    CF_internal_quantity_limitation(model, all, position, counter, angle, seconds, trace);
    for (HYDLIB_VO_type& tank : tanks) find_level(tank);
  }

  water_surface position{6, 0, 0};
  std::deque<HYDLIB_VO_type> tanks;
  std::deque<CF_network_type> networks{1};
  CF_startpunt_teller_type counter;
  flooding_trace trace{.prefix = "> "};
  std::ostringstream traced;
};

}  // namespace sombrelk
