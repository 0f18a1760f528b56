#pragma once

#include <cstddef>
#include <functional>

// Single pieces of work that run beside the program, outside the worker limit. One thread (as a rule the main thread)
// starts, joins and removes a job. The program's normal end waits for the jobs that still run.

namespace sombrelk {

/// A job. The list of jobs owns it.
struct background_job_type;

/// Runs `procedure` on a new thread with a stack of at least `stack_size` bytes.
background_job_type* start_background_job(std::function<void()> procedure, size_t stack_size);

/// Removes a job that has ended and empties the reference. False, with nothing changed, while it still runs.
bool remove_background_job(background_job_type*& job);

/// Waits until the job has ended, and rethrows (once) the exception that ended it. True when there was nothing to
/// wait for.
bool join_background_job(background_job_type* job);

/// Removes every ended job that is marked for it, then sets the mark of `job`, if given. Its starter must forget a
/// job that it has marked.
void sweep_background_jobs(bool auto_remove, background_job_type* job);

}  // namespace sombrelk
