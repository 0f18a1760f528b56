#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "base/threads/processors.hpp"

// Tasks on threads of their own, for work that is not a plain loop (for that there is `parallel_for`). In both
// functions `parallel` is what `claim_parallelism` answered to the calling thread.

namespace sombrelk {

/// Runs `task` on a new thread with a stack of at least `stack_size` bytes, first waiting for a free place under the
/// worker limit. Without `parallel`, or with a limit of 1, it runs here and now, and its exception is the caller's.
void start_worker_task(std::function<void()> task, size_t stack_size, bool parallel);

/// Waits until every started task has ended, then rethrows the first exception that ended one.
void wait_for_worker_threads(bool parallel);

/// A whole run: claims the token, and does not let go of it (or of the caller's variables) before its tasks have
/// ended, even when the caller's own share throws. Declare it after everything that the tasks use.
class parallel_run {
 public:
  parallel_run() = default;
  ~parallel_run();

  bool parallel() const { return claim_.held(); }
  void start(std::function<void()> task, size_t stack_size = 0) const {
    start_worker_task(std::move(task), stack_size, parallel());
  }
  void wait() const { wait_for_worker_threads(parallel()); }

 private:
  parallelism_claim claim_;
};

}  // namespace sombrelk
