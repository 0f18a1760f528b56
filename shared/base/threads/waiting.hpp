#pragma once

// What the three ways of running work on other threads have in common.

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

#include "base/user_port.hpp"

namespace sombrelk {

/// Waits until `done()`. Meanwhile it lets the user port carry out the calls of the threads that it waits for.
template <class Done>
void wait_serving_user_port(std::condition_variable& change, std::unique_lock<std::mutex>& lock, Done done) {
  constexpr std::chrono::milliseconds serving_interval(10);
  while (!change.wait_for(lock, serving_interval, done)) {
    lock.unlock();
    current_user_port().serve_other_threads();
    lock.lock();
  }
}

/// Runs `work` and gives what it throws, program errors included; null when it ends well.
template <class Work>
std::exception_ptr failure_of(Work&& work) {
  try {
    work();
    return nullptr;
  } catch (...) {
    return std::current_exception();
  }
}

}  // namespace sombrelk
