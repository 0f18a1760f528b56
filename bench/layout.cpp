// What the subdivision costs on a curved hull: inserting planes one by one, each followed by a regeneration as a
// change of the layout makes it, and one regeneration of the finished layout.

#include <benchmark/benchmark.h>

#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/subdivision/derived_planes.hpp"
#include "layout/subdivision/layout_start.hpp"
#include "layout/subdivision/regeneration.hpp"
#include "tests/shared/hull/test_hulls.hpp"

namespace sombrelk {
namespace {

/// Transverse bulkheads every few metres, decks, a centre-line bulkhead and a few angled plates: `count` in all.
std::vector<vector_type0> layout_planes(int count) {
  std::vector<vector_type0> planes;
  for (int i = 0; static_cast<int>(planes.size()) < count; ++i) {
    switch (i % 5) {
      case 0:
      case 1:
      case 2:
        planes.push_back(vector_make(1, 0, 0, -(3.0 + 94.0 * ((i * 7) % 97) / 97)));
        break;
      case 3:
        planes.push_back(vector_make(0, 0, 1, -(0.5 + 9.0 * ((i * 3) % 19) / 19)));
        break;
      default:
        planes.push_back(vector_make(0.1 * (i % 3), 1, 0.3, -0.2 * (i % 7)));
        break;
    }
  }
  return planes;
}

void clear_layout() {
  BSP_release_tree(BSP_tree_root);
  FV_remove_all_physical_planes();
  FV_last_plane_ID = 0;
  CP_remove_all_compartments();
  LL_close_ship_model();
}

void insert(const vector_type0& plane) {
  std::unique_ptr<FV_physical_plane_class> made = FV_new_plane_with_contour(RV_make_plane_equation(plane));
  FV_assign_new_ID(*made);
  FV_physical_plane_class& inserted = FV_insert_physical_plane(std::move(made), FV_number_of_physical_planes() + 1);
  BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::and_assign, false, &inserted);
}

void insert_planes(benchmark::State& state) {
  shipyard yard;
  yard.launch(wigley::polyline_frames());
  const std::vector<vector_type0> planes = layout_planes(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    clear_layout();
    LL_start_layout(true);
    BSP_assign_free_spaces(nullptr);
    state.ResumeTiming();
    for (const vector_type0& plane : planes) insert(plane);
  }
  state.counters["compartments"] = CP_number_of_compartments();
  clear_layout();
}

void regenerate(benchmark::State& state) {
  shipyard yard;
  yard.launch(wigley::polyline_frames());
  clear_layout();
  LL_start_layout(true);
  BSP_assign_free_spaces(nullptr);
  for (const vector_type0& plane : layout_planes(static_cast<int>(state.range(0)))) insert(plane);
  for (auto _ : state) {
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::remove, false, nullptr);
  }
  int leaves = 0;
  BSP_for_each_node(BSP_tree_root.get(), [&leaves](BSP_node_type& n) { leaves += n.is_leaf() ? 1 : 0; });
  state.counters["leaves"] = leaves;
  clear_layout();
}

BENCHMARK(insert_planes)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(regenerate)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sombrelk
