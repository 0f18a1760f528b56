#include "base/threads/parallel_for.hpp"

#include <algorithm>
#include <array>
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

/// A loop entered inside an index of another, as its owner opened it. It lives on the owner's stack, which a thread
/// reaches only while it holds one of its indices, and so while the owner waits.
struct inner_loop {
  detail::loop_call call;
  const void* body;
  std::atomic<bool> failed = false;
  std::exception_ptr first_failure;  ///< read by the owner once every index has been done
};

/// Where a thread working in a loop offers an inner loop's indices to the pool's idle threads. An index is taken by one
/// compare-and-swap of the state, which names the offer: a thread that read the offer before it was withdrawn or
/// replaced takes nothing.
class inner_offer {
 public:
  /// Takes the offer for an inner loop of `count` indices, or false when another owner has it.
  bool open(inner_loop& loop, size_t count) {
    if (in_use_.exchange(true, std::memory_order_acquire)) return false;
    loop_ = &loop;
    count_ = count;
    done_ = 0;
    if (++offers_made_ == 0) offers_made_ = 1;  // 0 stands for no offer
    state_ = uint64_t{offers_made_} << 32;
    return true;
  }

  bool has_index_left() const {
    const uint64_t state = state_;
    return state >> 32 != 0 && (state & index_mask) < count_;
  }

  /// Does one index of the loop on offer, if one is left: false when none is.
  bool do_one() {
    uint64_t state = state_;
    for (;;) {
      if (state >> 32 == 0) return false;
      // Read before the swap: it succeeds only while the state still names the offer these belong to.
      inner_loop* const loop = loop_;
      const size_t count = count_;
      const size_t index = state & index_mask;
      if (index >= count) return false;
      if (!state_.compare_exchange_weak(state, state + 1)) continue;
      if (!loop->failed.load(std::memory_order_relaxed)) {
        if (auto failure = failure_of([&] { loop->call(loop->body, index); }))
          if (!loop->failed.exchange(true)) loop->first_failure = std::move(failure);
      }
      if (++done_ == count) {
        const std::lock_guard lock(lock_);
        all_done_.notify_one();
      }
      return true;
    }
  }

  /// For the owner, once it has found no index left: waits for those that others are doing, and withdraws the offer.
  void close() {
    const auto all_done = [this] { return done_ == count_; };
    if (!spin_until(all_done, wait_for_stragglers)) {
      std::unique_lock lock(lock_);
      wait_serving_user_port(all_done_, lock, all_done);
    }
    state_ = 0;
    const std::lock_guard lock(lock_);  // a last helper may still be notifying
    in_use_.store(false, std::memory_order_release);
  }

  static constexpr size_t most_indices = 0xffffffffU;

 private:
  static constexpr uint64_t index_mask = 0xffffffffU;

  std::atomic<uint64_t> state_ = 0;  ///< the offer's number in the upper half, 0 for none; the next index below
  std::atomic<inner_loop*> loop_ = nullptr;
  std::atomic<size_t> count_ = 0;
  std::atomic<size_t> done_ = 0;
  std::atomic<bool> in_use_ = false;
  uint32_t offers_made_ = 0;  ///< only by the owner of the moment
  std::mutex lock_;
  std::condition_variable all_done_;
};

/// Whether this thread is taking the indices of a loop of the pool.
thread_local bool in_a_loop = false;

/// The indices of one loop, which any number of threads take in turn.
class shared_loop {
 public:
  shared_loop(size_t count, detail::loop_call call, const void* body) : count_(count), call_(call), body_(body) {}

  void take_part() {
    const bool outer = std::exchange(in_a_loop, true);
    auto failure = failure_of([this] {
      for (size_t index = take_index(); index < count_; index = take_index()) call_(body_, index);
    });
    in_a_loop = outer;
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
/// when the indices run out: it never waits for a thread that has yet to wake up. A thread that waits for a seat also
/// takes indices of the inner loops that threads of the loop offer, while the loop's threads and those together are
/// fewer than the seats first offered.
class helper_pool {
 public:
  bool has_helper_awake() const { return awake_.load(std::memory_order_relaxed) > 0; }

  /// Whether an inner loop offered now could be helped: a thread waits for a seat, and the loop has room for it.
  bool has_room_for_inner_help() const { return waiting_ > 0 && has_room(seats_); }

  void run(shared_loop& loop, size_t helpers) {
    grow_to(helpers);
    loop_ = &loop;
    const auto seats = static_cast<uint32_t>(std::min(helpers, threads_.size()));
    room_ = seats;
    offer_seats(seats);
    loop.take_part();
    seats_.fetch_and(taken_mask);
    wait_for_helpers();
    room_ = 0;
  }

  /// Runs an inner loop, entered on a thread of the loop, with what idle threads help; alone when every offer is taken.
  void run_inner(size_t count, detail::loop_call call, const void* body) {
    inner_loop loop{call, body};
    const auto place = std::ranges::find_if(offers_, [&](inner_offer& offer) { return offer.open(loop, count); });
    if (place == offers_.end()) {
      for (size_t index = 0; index < count; ++index) call(body, index);
      return;
    }
    wake_waiting();
    while (place->do_one()) {
    }
    place->close();
    if (loop.first_failure) std::rethrow_exception(loop.first_failure);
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

  /// Added, not stored: a thread that took room just as the last loop ended leaves without help to give.
  void offer_seats(uint32_t count) {
    seats_ += count * open_seat;
    wake_waiting();
  }

  void wake_waiting() {
    ++events_;
    events_.notify_all();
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

  /// The open and the taken seats stay fewer than those first offered.
  bool has_room(uint32_t seats) const { return (seats >> 16) + (seats & taken_mask) < room_; }

  /// Takes room in the loop as a seat does, to help its inner loops.
  bool take_room() {
    uint32_t seats = seats_;
    while (has_room(seats))
      if (seats_.compare_exchange_weak(seats, seats + 1)) return true;
    return false;
  }

  /// Does indices of the inner loops on offer while there are any, if the loop has room.
  bool help_inner_loops() {
    if (std::ranges::none_of(offers_, [](const inner_offer& offer) { return offer.has_index_left(); })) return false;
    if (!take_room()) return false;
    for (bool helped = true; helped;) {
      helped = false;
      for (inner_offer& offer : offers_) helped = offer.do_one() || helped;
    }
    leave_seat();
    return true;
  }

  /// An idle helper may be sharing its processor with a thread that has work.
  bool take_seat_or_help() {
    if (take_seat()) return true;
    if (!help_inner_loops()) std::this_thread::yield();
    return false;
  }

  void wait_for_seat() {
    ++waiting_;
    awake_.fetch_add(1, std::memory_order_relaxed);
    while (!spin_until([this] { return take_seat_or_help(); }, wait_for_next_loop)) {
      awake_.fetch_sub(1, std::memory_order_relaxed);
      const uint32_t seen = events_;
      if (seats_ < open_seat && !help_inner_loops()) events_.wait(seen);
      awake_.fetch_add(1, std::memory_order_relaxed);
    }
    awake_.fetch_sub(1, std::memory_order_relaxed);
    --waiting_;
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
  std::atomic<uint32_t> room_ = 0;                        ///< the seats first offered for the loop, 0 between loops
  alignas(cache_line) std::atomic<uint32_t> events_ = 0;  ///< changes when seats or an inner loop are offered
  std::atomic<int> waiting_ = 0;                          ///< helpers that wait for a seat, asleep or not
  /// Inner loops that may be offered at the same time; an owner that finds them all taken does its loop alone.
  static constexpr size_t most_offers = 4;
  std::array<inner_offer, most_offers> offers_;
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

bool idle_help_at_hand() {
  if (worker_thread_limit() < 2) return false;
  return in_a_loop ? the_pool().has_room_for_inner_help() : parallelism_available();
}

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

void detail::run_loop_with_idle_help(size_t count, loop_call call, const void* body) {
  if (!in_a_loop || count < 2 || count > inner_offer::most_indices || !the_pool().has_room_for_inner_help())
    return run_parallel_loop(count, SIZE_MAX, call, body);
  the_pool().run_inner(count, call, body);
}

}  // namespace sombrelk
