/*
 * Runs a set operation that a test expects to succeed, and draws random numbers that depend only
 * on a seed, so that a failing case can be made again.
 */
#pragma once

// Set operations for tests.

#include <random>

#include "brep/boolean/set_operation.hpp"
#include "tests/shared/brep/solids.hpp"

namespace sombrelk {

constexpr auto unite = boolean_operatie_type::boolean_vereniging;
constexpr auto intersect = boolean_operatie_type::boolean_doorsnede;
constexpr auto subtract = boolean_operatie_type::boolean_verschil;
constexpr auto merge = boolean_operatie_type::boolean_samenvoegen;

/// The result of an operation that must succeed.
inline owned_solid combined(const owned_solid& a, boolean_operatie_type op, const owned_solid& b,
                            fixed_operands fixed = {}) {
  keep_solid("first_operand", a.get());
  keep_solid("second_operand", b.get());
  setop_result result = SETOP(a.get(), b.get(), op, fixed);
  keep_solid("result", result.solid.get());
  // This is not fatal: after a failure the test goes on with whatever solid came back, which may
  // be null.
  EXPECT_TRUE(result.ok);
  return std::move(result.solid);
}

/// The same numbers with every standard library.
class dice {
 public:
  explicit dice(unsigned seed) : engine_(seed) {}

  // The limit must be positive. The standard fixes the output of this engine but not that of its
  // distributions, hence the plain remainder.
  int below(int limit) { return static_cast<int>(engine_() % limit); }
  double between(double low, double high) { return low + (high - low) * static_cast<double>(engine_()) / 0x1p32; }

 private:
  std::mt19937 engine_;
};

}  // namespace sombrelk
