#include "screens/threads/thread_status_list.hpp"

#include <mutex>
#include <utility>

#include "base/text/translation.hpp"
#include "base/threads/background_jobs.hpp"
#include "base/threads/worker_tasks.hpp"
#include "compat/errors.hpp"

namespace sombrelk {
namespace {

constexpr int description_width = 20;

std::string status_text(thread_status status, bool knows_waiting) {
  switch (status) {
    case thread_status::not_used:
      return translate("Not used");
    case thread_status::started:
    case thread_status::calculating:
      return translate("Calculating");
    case thread_status::finished:
      return translate("Finished");
    case thread_status::waiting:
      return knows_waiting ? translate("Waiting") : "-";
  }
  return "-";
}

}  // namespace

thread_status_list::thread_status_list(thread_status_list_texts texts, starter start, std::string progress_caption)
    : texts_(std::move(texts)), start_(std::move(start)), progress_caption_(std::move(progress_caption)) {}

thread_status_list::thread_status_list(thread_status_list_texts texts) : texts_(std::move(texts)) {}

void thread_status_list::start_calculation() {
  if (std::exchange(started_, true) || follows()) return;
  start_(*table_);
  progress_ = std::make_unique<progress_window>(progress_caption_, table_->total);
  table_->progress = progress_.get();
}

std::vector<std::string> thread_status_list::title_lines() const {
  return {texts_.title, texts_.progress_label + std::to_string(done_) + " / " + std::to_string(table_->total)};
}

int thread_status_list::row_count() const {
  const std::lock_guard hold(table_->lock);
  return table_->row_count;
}

std::optional<table_cell> thread_status_list::heading(int column) const {
  switch (column) {
    case 1:
      return table_cell{.text = translate("Thread ID"), .width = 10, .alignment = cell_alignment::right};
    case 2:
      return table_cell{.text = texts_.description_heading, .width = description_width};
    case 3:
      return table_cell{.text = translate("Start time"), .width = 12};
    case 4:
      return table_cell{.text = translate("Elapsed time (sec)"), .width = 19, .alignment = cell_alignment::right};
    case 5:
      return table_cell{.text = translate("Thread status"), .width = 14};
    default:
      return std::nullopt;
  }
}

table_cell thread_status_list::cell(int row, int column) const {
  require(row >= 1 && row <= decltype(table_->rows)::hi, "A thread status row outside 1 to 50");
  table_cell shown = *heading(column);
  shown.text = "-";
  const std::lock_guard hold(table_->lock);
  const auto& status = table_->rows[row];
  const bool busy =
      status.status == thread_status::calculating || (follows() && status.status == thread_status::waiting);
  switch (column) {
    case 1:
      shown.text = std::to_string(row);
      break;
    case 2:
      if (busy) shown.text = status.description;
      break;
    case 3:
      if (busy) shown.text = status.start_time_text;
      break;
    case 4:
      if (busy) shown.text = std::to_string(elapsed_seconds(row));
      break;
    default:
      shown.text = status_text(status.status, follows());
      break;
  }
  return shown;
}

std::string thread_status_list::hint(int, int) const {
  if (!follows()) return {};
  return translate("Select 'Stop calculation' (toolbar) to quit and show intermediate results.");
}

void thread_status_list::tick(table_requests& table) {
  start_calculation();
  {
    const std::lock_guard hold(table_->lock);
    for (int row = 1; row <= table_->row_count; ++row) {
      auto& status = table_->rows[row].status;
      auto& elapsed = elapsed_.at(static_cast<size_t>(row));
      if (status == thread_status::started) {
        status = thread_status::calculating;
        elapsed = 1;
      } else if (status == thread_status::calculating || (follows() && status == thread_status::waiting)) {
        ++elapsed;
      } else if (status == thread_status::finished) {
        elapsed = 0;
      }
    }
  }
  table.redraw();
}

bool thread_status_list::calculation_ended() const {
  if (follows()) return thread_status_calculation_ended(*table_);
  const std::lock_guard hold(table_->lock);
  return table_->done == table_->total;
}

void thread_status_list::left() {
  table_->progress = nullptr;
  progress_.reset();
}

void thread_status_list::refresh(table_requests& table) {
  start_calculation();
  {
    const std::lock_guard hold(table_->lock);
    done_ = table_->done;
  }
  if (progress_) progress_->set_position(done_);
  if (finished_ || !calculation_ended()) return;
  if (table_->parallel)
    wait_for_worker_threads(true);
  else
    join_background_job(table_->job);
  finished_ = true;
  table.leave();
}

}  // namespace sombrelk
