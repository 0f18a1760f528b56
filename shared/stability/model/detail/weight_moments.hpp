/*
 * Combines loads by summing weights and moments, since moments add up where centres do not. Loads
 * enter through `at` and `of`, meet in the operators, and `centred` divides the moments back into
 * centres: 100 t at LCG 10 plus 50 t at LCG 40 is 150 t with 3000 t·m, so LCG 20.
 */
#pragma once

#include "base/numbers/arithmetic.hpp"
#include "hull/solvers/level_and_trim.hpp"
#include "hull/volume_moments.hpp"

namespace sombrelk {

/// A weight (t) and its moments (t·m) about the origin of the ship axes: the form in which weights add up.
struct weight_moments {
  double weight = 0;
  double longitudinal = 0;
  double transverse = 0;
  double vertical = 0;

  static weight_moments at(double weight, double lcg, double tcg, double vcg) {
    return {weight, weight * lcg, weight * tcg, weight * vcg};
  }

  static weight_moments of(const ship_weight& load) { return at(load.weight, load.lcg, load.tcg, load.vcg); }

  static weight_moments of(const volume_moments& liquid, double density) {
    return {density * liquid.volume, density * liquid.longitudinal, density * liquid.transverse,
            density * liquid.vertical};
  }

  // The three position members of `volume_properties` are centres, not moments as in
  // `volume_moments`, so they are multiplied by the weight.
  static weight_moments of(const volume_properties& liquid) {
    return at(liquid.weight, liquid.longitudinal, liquid.transverse, liquid.vertical);
  }

  /// No weight has its centre at the origin.
  ship_weight centred() const {
    return {weight, divide_or_zero(longitudinal, weight), divide_or_zero(transverse, weight),
            divide_or_zero(vertical, weight)};
  }

  friend weight_moments operator+(const weight_moments& a, const weight_moments& b) {
    return {a.weight + b.weight, a.longitudinal + b.longitudinal, a.transverse + b.transverse, a.vertical + b.vertical};
  }
  // Nothing is clamped: taking away more than there is leaves a negative weight.
  friend weight_moments operator-(const weight_moments& a, const weight_moments& b) {
    return {a.weight - b.weight, a.longitudinal - b.longitudinal, a.transverse - b.transverse, a.vertical - b.vertical};
  }
  weight_moments& operator+=(const weight_moments& other) { return *this = *this + other; }
};

}  // namespace sombrelk
