#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace sombrelk {

namespace detail {
using loop_call = void (*)(const void* body, size_t index);
void run_parallel_loop(size_t count, size_t max_threads, loop_call call, const void* body);
void run_loop_with_idle_help(size_t count, loop_call call, const void* body);
}  // namespace detail

/// Calls `body(index)` once for each index in 0..`count` - 1 and returns when all are done. The calling thread takes
/// part, helped by threads of a pool that stays alive; together they are at most `max_threads` and at most the worker
/// limit. Indices are handed out one at a time in ascending order, so make each worth a microsecond or more.
/// Entering costs about a microsecond right after another loop, and some twenty when the pool has gone to sleep.
///
/// The loop claims the parallelism token itself. When that is taken (by an enclosing loop, by another thread's loop
/// or by the caller) it runs on the calling thread alone, so it may be called from anywhere.
///
/// After an exception no further index is handed out; the first one is rethrown when all threads have stopped.
/// Pool threads do not see the caller's thread-local variables, and keep their own from loop to loop.
template <class Body>
void parallel_for(size_t count, const Body& body, size_t max_threads = SIZE_MAX) {
  const auto call = [](const void* erased, size_t index) { (*static_cast<const Body*>(erased))(index); };
  detail::run_parallel_loop(count, max_threads, call, &body);
}

/// Like `parallel_for`, for a loop that may be entered inside an index of another: there it need not run alone. The
/// pool's threads that have no index of the enclosing loop, such as those that have finished theirs, take indices of
/// this one, one at a time, and the calling thread takes them too; with the enclosing loop's threads they stay within
/// its number. The caller waits only for indices that another thread has begun, never for a thread that has yet to
/// come. When no thread is idle it runs on the calling thread alone; entered outside a loop, it is `parallel_for`. An
/// error stops it as it stops `parallel_for`.
template <class Body>
void parallel_for_with_idle_help(size_t count, const Body& body) {
  const auto call = [](const void* erased, size_t index) { (*static_cast<const Body*>(erased))(index); };
  detail::run_loop_with_idle_help(count, call, &body);
}

/// Whether a loop entered now by `parallel_for_with_idle_help` on this thread would be helped at all: the
/// parallelism token is free, or this thread works in a loop and a thread of the pool is idle. For a caller whose
/// work is cheaper done lazily when it has to be done alone.
bool idle_help_at_hand();

/// What the indices of a loop found, each its own part, one after another in the order of the indices.
template <class T>
std::vector<T> joined_in_order(std::vector<std::vector<T>>&& parts) {
  std::size_t total = 0;
  for (const auto& part : parts) total += part.size();
  std::vector<T> all;
  all.reserve(total);
  for (auto& part : parts) std::move(part.begin(), part.end(), std::back_inserter(all));
  return all;
}

/// Whether a thread of the pool is awake and waiting, so that a loop entered now would be helped at once. A pool that
/// has gone to sleep takes tens of microseconds to join, which a loop of a few microseconds would wait for in vain.
bool parallel_helper_awake();

}  // namespace sombrelk
