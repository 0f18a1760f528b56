// The real server over loopback: round trips, throughput, instructions and memory.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <csignal>
#include <optional>
#include <thread>

#include "tests/modules/sombrelk/server_client.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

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

/// What callgrind counts in a server with one worker, from its start to its end.
double instructions_of_run(const std::string& request, int repeats) {
  constexpr std::string_view total = "\nsummary: ";
  const temporary_folder folder;
  running_server server({worker_limit(1)},
                        {"valgrind", "--quiet", "--tool=callgrind", "--callgrind-out-file=" + folder / "counts"});
  http_client client(server.port);
  for (int i = 0; i < repeats; ++i) client.post(request);
  server.send_signal(SIGTERM);
  server.wait();
  const auto counts = contents_of(folder / "counts");
  return std::stod(counts.substr(counts.find(total) + total.size()));
}

void instructions(benchmark::State& state, const std::string& request) {
  constexpr int repeats = 10;
  for (auto _ : state)
    state.counters["per_request"] =
        (instructions_of_run(request, 1 + repeats) - instructions_of_run(request, 1)) / repeats;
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

void with_one_worker_and_all(benchmark::internal::Benchmark* runs) {
  runs->ArgName("workers")->Arg(1)->Arg(processors)->UseRealTime()->Unit(benchmark::kMicrosecond);
}

void with_a_client_per_processor(benchmark::internal::Benchmark* runs) {
  runs->Threads(processors)->UseRealTime();
  runs->Setup([](const benchmark::State&) { shared_server.emplace(); });
  runs->Teardown([](const benchmark::State&) { shared_server.reset(); });
}

void once(benchmark::internal::Benchmark* runs) { runs->Iterations(1)->Unit(benchmark::kSecond); }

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

}  // namespace
}  // namespace sombrelk
