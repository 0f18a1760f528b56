// The real server over loopback: round trips, throughput, instructions and memory; and beside them, what the same
// floating positions cost when they are calculated bare, without HTTP, text or a loading condition.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>

#include "hull/models/current_ship.hpp"
#include "hull/models/integration.hpp"
#include "hull/models/model.hpp"
#include "hull/solvers/level_and_trim.hpp"
#include "settings/store.hpp"
#include "tests/modules/sombrelk/server_client.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

/// How the boxes of a body lie against each other.
enum class arrangement { with_gaps, touching, overlapping };

constexpr double gap = 0.01;     ///< metres between boxes that have gaps
constexpr double overlap = 0.5;  ///< metres by which overlapping boxes reach into the next

/// A body of 100 by 20 by 12 metres, cut into `count` boxes (1, 10, 50, 100 or 500), in ship axes.
std::vector<box_bounds> body_of(int count, arrangement layout) {
  const auto [along, across, up] = count == 1     ? std::tuple{1, 1, 1}
                                   : count == 10  ? std::tuple{10, 1, 1}
                                   : count == 50  ? std::tuple{10, 5, 1}
                                   : count == 100 ? std::tuple{10, 10, 1}
                                                  : std::tuple{25, 10, 2};
  const double extra = layout == arrangement::with_gaps ? -gap : layout == arrangement::overlapping ? overlap : 0;
  const double length = 100.0 / along, breadth = 20.0 / across, height = 12.0 / up;
  std::vector<box_bounds> boxes;
  for (int i = 0; i < along; ++i)
    for (int j = 0; j < across; ++j)
      for (int k = 0; k < up; ++k)
        boxes.push_back({i * length, (i + 1) * length + extra, j * breadth - 10, (j + 1) * breadth - 10 + extra,
                         k * height, (k + 1) * height + extra});
  return boxes;
}

/// Half loaded, with the weight off centre.
constexpr double load_tonnes = 12000;
constexpr double load_lcg = 51;

/// The request of the body: its boxes in the client's axes, which are positive to port.
std::string request_of(const std::vector<box_bounds>& boxes) {
  std::string request = fmt::format("{} boxes\n", boxes.size());
  for (const box_bounds& box : boxes)
    request += fmt::format("{:g} {:g} {:g} {:g} {:g} {:g}\n", -box.y_to, -box.y_from, box.z_from, box.z_to, box.x_from,
                           box.x_to);
  return request + fmt::format("{:g} 0.2 7 {:g}\n", load_tonnes * 1000, load_lcg);
}

/// The 31 free-trim positions that the server calculates, each from its neighbour's, and nothing else.
[[gnu::noinline]] bool bare_positions(const integ_model& hull) {
  const ship_weight load{.weight = load_tonnes, .lcg = load_lcg};
  const waterplane_volume_function buoyancy = [&](const water_surface& surface,
                                                  std::optional<waterplane_moments>* waterplane) {
    return waterplane ? integ_hull_properties(hull, surface, 1, *waterplane) : integ_hull_properties(hull, surface, 1);
  };
  const auto solve = [&](const floating_position& start, double heel) -> floating_position {
    return integ_find_level_and_trim(load, {start.level, start.trim, heel}, buoyancy);
  };
  const floating_position upright = solve({6}, 0);
  bool failed = upright.failed;
  for (const double step : {-5.0, 5.0}) {
    floating_position at = upright;
    for (int i = 1; i <= 15; ++i) failed |= (at = solve(at, i * step)).failed;
  }
  return !failed;
}

void bare_calculation(benchmark::State& state) {
  Ruvoinstellingen.algemeen.soortelijk_gewicht = 1;
  const auto boxes = body_of(static_cast<int>(state.range(0)), static_cast<arrangement>(state.range(1)));
  const owned_model hull(integ_create_boxes(boxes));
  const ship_scope scope({hull, boxes.back().x_to});
  for (auto _ : state)
    if (!bare_positions(hull)) state.SkipWithError("no floating position");
}

/// What callgrind counts in `bare_positions` alone, in this program run again with only `name`.
double instructions_of_bare(const std::string& name) {
  constexpr std::string_view totals = "\ntotals: ";
  const temporary_folder folder;
  child_process bare({"valgrind", "--quiet", "--tool=callgrind", "--callgrind-out-file=" + folder / "counts",
                      "--collect-atstart=no", "--toggle-collect=*::bare_positions(sombrelk::integ_model const&)",
                      std::filesystem::read_symlink("/proc/self/exe"), "--benchmark_filter=^" + name + "$"});
  while (bare.read_line()) {
  }
  bare.wait();
  const auto counts = contents_of(folder / "counts");
  return std::stod(counts.substr(counts.find(totals) + totals.size()));
}

const std::string empty_request;
const std::string one_box = "1\n-5 5 0 5 0 20\n500000 0.1 3 10.5\n";
const std::string boxes_500 = grid_request();
const std::string loose_boxes_500 = grid_request(0.01);

std::string worker_limit(std::int64_t workers) { return fmt::format("MAXIMUM_NUMBER_OF_RUVO_PROCESSORS={}", workers); }

void round_trip(benchmark::State& state, const std::string& request) {
  const running_server server({worker_limit(state.range(0))});
  http_client client(server.port);
  for (auto _ : state) client.post(request);
}

std::optional<running_server> shared_server;

void concurrent_clients(benchmark::State& state, const std::string& request) {
  http_client client(shared_server->port);
  for (auto _ : state) client.post(request);
  state.SetItemsProcessed(state.iterations());
}

/// What callgrind counts in a server with one worker while it answers the last of `rounds` requests on one
/// connection: from the request read to the reply sent, so that the timing of the client's writes does not count.
double instructions_of_answer(const std::string& request, int rounds) {
  constexpr std::string_view totals = "\ntotals: ";
  constexpr auto answer = "*connection::answer()";
  const temporary_folder folder;
  running_server server(
      {worker_limit(1)},
      {"valgrind", "--quiet", "--tool=callgrind", "--callgrind-out-file=" + folder / "counts", "--collect-atstart=no",
       fmt::format("--toggle-collect={}", answer), fmt::format("--dump-after={}", answer)});
  http_client client(server.port);
  for (int i = 0; i < rounds; ++i) client.post(request);
  server.send_signal(SIGTERM);
  server.wait();
  const auto counts = contents_of(folder / fmt::format("counts.{}", rounds));
  return std::stod(counts.substr(counts.find(totals) + totals.size()));
}

/// Counted as scripts/bench --guard counts them.
void instructions(benchmark::State& state, const std::string& request) {
  constexpr int rounds = 3;
  for (auto _ : state) state.counters["per_request"] = instructions_of_answer(request, rounds);
}

/// The instructions of a request net of an empty one, beside those of the bare calculation, and per box.
void instructions_beside_bare(benchmark::State& state) {
  constexpr int repeats = 3;
  const int count = static_cast<int>(state.range(0));
  const auto layout = state.range(1);
  const std::string request = request_of(body_of(count, static_cast<arrangement>(layout)));
  const auto per_request = [&](const std::string& text) { return instructions_of_answer(text, repeats); };
  for (auto _ : state) {
    static const double empty = per_request(empty_request);
    const double net = per_request(request) - empty;
    const double bare =
        instructions_of_bare(fmt::format("bare_calculation/boxes:{}/arrangement:{}/iterations:1", count, layout));
    state.counters["server"] = net;
    state.counters["bare"] = bare;
    state.counters["server_per_bare"] = net / bare;
    state.counters["server_per_box"] = net / count;
  }
}

void resident_memory(benchmark::State& state) {
  const running_server server;
  http_client client(server.port);
  const auto kilobytes_after = [&](int requests) {
    for (int i = 0; i < requests; ++i) client.post(i % 100 == 0 ? loose_boxes_500 : one_box);
    return static_cast<double>(server.status_number("VmRSS"));
  };
  for (auto _ : state) {
    state.counters["kB_warm"] = kilobytes_after(1'000);
    state.counters["kB_after_100000"] = kilobytes_after(100'000);
  }
}

const int processors = static_cast<int>(std::thread::hardware_concurrency());

/// One worker, eight, and all processors if there are more.
void with_one_worker_and_all(benchmark::internal::Benchmark* runs) {
  runs->ArgName("workers")->Arg(1)->Arg(std::min(8, processors));
  if (processors > 8) runs->Arg(processors);
  runs->UseRealTime()->Unit(benchmark::kMicrosecond);
}

void with_a_client_per_processor(benchmark::internal::Benchmark* runs) {
  runs->Threads(processors)->UseRealTime();
  runs->Setup([](const benchmark::State&) { shared_server.emplace(); });
  runs->Teardown([](const benchmark::State&) { shared_server.reset(); });
}

void once(benchmark::internal::Benchmark* runs) { runs->Iterations(1)->Unit(benchmark::kSecond); }

/// 1 to 500 boxes, with gaps (0), touching (1) and overlapping (2).
void each_body(benchmark::internal::Benchmark* runs) {
  runs->ArgNames({"boxes", "arrangement"})->ArgsProduct({{1, 10, 50, 100, 500}, {0, 1, 2}});
}

BENCHMARK_CAPTURE(round_trip, empty, empty_request)->Apply(with_one_worker_and_all);
BENCHMARK_CAPTURE(round_trip, one_box, one_box)->Apply(with_one_worker_and_all);
BENCHMARK_CAPTURE(round_trip, 500_boxes, boxes_500)->Apply(with_one_worker_and_all);
BENCHMARK_CAPTURE(round_trip, 500_loose_boxes, loose_boxes_500)->Apply(with_one_worker_and_all);
BENCHMARK_CAPTURE(concurrent_clients, one_box, one_box)->Apply(with_a_client_per_processor);
BENCHMARK_CAPTURE(concurrent_clients, 500_boxes, boxes_500)->Apply(with_a_client_per_processor);
BENCHMARK_CAPTURE(concurrent_clients, 500_loose_boxes, loose_boxes_500)->Apply(with_a_client_per_processor);
BENCHMARK_CAPTURE(instructions, empty, empty_request)->Apply(once);
BENCHMARK_CAPTURE(instructions, one_box, one_box)->Apply(once);
BENCHMARK_CAPTURE(instructions, 500_boxes, boxes_500)->Apply(once);
BENCHMARK_CAPTURE(instructions, 500_loose_boxes, loose_boxes_500)->Apply(once);
BENCHMARK(resident_memory)->Apply(once);
BENCHMARK(bare_calculation)->Apply(each_body)->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(instructions_beside_bare)->Apply(each_body)->Apply(once);

}  // namespace
}  // namespace sombrelk
