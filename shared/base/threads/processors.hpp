#pragma once

namespace sombrelk {

/// Decides how many processors and workers the program uses, from the machine, the external variable
/// "NO_MULTITHREADING" and the per-user limit. The library's start-up calls it, and otherwise the first use does.
/// Call it again, on the main thread and outside parallel runs, when one of those has changed.
void initialise_threads();

/// Those on which the system lets this process run.
int number_of_processors_in_system();
/// The processors in the system, or 1 under "NO_MULTITHREADING". The per-user limit does not lower it.
int number_of_processors_used();
/// The most workers that may be alive at once: the processors used, or the per-user limit if that is lower.
int worker_thread_limit();

/// The user's limit on workers; 0 or less for none.
int maximum_processors_setting();
/// Changes that limit for this run. Not during a parallel run.
void set_maximum_processors_setting(int limit);
/// Takes the limit from the per-user number "MAXIMUM_NUMBER_OF_RUVO_PROCESSORS", or else from the external variable
/// of that name. False, with the limit unchanged, when there is neither, or when the variable is not a whole number,
/// which the user is told.
bool read_processor_limit_setting();
/// Keeps the limit for later runs.
void write_processor_limit_setting();

/// Takes the one token that allows a parallel run, so that runs never nest. False when another run holds it or only
/// one processor is used: the caller then works alone.
bool claim_parallelism();
/// Gives the token back if `held`, which is what `claim_parallelism` answered.
void release_parallelism(bool held);
bool parallel_run_active();
inline bool parallelism_available() { return !parallel_run_active(); }

/// Claims the token for as long as it lives.
class parallelism_claim {
 public:
  parallelism_claim() : held_(claim_parallelism()) {}
  parallelism_claim(const parallelism_claim&) = delete;
  parallelism_claim& operator=(const parallelism_claim&) = delete;
  ~parallelism_claim() { release_parallelism(held_); }

  bool held() const { return held_; }

 private:
  bool held_;
};

}  // namespace sombrelk
