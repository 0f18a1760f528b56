#pragma once

#include <array>
#include <cstdint>

namespace sombrelk {

enum class random_kind : int32_t {
  standard,  ///< the calling thread's own generator
  shuffled,  ///< the repeatable sequence of `shuffled_random_real`
  system,    ///< the operating system's source
};

/// A generator of reals. All but its kind is the state of the shuffled sequence.
struct random_state_type {
  static constexpr int32_t seed_from_clock = 2;

  random_kind kind = random_kind::standard;
  int32_t ix1 = 0;
  int32_t ix2 = 0;
  int32_t ix3 = 0;
  int32_t seed = seed_from_clock;  ///< a negative seed starts its own sequence at the next draw; 1 once started
  std::array<double, 97> table{};
};

/// The program's one generator.
inline random_state_type random_generator;

/// A real that is uniform in [0, 1). Safe from any thread.
double random_real(random_state_type& generator = random_generator);

/// The next real in [0, 1) of the shuffled sequence. Takes no lock.
double shuffled_random_real(random_state_type& state);

inline constexpr int32_t random_uniform_modulus = 714025;

/// The next integer in 0..`random_uniform_modulus` - 1 of the sequence that scrambles counts in files. A negative
/// seed starts a sequence on the calling thread; keep passing the same variable to continue it.
int32_t random_uniform(int32_t& seed);

}  // namespace sombrelk
