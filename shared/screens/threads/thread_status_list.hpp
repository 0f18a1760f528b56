#pragma once

// The list that follows a calculation on several threads: a row for each thread with what it works on, since when
// and how long, and in which state, under the progress of the whole, until the calculation has ended.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/threads/thread_control.hpp"
#include "base/user_port.hpp"
#include "screens/table/table_model.hpp"

namespace sombrelk {

struct thread_status_list_texts {
  std::string title;
  std::string progress_label;       ///< before the count of work items done
  std::string description_heading;  ///< of the column that says what a thread works on
};

class thread_status_list final : public table_screen_model {
 public:
  /// Starts the calculation itself, with `start`, once the list is shown, and shows its progress in a window of its
  /// own captioned `progress_caption`.
  using starter = std::function<void(thread_status_table_type&)>;
  thread_status_list(thread_status_list_texts texts, starter start, std::string progress_caption);
  /// Follows a calculation that the caller starts on `table()`. It shows the threads that wait for the others, and
  /// once the user has asked the calculation to stop, it ends when every thread has finished.
  explicit thread_status_list(thread_status_list_texts texts);

  /// What the calculation's threads write to.
  thread_status_table_type& table() { return *table_; }

  std::vector<std::string> title_lines() const override;
  int row_count() const override;
  int column_count() const override { return 5; }
  std::optional<table_cell> heading(int column) const override;
  table_cell cell(int row, int column) const override;
  std::string hint(int row, int column) const override;
  int clock_period() const override { return 1000; }
  void tick(table_requests& table) override;
  void refresh(table_requests& table) override;
  bool may_leave() override { return finished_; }
  /// The progress window closes with the list.
  void left() override;

  bool finished() const { return finished_; }
  /// The seconds that the row's thread has been calculating.
  int elapsed_seconds(int row) const { return elapsed_.at(static_cast<size_t>(row)); }

 private:
  bool follows() const { return !start_; }
  void start_calculation();
  bool calculation_ended() const;

  thread_status_list_texts texts_;
  starter start_;
  std::string progress_caption_;
  std::unique_ptr<thread_status_table_type> table_ = std::make_unique<thread_status_table_type>();
  std::unique_ptr<progress_window> progress_;
  bool started_ = false;
  bool finished_ = false;
  int done_ = 0;
  std::array<int, 51> elapsed_{};
};

}  // namespace sombrelk
