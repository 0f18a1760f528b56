/*
 * Lets the threads of one calculation meet: each arrival asks under the table's lock whether the
 * others are there, then either resumes them or marks its row as waiting and sleeps. The
 * question's hold on the lock passes to the call that follows, which ends it on
 * `held_lock::release`. Where both are held, the table's lock is taken before `signal_lock_`.
 */
#include "base/threads/thread_control.hpp"

#include <algorithm>

#include "base/program/stop_flag.hpp"

namespace sombrelk {

bool thread_status_calculation_ended(thread_status_table_type& table) {
  const std::lock_guard hold(table.lock);
  if (Y_windows_not_started())
    return std::ranges::all_of(table.rows.first(table.row_count),
                               [](const thread_status_row_type& row) { return row.status == thread_status::finished; });
  return table.done == table.total;
}

generic_thread_control_class::generic_thread_control_class(thread_status_table_type& table, int row_number)
    : table_(table), row_(table.rows[row_number]) {
  const std::lock_guard hold(table_.lock);
  row_.control = this;
  // Row 3 in an empty table gives a count of 3; rows 1 and 2, without control objects, hold nobody
  // up at the meeting point.
  table_.row_count = std::max(table_.row_count, row_number);
}

generic_thread_control_class::~generic_thread_control_class() {
  const std::lock_guard hold(table_.lock);
  row_.control = nullptr;
}

bool generic_thread_control_class::is_other_unfinished(const thread_status_row_type& row) const {
  return row.control && row.control != this && row.status != thread_status::finished;
}

bool generic_thread_control_class::all_others_waiting_or_finished() {
  table_.lock.lock();
  return std::ranges::none_of(table_.rows.first(table_.row_count), [this](const thread_status_row_type& row) {
    return is_other_unfinished(row) && row.control->has_worker && !row.control->waiting();
  });
}

bool generic_thread_control_class::wait_for_resume(held_lock hold, std::chrono::milliseconds patience) {
  {
    const std::lock_guard own_hold(table_.lock);
    // Set before the caller's hold ends, so a resume that beats the sleep clears it and the wait
    // returns at once.
    waiting_ = true;
    row_.status = thread_status::waiting;
  }
  if (hold == held_lock::release) table_.lock.unlock();
  std::unique_lock signal(signal_lock_);
  return resumed_.wait_for(signal, patience, [this] { return !waiting_; });
}

void generic_thread_control_class::resume() {
  const std::lock_guard hold(table_.lock);
  // Keeps the change from falling between the sleeper's check and its sleep, where the signal
  // would be lost.
  const std::lock_guard signal(signal_lock_);
  row_.status = thread_status::calculating;
  waiting_ = false;
  resumed_.notify_one();
}

void generic_thread_control_class::resume_all_others(held_lock hold) {
  for (const auto& row : table_.rows.first(table_.row_count))
    if (is_other_unfinished(row)) row.control->resume();
  if (hold == held_lock::release) table_.lock.unlock();
}

}  // namespace sombrelk
