// What the subdivision costs on a ship: inserting planes one by one, each followed by a regeneration as a change of the
// layout makes it, on the Wigley hull of frames and on a ship-like mesh of 20,200 triangles, up to the 150 planes of a
// large ship; a move of one of the planes; and the finished layout opened from its file, which builds the whole
// subdivision again.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "layout/files/detail/layout_file_names.hpp"
#include "layout/files/detail/layout_file_writer.hpp"
#include "layout/files/detail/open_layout.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "platform/this_process.hpp"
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

/// Forgets the most that the process has held so far, for `peak_memory_since_reset`.
void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }

/// The most that the process has held since `reset_peak_memory`, in MB.
double peak_memory_since_reset() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
  return 0;
}

/// How many leaves of the subdivision each compartment owns, by name, and how many no compartment owns (under "").
std::map<std::string, int> leaves_by_owner() {
  std::unordered_map<const CP_subcompartment_class*, std::string> owner_names;
  CP_for_each_compartment([&owner_names](CP_compartment_class& compartment) {
    CP_for_each_subcompartment(
        compartment, [&](CP_subcompartment_class& subcompartment) { owner_names[&subcompartment] = compartment.name; });
  });
  std::map<std::string, int> owners;
  BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& n) {
    if (n.is_leaf()) ++owners[n.owner ? owner_names.at(n.owner) : ""];
  });
  return owners;
}

/// The seconds that `work` takes, on the clock of the wall.
template <typename Work>
double seconds_taken(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  std::forward<Work>(work)();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// The longest single insertion, in seconds.
double insert_all(const std::vector<vector_type0>& planes) {
  double longest = 0;
  for (const vector_type0& plane : planes) {
    longest = std::max(longest, seconds_taken([&] { insert_layout_plane(plane); }));
  }
  return longest;
}

void insert_planes(benchmark::State& state) {
  shipyard yard;
  launch(yard, state.range(0));
  const int count = static_cast<int>(state.range(1));
  const std::vector<vector_type0> planes = state.range(2) != 0 ? distinct_layout_planes(count) : layout_planes(count);
  double longest = 0;
  double before = 0;
  for (auto _ : state) {
    state.PauseTiming();
    start_layout();
    before = platform::resident_megabytes();
    state.ResumeTiming();
    longest = insert_all(planes);
  }
  const double held = platform::resident_megabytes();
  state.counters["compartments"] = CP_number_of_compartments();
  state.counters["longest_s"] = longest;
  state.counters["held_MB"] = held;
  // The layout's own: what the process holds beside what it held before the first plane went in.
  state.counters["layout_MB"] = held - before;
  state.counters["peak_MB"] = peak_memory();
  clear_layout();
}

/// Moves one plane of a layout whose planes all stand apart, as a user's change of its position does, and then back
/// where it was: the time is that of both moves, and each is counted apart.
void move_plane(benchmark::State& state) {
  shipyard yard;
  launch(yard, state.range(0));
  start_layout();
  insert_all(distinct_layout_planes(static_cast<int>(state.range(1))));
  const bench_move move = choose_bench_move(static_cast<bench_move_kind>(state.range(2)));
  const double from = plane_signed_offset(FV_absolute_plane_equation(*move.plane));
  double there = 0;
  double back = 0;
  for (auto _ : state) {
    there = seconds_taken([&] { FV_set_plane_position(*move.plane, move.to, false); });
    back = seconds_taken([&] { FV_set_plane_position(*move.plane, from, false); });
  }
  state.counters["compartments"] = CP_number_of_compartments();
  state.counters["there_s"] = there;
  state.counters["back_s"] = back;
  state.counters["held_MB"] = platform::resident_megabytes();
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
  state.counters["held_MB"] = platform::resident_megabytes();
  state.counters["peak_MB"] = peak_memory();
  clear_layout();
}

/// Saves a layout whose planes all stand apart, and opens it again to the same leaves. Beside the time and the peak of
/// each, it gives what the process holds after the insertions and after the opening, and how they compare: the
/// opening's peak over what the opened layout holds, what that holds over what the built one did, and the opening's
/// time over the saving's.
void save_to_file(benchmark::State& state) {
  shipyard yard;
  launch(yard, state.range(0));
  const double before = platform::resident_megabytes();
  start_layout();
  insert_all(distinct_layout_planes(static_cast<int>(state.range(1))));
  const std::map<std::string, int> leaves = leaves_by_owner();
  const double held = platform::resident_megabytes();
  double peak = 0;
  double save_s = 0;
  for (auto _ : state) {
    state.PauseTiming();
    reset_peak_memory();
    state.ResumeTiming();
    save_s = seconds_taken([&] {
      if (!write_layout_file(false).written) state.SkipWithError("the layout was not saved");
    });
    state.PauseTiming();
    peak = peak_memory_since_reset();
    state.ResumeTiming();
  }
  state.counters["compartments"] = CP_number_of_compartments();
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(layout_file_name())) / (1024 * 1024);
  state.counters["held_MB"] = held;
  state.counters["save_s"] = save_s;
  state.counters["peak_MB"] = peak;
  state.counters["peak_to_held"] = peak / held;

  // The heap that the built layout leaves goes back to the system, so that the opening counts what it takes itself.
  clear_layout();
  platform::give_freed_heap_back();
  reset_peak_memory();
  const double open_s = seconds_taken([&] {
    if (open_layout_project({}) != layout_read_status::read) state.SkipWithError("the layout was not read");
  });
  const double open_peak = peak_memory_since_reset();
  const double open_held = platform::resident_megabytes();
  state.counters["open_s"] = open_s;
  state.counters["open_to_save"] = open_s / save_s;
  state.counters["open_peak_MB"] = open_peak;
  state.counters["open_held_MB"] = open_held;
  state.counters["open_peak_to_held"] = open_peak / open_held;
  // The layouts alone, without what the process held before the first plane went in.
  state.counters["open_held_to_built"] = (open_held - before) / (held - before);
  const std::map<std::string, int> opened = leaves_by_owner();
  const auto total = [](const std::map<std::string, int>& owners) {
    int count = 0;
    for (const auto& [owner, owned] : owners) count += owned;
    return count;
  };
  if (total(opened) != total(leaves)) state.SkipWithError("the layout opened to another number of leaves");
  if (opened != leaves) state.SkipWithError("the layout opened with leaves of other owners");
  int changed = 0;
  for (const auto& [owner, owned] : leaves) changed += opened.contains(owner) && opened.at(owner) == owned ? 0 : 1;
  for (const auto& [owner, owned] : opened) changed += leaves.contains(owner) ? 0 : 1;
  state.counters["leaves"] = total(leaves);
  state.counters["owners_changed"] = changed;
  clear_layout();
}

void hulls_and_planes(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"hull", "planes"});
  for (const std::int64_t hull : {0, 1}) {
    for (const std::int64_t planes : {10, 25, 50, 100}) bench->Args({hull, planes});
  }
}

/// The layouts of `hulls_and_planes`, and then layouts of a ship's full size whose planes all stand apart ("distinct"
/// 1): the first list comes back to its positions from its 98th plane on. The 156 planes make 60,095 compartments on
/// either hull, as many as 150 planes make in some real hulls.
void hulls_and_layouts(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"hull", "planes", "distinct"});
  for (const std::int64_t hull : {0, 1}) {
    for (const std::int64_t planes : {10, 25, 50, 100}) bench->Args({hull, planes, 0});
  }
  for (const std::int64_t hull : {0, 1}) {
    for (const std::int64_t planes : {50, 100, 150, 156}) bench->Args({hull, planes, 1});
  }
}

BENCHMARK(insert_planes)->Apply(hulls_and_layouts)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(move_plane)
    ->ArgNames({"hull", "planes", "kind"})
    ->ArgsProduct({{0, 1}, {100, 150}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(open_from_file)->Apply(hulls_and_planes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(save_to_file)
    ->ArgNames({"hull", "planes"})
    ->ArgsProduct({{0, 1}, {100, 150}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Changing a finished layout: removals of each kind of plane, and a sequence of removals, moves and a regeneration
// such as a user makes by slip.

/// Removes the plane at `index` (from 1) of the plane list as the layout exchange does; its time in seconds.
double remove_plane(std::int32_t index) {
  return seconds_taken([index] { FV_remove_physical_plane(index, true, true, false, [](std::string_view, int) {}); });
}

/// The layouts of 100 planes and of 150 that all stand apart, on both hulls; then from each a transverse bulkhead near
/// midships, a deck near half height, a longitudinal bulkhead and an angled plate near the centre line, one after the
/// other, each in seconds.
void remove_each_kind(benchmark::State& state) {
  shipyard yard;
  launch(yard, state.range(0));
  const int count = static_cast<int>(state.range(1));
  const std::vector<vector_type0> planes = count > 100 ? distinct_layout_planes(count) : layout_planes(count);
  // The counter of each kind's removal.
  constexpr const char* names[] = {"transverse_s", "deck_s", "longitudinal_s", "angled_s"};
  std::map<std::string, double> took;
  for (auto _ : state) {
    state.PauseTiming();
    start_layout();
    insert_all(planes);
    state.ResumeTiming();
    for (const auto& [kind, near] : bench_removals) {
      const std::int32_t index = plane_of_kind_near(kind, near);
      if (index == 0) {
        state.SkipWithError("the layout has no plane of a kind to remove");
        break;
      }
      took[names[static_cast<int>(kind)]] = remove_plane(index);
    }
  }
  double longest = 0;
  for (const auto& [name, seconds] : took) {
    state.counters[name] = seconds;
    longest = std::max(longest, seconds);
  }
  state.counters["longest_s"] = longest;
  state.counters["compartments"] = CP_number_of_compartments();
  clear_layout();
}

/// On the 100 planes: four removals, two bulkheads moved onto one position, a deck moved, a bulkhead moved to 10 µm
/// from the end of the ship's box, a regeneration and a removal, the planes named by their place in the list after the
/// changes before them. The time of it all, of its longest step and of each kind of step; whether the last removal went
/// through.
void change_sequence(benchmark::State& state) {
  shipyard yard;
  launch(yard, state.range(0));
  const std::vector<vector_type0> planes = layout_planes(100);
  double longest = 0;
  double removals = 0;
  double moves = 0;
  double regeneration = 0;
  double last_removal = 0;
  bool removed = false;
  for (auto _ : state) {
    state.PauseTiming();
    start_layout();
    insert_all(planes);
    state.ResumeTiming();
    const auto step = [&longest](double& sum, double seconds) {
      longest = std::max(longest, seconds);
      sum += seconds;
    };
    for (const std::int32_t index : bench_sequence_removals) step(removals, remove_plane(index));
    for (const auto& [index, position] : bench_sequence_moves) {
      step(moves, seconds_taken([&] { FV_set_plane_position(*FV_physical_plane(index), position, false); }));
    }
    step(regeneration, seconds_taken([] {
           BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::and_assign, false, nullptr);
         }));
    const std::int32_t planes = FV_number_of_physical_planes();
    step(last_removal, remove_plane(bench_sequence_last_removal));
    removed = FV_number_of_physical_planes() < planes;
  }
  state.counters["longest_s"] = longest;
  state.counters["removals_s"] = removals;
  state.counters["moves_s"] = moves;
  state.counters["regeneration_s"] = regeneration;
  state.counters["last_removal_s"] = last_removal;
  // 0 when the last removal was refused, its contour search having given up.
  state.counters["last_removed"] = removed ? 1 : 0;
  state.counters["compartments"] = CP_number_of_compartments();
  clear_layout();
}

BENCHMARK(remove_each_kind)
    ->ArgNames({"hull", "planes"})
    ->ArgsProduct({{0, 1}, {100, 150}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(change_sequence)->ArgNames({"hull"})->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace sombrelk
