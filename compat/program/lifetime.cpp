#include "compat/program/lifetime.hpp"

#include <cstdio>
#include <cstdlib>
#include <list>
#include <mutex>
#include <utility>

#include "compat/errors.hpp"
#include "platform/thread.hpp"

namespace sombrelk {
namespace {

class started_threads {
 public:
  std::uint32_t start(std::function<void()> procedure, std::size_t least_stack_bytes) {
    const std::scoped_lock lock(mutex_);
    threads_.remove_if([](const platform::thread& thread) { return thread.has_ended(); });
    return threads_.emplace_back(std::move(procedure), least_stack_bytes).id();
  }

  void wait_for_all() {
    while (!take_all().empty()) {  // a thread that we wait for may start another
    }
  }

 private:
  std::list<platform::thread> take_all() {
    const std::scoped_lock lock(mutex_);
    return std::exchange(threads_, {});
  }

  std::mutex mutex_;
  std::list<platform::thread> threads_;
};

started_threads& all_started_threads() {
  static started_threads threads;
  return threads;
}

[[noreturn]] void report_and_exit() {
  const auto error = std::current_exception();
  if (!error) std::abort();
  std::fprintf(stderr, "%s\n", error_report(error).c_str());
  std::fflush(nullptr);
  std::_Exit(1);  // other threads may be using what static destructors would take away
}

}  // namespace

int run_program(const std::function<int()>& body) {
  std::set_terminate(report_and_exit);
  try {
    const int exit_code = body();
    all_started_threads().wait_for_all();
    return exit_code;
  } catch (...) {
    report_and_exit();
  }
}

std::uint32_t startThread(std::function<void()> procedure, std::size_t least_stack_bytes) {
  try {
    return all_started_threads().start(std::move(procedure), least_stack_bytes);
  } catch (const std::system_error&) {
    throw program_error{program_error::thread, "Error creating thread", std::source_location::current()};
  }
}

}  // namespace sombrelk
