// instruction_counts: what callgrind counts for the requests of the server benchmark and for a curve on a large hull,
// one name and number a line. scripts/bench --guard compares them with bench/instructions.txt.
//
// Instructions, unlike time, do not depend on how busy the machine is. To count the same in every run, the server has
// one worker, so that nothing waits for another thread, a request is counted when the same connection has had it
// before, so that no first use of anything is in it, and the reads of the socket are not counted.

#include <fmt/format.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/threads/processors.hpp"
#include "hull/models/current_ship.hpp"
#include "hull/models/integration.hpp"
#include "hull/solvers/level_and_trim.hpp"
#include "settings/store.hpp"
#include "tests/modules/sombrelk/server_client.hpp"
#include "tests/shared/hull/test_hulls.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

const std::vector<std::string> valgrind = {"valgrind", "--quiet", "--tool=callgrind"};

/// The total of a callgrind output file.
double total_of(const std::string& file) {
  constexpr std::string_view totals = "\ntotals: ";
  const auto counts = contents_of(file);
  const auto start = counts.find(totals);
  if (start == std::string::npos) throw std::runtime_error(file + " has no totals");
  return std::stod(counts.substr(start + totals.size()));
}

/// A server that counts only while it answers a request that it has read: it calculates, writes the reply text and
/// sends it. How the request arrives is left out, since the reads that it takes depend on the timing of the client.
/// Each answer is a dump of its own.
double instructions_per_request(const std::string& request) {
  constexpr int rounds = 3;
  constexpr auto answer = "*connection::answer()";
  const temporary_folder folder;
  auto launcher = valgrind;
  launcher.insert(launcher.end(), {"--callgrind-out-file=" + folder / "counts", "--collect-atstart=no",
                                   fmt::format("--toggle-collect={}", answer), fmt::format("--dump-after={}", answer)});
  running_server server({"MAXIMUM_NUMBER_OF_RUVO_PROCESSORS=1"}, launcher);
  http_client client(server.port);
  for (int i = 0; i < rounds; ++i) client.post(request);
  server.send_signal(SIGTERM);
  if (server.wait() != 0) throw std::runtime_error("the server failed under callgrind");
  return total_of(folder / fmt::format("counts.{}", rounds));
}

/// All 31 angles with free trim, each from its neighbour's position, on the hull of `wigley::triangles`, as the
/// stability calculation solves them: with the hull's waterplane.
[[gnu::noinline]] bool counted_heel_curve() {
  const waterplane_volume_function buoyancy = [](const water_surface& surface,
                                                 std::optional<waterplane_moments>* waterplane) {
    if (!waterplane) return integ_hull_properties(surface);
    return integ_hull_properties(integ_current_model(), surface, current_specific_gravity(), *waterplane);
  };
  const auto solve = [&](const floating_position& start, double heel) -> floating_position {
    return integ_find_level_and_trim({.weight = wigley::displacement, .lcg = 48}, {start.level, start.trim, heel},
                                     buoyancy);
  };
  const floating_position upright = solve({5}, 0);
  bool failed = upright.failed;
  for (const double step : {-5.0, 5.0}) {
    floating_position at = upright;
    for (int i = 1; i <= 15; ++i) failed |= (at = solve(at, i * step)).failed;
  }
  return !failed;
}

int heel_curve_alone() {
  set_maximum_processors_setting(1);
  shipyard yard;
  yard.launch(wigley::triangles(100, 49));
  return counted_heel_curve() ? EXIT_SUCCESS : EXIT_FAILURE;
}

/// This program again, under callgrind, counting only inside `counted_heel_curve`.
double instructions_of_heel_curve() {
  const temporary_folder folder;
  auto command = valgrind;
  command.insert(command.end(), {"--callgrind-out-file=" + folder / "counts", "--collect-atstart=no",
                                 "--toggle-collect=*::counted_heel_curve()",
                                 std::filesystem::read_symlink("/proc/self/exe"), "--heel-curve"});
  child_process curve(command);
  std::string output;
  while (const auto line = curve.read_line()) output += *line + '\n';
  if (curve.wait() != 0) throw std::runtime_error("the curve failed under callgrind:\n" + output);
  return total_of(folder / "counts");
}

int print_counts() {
  // The server gets a home of its own, so that no settings of ours reach it.
  const temporary_folder home;
  for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) setenv(variable, home.path().c_str(), 1);
  const std::pair<const char*, std::string> requests[] = {
      {"request_empty", ""},
      {"request_one_box", "1\n-5 5 0 5 0 20\n500000 0.1 3 10.5\n"},
      {"request_500_boxes", grid_request()},
      {"request_500_boxes_with_gaps", grid_request(0.01)},
  };
  for (const auto& [name, request] : requests) fmt::print("{} {:.0f}\n", name, instructions_per_request(request));
  fmt::print("heel_curve_20200_triangles {:.0f}\n", instructions_of_heel_curve());
  return EXIT_SUCCESS;
}

}  // namespace
}  // namespace sombrelk

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--heel-curve") return sombrelk::heel_curve_alone();
  return sombrelk::print_counts();
}
