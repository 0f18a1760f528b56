// What one integration costs, and how many of them a floating position takes.

#include <benchmark/benchmark.h>

#include "hull/bodies/body.hpp"
#include "hull/bodies/facet_body.hpp"
#include "hull/solvers/level_and_trim.hpp"
#include "tests/shared/hull/test_bodies.hpp"

namespace sombrelk {
namespace {

owned_model one_box() { return owned_model(integ_create_box(barge)); }

// 25 by 10 by 2 pieces make the 500 boxes of the benchmark names.
owned_model touching_boxes() { return owned_model(integ_create_boxes(pieces_of(barge, 25, 10, 2))); }

owned_model loose_boxes() { return owned_model(integ_create_boxes(pieces_of(barge, 25, 10, 2, 0.01))); }

owned_model cylinder() {
  return owned_model(integ_register_model(std::make_shared<facet_body>(cylinder_mesh()), model_role::buoyant));
}

// The returned model is a temporary that goes at the end of the statement, so each iteration pays
// for releasing the body as well as for making it.
void make(benchmark::State& state, owned_model (*model)()) {
  for (auto _ : state) benchmark::DoNotOptimize(model());
}

void evaluate(benchmark::State& state, owned_model (*model)()) {
  const owned_model hull = model();
  const ship_scope scope({hull, 100});
  int step = 0;
  // The heel runs through 31 angles and starts over: step 0 gives -75, step 15 gives 0, step 30
  // gives 75 and step 31 gives -75 again. The time is thus an average over the whole range rather
  // than that of one angle.
  for (auto _ : state) benchmark::DoNotOptimize(integ_hull_properties(hull, {5, 1, step++ % 31 * 5.0 - 75}, 1));
}

/// All 31 angles with free trim, each from its neighbour's position, with a load off centre.
void heel_curve(benchmark::State& state, owned_model (*model)()) {
  const owned_model hull = model();
  const ship_scope scope({hull, 100});
  // The buoyancy below takes a specific gravity of 1, so weight and immersed volume are the same
  // number and the body floats with 40 percent of its volume under water.
  const ship_weight load{.weight = 0.4 * hull.get().shape()->whole().volume, .lcg = 53};
  double evaluations = 0;
  double solves = 0;
  const volume_function buoyancy = [&](const water_surface& surface) {
    ++evaluations;
    return integ_hull_properties(hull, surface, 1);
  };
  const auto solve = [&](const floating_position& start, double heel) -> floating_position {
    ++solves;
    return integ_find_level_and_trim(load, {start.level, start.trim, heel}, buoyancy);
  };
  for (auto _ : state) {
    const floating_position upright = solve({6}, 0);
    // Each side starts again from the upright position: -5 to -75, then 5 to 75. With the upright
    // one that makes 1 + 15 + 15 = 31 solves an iteration.
    for (const double step : {-5.0, 5.0}) {
      floating_position at = upright;
      for (int i = 1; i <= 15; ++i) at = solve(at, i * step);
      if (at.failed) state.SkipWithError("no floating position");
    }
  }
  // Both counts run on over all iterations, so this is the mean number of integrations that one
  // solve takes.
  state.counters["evaluations_per_solve"] = evaluations / solves;
}

BENCHMARK_CAPTURE(make, 1_box, one_box);
BENCHMARK_CAPTURE(make, 500_touching_boxes, touching_boxes);
BENCHMARK_CAPTURE(make, 500_loose_boxes, loose_boxes);
BENCHMARK_CAPTURE(evaluate, 1_box, one_box);
BENCHMARK_CAPTURE(evaluate, 500_loose_boxes, loose_boxes);
BENCHMARK_CAPTURE(evaluate, 20000_triangles, cylinder);
BENCHMARK_CAPTURE(heel_curve, 1_box, one_box);
BENCHMARK_CAPTURE(heel_curve, 500_loose_boxes, loose_boxes);
BENCHMARK_CAPTURE(heel_curve, 20000_triangles, cylinder);

}  // namespace
}  // namespace sombrelk
