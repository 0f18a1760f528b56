#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <string>

#include "base/threads/critical_section.hpp"
#include "compat/values/arrays.hpp"

// The threads of one long calculation keep a shared table of what each is doing, and can meet at a common point.

namespace sombrelk {

struct background_job_type;
class generic_thread_control_class;
class progress_window;

enum class thread_status : uint8_t { not_used, started, calculating, finished, waiting };

struct thread_status_row_type {
  std::string start_time_text;
  std::string description;  ///< what the thread works on
  thread_status status = thread_status::not_used;
  generic_thread_control_class* control = nullptr;
};

struct thread_status_table_type {
  bool parallel = false;  ///< the calculation runs on workers; otherwise it is the one background `job`
  progress_window* progress = nullptr;
  StaticArray<thread_status_row_type, 1, 50> rows;
  int total = 0;  ///< work items
  int done = 0;
  background_job_type* job = nullptr;
  int row_count = 0;
  critical_section_type lock;  ///< guards the rows, their control objects, `done` and `row_count`
};

/// Whether the calculation that the table follows has ended: once the user has asked it to stop, when every row has
/// finished; otherwise when all its work items are done.
bool thread_status_calculation_ended(thread_status_table_type& table);

/// What to do with the hold on the table's lock that `all_others_waiting_or_finished` left.
enum class held_lock { keep, release };

/// One thread's place at the meeting point. A thread that arrives does this:
///
///     if (control.all_others_waiting_or_finished())
///       control.resume_all_others(held_lock::release);
///     else
///       control.wait_for_resume(held_lock::release, patience);
class generic_thread_control_class {
 public:
  /// Becomes the control object of row `row_number`. The table must outlive it.
  generic_thread_control_class(thread_status_table_type& table, int row_number);
  generic_thread_control_class(const generic_thread_control_class&) = delete;
  virtual ~generic_thread_control_class();

  /// Takes the table's lock and keeps it, so that no resume can fall between this answer and the wait.
  virtual bool all_others_waiting_or_finished();

  /// False when `patience` ran out; the thread then still counts as waiting.
  virtual bool wait_for_resume(held_lock hold, std::chrono::milliseconds patience);

  virtual void resume();
  /// Passes over the rows that have finished.
  virtual void resume_all_others(held_lock hold);

  bool waiting() const { return waiting_; }

  /// Whether a thread runs for this object. One without does not hold up the others.
  std::atomic<bool> has_worker = false;

 private:
  bool is_other_unfinished(const thread_status_row_type& row) const;

  thread_status_table_type& table_;
  thread_status_row_type& row_;
  std::atomic<bool> waiting_ = false;
  std::mutex signal_lock_;
  std::condition_variable resumed_;
};

}  // namespace sombrelk
