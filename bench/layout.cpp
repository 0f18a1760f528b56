// What the subdivision costs on a ship: inserting planes one by one, each followed by a regeneration as a change of the
// layout makes it, on the Wigley hull of frames and on a ship-like mesh of 20,200 triangles, up to the 150 planes of a
// large ship; and the finished layout opened from its file, which builds the whole subdivision again.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "layout/files/detail/layout_file_writer.hpp"
#include "layout/files/detail/open_layout.hpp"
#include "tests/shared/hull/test_hulls.hpp"
#include "tests/shared/layout/bench_layouts.hpp"

namespace sombrelk {
namespace {

enum class bench_hull : std::uint8_t { wigley, sheer_ship };

void launch(shipyard& yard, std::int64_t hull) {
  if (static_cast<bench_hull>(hull) == bench_hull::wigley) {
    yard.launch(wigley::polyline_frames());
  } else {
    yard.launch(sheer_ship::triangles());
  }
}

/// The most that the process has held so far, in MB: that of one case when it runs alone.
double peak_memory() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

/// What the process holds now, in MB.
double resident_memory() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0;
  double resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

/// The longest single insertion, in seconds.
double insert_all(const std::vector<vector_type0>& planes) {
  double longest = 0;
  for (const vector_type0& plane : planes) {
    const auto start = std::chrono::steady_clock::now();
    insert_layout_plane(plane);
    longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return longest;
}

void insert_planes(benchmark::State& state) {
  shipyard yard;
  launch(yard, state.range(0));
  const int count = static_cast<int>(state.range(1));
  const std::vector<vector_type0> planes = state.range(2) != 0 ? distinct_layout_planes(count) : layout_planes(count);
  double longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    start_layout();
    state.ResumeTiming();
    longest = insert_all(planes);
  }
  state.counters["compartments"] = CP_number_of_compartments();
  state.counters["longest_s"] = longest;
  state.counters["held_MB"] = resident_memory();
  state.counters["peak_MB"] = peak_memory();
  clear_layout();
}

void open_from_file(benchmark::State& state) {
  shipyard yard;
  launch(yard, state.range(0));
  start_layout();
  insert_all(layout_planes(static_cast<int>(state.range(1))));
  write_layout_file(false);
  for (auto _ : state) {
    state.PauseTiming();
    clear_layout();
    state.ResumeTiming();
    open_layout_project({});
  }
  int leaves = 0;
  BSP_for_each_node(BSP_tree_root.get(), [&leaves](BSP_node_type& n) { leaves += n.is_leaf() ? 1 : 0; });
  state.counters["leaves"] = leaves;
  state.counters["held_MB"] = resident_memory();
  state.counters["peak_MB"] = peak_memory();
  clear_layout();
}

void hulls_and_planes(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"hull", "planes"});
  for (const std::int64_t hull : {0, 1}) {
    for (const std::int64_t planes : {10, 25, 50, 100}) bench->Args({hull, planes});
  }
}

/// The layouts of `hulls_and_planes`, and then layouts of a ship's full size whose planes all stand apart ("distinct"
/// 1): the first list comes back to its positions from its 98th plane on.
void hulls_and_layouts(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"hull", "planes", "distinct"});
  for (const std::int64_t hull : {0, 1}) {
    for (const std::int64_t planes : {10, 25, 50, 100}) bench->Args({hull, planes, 0});
  }
  for (const std::int64_t hull : {0, 1}) {
    for (const std::int64_t planes : {50, 100, 150}) bench->Args({hull, planes, 1});
  }
}

BENCHMARK(insert_planes)->Apply(hulls_and_layouts)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(open_from_file)->Apply(hulls_and_planes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace sombrelk
