#include "base/threads/worker_tasks.hpp"

#include <list>

#include "base/threads/waiting.hpp"
#include "platform/thread.hpp"

namespace sombrelk {
namespace {

/// The workers of the current parallel run. Only the holder of the token starts them and waits for them.
class worker_table {
 public:
  void start(std::function<void()> task, size_t stack_size) {
    std::unique_lock lock(lock_);
    wait_serving_user_port(one_ended_, lock, [this] { return running_ < worker_thread_limit(); });
    threads_.remove_if([](const platform::thread& thread) { return thread.has_ended(); });
    threads_.emplace_back([this, task = std::move(task)] { report_end(failure_of(task)); }, stack_size);
    ++running_;
  }

  /// Gives the first exception that ended a task.
  std::exception_ptr wait_for_all() {
    std::unique_lock lock(lock_);
    wait_serving_user_port(one_ended_, lock, [this] { return running_ == 0; });
    threads_.clear();
    return std::exchange(first_failure_, nullptr);
  }

 private:
  void report_end(std::exception_ptr failure) {
    const std::lock_guard lock(lock_);
    if (!first_failure_) first_failure_ = std::move(failure);
    --running_;
    one_ended_.notify_one();
  }

  std::mutex lock_;
  std::condition_variable one_ended_;
  int running_ = 0;
  std::exception_ptr first_failure_;
  std::list<platform::thread> threads_;
};

worker_table& workers() {
  static worker_table table;
  return table;
}

}  // namespace

void start_worker_task(std::function<void()> task, size_t stack_size, bool parallel) {
  if (parallel && worker_thread_limit() > 1)
    workers().start(std::move(task), stack_size);
  else
    task();
}

void wait_for_worker_threads(bool parallel) {
  if (!parallel) return;
  if (const auto failure = workers().wait_for_all()) std::rethrow_exception(failure);
}

parallel_run::~parallel_run() {
  // Tasks are left here only while another exception is on its way out, and that one goes first.
  if (parallel()) workers().wait_for_all();
}

}  // namespace sombrelk
