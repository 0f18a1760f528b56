/*
 * Tests loops and tasks that are spread over a pool of threads, background jobs, the limit on
 * workers, critical sections and the meeting point of calculating threads. Work may run on the
 * caller or on a thread of the pool, and an error thrown in it comes back to the thread that waits
 * for it. Many tests have to force a certain timing: latches and flags hold threads until others
 * have arrived, often with a deadline so that a failure ends the test instead of hanging it. The
 * Parallel fixture skips its tests when fewer than two processors are used.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <string>
#include <thread>
#include <tuple>

#include "base/program/stop_flag.hpp"
#include "base/system/user_store.hpp"
#include "base/threads/background_jobs.hpp"
#include "base/threads/critical_section.hpp"
#include "base/threads/parallel_for.hpp"
#include "base/threads/thread_control.hpp"
#include "base/threads/worker_tasks.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/scripted_user.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

using namespace std::chrono_literals;

/// Finds out how many threads are ever in `visit` together.
class crowd_meter {
 public:
  void visit() {
    const int present = ++present_;
    // Raises most_ to present unless it is already as high. A failed exchange loads the current
    // value into most, and the condition then decides again, so a higher count from another thread
    // is never overwritten.
    for (int most = most_; present > most && !most_.compare_exchange_weak(most, present);) {
    }
    // The stay makes visits overlap. Without it threads could pass through one by one, and a limit
    // that was exceeded would go unnoticed.
    std::this_thread::sleep_for(2ms);
    --present_;
  }
  int most() const { return most_; }

 private:
  std::atomic<int> present_ = 0;
  std::atomic<int> most_ = 0;
};

/// Like a window system, it shows a message only once the thread that owns it gets round to that.
class one_thread_port : public scripted_user {
 public:
  void message(std::string_view caption, std::string_view text, message_icon icon) override {
    // The calling thread blocks here until another thread runs serve_other_threads. A thread that
    // waits for this one without serving would therefore hang with it.
    asked_ = true;
    asked_.wait(true);
    scripted_user::message(caption, text, icon);
  }
  void serve_other_threads() override {
    // The exchange takes the request away as it is seen, so the waiting thread finds the flag
    // false when it is woken.
    if (asked_.exchange(false)) asked_.notify_all();
  }

 private:
  std::atomic<bool> asked_ = false;
};

/// How many of `threads` meet inside a loop of as many indices, which wait for one another up to five seconds in all.
int threads_that_meet_in_a_loop(int threads) {
  std::latch all_inside(threads);
  std::atomic<int> met = 0;
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  // A thread that waits in one index cannot take another, so all indices can be inside together
  // only if each has a thread of its own.
  parallel_for(static_cast<size_t>(threads), [&](size_t) {
    all_inside.count_down();
    while (!all_inside.try_wait() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    if (all_inside.try_wait()) ++met;
  });
  return met;
}

class Parallel : public testing::Test {
 protected:
  void SetUp() override {
    // With a single thread the latch in on_pool_thread would never open.
    if (number_of_processors_used() < 2) GTEST_SKIP() << "needs two processors";
  }

  /// Runs `action` in a loop, on a thread of the pool.
  template <class Action>
  void on_pool_thread(Action action) {
    const auto caller = std::this_thread::get_id();
    std::latch both_inside(2);
    parallel_for(2, [&](size_t) {
      // Neither index can end before both have begun, so they occupy two threads, and at least one
      // of these is not the caller.
      both_inside.arrive_and_wait();
      if (std::this_thread::get_id() != caller) action();
    });
  }
};

TEST_F(Parallel, TheTokenCannotBeClaimedTwice) {
  parallel_run run;
  ASSERT_TRUE(run.parallel());
  run.start([] {
    // The outer run holds the token, so this one gets none and carries out its task on the thread
    // that starts it.
    parallel_run nested;
    EXPECT_FALSE(nested.parallel());
    nested.start([worker = std::this_thread::get_id()] { EXPECT_EQ(std::this_thread::get_id(), worker); });
  });
  run.wait();
  // Waiting for the tasks does not give the token back, as run still exists.
  EXPECT_TRUE(parallel_run_active());
}

TEST_F(Parallel, ALimitOfTwoIsNeverPassed) {
  parallel_for(100, [](size_t) {});  // the pool is now larger than the limit
  const scoped_worker_limit limit(2);
  // Each kind of work has its own meter, as each must keep to the limit. The visits are many and
  // last 2 ms, which gives a third thread time to show up.
  crowd_meter in_loop, in_tasks, in_inner_loops;
  parallel_for(40, [&](size_t) { in_loop.visit(); });
  // The pool's other threads are idle, but the loop has no room for them.
  parallel_for(2, [&](size_t) { parallel_for_with_idle_help(20, [&](size_t) { in_inner_loops.visit(); }); });
  parallel_run run;
  for (int task = 0; task < 20; ++task) run.start([&] { in_tasks.visit(); }, 10000);
  run.wait();
  EXPECT_LE(in_loop.most(), 2);
  EXPECT_LE(in_tasks.most(), 2);
  EXPECT_LE(in_inner_loops.most(), 2);
}

TEST_F(Parallel, ALoopEnteredWhileThePoolSleepsWakesEveryWorker) {
  const int workers = worker_thread_limit();
  // Makes the pool start its threads, so that the rounds find them asleep and not still to be
  // created.
  parallel_for(100, [](size_t) {});
  for (int round = 0; round < 3; ++round) {
    std::this_thread::sleep_for(20ms);  // far longer than the helpers wait awake for the next loop
    EXPECT_EQ(threads_that_meet_in_a_loop(workers), workers) << "round " << round;
  }
}

TEST_F(Parallel, ALimitOfOneKeepsAllWorkOnTheCallerInOrder) {
  const scoped_worker_limit limit(1);
  // Work done on another thread would end up in that thread's own copy and be missing here.
  thread_local std::string done_here;
  parallel_for(3, [](size_t index) { done_here += std::to_string(index); });
  parallel_run run;
  for (const char task : {'a', 'b'}) run.start([task] { done_here += task; });
  // The tasks are expected before any call of wait, since with this limit start carries them out
  // itself. The exchange empties the string for a repeated run of the test.
  EXPECT_EQ(std::exchange(done_here, ""), "012ab");
}

TEST_F(Parallel, TheUsersLimitOutlivesTheRunAndBindsOnlyTheWorkers) {
  const scoped_worker_limit limit(1);
  write_processor_limit_setting();
  // A limit above the number of processors is lowered to that number. It also replaces the 1 in
  // memory, so that value can only come back from the store.
  set_maximum_processors_setting(100000);
  EXPECT_EQ(worker_thread_limit(), number_of_processors_in_system());
  initialise_threads();
  EXPECT_EQ(worker_thread_limit(), 1);
  // The stored limit holds for the workers and leaves the number of processors in use as it was.
  EXPECT_EQ(number_of_processors_used(), number_of_processors_in_system());
  // The result also proves that the limit was stored under this name, and removing it keeps it
  // from later runs.
  EXPECT_TRUE(remove_user_value(user_section::General, "MAXIMUM_NUMBER_OF_RUVO_PROCESSORS"));
}

TEST(ProcessorLimit, IsAWholeNumberOrTheUserIsToldThatItSetsNone) {
  const std::tuple<std::string, int, bool> cases[] = {
      {"3", 3, true},   {" 12 ", 12, true}, {"+4", 4, true},   {"-2", -2, true}, {"abc", 7, false},
      {"2x", 7, false}, {"2.5", 7, false},  {"1 2", 7, false}, {"-", 7, false},
  };
  for (const auto& [text, limit, taken] : cases) {
    SCOPED_TRACE(text);
    // The limit of 7 is in force beforehand, and it is the one that stays when the text is not
    // accepted. A negative whole number such as -2 is accepted as it is.
    const scoped_worker_limit before(7);
    const scoped_variable variable("MAXIMUM_NUMBER_OF_RUVO_PROCESSORS", text);
    const scripted_user user;
    EXPECT_EQ(read_processor_limit_setting(), taken);
    EXPECT_EQ(maximum_processors_setting(), limit);
    EXPECT_EQ(user.message_texts().size(), taken ? 0 : 1);
    EXPECT_EQ(user.was_told("MAXIMUM_NUMBER_OF_RUVO_PROCESSORS=\"" + text + "\" is not a whole number"), !taken);
  }
}

TEST_F(Parallel, LoopsFromSeveralThreadsAndInsideLoopsDoEveryIndexOnce) {
  const auto count_visits = [] {
    for (size_t round = 0; round < 300; ++round) {
      // In some rounds there are no rows, and an empty loop has to return without a visit.
      std::vector<int> visits(round % 20 * 3);
      // Plain integers suffice, because each index pair has an element of its own. An index done
      // twice or left out shows up as a count other than 1.
      parallel_for(round % 20,
                   [&](size_t row) { parallel_for(3, [&](size_t column) { ++visits[3 * row + column]; }); });
      ASSERT_THAT(visits, testing::Each(1));
    }
  };
  // The threads are joined when the array is destroyed, so the test does not end before they do.
  const std::jthread callers[] = {std::jthread(count_visits), std::jthread(count_visits), std::jthread(count_visits)};
}

TEST_F(Parallel, InnerLoopsOpenToIdleThreadsDoEveryIndexOnceWhereverTheyAreEntered) {
  const auto count_visits = [] {
    for (size_t round = 0; round < 200; ++round) {
      // Rows of uneven length, so that some threads run out of rows while others still open inner loops.
      const size_t rows = round % 12;
      // Every row has 40 places, though two rows in three use only the first 3. The other places
      // must stay 0, which reveals an index beyond the loop's end.
      std::vector<std::atomic<int>> visits(rows * 40);
      parallel_for(rows, [&](size_t row) {
        parallel_for_with_idle_help(row % 3 == 0 ? 40 : 3, [&](size_t column) { ++visits[40 * row + column]; });
      });
      for (size_t row = 0; row < rows; ++row)
        for (size_t column = 0; column < 40; ++column)
          ASSERT_EQ(visits[40 * row + column], column < (row % 3 == 0 ? 40 : 3) ? 1 : 0) << row << ", " << column;
    }
    // The call must also work outside a loop, where its caller may have to do all the indices.
    std::vector<int> alone(5);
    parallel_for_with_idle_help(alone.size(), [&](size_t index) { ++alone[index]; });
    ASSERT_THAT(alone, testing::Each(1));
  };
  const std::jthread callers[] = {std::jthread(count_visits), std::jthread(count_visits), std::jthread(count_visits)};
}

TEST_F(Parallel, ThreadsThatRanOutOfIndicesHelpAnInnerLoopAndItsErrorsArrive) {
  constexpr size_t outer = 4;
  const auto patience = 5s;
  // The last index waits until a thread that has run out of indices is idle, before it opens its inner loop. The
  // others wait for it to begin: a loop's caller that runs out of indices takes no more threads in.
  const auto last_after_the_others = [&](const auto& inner) {
    std::atomic<bool> begun = false;
    parallel_for(outer, [&](size_t index) {
      const auto deadline = std::chrono::steady_clock::now() + patience;
      const auto before_deadline = [&] { return std::chrono::steady_clock::now() < deadline; };
      if (index + 1 < outer) {
        while (!begun && before_deadline()) std::this_thread::yield();
        return;
      }
      begun = true;
      while (!idle_help_at_hand() && before_deadline()) std::this_thread::yield();
      inner();
    });
  };
  std::vector<std::atomic<int>> visits(300);
  std::atomic<int> by_others = 0;
  // Written by the last index alone and read after the loop has ended, so it needs no atomic.
  bool at_hand = false;
  last_after_the_others([&] {
    at_hand = idle_help_at_hand();
    const auto owner = std::this_thread::get_id();
    parallel_for_with_idle_help(visits.size(), [&](size_t index) {
      ++visits[index];
      if (std::this_thread::get_id() != owner) ++by_others;
      // The first index holds the owner back until a helper has come, or until it is clear that none will.
      const auto deadline = std::chrono::steady_clock::now() + patience;
      while (index == 0 && by_others == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    });
  });
  EXPECT_TRUE(std::ranges::all_of(visits, [](const std::atomic<int>& v) { return v == 1; }));
  // If no thread became idle before the deadline, the count of visits by others would prove
  // nothing.
  ASSERT_TRUE(at_hand) << "no thread of the loop was idle";
  EXPECT_GT(by_others, 0);

  // An error on a helper's index reaches the inner loop's owner, and from there the outer loop's caller.
  EXPECT_EQ(recoverable_error_of([&] {
              last_after_the_others([] {
                const auto owner = std::this_thread::get_id();
                std::atomic<bool> thrown = false;
                parallel_for_with_idle_help(1000, [&](size_t) {
                  // The exchange lets only one helper throw, however many have come.
                  if (std::this_thread::get_id() != owner && !thrown.exchange(true)) throw recoverable_error("Holed");
                  // A thousand indices of 20 microseconds take one thread at least 20 ms, which
                  // gives a helper time to join in.
                  std::this_thread::sleep_for(20us);
                });
                if (!thrown) throw recoverable_error("Holed");  // no helper came: the error is the same
              });
            }),
            "Holed");
  EXPECT_TRUE(parallelism_available());
}

TEST_F(Parallel, AHelpersErrorArrivesAndTheNextLoopIsParallelAgain) {
  // The two kinds of error must arrive as the kind they were thrown as, one recoverable and one a
  // program error.
  EXPECT_EQ(recoverable_error_of([&] { on_pool_thread([] { throw recoverable_error("Sunk"); }); }), "Sunk");
  EXPECT_EQ(program_error_of([&] { on_pool_thread([] { fail_assertion("Wrong"); }); }), "Wrong");
  // An error that left the token claimed would silently make the following loops run on one
  // thread.
  EXPECT_TRUE(parallelism_available());
}

TEST_F(Parallel, AWorkersErrorArrivesOnceAllHaveEnded) {
  // A plain bool is enough, since it is read only after wait has seen both tasks end.
  bool other_ended = false;
  parallel_run run;
  run.start([] { throw recoverable_error("Sunk"); });
  run.start([&] {
    std::this_thread::sleep_for(20ms);
    other_ended = true;
  });
  EXPECT_EQ(recoverable_error_of([&] { run.wait(); }), "Sunk");
  EXPECT_TRUE(other_ended);
  // The error is handed over once, so a second wait finds nothing left to report.
  EXPECT_NO_THROW(run.wait());
}

TEST_F(Parallel, ARunThatIsLeftByAnErrorStillWaitsForItsTasks) {
  bool task_ended = false;
  const auto failing_run = [&] {
    parallel_run run;
    run.start([&] {
      std::this_thread::sleep_for(20ms);
      task_ended = true;
    });
    // The error leaves the function while the task still sleeps. The run's destructor has to wait,
    // or the task would write to task_ended while the test reads it.
    throw recoverable_error("Own share");
  };
  EXPECT_EQ(recoverable_error_of(failing_run), "Own share");
  EXPECT_TRUE(task_ended);
  EXPECT_TRUE(parallelism_available());
}

TEST_F(Parallel, AWaitingThreadServesTheUserPortForThoseItWaitsFor) {
  // Messages shown from other threads block until this thread serves them. The loop, the run's
  // wait and the join of the job must all do so, or the test hangs.
  one_thread_port user;
  const auto tell = [](const char* text) { return [text] { Y_message(text, message_kind::informative); }; };
  on_pool_thread(tell("loop"));
  parallel_run run;
  run.start(tell("task"));
  run.wait();
  auto* job = start_background_job(tell("job"), 0);
  EXPECT_FALSE(join_background_job(job));
  EXPECT_TRUE(remove_background_job(job));
  EXPECT_THAT(user.message_texts(), testing::ElementsAre("loop", "task", "job"));
}

TEST_F(Parallel, OtherThreadsGetOnlyTheExternalVariablesThatTheMainThreadHasRead) {
  const scoped_variable variable("SOME_SWITCH", "on");
  // The order matters: the variable is set but the main thread has not read it yet, so a pool
  // thread gets nothing. The main thread's read then makes the value known, in upper case.
  on_pool_thread([] { EXPECT_EQ(read_external_variable("SOME_SWITCH"), std::nullopt); });
  EXPECT_EQ(read_external_variable("SOME_SWITCH"), "ON");
  on_pool_thread([] { EXPECT_EQ(read_external_variable("SOME_SWITCH"), "ON"); });
}

TEST_F(Parallel, ACriticalSectionExcludesOthersButNotItsHolder) {
  critical_section_type section;
  int count = 0;
  parallel_for(10000, [&](size_t) {
    const auto outer = lock_when_parallel(section);
    // The same thread locks the section a second time, which would block forever if the section
    // did not recognise its holder.
    const auto inner = lock_when_parallel(section);
    // The counter is a plain int, so increments would get lost if two threads were in here
    // together.
    ++count;
  });
  EXPECT_EQ(count, 10000);
  // Outside a loop or run nothing is parallel, and the section is not locked at all.
  EXPECT_FALSE(lock_when_parallel(section).owns_lock());
}

TEST(BackgroundJob, StaysUntilItHasEndedAndHandsOverItsError) {
  // Holds the job back, so that the two sweeps and the first removal are certain to find it still
  // running.
  std::latch may_end(1);
  auto* job = start_background_job(
      [&] {
        may_end.wait();
        throw recoverable_error("No answer");
      },
      500000);
  sweep_background_jobs(true, job);
  sweep_background_jobs(false, nullptr);
  EXPECT_FALSE(remove_background_job(job));
  may_end.count_down();
  EXPECT_EQ(recoverable_error_of([&] { join_background_job(job); }), "No answer");
  // The first join took over the end and the error, so this one throws nothing and returns true.
  EXPECT_TRUE(join_background_job(job));
  EXPECT_TRUE(remove_background_job(job));
  // The removal also clears the caller's pointer, so no reference to the removed job is left in
  // it.
  EXPECT_EQ(job, nullptr);
}

TEST(MeetingPoint, LetsNoThreadRunAheadOfTheOthers) {
  constexpr int rounds = 200;
  thread_status_table_type table;
  // Three threads take part. Row 4 is given no worker and row 5 has finished, and neither may keep
  // the others waiting.
  generic_thread_control_class first(table, 1), second(table, 2), third(table, 3), idle(table, 4), finished(table, 5);
  first.has_worker = second.has_worker = third.has_worker = finished.has_worker = true;
  table.rows[5].status = thread_status::finished;

  std::atomic<int> arrivals = 0;
  const auto work = [&](generic_thread_control_class* control) {
    for (int round = 1; round <= rounds; ++round) {
      ++arrivals;
      // The lock is held from this check until one of the branches releases it. Otherwise the last
      // two threads could each see the other still at work, and both would wait.
      if (control->all_others_waiting_or_finished())
        control->resume_all_others(held_lock::release);
      else
        ASSERT_TRUE(control->wait_for_resume(held_lock::release, 60s));
      // A thread passes only after all three have arrived in this round. The count may be higher,
      // as others can already have entered the next round.
      ASSERT_GE(arrivals, 3 * round);
    }
  };
  {
    const std::jthread threads[] = {std::jthread(work, &first), std::jthread(work, &second),
                                    std::jthread(work, &third)};
  }
  // Resuming the others must not bring a finished row back to life.
  EXPECT_EQ(table.rows[5].status, thread_status::finished);

  ASSERT_FALSE(first.all_others_waiting_or_finished());
  // Nobody resumes this thread, so the wait times out. It returns false and leaves the row marked
  // as waiting.
  EXPECT_FALSE(first.wait_for_resume(held_lock::release, 1ms));
  EXPECT_TRUE(first.waiting());
  EXPECT_EQ(table.rows[1].status, thread_status::waiting);
}

TEST(ThreadStatusTable, AStopRequestEndsTheCalculationWhenEveryRowHasFinished) {
  thread_status_table_type table;
  table.total = 10;
  table.done = 4;
  table.row_count = 3;
  for (int row = 1; row <= 3; ++row) table.rows[row].status = thread_status::finished;
  table.rows[2].status = thread_status::waiting;
  struct expectation {
    bool stop;
    int done;
    bool second_finished;
    bool ended;
  };
  // Without a stop request the count decides: 10 of 10 ends the calculation although row 2 still
  // waits, and 4 of 10 does not although all rows have finished. With a request only the rows
  // decide, so even a full count does not end it while row 2 waits.
  for (const auto& [stop, done, second_finished, ended] : {expectation{false, 4, true, false},
                                                           {false, 10, false, true},
                                                           {true, 4, false, false},
                                                           {true, 4, true, true},
                                                           {true, 10, false, false}}) {
    Y_set_stop_calculation(stop);
    table.done = done;
    table.rows[2].status = second_finished ? thread_status::finished : thread_status::waiting;
    EXPECT_EQ(thread_status_calculation_ended(table), ended) << stop << ' ' << done << ' ' << second_finished;
  }
  Y_set_windows_started();
}

}  // namespace
}  // namespace sombrelk
