/*
 * Runs each procedure on a thread of its own, with a record that the list and the thread share.
 * The thread ends by storing the outcome there and waking whoever joins; joining, removing and
 * sweeping learn of the end from it. Sweeping takes a job's lock while holding `list_lock`, so
 * nothing may take them in the opposite order.
 */
#include "base/threads/background_jobs.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "base/threads/waiting.hpp"
#include "compat/program/lifetime.hpp"

namespace sombrelk {

struct background_job_type {
  // Read and written under `list_lock`, not `lock`.
  bool auto_remove = false;
  std::mutex lock;  ///< guards the two below
  bool ended = false;
  std::exception_ptr failure;
  std::condition_variable end;
};

namespace {

/// A job's thread shares its record, which therefore lasts until that thread has let go of it.
using shared_job = std::shared_ptr<background_job_type>;

std::mutex list_lock;
std::vector<shared_job> background_jobs;

bool has_ended(background_job_type& job) {
  const std::lock_guard lock(job.lock);
  return job.ended;
}

void report_end(background_job_type& job, std::exception_ptr failure) {
  const std::lock_guard lock(job.lock);
  job.ended = true;
  job.failure = std::move(failure);
  job.end.notify_all();
}

}  // namespace

background_job_type* start_background_job(std::function<void()> procedure, size_t stack_size) {
  const auto job = std::make_shared<background_job_type>();
  startThread([job, procedure = std::move(procedure)] { report_end(*job, failure_of(procedure)); }, stack_size);
  const std::lock_guard lock(list_lock);
  // The pointer survives growth of the vector, which moves the shared pointers and not the
  // records.
  return background_jobs.emplace_back(job).get();
}

bool remove_background_job(background_job_type*& job) {
  if (!job) return true;
  if (!has_ended(*job)) return false;
  const std::lock_guard lock(list_lock);
  std::erase_if(background_jobs, [&](const shared_job& listed) { return listed.get() == job; });
  job = nullptr;
  return true;
}

bool join_background_job(background_job_type* job) {
  if (!job) return true;
  std::unique_lock lock(job->lock);
  // Noted before the wait, after which `ended` is true in any case.
  const bool had_ended = job->ended;
  wait_serving_user_port(job->end, lock, [&] { return job->ended; });
  if (job->failure) std::rethrow_exception(std::exchange(job->failure, nullptr));
  return had_ended;
}

void sweep_background_jobs(bool auto_remove, background_job_type* job) {
  const std::lock_guard lock(list_lock);
  std::erase_if(background_jobs, [&](const shared_job& listed) {
    // Spares `job` even if it is marked and ended, because its mark is still written below.
    return listed.get() != job && listed->auto_remove && has_ended(*listed);
  });
  if (job) job->auto_remove = auto_remove;
}

}  // namespace sombrelk
