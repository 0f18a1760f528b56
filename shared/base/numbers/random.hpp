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

/// The sequence that scrambles counts in files: integers in 0..`random_uniform_modulus` - 1.
class scrambling_sequence {
 public:
  scrambling_sequence() = default;
  /// The sequence that `random_uniform` starts from the seed -`key`, which must be negative.
  explicit scrambling_sequence(int64_t key);

  int32_t next();

 private:
  friend int32_t random_uniform(int32_t& seed);

  // Files are scrambled with a table of this size: it must never change.
  std::array<int32_t, 97> table_{};
  int32_t state_ = 0;
  int32_t last_drawn_ = 0;
};

/// The next integer of the calling thread's own such sequence. A negative seed starts it; keep passing the same
/// variable to continue it.
int32_t random_uniform(int32_t& seed);

}  // namespace sombrelk
