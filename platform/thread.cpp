#include "platform/thread.hpp"

#include <pthread.h>

#include <atomic>
#include <system_error>

namespace sombrelk::platform {

struct thread::state {
  std::function<void()> body;
  std::uint32_t number = 0;
  std::atomic<bool> ended = false;
  pthread_t handle{};

  static void* run(void* self) noexcept {
    auto& running = *static_cast<state*>(self);
    running.body();
    running.ended = true;
    return nullptr;
  }
};

thread::thread(std::function<void()> body, std::size_t least_stack_bytes) : state_(std::make_unique<state>()) {
  static std::atomic<std::uint32_t> started = 0;
  state_->body = std::move(body);
  state_->number = ++started;

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  std::size_t usual_stack_bytes = 0;
  pthread_attr_getstacksize(&attributes, &usual_stack_bytes);
  if (least_stack_bytes > usual_stack_bytes) pthread_attr_setstacksize(&attributes, least_stack_bytes);
  const int error = pthread_create(&state_->handle, &attributes, state::run, state_.get());
  pthread_attr_destroy(&attributes);
  if (error != 0) throw std::system_error(error, std::generic_category(), "Cannot start a thread");
}

thread::thread(thread&&) noexcept = default;

thread::~thread() {
  if (state_) pthread_join(state_->handle, nullptr);
}

std::uint32_t thread::number() const { return state_->number; }

bool thread::has_ended() const { return state_->ended; }

}  // namespace sombrelk::platform
