#pragma once

#include <utility>

#include "hull/models/thread_wave.hpp"

namespace sombrelk {

/// While it lives, the calling thread's hull floats on `wave`.
class wave_scope {
 public:
  explicit wave_scope(const golfgegevens_type& wave) : outer_(std::exchange(integ_get_thread_setting(), wave)) {}
  ~wave_scope() { integ_get_thread_setting() = outer_; }
  wave_scope(const wave_scope&) = delete;
  wave_scope& operator=(const wave_scope&) = delete;

 private:
  golfgegevens_type outer_;
};

}  // namespace sombrelk
