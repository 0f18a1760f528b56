#include "hull/models/thread_wave.hpp"

#include "settings/thread_wave.hpp"

namespace sombrelk {

golfgegevens_type& integ_get_thread_setting() {
  if (!thread_wave_reference()) set_thread_wave({});
  return *thread_wave_reference();
}

void integ_set_thread_setting(golfgegevens_type* wave) { set_thread_wave_reference(wave); }

void integ_init_thread_with_wave(const golfgegevens_type& wave) {
  set_thread_wave_reference(nullptr);  // or a wave that is shared with another thread would be overwritten
  set_thread_wave(wave);
}

}  // namespace sombrelk
