/*
 * Keeps one wave pointer per thread, which leads to the thread's own storage or to a wave lent by
 * a caller.
 */
#include "settings/thread_wave.hpp"

#include <utility>

namespace sombrelk {
namespace {

thread_local golfgegevens_type own_wave;
thread_local golfgegevens_type* current_wave = nullptr;

}  // namespace

golfgegevens_type set_thread_wave(const golfgegevens_type& wave) {
  // Writes through the pointer, so a lent wave changes for its owner too.
  if (current_wave) return std::exchange(*current_wave, wave);
  own_wave = wave;
  current_wave = &own_wave;
  return {};
}

golfgegevens_type* thread_wave_reference() { return current_wave; }

golfgegevens_type* set_thread_wave_reference(golfgegevens_type* wave) { return current_wave = wave; }

}  // namespace sombrelk
