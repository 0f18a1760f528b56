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

/// Where a thread working in a loop offers an inner loop's indices to those of its threads that have run out of their
/// own. An index is taken by one compare-and-swap of the state, which names the offer: a thread that read the offer
/// before it was withdrawn or replaced takes nothing.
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

class shared_loop;
/// The loop whose indices this thread is taking, if any.
thread_local shared_loop* loop_of_this_thread = nullptr;

/// The indices of one loop, which any number of threads take in turn. Helpers that run out of indices stay while
/// others still work, to take indices of the inner loops that those offer.
class shared_loop {
 public:
  shared_loop(size_t count, detail::loop_call call, const void* body) : count_(count), call_(call), body_(body) {}

  enum class when_out_of_indices { leave, help_inner_loops };

  void take_part(when_out_of_indices then) {
    shared_loop* const outer = std::exchange(loop_of_this_thread, this);
    auto failure = failure_of([this] {
      for (;;) {
        ++working_;  // before the index is taken, so that an idle thread never misses a working one
        const size_t index = take_index();
        const end_of_work end(*this);
        if (index >= count_) return;
        call_(body_, index);
      }
    });
    if (failure) {
      next_.store(count_, std::memory_order_relaxed);
      if (!failed_.exchange(true)) first_failure_ = std::move(failure);
    }
    if (then == when_out_of_indices::help_inner_loops) help_while_others_work();
    loop_of_this_thread = outer;
  }

  /// Only once every thread has left.
  void rethrow_failure() const {
    if (first_failure_) std::rethrow_exception(first_failure_);
  }

  bool has_idle_threads() const { return idle_ > 0; }

  /// Runs an inner loop, entered by a thread that works on an index of this one, with what idle threads help.
  void run_inner(size_t count, detail::loop_call call, const void* body) {
    inner_loop loop{call, body};
    const auto place = std::ranges::find_if(offers_, [&](inner_offer& offer) { return offer.open(loop, count); });
    if (place == offers_.end()) {
      for (size_t index = 0; index < count; ++index) call(body, index);
      return;
    }
    signal_idle();
    while (place->do_one()) {
    }
    place->close();
    if (loop.first_failure) std::rethrow_exception(loop.first_failure);
  }

 private:
  class end_of_work {
   public:
    explicit end_of_work(shared_loop& loop) : loop_(loop) {}
    end_of_work(const end_of_work&) = delete;
    end_of_work& operator=(const end_of_work&) = delete;
    ~end_of_work() {
      if (--loop_.working_ == 0) loop_.signal_idle();
    }

   private:
    shared_loop& loop_;
  };

  size_t take_index() { return next_.fetch_add(1, std::memory_order_relaxed); }

  void signal_idle() {
    if (idle_ == 0) return;
    ++signal_;
    signal_.notify_all();
  }

  /// Until no thread works on an index of the loop, does the indices of inner loops on offer, and sleeps while none
  /// is. An inner loop's owner does its own indices too: it is never kept waiting by a helper that is slow to wake.
  void help_while_others_work() {
    ++idle_;
    for (;;) {
      const uint32_t seen = signal_;
      bool helped = false;
      for (inner_offer& offer : offers_) helped = offer.do_one() || helped;
      if (helped) continue;
      if (working_ == 0) break;
      if (!spin_until([&] { return signal_ != seen; }, wait_for_stragglers)) signal_.wait(seen);
    }
    --idle_;
  }

  /// Inner loops that may be offered at the same time; an owner that finds them all taken does its loop alone.
  static constexpr size_t most_offers = 4;

  const size_t count_;
  const detail::loop_call call_;
  const void* const body_;
  std::atomic<bool> failed_ = false;
  std::exception_ptr first_failure_;
  alignas(cache_line) std::atomic<size_t> next_ = 0;
  alignas(cache_line) std::atomic<int> working_ = 0;  ///< threads that hold an index, or are about to take one
  std::atomic<int> idle_ = 0;                         ///< helpers out of indices, waiting for inner loops
  std::atomic<uint32_t> signal_ = 0;                  ///< changes when an inner loop is offered or the work ends
  std::array<inner_offer, most_offers> offers_;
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
    loop.take_part(shared_loop::when_out_of_indices::leave);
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
      loop_->take_part(shared_loop::when_out_of_indices::help_inner_loops);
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

bool idle_help_at_hand() {
  if (worker_thread_limit() < 2) return false;
  const shared_loop* const enclosing = loop_of_this_thread;
  return enclosing ? enclosing->has_idle_threads() : parallelism_available();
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
  shared_loop* const enclosing = loop_of_this_thread;
  if (!enclosing || count < 2 || count > inner_offer::most_indices || !enclosing->has_idle_threads())
    return run_parallel_loop(count, SIZE_MAX, call, body);
  enclosing->run_inner(count, call, body);
}

}  // namespace sombrelk
