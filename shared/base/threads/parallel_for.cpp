#include "base/threads/parallel_for.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "base/threads/processors.hpp"
#include "base/threads/waiting.hpp"
#include "platform/thread.hpp"

namespace sombrelk {
namespace {

constexpr size_t cache_line = 64;

/// About as long as it takes to fall asleep and be woken.
constexpr std::chrono::microseconds wait_for_stragglers(50);
/// Loops tend to follow one another closely, and a pool that has gone to sleep joins a short one when it is half done.
constexpr std::chrono::microseconds wait_for_next_loop(500);

template <class Condition>
bool spin_until(Condition condition, std::chrono::microseconds patience) {
  if (condition()) return true;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < deadline)
    if (condition()) return true;
  return false;
}

/// The indices of one loop, which any number of threads take in turn.
class shared_loop {
 public:
  shared_loop(size_t count, detail::loop_call call, const void* body) : count_(count), call_(call), body_(body) {}

  void take_part() {
    auto failure = failure_of([this] {
      for (size_t index = take_index(); index < count_; index = take_index()) call_(body_, index);
    });
    if (!failure) return;
    next_.store(count_, std::memory_order_relaxed);
    if (!failed_.exchange(true)) first_failure_ = std::move(failure);
  }

  /// Only once every thread has left.
  void rethrow_failure() const {
    if (first_failure_) std::rethrow_exception(first_failure_);
  }

 private:
  size_t take_index() { return next_.fetch_add(1, std::memory_order_relaxed); }

  const size_t count_;
  const detail::loop_call call_;
  const void* const body_;
  std::atomic<bool> failed_ = false;
  std::exception_ptr first_failure_;
  alignas(cache_line) std::atomic<size_t> next_ = 0;
};

/// Threads that help the holder of the parallelism token. The holder offers seats, and withdraws those still empty
/// when the indices run out: it never waits for a thread that has yet to wake up.
class helper_pool {
 public:
  bool has_helper_awake() const { return awake_.load(std::memory_order_relaxed) > 0; }

  void run(shared_loop& loop, size_t helpers) {
    grow_to(helpers);
    loop_ = &loop;
    offer_seats(std::min(helpers, threads_.size()));
    loop.take_part();
    seats_.fetch_and(taken_mask);
    wait_for_helpers();
  }

 private:
  // `seats_` counts the open seats in its upper half and the taken ones in its lower half.
  static constexpr uint32_t open_seat = 1 << 16;
  static constexpr uint32_t taken_mask = open_seat - 1;

  void grow_to(size_t helpers) {
    try {
      while (threads_.size() < helpers) threads_.emplace_back([this] { help_for_ever(); });
    } catch (const std::system_error&) {
      // The loop gets done with fewer threads as well.
    }
  }

  void offer_seats(size_t count) {
    seats_ = static_cast<uint32_t>(count) * open_seat;
    seats_.notify_all();
  }

  void wait_for_helpers() {
    const auto all_left = [this] { return seats_ == 0; };
    if (spin_until(all_left, wait_for_stragglers)) return;
    std::unique_lock lock(leaving_lock_);
    wait_serving_user_port(last_one_left_, lock, all_left);
  }

  bool take_seat() {
    uint32_t seats = seats_;
    while (seats >= open_seat)
      if (seats_.compare_exchange_weak(seats, seats - open_seat + 1)) return true;
    return false;
  }

  /// An idle helper may be sharing its processor with a thread that has work.
  bool take_seat_or_give_way() {
    if (take_seat()) return true;
    std::this_thread::yield();
    return false;
  }

  void wait_for_seat() {
    awake_.fetch_add(1, std::memory_order_relaxed);
    while (!spin_until([this] { return take_seat_or_give_way(); }, wait_for_next_loop)) {
      awake_.fetch_sub(1, std::memory_order_relaxed);
      if (const uint32_t seats = seats_; seats < open_seat) seats_.wait(seats);
      awake_.fetch_add(1, std::memory_order_relaxed);
    }
    awake_.fetch_sub(1, std::memory_order_relaxed);
  }

  void leave_seat() {
    if (--seats_ != 0) return;
    const std::lock_guard lock(leaving_lock_);
    last_one_left_.notify_one();
  }

  [[noreturn]] void help_for_ever() {
    for (;;) {
      wait_for_seat();
      loop_->take_part();
      leave_seat();
    }
  }

  alignas(cache_line) std::atomic<uint32_t> seats_ = 0;
  shared_loop* loop_ = nullptr;
  alignas(cache_line) std::atomic<uint32_t> awake_ = 0;  ///< helpers that wait for a seat without sleeping
  alignas(cache_line) std::mutex leaving_lock_;
  std::condition_variable last_one_left_;
  std::vector<platform::thread> threads_;
};

helper_pool& the_pool() {
  static auto* const pool = new helper_pool;  // never destroyed: its threads end with the process
  return *pool;
}

}  // namespace

bool parallel_helper_awake() { return the_pool().has_helper_awake(); }

void detail::run_parallel_loop(size_t count, size_t max_threads, loop_call call, const void* body) {
  const size_t threads = std::min({count, max_threads, static_cast<size_t>(worker_thread_limit())});
  if (threads > 1) {
    if (const parallelism_claim claim; claim.held()) {
      shared_loop loop(count, call, body);
      the_pool().run(loop, threads - 1);
      return loop.rethrow_failure();
    }
  }
  for (size_t index = 0; index < count; ++index) call(body, index);
}

}  // namespace sombrelk
