/*
 * Runs a function on a POSIX thread whose stack size has a lower bound. The constructor hands the
 * new thread the address of a heap-held state, which stays put when the thread object is moved.
 * Both sides share that state until the destructor has joined, so it outlives the thread.
 */
#include "platform/thread.hpp"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <future>

#include "platform/detail/system_call.hpp"

namespace sombrelk::platform {

std::uint32_t thread_id() { return static_cast<std::uint32_t>(gettid()); }

bool on_first_thread() { return gettid() == getpid(); }

struct thread::state {
  std::function<void()> body;
  std::promise<std::uint32_t> given_id;
  // Must stand after `given_id`, from which it is initialised. Being shared, it can be read
  // repeatedly.
  std::shared_future<std::uint32_t> id = given_id.get_future();
  std::atomic<bool> ended = false;
  pthread_t handle{};

  static void* run(void* self) noexcept {
    auto& running = *static_cast<state*>(self);
    running.given_id.set_value(thread_id());
    running.body();
    running.ended = true;
    return nullptr;
  }
};

thread::thread(std::function<void()> body, std::size_t least_stack_bytes) : state_(std::make_unique<state>()) {
  state_->body = std::move(body);

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  std::size_t usual_stack_bytes = 0;
  pthread_attr_getstacksize(&attributes, &usual_stack_bytes);
  if (least_stack_bytes > usual_stack_bytes) pthread_attr_setstacksize(&attributes, least_stack_bytes);
  const int error = pthread_create(&state_->handle, &attributes, state::run, state_.get());
  pthread_attr_destroy(&attributes);
  // The destructor does not run after a throw here, so nothing tries to join a thread that never
  // began.
  if (error != 0) throw_system_error(error, "Cannot start a thread");
}

thread::thread(thread&&) noexcept = default;

thread::~thread() {
  if (state_) pthread_join(state_->handle, nullptr);
}

std::uint32_t thread::id() const { return state_->id.get(); }

bool thread::has_ended() const { return state_->ended; }

}  // namespace sombrelk::platform
