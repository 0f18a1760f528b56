/*
 * Times three operations on one constant box: building and releasing it, taking its section by a
 * tilted plane, and splitting it by that same plane.
 */
#include <benchmark/benchmark.h>

#include "brep/cuts/section.hpp"
#include "brep/cuts/split.hpp"
#include "brep/shapes/primitives.hpp"

namespace sombrelk {
namespace {

const hexahedron_corners barge = box_corners({0, -10, 0}, {100, 10, 12});
constexpr vector_type0 heeled_waterplane{0.01, 0.3, 1, -6};

void make_and_delete_box(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(make_hexahedron_solid(barge));
}
BENCHMARK(make_and_delete_box)->Threads(1)->Threads(4);

void section_box(benchmark::State& state) {
  // Built once, ahead of the loop, so that the time is that of the section alone.
  const owned_solid solid = make_hexahedron_solid(barge);
  for (auto _ : state) benchmark::DoNotOptimize(section_solid_by_plane(solid.get(), heeled_waterplane));
}
BENCHMARK(section_box);

void make_and_split_box(benchmark::State& state) {
  for (auto _ : state) {
    // Each split starts from a new whole box, so the time includes building it.
    owned_solid solid = make_hexahedron_solid(barge);
    benchmark::DoNotOptimize(split_solid_by_plane(solid, heeled_waterplane));
  }
}
BENCHMARK(make_and_split_box);

}  // namespace
}  // namespace sombrelk
