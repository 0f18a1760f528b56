/*
 * Gives nodes access to the data of their content, and converts between loss coefficients and
 * resistances.
 */
#include "stability/flooding/network/detail/network.hpp"

#include "base/numbers/arithmetic.hpp"
#include "settings/store.hpp"

namespace sombrelk {

CF_internal_flow_data_type& CF_vertex_type::flow_data() const {
  require(reservoir && reservoir->cf_data, "a reservoir has no cross-flooding data");
  return *reservoir->cf_data;
}

double CF_vertex_type::specific_gravity() const {
  return reservoir ? flow_data().cf_soortelijk_gewicht : current_specific_gravity();
}

// The head lost is K·v²/2g with v = Q/A. K = 1.5 and 0.1 m² give 1.5 / 0.196133 ≈ 7.65.
double CF_resistance_from_coefficient(double coefficient, double area) {
  return divide_or_zero(coefficient, 2 * standard_gravity * area * area);
}

double CF_coefficient_from_resistance(double resistance, double area) {
  return resistance * 2 * standard_gravity * area * area;
}

}  // namespace sombrelk
