#include "base/numbers/random.hpp"

#include <algorithm>
#include <mutex>
#include <random>
#include <utility>

#include "base/threads/critical_section.hpp"
#include "base/time/clock.hpp"
#include "compat/errors.hpp"
#include "compat/program/random.hpp"

namespace sombrelk {
namespace {

/// A linear congruential generator. It computes in 64 bits, so that no seed from outside overflows.
struct congruence {
  int64_t multiplier;
  int64_t increment;
  int64_t modulus;

  int32_t advance(int32_t& state) const { return state = reduced(multiplier * state + increment); }
  int32_t start_from(int64_t negative_seed) const { return reduced(increment - negative_seed); }
  int32_t reduced(int64_t value) const { return static_cast<int32_t>(value % modulus); }

  /// The place in a shuffle table that `value` chooses.
  size_t place_of(int32_t value, size_t places) const {
    return checked_offset(static_cast<int64_t>(places) * value / modulus, places);
  }
};

// The shuffled sequence: two generators make a value and the third chooses its place in the table.
constexpr congruence coarse{421, 54773, 259200};
constexpr congruence fine{8121, 28411, 134456};
constexpr congruence shuffler{2661, 36979, 175000};

// Files are scrambled with this one: its numbers must never change.
constexpr congruence scrambler{1366, 150889, random_uniform_modulus};

double next_table_value(random_state_type& state) {
  return (coarse.advance(state.ix1) + fine.advance(state.ix2) * (1.0 / fine.modulus)) * (1.0 / coarse.modulus);
}

/// Always negative, also at the stroke of midnight.
int32_t seed_from_time_of_day() {
  const auto [hour, minute, second, hundredths] = get_time();
  return std::min(-1, -(minute + 6) * (11 * hour + 7 * minute + second) - hundredths);
}

void start_shuffled_sequence(random_state_type& state) {
  state.ix1 = coarse.start_from(state.seed);
  state.ix2 = fine.reduced(coarse.advance(state.ix1));
  state.ix3 = shuffler.reduced(coarse.advance(state.ix1));
  for (double& value : state.table) value = next_table_value(state);
  state.seed = 1;
}

}  // namespace

double shuffled_random_real(random_state_type& state) {
  if (state.seed == random_state_type::seed_from_clock || state.seed == 0) state.seed = seed_from_time_of_day();
  if (state.seed < 0) start_shuffled_sequence(state);
  const size_t place = shuffler.place_of(shuffler.advance(state.ix3), state.table.size());
  return std::exchange(state.table[place], next_table_value(state));
}

double random_real(random_state_type& generator) {
  if (generator.kind == random_kind::system) return std::random_device()() * 0x1p-32;
  if (generator.kind != random_kind::shuffled) return randomReal();
  const std::lock_guard lock(general_critical_section);
  return shuffled_random_real(generator);
}

scrambling_sequence::scrambling_sequence(int64_t key) : state_(scrambler.start_from(-key)) {
  for (int32_t& value : table_) value = scrambler.advance(state_);
  last_drawn_ = scrambler.advance(state_);
}

int32_t scrambling_sequence::next() {
  return last_drawn_ = std::exchange(table_[scrambler.place_of(last_drawn_, table_.size())], scrambler.advance(state_));
}

int32_t random_uniform(int32_t& seed) {
  thread_local scrambling_sequence sequence;
  if (seed < 0) {
    sequence = scrambling_sequence(-int64_t{seed});
  } else {
    sequence.state_ = seed;
  }
  const int32_t drawn = sequence.next();
  seed = sequence.state_;
  return drawn;
}

}  // namespace sombrelk
