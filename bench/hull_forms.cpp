// What a real hull costs: reading it, a curve of righting arms on it, cutting a tank by it and the tank's surface.

#include <benchmark/benchmark.h>

#include "hull/models/integration.hpp"
#include "hull/models/prepared_solids.hpp"
#include "hull/models/surface_section.hpp"
#include "hull/solvers/body_properties.hpp"
#include "hull/solvers/level_and_trim.hpp"
#include "tests/shared/hull/test_hulls.hpp"

namespace sombrelk {
namespace {

using launcher = integ_model (*)(shipyard&);

integ_model triangles(shipyard& yard) { return yard.launch(wigley::triangles(100, 49)); }
integ_model frames(shipyard& yard) { return yard.launch(wigley::spline_frames(50)); }

// The hull is launched once, untimed, and the loop then sets up the same ship again and again.
void set_up(benchmark::State& state, launcher launch) {
  shipyard yard;
  launch(yard);
  for (auto _ : state) integ_setup_hullform_model(yard.ship);
}

/// All 31 angles with free trim, each from its neighbour's position.
void heel_curve(benchmark::State& state, launcher launch) {
  // The yard has to live as long as the loop: the buoyancy function below names no model and so
  // works on the hull launched here.
  shipyard yard;
  launch(yard);
  const auto solve = [](const floating_position& start, double heel) -> floating_position {
    return integ_find_level_and_trim({.weight = wigley::displacement, .lcg = 48}, {start.level, start.trim, heel},
                                     [](const water_surface& surface) { return integ_hull_properties(surface); });
  };
  for (auto _ : state) {
    const floating_position upright = solve({5}, 0);
    for (const double step : {-5.0, 5.0}) {
      // Starting again from upright keeps the second side from setting out at -75 degrees, far
      // from its first angle of 5.
      floating_position at = upright;
      for (int i = 1; i <= 15; ++i) at = solve(at, i * step);
      if (at.failed) state.SkipWithError("no floating position");
    }
  }
}

void wing_tank(benchmark::State& state, launcher launch) {
  shipyard yard;
  const integ_model hull = launch(yard);
  // The bounds of 500 reach far beyond the hull, so that the hull itself closes the tank on those
  // sides; only 30, 50 and 3 are faces of the box that shape it.
  const owned_solid space = box_solid({30, 50, 3, 500, -500, 500});
  // The temporary owner releases each tank at once, so the time includes the release and no tanks
  // pile up over the iterations.
  for (auto _ : state) owned_model(integ_prepare_solid(hull, *space, zijde_type::sb_only));
}

/// The liquid surface of a wing tank at half its depth, from its section or from a layer and tilts.
void tank_surface(benchmark::State& state, launcher launch, bool from_section) {
  shipyard yard;
  const integ_model hull = launch(yard);
  const owned_solid space = box_solid({30, 50, 3, 500, -500, 500});
  // Made once and outside the timing. It is declared after the yard and therefore released before
  // it, and both functions below refer to it, so it must outlive the loop.
  const owned_model tank(integ_prepare_solid(hull, *space, zijde_type::sb_only));
  const volume_function contents = [&](const water_surface& surface) {
    // New for each call, so that nothing summed for one surface is carried into the next.
    volume_moments sums;
    integ_sum_part_properties(tank, 1, surface, sums);
    return weighed(sums, 1);
  };
  const section_function section = [&](const water_surface& surface) { return integ_surface_section(tank, surface); };
  for (auto _ : state) {
    // Both ways get the same surface, level 5, trim 0.5 and heel 10, and the same contents
    // function, so their times differ by the method alone. Without a section the solver has only
    // volumes to work from.
    benchmark::DoNotOptimize(from_section ? integ_small_heel_properties({5, 0.5, 10}, contents, section)
                                          : integ_small_heel_properties({5, 0.5, 10}, contents));
  }
}

BENCHMARK_CAPTURE(set_up, 20000_triangles, triangles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(set_up, 51_curved_frames, frames)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(heel_curve, 20000_triangles, triangles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(heel_curve, 51_curved_frames, frames)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wing_tank, 20000_triangles, triangles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wing_tank, 51_curved_frames, frames)->Unit(benchmark::kMillisecond);
// The last argument is from_section: each hull runs once with the section and once without, to be
// compared in pairs.
BENCHMARK_CAPTURE(tank_surface, 20000_triangles_section, triangles, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(tank_surface, 20000_triangles_tilts, triangles, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(tank_surface, 51_curved_frames_section, frames, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(tank_surface, 51_curved_frames_tilts, frames, false)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sombrelk
