#include <fmt/format.h>

#include <csignal>

#include "base/program/internal_error.hpp"
#include "base/program/library_startup.hpp"
#include "base/program/program_identification.hpp"
#include "base/system/console.hpp"
#include "base/threads/processors.hpp"
#include "comm/usage_report.hpp"
#include "compat/errors.hpp"
#include "compat/program/lifetime.hpp"
#include "modules/sombrelk/box_calculation.hpp"
#include "modules/sombrelk/http_server.hpp"
#include "modules/sombrelk/options.hpp"
#include "modules/sombrelk/request_handler.hpp"
#include "platform/this_process.hpp"
#include "settings/view.hpp"

namespace sombrelk {
namespace {

/// More than a request of 500 boxes allocates on its way, which it then finds again without a page fault.
constexpr std::size_t heap_kept_per_thread = 2 << 20;

http_server listen(const server_options& options) {
  // One request at a time keeps each reply next to its request in the log.
  const http_settings settings{.port = options.listen_port, .threads = options.log ? 1 : worker_thread_limit()};
  const auto log = options.log ? console_log::on : console_log::off;
  try {
    return {settings, [log](std::string_view body) { return handle_request(body, log); }};
  } catch (const io_error& error) {
    fmt::print(stderr, "{}\n", error.what());
    throw recoverable_error("Failed to listen for incoming HTTP connections on any of the supplied interfaces.");
  }
}

void serve(const std::vector<std::string>& arguments) {
  install_program_settings_view();
  library_startup();
  program_name = "Sombrelk";

  const auto options = read_options(arguments);
  if (options.help) {
    console_writeln(help_text());
    halt();
  }

  telemetry_send_usage_report(usage_report_kind::start_up);
  set_up_calculations();
  platform::keep_freed_heap(heap_kept_per_thread);

  console_writeln("\nHTTP Sombrelk server. \nUse option -h for help. To terminate: press Ctrl+C.");
  auto server = listen(options);
  console_writeln(fmt::format("Listening for requests on http://{}:{}/", http_server::address, server.port()));
  server.run();
}

}  // namespace
}  // namespace sombrelk

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);  // the server outlives whoever reads its console
  return sombrelk::run_program([&] {
    try {
      sombrelk::serve({argv + 1, argv + argc});
      return 0;
    } catch (const sombrelk::recoverable_error& error) {
      fmt::print(stderr, "{}\n", error.what());
      return 1;
    }
  });
}
