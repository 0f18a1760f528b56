// What a real hull costs: reading it, a curve of righting arms on it, and cutting a tank by it.

#include <benchmark/benchmark.h>

#include "hull/models/integration.hpp"
#include "hull/models/prepared_solids.hpp"
#include "hull/solvers/level_and_trim.hpp"
#include "tests/shared/hull/test_hulls.hpp"

namespace sombrelk {
namespace {

using launcher = integ_model (*)(shipyard&);

integ_model triangles(shipyard& yard) { return yard.launch(wigley::triangles(100, 49)); }
integ_model frames(shipyard& yard) { return yard.launch(wigley::spline_frames(50)); }

void set_up(benchmark::State& state, launcher launch) {
  shipyard yard;
  launch(yard);
  for (auto _ : state) integ_setup_hullform_model(yard.ship);
}

/// All 31 angles with free trim, each from its neighbour's position.
void heel_curve(benchmark::State& state, launcher launch) {
  shipyard yard;
  launch(yard);
  const auto solve = [](const floating_position& start, double heel) -> floating_position {
    return integ_find_level_and_trim({.weight = wigley::displacement, .lcg = 48}, {start.level, start.trim, heel},
                                     [](const water_surface& surface) { return integ_hull_properties(surface); });
  };
  for (auto _ : state) {
    const floating_position upright = solve({5}, 0);
    for (const double step : {-5.0, 5.0}) {
      floating_position at = upright;
      for (int i = 1; i <= 15; ++i) at = solve(at, i * step);
      if (at.failed) state.SkipWithError("no floating position");
    }
  }
}

void wing_tank(benchmark::State& state, launcher launch) {
  shipyard yard;
  const integ_model hull = launch(yard);
  const owned_solid space = box_solid({30, 50, 3, 500, -500, 500});
  for (auto _ : state) owned_model(integ_prepare_solid(hull, *space, zijde_type::sb_only));
}

BENCHMARK_CAPTURE(set_up, 20000_triangles, triangles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(set_up, 51_curved_frames, frames)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(heel_curve, 20000_triangles, triangles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(heel_curve, 51_curved_frames, frames)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wing_tank, 20000_triangles, triangles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wing_tank, 51_curved_frames, frames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sombrelk
